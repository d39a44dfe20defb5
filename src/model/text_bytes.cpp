/*
 * Converts text to and from the catalogue's file bytes (an FF FE mark, then UTF-16LE) and skips
 * rewriting a file whose bytes already match. The bytes being compared are the ones the catalogue
 * saves.
 */
#include "model/text_bytes.h"

#include "model/file.h"

std::string utf16le_file_bytes(std::u16string_view text) {
  std::string bytes = "\xFF\xFE";
  bytes.reserve(2 + text.size() * 2);
  for (char16_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  return bytes;
}

std::u16string file_bytes_text(std::string_view bytes) {
  std::u16string text;
  // For example, FF FE 41 00 reads as "A", while an odd size or a missing mark widens every byte,
  // the mark bytes included.
  if (bytes.size() >= 2 && bytes.size() % 2 == 0 && bytes[0] == '\xFF' && bytes[1] == '\xFE') {
    text.reserve(bytes.size() / 2 - 1);
    for (size_t i = 2; i < bytes.size(); i += 2)
      text += static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8));
  } else {
    text.reserve(bytes.size());
    for (char byte : bytes) text += static_cast<char16_t>(static_cast<unsigned char>(byte));
  }
  return text;
}

bool write_file_if_changed(const std::u16string& name, std::string_view bytes) {
  {
    // The scope closes the file before the atomic rename replaces it.
    File current(name, File::mode_read);
    if (current.is_open() && current.size() == static_cast<int64_t>(bytes.size())) {
      std::string old(bytes.size(), '\0');
      // Identical contents count as success without touching the file.
      if (current.read(old.data(), old.size()) == old.size() && old == bytes) return true;
    }
  }
  return write_file_atomically(name, bytes);
}
