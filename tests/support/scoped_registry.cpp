/*
 * Swaps the process-wide registry store for a temporary SQLite one, and restores the previous
 * store on destruction.
 */
#include "support/scoped_registry.h"

ScopedRegistry::ScopedRegistry()
    : store_(std::make_shared<platform::SqliteRegistryStore>(path().string())),
      previous_(platform::replace_registry_store(store_)) {}

ScopedRegistry::~ScopedRegistry() { platform::replace_registry_store(previous_); }
