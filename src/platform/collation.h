// Ordering names the way a person of the user's language reads a list: the
// collation of the user's locale (LC_ALL, LC_COLLATE, LANG), so that case
// does not split the list and accented or Cyrillic names sort among their
// own letters.
#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class Collation {
 public:
  // The collation of `locale` ("ru_RU.UTF-8", "de"); empty: the user's.
  explicit Collation(const std::string& locale = {});
  ~Collation();
  Collation(const Collation&) = delete;
  Collation& operator=(const Collation&) = delete;

  // Bytes that compare (as plain strings) in the order of the names.
  std::string sort_key(std::u16string_view text) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
