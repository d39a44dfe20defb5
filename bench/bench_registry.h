// For benchmarks: points the process-wide registry at a fresh SQLite store in
// a temporary folder for the life of the object, so that nothing touches the
// user's registry.
#pragma once
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "platform/linux/registry/sqlite_registry_store.h"

class BenchRegistry {
 public:
  BenchRegistry() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vantoro-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) abort();
    folder_ = pattern;
    platform::set_registry_store(std::make_shared<platform::SqliteRegistryStore>(folder_ + "/registry.db"));
  }
  ~BenchRegistry() {
    platform::set_registry_store(nullptr);
    std::filesystem::remove_all(folder_);
  }
  BenchRegistry(const BenchRegistry&) = delete;
  BenchRegistry& operator=(const BenchRegistry&) = delete;

 private:
  std::string folder_;
};
