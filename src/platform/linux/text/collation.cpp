/*
 * Makes sort keys from an ICU collator chosen by a POSIX locale name, or by the environment when
 * no name is given; two keys compared byte by byte order their texts by that locale's rules. When
 * ICU gives no collator, each key is the text's UTF-16 code units, high byte first, so byte order
 * follows code-unit order.
 */
#include "platform/collation.h"

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <cstdlib>

namespace platform {
namespace {

// "ru_RU.UTF-8@euro" -> "ru_RU@euro"; "C" and "POSIX" mean no language.
std::string icu_locale_name(std::string name) {
  // An empty name takes the first non-empty one of LC_ALL, LC_COLLATE and LANG; if all are unset
  // or empty, it stays empty.
  if (name.empty())
    for (const char* variable : {"LC_ALL", "LC_COLLATE", "LANG"})
      if (const char* value = getenv(variable); value && *value) {
        name = value;
        break;
      }
  const size_t dot = name.find('.');
  if (dot != std::string::npos) {
    const size_t at = name.find('@', dot);
    // Only an '@' after the dot is kept, so "de_DE.UTF-8" becomes "de_DE".
    name = name.substr(0, dot) + (at == std::string::npos ? "" : name.substr(at));
  }
  return name == "C" || name == "POSIX" ? "en" : name;
}

}  // namespace

struct Collation::Impl {
  std::unique_ptr<icu::Collator> collator;
};

Collation::Collation(const std::string& locale) : impl_(std::make_unique<Impl>()) {
  UErrorCode status = U_ZERO_ERROR;
  impl_->collator.reset(icu::Collator::createInstance(icu::Locale(icu_locale_name(locale).c_str()), status));
  // On failure the collator is null, and sort_key falls back to code units.
  if (U_FAILURE(status)) impl_->collator.reset();
}

Collation::~Collation() = default;

std::string Collation::sort_key(std::u16string_view text) const {
  if (!impl_->collator) {  // no collation data: code units, high byte first
    std::string key;
    for (char16_t c : text) key += {static_cast<char>(c >> 8), static_cast<char>(c & 0xFF)};
    return key;
  }
  const icu::UnicodeString string(false, text.data(), static_cast<int32_t>(text.size()));
  // The first try uses 64 bytes; when the key is longer, getSortKey returns the size it needs, and
  // a second call fills a buffer of exactly that size.
  std::string key(64, '\0');
  int32_t size = impl_->collator->getSortKey(string, reinterpret_cast<uint8_t*>(key.data()), static_cast<int32_t>(key.size()));
  if (size > static_cast<int32_t>(key.size())) {
    key.resize(static_cast<size_t>(size));
    size = impl_->collator->getSortKey(string, reinterpret_cast<uint8_t*>(key.data()), size);
  }
  // A result of zero or less gives an empty key.
  key.resize(size > 0 ? static_cast<size_t>(size) : 0);
  return key;
}

}  // namespace platform
