// The process-wide registry store and the name fold, for Linux.
#include "platform/registry_store.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <atomic>
#include <mutex>

#include "platform/linux/registry/sqlite_registry_store.h"

namespace platform {
namespace {

std::mutex store_mutex;
std::shared_ptr<RegistryStore> default_store;   // opened on first use, kept to process end
std::shared_ptr<RegistryStore> override_store;  // set by tests
std::atomic<RegistryStore*> current_store{nullptr};

}  // namespace

RegistryStore& registry_store() {
  if (RegistryStore* store = current_store.load(std::memory_order_acquire)) return *store;
  std::lock_guard lock(store_mutex);
  if (!current_store.load()) {
    if (!default_store) default_store = std::make_shared<SqliteRegistryStore>(default_registry_path());
    current_store.store(default_store.get(), std::memory_order_release);
  }
  return *current_store.load();
}

std::shared_ptr<RegistryStore> replace_registry_store(std::shared_ptr<RegistryStore> store) {
  std::lock_guard lock(store_mutex);
  std::shared_ptr<RegistryStore> previous = std::move(override_store);
  override_store = std::move(store);
  // The default is opened lazily by registry_store(), so restoring it touches no file.
  current_store.store(override_store ? override_store.get() : default_store.get(), std::memory_order_release);
  return previous;
}

void set_registry_store(std::shared_ptr<RegistryStore> store) { replace_registry_store(std::move(store)); }

std::u16string fold_registry_name(std::u16string_view name) {
  // Plain ASCII is the common case and needs no table.
  bool ascii = true;
  for (char16_t c : name) ascii = ascii && c < 0x80;
  if (ascii) {
    std::u16string out(name);
    for (char16_t& c : out)
      if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
    return out;
  }
  std::u16string out(name.size() + 8, u'\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    UErrorCode error = U_ZERO_ERROR;
    const int32_t size = u_strFoldCase(reinterpret_cast<UChar*>(out.data()), static_cast<int32_t>(out.size()),
                                       reinterpret_cast<const UChar*>(name.data()),
                                       static_cast<int32_t>(name.size()), U_FOLD_CASE_DEFAULT, &error);
    if (error == U_BUFFER_OVERFLOW_ERROR) {
      out.assign(static_cast<size_t>(size), u'\0');
      continue;
    }
    if (U_FAILURE(error)) break;
    out.resize(static_cast<size_t>(size));
    return out;
  }
  return std::u16string(name);
}

}  // namespace platform
