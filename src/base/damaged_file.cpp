#include "base/damaged_file.h"

#include <cerrno>

#include "base/file.h"
#include "base/log.h"
#include "base/paths.h"
#include "base/utf.h"

namespace {

// Damaged copies of one file kept at most; later ones are only logged.
constexpr int kMaxCopies = 9;

std::u16string copy_name(const std::u16string& name, int number) {
  std::u16string copy = name + u".damaged";
  if (number > 1) copy += u"." + from_utf8(std::to_string(number));
  return copy;
}

}  // namespace

std::optional<std::u16string> keep_damaged_copy(const std::u16string& name, std::string_view bytes) {
  const std::u16string expanded = expand_path(name);
  for (int number = 1; number <= kMaxCopies; ++number) {
    const std::u16string copy = copy_name(expanded, number);
    if (const std::optional<std::string> kept = read_bytes(copy)) {
      if (*kept == bytes) return copy;
      continue;
    }
    if (write_new_file(copy, bytes)) {
      log() << "Damaged file " << expanded << " kept as " << copy << "\n";
      return copy;
    }
    if (errno != EEXIST) break;
  }
  log() << "Damaged file " << expanded << " could not be kept\n";
  return std::nullopt;
}
