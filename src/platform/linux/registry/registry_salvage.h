// A registry database that SQLite finds damaged is not left to fail every
// read and write: it is moved aside as "<path>.damaged" (".damaged.2" and so
// on, never over an earlier one) and a new database takes its place, holding
// every key and value that can still be read from the damaged one.
#pragma once
#include <sqlite3.h>

#include <string>

namespace platform {

// True for the result codes of a damaged database file.
bool is_damage(int sqlite_code);

// Salvages the database at `path` (made anew with `schema`), once among all
// processes: one that finds the work done by another only returns. True
// when the database at `path` is whole afterwards. Says what it did on
// stderr only: the log asks the registry whether it is on.
bool salvage_registry(const std::string& path, const char* schema);

}  // namespace platform
