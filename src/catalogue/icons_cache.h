// IconsCache: the in-memory side of the icon file (every icon extracted so
// far, as 16-bit bitmaps one after another) and the index that names them,
// which is stored in the settings cache.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "gfx/pixel_buffer.h"
#include "base/cache_bytes.h"
#include "catalogue/icon.h"

class IconsCache {
 public:
  // Loads the icon file record by record; `icon_size` is the side of the
  // icons this build extracts, recorded with the index so that an index made
  // for another size (or by another layout) is refused.
  IconsCache(std::u16string file, int32_t icon_size);

  // The icon of `key`, or the empty icon.
  Icon find(const std::u16string& key) const;
  // Appends the picture to the icon file and indexes it under `key`; a
  // picture the file holds already (programs sharing an icon) is indexed
  // again instead, and shares the loaded icon. When
  // the record cannot be written whole (no file, a full disk) the file is
  // cut back to its last whole record, the picture dropped and the empty
  // icon returned: the file never ends in half a record.
  Icon add(std::unique_ptr<PixelBuffer> picture, const std::u16string& key);
  // Forgets every icon and empties the icon file.
  void clear();

  // The icon index block of the settings cache. Reading validates it against
  // the icons loaded; an invalid or short block clears the cache (and the
  // file) and reports false.
  bool read_index(CacheReader& in);
  void write_index(CacheWriter& out) const;

  size_t size() const { return cached_icons_.size(); }
  const std::u16string& file() const { return file_; }

 private:
  bool append_record(const std::string& record);
  // The number of a record of the file with exactly these bytes, if any.
  std::optional<uint32_t> stored(const std::string& record, size_t hash) const;

  std::u16string file_;
  int32_t icon_size_;
  int64_t file_bytes_ = 0;  // where the last whole record of the file ends
  std::vector<Icon> cached_icons_;
  std::map<std::u16string, uint32_t> index_;
  std::vector<int64_t> record_offsets_;              // where each icon's record starts in the file
  std::unordered_multimap<size_t, uint32_t> by_hash_;  // record numbers by a hash of their bytes
};
