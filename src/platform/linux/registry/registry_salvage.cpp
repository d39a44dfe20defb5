#include "platform/linux/registry/registry_salvage.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <vector>

#include "base/damaged_file.h"
#include "base/file.h"
#include "base/utf.h"

namespace platform {
namespace {

constexpr char kMagic[16] = "SQLite format 3";  // with its NUL: the file's first 16 bytes
constexpr size_t kHeaderSize = 100;

class Database {
 public:
  Database(const std::string& path, int flags) {
    if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
      sqlite3_close(db_);
      db_ = nullptr;
    }
  }
  ~Database() { sqlite3_close(db_); }
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  sqlite3* get() const { return db_; }
  bool exec(const char* sql) { return db_ && sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

 private:
  sqlite3* db_ = nullptr;
};

class Statement {
 public:
  Statement(sqlite3* db, const char* sql) {
    if (db) sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  explicit operator bool() const { return stmt_ != nullptr; }
  sqlite3_stmt* get() const { return stmt_; }
  int step() { return stmt_ ? sqlite3_step(stmt_) : SQLITE_ERROR; }
  void reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  std::string text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return std::string(text ? text : "", size_t(sqlite3_column_bytes(stmt_, column)));
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

bool whole(const std::string& path) {
  if (access(path.c_str(), F_OK) != 0) return true;  // made afresh on the next open
  Database db(path, SQLITE_OPEN_READONLY);
  Statement check(db.get(), "PRAGMA quick_check");
  return check && check.step() == SQLITE_ROW && check.text(0) == "ok";
}

// A database file with a few damaged bytes, not some other file: its
// header's fixed bytes (the mark and the payload fractions) nearly all as
// they must be.
bool damaged_database(const std::string& path) {
  char header[kHeaderSize];
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  const bool read_whole = fd >= 0 && read(fd, header, sizeof header) == ssize_t(sizeof header);
  if (fd >= 0) close(fd);
  if (!read_whole) return false;
  int wrong = 0;
  for (size_t i = 0; i < sizeof kMagic; ++i) wrong += header[i] != kMagic[i];
  const unsigned char fractions[] = {64, 32, 32};
  for (size_t i = 0; i < 3; ++i) wrong += static_cast<unsigned char>(header[21 + i]) != fractions[i];
  return wrong <= 2;
}

// Keeps the file's bytes (and its write-ahead log's, which holds the latest
// changes) beside it (base/damaged_file.h); that name, or empty.
std::string keep_copy(const std::string& path) {
  const std::optional<std::string> bytes = read_bytes(from_utf8(path));
  const std::optional<std::u16string> copy = bytes ? write_damaged_copy(from_utf8(path), *bytes) : std::nullopt;
  if (!copy) return {};
  const std::string kept = to_utf8(*copy);
  const std::optional<std::string> wal = read_bytes(from_utf8(path + "-wal"));
  if (wal && !wal->empty()) write_file_atomically(from_utf8(kept + "-wal"), *wal);
  return kept;
}

uint32_t big_endian(const std::string& bytes, size_t at, size_t count) {
  uint32_t value = 0;
  for (size_t i = 0; i < count; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

void put_big_endian(std::string& bytes, size_t at, size_t count, uint32_t value) {
  for (size_t i = count; i-- > 0; value >>= 8) bytes[at + i] = static_cast<char>(value & 0xFF);
}

// Puts back the fields of the file header that have one right value or can
// be worked out, so that damage there does not hide the pages behind it:
// the format's mark, the page size, the fixed payload fractions, the size in
// pages, the schema format and the text encoding.
void mend_header(std::string& bytes) {
  std::memcpy(bytes.data(), kMagic, sizeof kMagic);
  uint32_t page_size = big_endian(bytes, 16, 2);
  if (page_size == 1) page_size = 65536;
  if (page_size < 512 || page_size > 65536 || (page_size & (page_size - 1)) != 0) {
    page_size = 4096;
    put_big_endian(bytes, 16, 2, page_size);
  }
  for (size_t at : {18, 19})
    if (bytes[at] != 1 && bytes[at] != 2) bytes[at] = 1;
  put_big_endian(bytes, 21, 3, 0x402020);
  put_big_endian(bytes, 28, 4, uint32_t(bytes.size() / page_size));
  if (const uint32_t format = big_endian(bytes, 44, 4); format < 1 || format > 4) put_big_endian(bytes, 44, 4, 4);
  if (const uint32_t encoding = big_endian(bytes, 56, 4); encoding < 1 || encoding > 3) put_big_endian(bytes, 56, 4, 1);
}

// A copy of the kept file, with its header mended, for reading.
std::string readable_copy(const std::string& kept) {
  std::optional<std::string> bytes = read_bytes(from_utf8(kept));
  const std::string copy = kept + ".readable";
  unlink(copy.c_str());
  unlink((copy + "-wal").c_str());
  if (!bytes || bytes->size() < kHeaderSize) return {};
  mend_header(*bytes);
  if (!write_new_file(from_utf8(copy), *bytes)) return {};
  if (const std::optional<std::string> wal = read_bytes(from_utf8(kept + "-wal")))
    write_file_atomically(from_utf8(copy + "-wal"), *wal);
  return copy;
}

void remove_database(const std::string& path) {
  for (const char* suffix : {"", "-wal", "-shm"}) unlink((path + suffix).c_str());
}

// Puts the salvaged database in place. Through SQLite's backup, which other
// processes' connections follow; when the damaged file cannot even take that
// (its first page unreadable), by a rename.
bool replace_database(const std::string& path, const std::string& salvaged) {
  {
    Database from(salvaged, SQLITE_OPEN_READONLY);
    Database to(path, SQLITE_OPEN_READWRITE);
    sqlite3_backup* backup = from.get() && to.get() ? sqlite3_backup_init(to.get(), "main", from.get(), "main") : nullptr;
    if (backup) {
      const int stepped = sqlite3_backup_step(backup, -1);
      if (sqlite3_backup_finish(backup) == SQLITE_OK && stepped == SQLITE_DONE && whole(path)) return true;
    }
  }
  for (const char* suffix : {"-wal", "-shm"}) unlink((path + suffix).c_str());
  return rename(salvaged.c_str(), path.c_str()) == 0;
}

// Rows of a table by ascending rowid, stepping over rows that cannot be
// read: a damaged page costs its own rows only.
template <typename Row>
void each_readable_row(sqlite3* db, const std::string& table, Row row) {
  // Far more than one page holds: a run of failures this long is the end.
  constexpr int kMaxSkips = 4096;
  Statement last(db, ("SELECT max(rowid) FROM " + table).c_str());
  const bool known = last && last.step() == SQLITE_ROW;
  const int64_t max_rowid = known ? sqlite3_column_int64(last.get(), 0) : INT64_MAX;
  Statement query(db, ("SELECT rowid, * FROM " + table + " WHERE rowid > ?1 ORDER BY rowid").c_str());
  int64_t after = 0;
  for (int skips = 0; query && after < max_rowid && skips < kMaxSkips; ++skips) {
    query.reset();
    sqlite3_bind_int64(query.get(), 1, after);
    int code = SQLITE_ROW;
    while ((code = query.step()) == SQLITE_ROW) {
      after = sqlite3_column_int64(query.get(), 0);
      row(query);
      skips = 0;
    }
    if (code == SQLITE_DONE) return;
    ++after;  // the row after the last one read is in the way
  }
}

struct Counts {
  int32_t keys = 0;
  int32_t values = 0;
};

// The key and every key above it ("" is the root), keeping a name already
// there; returns the key's new id, or -1.
int64_t add_key_chain(Statement& insert_key, Statement& find_key, int64_t root, const std::string& path,
                      const std::string& name) {
  std::vector<std::string> chain{""};
  for (size_t at = 0; !path.empty();) {
    const size_t end = path.find('\\', at);
    chain.push_back(path.substr(0, end));
    if (end == std::string::npos) break;
    at = end + 1;
  }
  for (size_t i = 0; i < chain.size(); ++i) {
    const std::string& here = chain[i];
    // A parent lost with a damaged page gets its folded name.
    const std::string element = i + 1 == chain.size() ? name : here.substr(here.rfind('\\') + 1);
    insert_key.reset();
    sqlite3_bind_int64(insert_key.get(), 1, root);
    sqlite3_bind_text(insert_key.get(), 2, here.c_str(), -1, SQLITE_TRANSIENT);
    if (i > 0) sqlite3_bind_text(insert_key.get(), 3, chain[i - 1].c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert_key.get(), 4, i == 0 ? "" : element.c_str(), -1, SQLITE_TRANSIENT);
    insert_key.step();
  }
  find_key.reset();
  sqlite3_bind_int64(find_key.get(), 1, root);
  sqlite3_bind_text(find_key.get(), 2, path.c_str(), -1, SQLITE_TRANSIENT);
  return find_key.step() == SQLITE_ROW ? sqlite3_column_int64(find_key.get(), 0) : -1;
}

// Copies every readable key (with the parents it needs) and value.
Counts copy_rows(sqlite3* from, sqlite3* to) {
  Counts counts;
  Statement insert_key(to, "INSERT OR IGNORE INTO keys(root, path, parent, name) VALUES(?1, ?2, ?3, ?4)");
  Statement find_key(to, "SELECT id FROM keys WHERE root = ?1 AND path = ?2");
  std::map<int64_t, int64_t> new_ids;
  each_readable_row(from, "keys", [&](Statement& row) {
    // rowid, id, root, path, parent, name
    const int64_t id = add_key_chain(insert_key, find_key, sqlite3_column_int64(row.get(), 2), row.text(3), row.text(5));
    if (id < 0) return;
    new_ids[sqlite3_column_int64(row.get(), 1)] = id;
    ++counts.keys;
  });
  Statement insert_value(to, "INSERT OR REPLACE INTO vals(key, folded, name, type, data) VALUES(?1, ?2, ?3, ?4, ?5)");
  each_readable_row(from, "vals", [&](Statement& row) {
    // rowid, key, folded, name, type, data
    const auto key = new_ids.find(sqlite3_column_int64(row.get(), 1));
    if (key == new_ids.end()) return;
    insert_value.reset();
    sqlite3_bind_int64(insert_value.get(), 1, key->second);
    for (int column : {2, 3, 4}) sqlite3_bind_value(insert_value.get(), column, sqlite3_column_value(row.get(), column));
    const void* data = sqlite3_column_blob(row.get(), 5);
    sqlite3_bind_blob(insert_value.get(), 5, data ? data : "", sqlite3_column_bytes(row.get(), 5), SQLITE_TRANSIENT);
    if (insert_value.step() == SQLITE_DONE) ++counts.values;
  });
  return counts;
}

// Holds an exclusive lock on a file beside the database while it lives.
class SalvageLock {
 public:
  explicit SalvageLock(const std::string& path) : fd_(open((path + ".salvage").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    if (fd_ >= 0 && flock(fd_, LOCK_EX) != 0) {
      close(fd_);
      fd_ = -1;
    }
  }
  ~SalvageLock() {
    if (fd_ >= 0) close(fd_);
  }
  explicit operator bool() const { return fd_ >= 0; }

 private:
  int fd_;
};

}  // namespace

bool is_damage(int sqlite_code) {
  const int primary = sqlite_code & 0xFF;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool salvage_registry(const std::string& path, const char* schema) {
  SalvageLock lock(path);
  if (!lock || whole(path)) return bool(lock);
  if (!damaged_database(path)) return false;  // some other file: left as it is
  const std::string kept = keep_copy(path);
  if (kept.empty()) {
    fprintf(stderr, "vantoro: the registry database %s is damaged and no copy of it can be kept\n", path.c_str());
    return false;
  }
  const std::string readable = readable_copy(kept);
  const std::string salvaged = path + ".salvaged";
  remove_database(salvaged);
  Counts counts;
  {
    Database to(salvaged, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!to.exec("BEGIN IMMEDIATE") || !to.exec(schema)) return false;
    if (!readable.empty()) {
      Database from(readable, SQLITE_OPEN_READONLY);
      if (from.get()) counts = copy_rows(from.get(), to.get());
    }
    if (!to.exec("COMMIT")) return false;
  }
  const bool replaced = replace_database(path, salvaged);
  remove_database(readable);
  remove_database(salvaged);
  fprintf(stderr, "vantoro: the registry database %s was damaged; it is kept as %s, %d keys and %d values %s\n",
          path.c_str(), kept.c_str(), counts.keys, counts.values,
          replaced ? "were recovered" : "were read, but the database could not be replaced");
  return replaced;
}

}  // namespace platform
