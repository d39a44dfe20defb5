// The registry kept in one SQLite database file that every process of the
// user opens at the same time. Each thread gets its own connection; every read
// asks the database, so writes by other processes are seen at once.
#pragma once
#include <atomic>
#include <cstdint>
#include <span>
#include <string>

#include "platform/registry_store.h"

namespace platform {

class SqliteConnection;

class SqliteRegistryStore : public RegistryStore {
 public:
  explicit SqliteRegistryStore(std::string path);
  ~SqliteRegistryStore() override;
  SqliteRegistryStore(const SqliteRegistryStore&) = delete;
  SqliteRegistryStore& operator=(const SqliteRegistryStore&) = delete;

  const std::string& path() const { return path_; }
  // True when the database opens (or is created) and has the expected form.
  bool available() { return connection() != nullptr; }

  bool create_key(RegistryRoot root, const std::u16string& sub_key) override;
  bool key_exists(RegistryRoot root, const std::u16string& sub_key) override;
  std::optional<RegistryValue> get_value(RegistryRoot root, const std::u16string& sub_key,
                                         const std::u16string& name) override;
  bool set_value(RegistryRoot root, const std::u16string& sub_key, const std::u16string& name,
                 const RegistryValue& value) override;
  bool delete_value(RegistryRoot root, const std::u16string& sub_key, const std::u16string& name) override;
  // Every change of the batch in one transaction: all of them, or none when
  // one fails or the process is killed half-way.
  bool write_all(std::span<const RegistryWrite> writes);
  bool delete_key(RegistryRoot root, const std::u16string& sub_key) override;
  std::vector<std::u16string> subkeys(RegistryRoot root, const std::u16string& sub_key) override;
  std::vector<std::u16string> value_names(RegistryRoot root, const std::u16string& sub_key) override;

 private:
  // This thread's connection, opened on first use; null while the database
  // cannot be used. A damaged database is salvaged first (registry_salvage.h).
  SqliteConnection* connection();
  void report(const std::string& what);

  std::string path_;
  uint64_t serial_;
  std::atomic<bool> reported_{false};
};

// $VANTORO_REGISTRY, else $XDG_CONFIG_HOME/vantoro/registry.db.
std::string default_registry_path();

}  // namespace platform
