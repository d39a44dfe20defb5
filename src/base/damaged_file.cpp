/*
 * Finds a free or matching ".damaged" name beside a file and writes the unreadable bytes there.
 * The wrapper also logs the outcome.
 */
#include "base/damaged_file.h"

#include <cerrno>

#include "base/file.h"
#include "base/log.h"
#include "base/paths.h"

namespace {

// Damaged copies of one file kept at most.
constexpr int kMaxCopies = 9;

// Number 1 gives "<name>.damaged" and number 3 gives "<name>.damaged.3". The single digit is why
// copies stop at nine.
std::u16string copy_name(const std::u16string& name, int number) {
  static_assert(kMaxCopies <= 9, "one digit");
  std::u16string copy = name + u".damaged";
  if (number > 1) {
    copy += u'.';
    copy += char16_t(u'0' + number);
  }
  return copy;
}

}  // namespace

std::optional<std::u16string> write_damaged_copy(const std::u16string& name, std::string_view bytes) {
  const std::u16string expanded = expand_path(name);
  for (int number = 1; number <= kMaxCopies; ++number) {
    const std::u16string copy = copy_name(expanded, number);
    if (const std::optional<std::string> kept = read_bytes(copy)) {
      if (*kept == bytes) return copy;
      continue;
    }
    if (write_new_file(copy, bytes)) return copy;
    // EEXIST means a copy appeared between the read and the write, or exists but could not be
    // read, so the next number is tried. Any other error ends the search.
    if (errno != EEXIST) break;
  }
  return std::nullopt;
}

std::optional<std::u16string> keep_damaged_copy(const std::u16string& name, std::string_view bytes) {
  const std::optional<std::u16string> copy = write_damaged_copy(name, bytes);
  if (copy) {
    log() << "Damaged file " << expand_path(name) << " kept as " << *copy << "\n";
  } else {
    log() << "Damaged file " << expand_path(name) << " could not be kept\n";
  }
  return copy;
}
