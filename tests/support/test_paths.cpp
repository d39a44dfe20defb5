/*
 * Each TempDir creates a uniquely named folder under the system temporary directory and removes
 * it, with everything inside, when destroyed. write_bytes and read_bytes move a whole file's
 * contents as one string.
 */
#include "support/test_paths.h"

#include <stdlib.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vantoro-test-XXXXXX").string();
  // mkdtemp fills in the trailing XXXXXX in place, so the string's own buffer is passed and then
  // kept as the path.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Errors are swallowed so that the destructor never throws.
  std::filesystem::remove_all(path_, ignored);
}

void write_bytes(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::string read_bytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream out;
  // A missing file inserts nothing, so the result is an empty string.
  out << in.rdbuf();
  return out.str();
}
