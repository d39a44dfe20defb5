#include "base/text_bytes.h"

#include "base/file.h"

std::string utf16le_file_bytes(std::u16string_view text) {
  std::string bytes = "\xFF\xFE";
  bytes.reserve(2 + text.size() * 2);
  for (char16_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  return bytes;
}

bool write_file_if_changed(const std::u16string& name, std::string_view bytes) {
  {
    File current(name, File::mode_read);
    if (current.is_open() && current.size() == static_cast<int64_t>(bytes.size())) {
      std::string old(bytes.size(), '\0');
      if (current.read(old.data(), old.size()) == old.size() && old == bytes) return true;
    }
  }
  return write_file_atomically(name, bytes);
}
