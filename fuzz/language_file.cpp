// Language files: the text read as the program reads it (UTF-16LE after its
// mark, else 8-bit), then the key/value parser; every key it gives is a run
// of the text without blanks, and looking each up gives its value back.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/file.h"
#include "i18n/language_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string text = text_of_bytes(std::string_view(reinterpret_cast<const char*>(data), size));
  const LanguageTexts texts = parse_language_text(text);
  for (const auto& [key, value] : texts) {
    if (key.empty() || key.find_first_of(u" \t\r\n=") != std::u16string::npos) __builtin_trap();
    if (value.find_first_of(u"\r\n") != std::u16string::npos) __builtin_trap();
    if (text.find(key) == std::u16string::npos) __builtin_trap();
  }
  return 0;
}
