#include "platform/linux/registry/sqlite_registry_store.h"

#include <sqlite3.h>
#include <stdio.h>
#include <stdlib.h>

#include <array>
#include <chrono>
#include <memory>
#include <string_view>
#include <thread>
#include <unordered_map>

#include "base/user_folders.h"
#include "platform/linux/registry/registry_salvage.h"
#include "base/utf.h"

namespace platform {
namespace {

// Schema version 1. Keys are rows with their folded path below the root ("" is
// the root itself) and the folded path of their parent (null for the root);
// `name` keeps the last path element as it was first written. Enumeration is
// in creation order (rowid).
constexpr int kSchemaVersion = 1;
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS keys("
    "  id INTEGER PRIMARY KEY,"
    "  root INTEGER NOT NULL,"
    "  path TEXT NOT NULL,"
    "  parent TEXT,"
    "  name TEXT NOT NULL,"
    "  UNIQUE(root, path));"
    "CREATE INDEX IF NOT EXISTS keys_by_parent ON keys(root, parent);"
    "CREATE TABLE IF NOT EXISTS vals("
    "  key INTEGER NOT NULL,"
    "  folded TEXT NOT NULL,"
    "  name TEXT NOT NULL,"
    "  type INTEGER NOT NULL,"
    "  data BLOB NOT NULL,"
    "  UNIQUE(key, folded));"
    "PRAGMA user_version = 1;";

constexpr int kBusyTimeoutMs = 5000;
constexpr auto kRetryAfter = std::chrono::seconds(1);

enum Statement {
  begin_write, commit, rollback, find_key, find_value, insert_key, upsert_value, remove_value,
  list_subkeys, list_values, remove_tree_values, remove_tree_keys, statement_count
};

constexpr std::array<const char*, statement_count> kStatements = {
    "BEGIN IMMEDIATE",
    "COMMIT",
    "ROLLBACK",
    "SELECT id FROM keys WHERE root = ?1 AND path = ?2",
    // One row when the key exists; type and data are null when the value does not.
    "SELECT v.type, v.data FROM keys k LEFT JOIN vals v ON v.key = k.id AND v.folded = ?3"
    " WHERE k.root = ?1 AND k.path = ?2",
    "INSERT OR IGNORE INTO keys(root, path, parent, name) VALUES(?1, ?2, ?3, ?4)",
    "INSERT INTO vals(key, folded, name, type, data) VALUES(?1, ?2, ?3, ?4, ?5)"
    " ON CONFLICT(key, folded) DO UPDATE SET type = excluded.type, data = excluded.data",
    "DELETE FROM vals WHERE folded = ?3 AND key = (SELECT id FROM keys WHERE root = ?1 AND path = ?2)",
    "SELECT name FROM keys WHERE root = ?1 AND parent = ?2 ORDER BY id",
    "SELECT v.name FROM keys k JOIN vals v ON v.key = k.id WHERE k.root = ?1 AND k.path = ?2 ORDER BY v.rowid",
    // A key and everything below it: its own path, or a path that starts with
    // its path and "\" (the range up to "]", the next character).
    "DELETE FROM vals WHERE key IN (SELECT id FROM keys WHERE root = ?1"
    " AND (path = ?2 OR (path >= ?3 AND path < ?4)))",
    "DELETE FROM keys WHERE root = ?1 AND (path = ?2 OR (path >= ?3 AND path < ?4))",
};

// The elements of a key path, split at "\". Empty elements are dropped:
// doubled and trailing separators make no difference.
struct KeyElements {
  std::vector<std::string> folded;
  std::vector<std::string> names;

  explicit KeyElements(std::u16string_view sub_key) {
    size_t start = 0;
    while (start <= sub_key.size()) {
      size_t end = sub_key.find(u'\\', start);
      if (end == std::u16string_view::npos) end = sub_key.size();
      if (end > start) {
        const std::u16string_view element = sub_key.substr(start, end - start);
        folded.push_back(to_utf8(fold_registry_name(element)));
        names.push_back(to_utf8(element));
      }
      start = end + 1;
    }
  }

  // Folded path of the first `count` elements.
  std::string path(size_t count) const {
    std::string out;
    for (size_t i = 0; i < count; ++i) {
      if (i) out += '\\';
      out += folded[i];
    }
    return out;
  }
  std::string path() const { return path(folded.size()); }
};

std::string folded_name(const std::u16string& name) { return to_utf8(fold_registry_name(name)); }

// KeyElements(sub_key).path() without the per-element work, for lookups. The
// fold never makes or removes a "\", so folding the whole path is the same.
std::string folded_path(const std::u16string& sub_key) {
  std::u16string folded = fold_registry_name(sub_key);
  size_t out = 0;
  for (size_t i = 0; i < folded.size(); ++i) {
    const bool separator = folded[i] == u'\\';
    if (separator && (out == 0 || folded[out - 1] == u'\\')) continue;  // empty element
    folded[out++] = folded[i];
  }
  if (out > 0 && folded[out - 1] == u'\\') --out;
  folded.resize(out);
  return to_utf8(folded);
}

}  // namespace

class SqliteConnection {
 public:
  ~SqliteConnection() { close(); }

  bool usable() const { return db_ != nullptr && !damaged_; }
  // The file turned out damaged (when opened, or in a statement since).
  bool damaged() const { return damaged_; }
  void note_result(int code) { damaged_ = damaged_ || is_damage(code); }
  // Retries a failed open at most once a second, so a broken database costs
  // little per call.
  bool may_retry() const { return std::chrono::steady_clock::now() - failed_at_ >= kRetryAfter; }

  // Connections opening a new database at the same moment can find it
  // locked without their busy wait helping (setting up the journal needs
  // the whole file): that is tried again until the busy time-out.
  bool open(const std::string& path, std::string& error) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
    for (;;) {
      error.clear();
      if (open_once(path, error)) return true;
      const int code = last_code_ & 0xFF;
      if ((code != SQLITE_BUSY && code != SQLITE_LOCKED) || std::chrono::steady_clock::now() >= give_up) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  bool open_once(const std::string& path, std::string& error) {
    close();
    damaged_ = false;
    last_code_ = SQLITE_OK;
    const size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0) make_private_folder(path.substr(0, slash));
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
      error = db ? sqlite3_errmsg(db) : "out of memory";
      sqlite3_close(db);
      failed_at_ = std::chrono::steady_clock::now();
      return false;
    }
    db_ = db;
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    if (!exec("PRAGMA journal_mode = WAL") || !exec("PRAGMA synchronous = NORMAL") || !ensure_schema(error) ||
        !intact(error)) {
      last_code_ = sqlite3_extended_errcode(db_);
      note_result(last_code_);
      if (error.empty()) error = sqlite3_errmsg(db_);
      close();
      failed_at_ = std::chrono::steady_clock::now();
      return false;
    }
    return true;
  }

  sqlite3* db() const { return db_; }

  void close() {
    for (sqlite3_stmt*& stmt : statements_) {
      sqlite3_finalize(stmt);
      stmt = nullptr;
    }
    sqlite3_close(db_);
    db_ = nullptr;
  }

  // Prepared once per connection and kept.
  sqlite3_stmt* statement(Statement which) {
    sqlite3_stmt*& slot = statements_[which];
    if (!slot && sqlite3_prepare_v3(db_, kStatements[which], -1, SQLITE_PREPARE_PERSISTENT, &slot, nullptr) != SQLITE_OK)
      slot = nullptr;
    return slot;
  }

 private:
  bool exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

  int user_version() {
    sqlite3_stmt* stmt = nullptr;
    int version = -1;
    if (sqlite3_prepare_v2(db_, "PRAGMA user_version", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
      version = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    return version;
  }

  // Every page read once, so that damage is found (and the database
  // salvaged) before a read misses what the damage hides. A registry is
  // small: this takes a few milliseconds.
  bool intact(std::string& error) {
    sqlite3_stmt* stmt = nullptr;
    bool ok = false;
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &stmt, nullptr) == SQLITE_OK) {
      const int code = sqlite3_step(stmt);
      note_result(code);
      const auto* text = code == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)) : nullptr;
      ok = text && std::string_view(text) == "ok";
      if (code == SQLITE_ROW && !ok) {
        damaged_ = true;
        error = "damaged: " + std::string(text ? text : "");
      }
    }
    sqlite3_finalize(stmt);
    return ok;
  }

  bool ensure_schema(std::string& error) {
    int version = user_version();
    if (version == 0) {
      // Another process may be creating it at the same moment: decide inside
      // the write transaction.
      if (!exec("BEGIN IMMEDIATE")) return false;
      version = user_version();
      if (version == 0 && !exec(kSchema)) {
        exec("ROLLBACK");
        return false;
      }
      if (!exec("COMMIT")) {
        exec("ROLLBACK");
        return false;
      }
      version = user_version();
    }
    if (version != kSchemaVersion) {
      if (version > 0) error = "unknown registry format " + std::to_string(version);
      return false;
    }
    return true;
  }

  sqlite3* db_ = nullptr;
  bool damaged_ = false;
  std::array<sqlite3_stmt*, statement_count> statements_{};
  std::chrono::steady_clock::time_point failed_at_{};
  int last_code_ = SQLITE_OK;  // of the last open's failure
};

namespace {

std::atomic<uint64_t> next_serial{1};
// One connection per store and thread, keyed by the store's serial number so
// that a store at a reused address never meets an old connection.
thread_local std::unordered_map<uint64_t, std::unique_ptr<SqliteConnection>> t_connections;
// Whether this thread made t_connections. Plain (no constructor or
// destructor), so reading it registers nothing to run at the thread's end:
// a store destroyed on a thread that never used it must not, because the
// store may live in a plug-in that is being unloaded right then, and the
// thread would call into the unloaded code when it ends.
thread_local bool t_has_connections = false;

// One use of a cached statement; resets it when done.
class Query {
 public:
  Query(SqliteConnection* connection, Statement which)
      : connection_(connection), stmt_(connection ? connection->statement(which) : nullptr) {}
  ~Query() {
    if (stmt_) {
      sqlite3_reset(stmt_);
      sqlite3_clear_bindings(stmt_);
    }
  }
  Query(const Query&) = delete;
  Query& operator=(const Query&) = delete;

  explicit operator bool() const { return stmt_ != nullptr; }
  Query& bind(int index, int64_t number) {
    sqlite3_bind_int64(stmt_, index, number);
    return *this;
  }
  // The text is not copied: it must outlive the step, so no temporaries.
  Query& bind(int index, const std::string& text) {
    sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    return *this;
  }
  Query& bind(int index, std::string&& text) = delete;
  Query& bind(int index, RegistryRoot root) { return bind(index, static_cast<int64_t>(root)); }
  Query& bind_blob(int index, const std::vector<uint8_t>& data) {
    // A zero-length blob still binds a value, never NULL.
    sqlite3_bind_blob(stmt_, index, data.empty() ? "" : static_cast<const void*>(data.data()),
                      static_cast<int>(data.size()), SQLITE_STATIC);
    return *this;
  }
  // SQLITE_ROW, SQLITE_DONE or an error code.
  int step() {
    if (!stmt_) return SQLITE_ERROR;
    const int code = sqlite3_step(stmt_);
    connection_->note_result(code);
    return code;
  }
  bool run() { return step() == SQLITE_DONE; }
  sqlite3_stmt* get() const { return stmt_; }
  int changes() const { return sqlite3_changes(connection_->db()); }

 private:
  SqliteConnection* connection_;
  sqlite3_stmt* stmt_;
};

// BEGIN IMMEDIATE ... COMMIT; rolled back unless committed.
class WriteTransaction {
 public:
  explicit WriteTransaction(SqliteConnection* connection) : connection_(connection) {
    Query begin(connection, begin_write);
    open_ = begin && begin.run();
  }
  ~WriteTransaction() {
    if (open_) Query(connection_, rollback).run();
  }
  explicit operator bool() const { return open_; }
  bool commit() {
    if (!open_) return false;
    if (!Query(connection_, platform::commit).run()) return false;  // the destructor rolls back
    open_ = false;
    return true;
  }

 private:
  SqliteConnection* connection_;
  bool open_ = false;
};

std::optional<int64_t> find_key_id(SqliteConnection* connection, RegistryRoot root, const std::string& path) {
  Query query(connection, find_key);
  if (!query) return std::nullopt;
  query.bind(1, root).bind(2, path);
  if (query.step() != SQLITE_ROW) return std::nullopt;
  return sqlite3_column_int64(query.get(), 0);
}

// Inserts the key and its missing parents (inside a transaction) and returns its id.
std::optional<int64_t> insert_key_chain(SqliteConnection* connection, RegistryRoot root, const KeyElements& key) {
  {
    Query query(connection, insert_key);
    if (!query) return std::nullopt;
    const std::string empty;
    query.bind(1, root).bind(2, empty).bind(4, empty);  // the root: parent stays null
    if (!query.run()) return std::nullopt;
  }
  std::string parent;
  for (size_t i = 0; i < key.folded.size(); ++i) {
    const std::string path = key.path(i + 1);
    Query query(connection, insert_key);
    if (!query) return std::nullopt;
    query.bind(1, root).bind(2, path).bind(3, parent).bind(4, key.names[i]);
    if (!query.run()) return std::nullopt;
    parent = path;
  }
  return find_key_id(connection, root, key.path());
}

bool upsert(SqliteConnection* connection, int64_t key_id, const std::u16string& name, const RegistryValue& value) {
  Query query(connection, upsert_value);
  if (!query) return false;
  const std::string folded = folded_name(name);
  const std::string original = to_utf8(name);
  query.bind(1, key_id).bind(2, folded).bind(3, original).bind(4, static_cast<int64_t>(value.type));
  query.bind_blob(5, value.data);
  return query.run();
}

std::optional<int64_t> ensure_key(SqliteConnection* connection, RegistryRoot root, const KeyElements& key) {
  if (auto id = find_key_id(connection, root, key.path())) return id;
  WriteTransaction transaction(connection);
  if (!transaction) return std::nullopt;
  auto id = insert_key_chain(connection, root, key);
  if (!id || !transaction.commit()) return std::nullopt;
  return id;
}

std::vector<std::u16string> list_names(SqliteConnection* connection, Statement which, RegistryRoot root,
                                       const std::string& path) {
  std::vector<std::u16string> names;
  Query query(connection, which);
  if (!query) return names;
  query.bind(1, root).bind(2, path);
  while (query.step() == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(query.get(), 0));
    const int size = sqlite3_column_bytes(query.get(), 0);
    names.push_back(from_utf8(std::string_view(text ? text : "", static_cast<size_t>(size))));
  }
  return names;
}

}  // namespace

SqliteRegistryStore::SqliteRegistryStore(std::string path) : path_(std::move(path)), serial_(next_serial++) {}

SqliteRegistryStore::~SqliteRegistryStore() {
  // Connections of other threads close when those threads end.
  if (t_has_connections) t_connections.erase(serial_);
}

void SqliteRegistryStore::report(const std::string& what) {
  if (!reported_.exchange(true))
    fprintf(stderr, "vantoro: the registry database %s cannot be used: %s\n", path_.c_str(), what.c_str());
}

SqliteConnection* SqliteRegistryStore::connection() {
  t_has_connections = true;
  std::unique_ptr<SqliteConnection>& slot = t_connections[serial_];
  if (!slot) slot = std::make_unique<SqliteConnection>();
  if (slot->usable()) return slot.get();
  std::string error;
  if (slot->damaged()) {
    // Found damaged by a statement: salvaged (here or by another process)
    // and opened again at once.
    slot->close();
    if (salvage_registry(path_, kSchema) && slot->open(path_, error)) return slot.get();
  }
  if (!slot->may_retry()) return nullptr;
  if (slot->open(path_, error)) return slot.get();
  if (slot->damaged() && salvage_registry(path_, kSchema) && slot->open(path_, error)) return slot.get();
  report(error);
  return nullptr;
}

bool SqliteRegistryStore::create_key(RegistryRoot root, const std::u16string& sub_key) {
  return ensure_key(connection(), root, KeyElements(sub_key)).has_value();
}

bool SqliteRegistryStore::key_exists(RegistryRoot root, const std::u16string& sub_key) {
  SqliteConnection* db = connection();
  if (!db) return false;
  const std::string path = folded_path(sub_key);
  return path.empty() || find_key_id(db, root, path).has_value();  // a root always exists
}

std::optional<RegistryValue> SqliteRegistryStore::get_value(RegistryRoot root, const std::u16string& sub_key,
                                                            const std::u16string& name) {
  SqliteConnection* db = connection();
  if (!db) return std::nullopt;
  const std::string path = folded_path(sub_key);
  {
    Query query(db, find_value);
    if (!query) return std::nullopt;
    const std::string folded = folded_name(name);
    query.bind(1, root).bind(2, path).bind(3, folded);
    if (query.step() == SQLITE_ROW) {
      if (sqlite3_column_type(query.get(), 0) == SQLITE_NULL) return std::nullopt;
      RegistryValue value;
      value.type = static_cast<RegistryType>(static_cast<uint32_t>(sqlite3_column_int64(query.get(), 0)));
      const auto* bytes = static_cast<const uint8_t*>(sqlite3_column_blob(query.get(), 1));
      const int size = sqlite3_column_bytes(query.get(), 1);
      if (bytes && size > 0) value.data.assign(bytes, bytes + size);
      return value;
    }
  }
  ensure_key(db, root, KeyElements(sub_key));  // a read opens its key with "create"
  return std::nullopt;
}

bool SqliteRegistryStore::set_value(RegistryRoot root, const std::u16string& sub_key, const std::u16string& name,
                                    const RegistryValue& value) {
  const RegistryWrite write{root, sub_key, name, value};
  return write_all(std::span(&write, 1));
}

bool SqliteRegistryStore::write_all(std::span<const RegistryWrite> writes) {
  SqliteConnection* db = connection();
  if (!db) return false;
  WriteTransaction transaction(db);
  if (!transaction) return false;
  for (const RegistryWrite& write : writes) {
    const auto key_id = insert_key_chain(db, write.root, KeyElements(write.sub_key));
    if (!key_id || (write.value_name && !upsert(db, *key_id, *write.value_name, write.value))) return false;
  }
  return transaction.commit();
}

bool SqliteRegistryStore::delete_value(RegistryRoot root, const std::u16string& sub_key, const std::u16string& name) {
  Query query(connection(), remove_value);
  if (!query) return false;
  const std::string path = folded_path(sub_key);
  const std::string folded = folded_name(name);
  query.bind(1, root).bind(2, path).bind(3, folded);
  return query.run() && query.changes() > 0;
}

bool SqliteRegistryStore::delete_key(RegistryRoot root, const std::u16string& sub_key) {
  const std::string path = folded_path(sub_key);
  if (path.empty()) return false;  // a root cannot be deleted
  SqliteConnection* db = connection();
  if (!db) return false;
  WriteTransaction transaction(db);
  if (!transaction) return false;
  const std::string low = path + '\\';
  const std::string high = path + ']';
  bool found = false;
  for (Statement which : {remove_tree_values, remove_tree_keys}) {
    Query query(db, which);
    if (!query) return false;
    query.bind(1, root).bind(2, path).bind(3, low).bind(4, high);
    if (!query.run()) return false;
    found = query.changes() > 0;  // the keys' count is the one that tells
  }
  return found && transaction.commit();
}

std::vector<std::u16string> SqliteRegistryStore::subkeys(RegistryRoot root, const std::u16string& sub_key) {
  SqliteConnection* db = connection();
  if (!db) return {};
  return list_names(db, list_subkeys, root, folded_path(sub_key));
}

std::vector<std::u16string> SqliteRegistryStore::value_names(RegistryRoot root, const std::u16string& sub_key) {
  SqliteConnection* db = connection();
  if (!db) return {};
  return list_names(db, list_values, root, folded_path(sub_key));
}

std::string default_registry_path() {
  const char* path = getenv("VANTORO_REGISTRY");
  if (path && *path) return path;
  return config_home() + "/vantoro/registry.db";
}

}  // namespace platform
