#include "catalogue/icons_cache.h"

#include "gfx/bmp_565.h"
#include "base/file.h"
#include "base/log.h"
#include "base/stopwatch.h"

namespace {

// The first entry of every index this build writes: its key cannot be a
// shortcut path or an applet id, and its number is the icon side in pixels.
// An index without it was written by another layout and counts as damaged.
const std::u16string kLayoutKey = u"\x01vantoro icon index 1";

}  // namespace

IconsCache::IconsCache(std::u16string file, int32_t icon_size) : file_(std::move(file)), icon_size_(icon_size) {
  Stopwatch watch;
  File in(file_, File::mode_read);
  const int64_t size = in.size();
  if (in.is_open() && size > 0) {
    std::string bytes(static_cast<size_t>(size), '\0');
    bytes.resize(in.read(bytes.data(), bytes.size()));
    size_t position = 0;
    while (std::unique_ptr<PixelBuffer> pixels = read_bmp_record(bytes, position))
      cached_icons_.emplace_back(std::move(pixels));
    file_bytes_ = static_cast<int64_t>(position);
  }
  log() << "IconsCache::IconsCache cached_icons.size()=" << static_cast<int32_t>(cached_icons_.size())
        << " ts=" << watch.lap() << "\n";
}

Icon IconsCache::find(const std::u16string& key) const {
  const auto it = index_.find(key);
  return it == index_.end() ? Icon() : cached_icons_[it->second];
}

Icon IconsCache::add(std::unique_ptr<PixelBuffer> picture, const std::u16string& key) {
  if (!picture) return Icon();
  std::string record;
  append_bmp_record(*picture, record);
  if (!append_record(record)) {
    log() << "IconsCache::add icons_cache.db not written\n";
    return Icon();
  }
  index_[key] = static_cast<uint32_t>(cached_icons_.size());
  cached_icons_.emplace_back(std::move(picture));
  return cached_icons_.back();
}

// Writes after the last whole record (dropping whatever a failed write left
// behind it) and cuts a record that could not be written whole off again.
bool IconsCache::append_record(const std::string& record) {
  File out(file_, File::mode_read_write);
  if (!out.is_open()) return false;
  if (out.size() > file_bytes_ && !out.set_size(file_bytes_)) return false;
  if (out.seek(file_bytes_) && out.write(record.data(), record.size())) {
    file_bytes_ += static_cast<int64_t>(record.size());
    return true;
  }
  out.set_size(file_bytes_);
  return false;
}

void IconsCache::clear() {
  cached_icons_.clear();
  index_.clear();
  file_bytes_ = 0;
  File truncate(file_, File::mode_write);
}

bool IconsCache::read_index(CacheReader& in) {
  const uint32_t count_limit = static_cast<uint32_t>(cached_icons_.size());
  uint32_t count = 0, number = 0;
  std::u16string key;
  bool valid = in.read_u32(count) && count >= 1 && count - 1 <= count_limit && in.read_string(key) &&
               in.read_u32(number) && key == kLayoutKey && number == static_cast<uint32_t>(icon_size_);
  index_.clear();
  for (uint32_t i = 1; valid && i < count; ++i) {
    valid = in.read_string(key) && in.read_u32(number) && static_cast<int32_t>(number) >= 0 && number < count_limit;
    if (valid) index_[key] = number;
  }
  if (!valid) clear();
  return valid;
}

void IconsCache::write_index(CacheWriter& out) const {
  out.write_u32(static_cast<uint32_t>(index_.size() + 1));
  out.write_string(kLayoutKey);
  out.write_u32(static_cast<uint32_t>(icon_size_));
  for (const auto& [key, number] : index_) {
    out.write_string(key);
    out.write_u32(number);
  }
}
