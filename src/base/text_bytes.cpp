/*
 * Builds UTF-16LE file bytes with a byte-order mark, and writes a file only when the bytes differ
 * from those on disk.
 */
#include "base/text_bytes.h"

#include "base/byte_coding.h"
#include "base/file.h"

std::string utf16le_file_bytes(std::u16string_view text) {
  std::string bytes = "\xFF\xFE";
  append_utf16le(bytes, text);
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
  // A missing, differently sized or unreadable file is rewritten.
  return write_file_atomically(name, bytes);
}
