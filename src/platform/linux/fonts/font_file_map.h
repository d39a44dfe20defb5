// Font files mapped into memory once per process. FreeType maps a file
// again for every face it opens from a path, and each mapping counts its
// touched pages anew: the launcher opens the same few files at many sizes.
// Faces opened from one shared mapping hold those pages once.
#pragma once
#include <cstddef>
#include <memory>
#include <string>

namespace platform::fonts {

class FontFileMap {
 public:
  ~FontFileMap();
  FontFileMap(const FontFileMap&) = delete;
  FontFileMap& operator=(const FontFileMap&) = delete;

  const unsigned char* bytes() const { return bytes_; }
  size_t size() const { return size_; }

  // The file's mapping, shared with every face that has it open; null when
  // the file cannot be read.
  static std::shared_ptr<const FontFileMap> of(const std::string& path);

 private:
  FontFileMap(const unsigned char* bytes, size_t size) : bytes_(bytes), size_(size) {}

  const unsigned char* bytes_;
  size_t size_;
};

}  // namespace platform::fonts
