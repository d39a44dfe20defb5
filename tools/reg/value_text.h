// Registry values as text: the type words, the typed value forms of the
// command line and of the dump, and quoted names.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry_store.h"

// "HKEY_CURRENT_USER" ... for a root.
std::string_view root_name(platform::RegistryRoot root);
// A key path whose root is one of the four names, followed by "\" or nothing.
std::optional<std::pair<platform::RegistryRoot, std::u16string>> parse_key_path(std::string_view path);

// "sz", "expand_sz", "multi_sz", "dword", "binary", or "hex(N)": any type
// number with its data given as raw hexadecimal bytes.
struct TypeWord {
  platform::RegistryType type;
  bool raw;  // the data is hexadecimal bytes, whatever the type
};
std::optional<TypeWord> parse_type(std::string_view word);
std::string type_word(platform::RegistryType type);

// 0 to 4294967295, decimal or "0x" hexadecimal, nothing else around it.
std::optional<uint32_t> parse_dword(std::string_view text);
// Pairs of hexadecimal digits; "" is no bytes.
std::optional<std::vector<uint8_t>> parse_hex(std::string_view text);
std::string hex_of(const std::vector<uint8_t>& bytes);

// Value data: UTF-16LE with a NUL; each string with its NUL and one more NUL.
std::vector<uint8_t> sz_data(const std::u16string& text);
std::vector<uint8_t> multi_sz_data(const std::vector<std::u16string>& texts);
std::vector<uint8_t> dword_data(uint32_t number);
// The reverse, when the data is exactly what the encoder would make.
std::optional<std::u16string> text_of_sz(const std::vector<uint8_t>& data);
std::optional<std::vector<std::u16string>> texts_of_multi_sz(const std::vector<uint8_t>& data);
std::optional<uint32_t> number_of_dword(const std::vector<uint8_t>& data);

// "text" with \\ \" \n \r \t and \uXXXX escapes, as UTF-8.
std::string quoted(std::u16string_view text);
// Reads a quoted string at text[at] (which must be '"'); moves `at` past it.
std::optional<std::u16string> unquote(std::string_view text, size_t& at, std::string& error);

// The dump form of a value: "dword:1", "sz:\"text\"", ... falling back to
// "hex(N):..." for data no typed form gives back exactly.
std::string value_text(const platform::RegistryValue& value);
