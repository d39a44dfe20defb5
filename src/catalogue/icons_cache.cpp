#include "catalogue/icons_cache.h"

#include <string_view>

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
    for (size_t start = 0; std::unique_ptr<PixelBuffer> pixels = read_bmp_record(bytes, position); start = position) {
      by_hash_.emplace(std::hash<std::string_view>{}(std::string_view(bytes).substr(start, position - start)),
                       static_cast<uint32_t>(cached_icons_.size()));
      record_offsets_.push_back(static_cast<int64_t>(start));
      cached_icons_.emplace_back(std::move(pixels));
    }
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
  const size_t hash = std::hash<std::string>{}(record);
  if (const std::optional<uint32_t> number = stored(record, hash)) {
    index_[key] = *number;
    return cached_icons_[*number];
  }
  const int64_t offset = file_bytes_;
  if (!append_record(record)) {
    log() << "IconsCache::add icons_cache.db not written\n";
    return Icon();
  }
  const auto number = static_cast<uint32_t>(cached_icons_.size());
  index_[key] = number;
  by_hash_.emplace(hash, number);
  record_offsets_.push_back(offset);
  cached_icons_.emplace_back(std::move(picture));
  return cached_icons_.back();
}

// Compared byte for byte with the file, not trusted by the hash alone.
std::optional<uint32_t> IconsCache::stored(const std::string& record, size_t hash) const {
  auto [it, end] = by_hash_.equal_range(hash);
  if (it == end) return std::nullopt;
  File in(file_, File::mode_read);
  std::string bytes(record.size(), '\0');
  for (; it != end; ++it) {
    if (in.seek(record_offsets_[it->second]) && in.read(bytes.data(), bytes.size()) == bytes.size() && bytes == record)
      return it->second;
  }
  return std::nullopt;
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
  record_offsets_.clear();
  by_hash_.clear();
  file_bytes_ = 0;
  File truncate(file_, File::mode_write);
}

bool IconsCache::read_index(CacheReader& in) {
  const uint32_t count_limit = static_cast<uint32_t>(cached_icons_.size());
  uint32_t count = 0, number = 0;
  std::u16string key;
  // Programs sharing an icon share its record: there may be more keys than icons.
  bool valid = in.read_u32(count) && count >= 1 && in.read_string(key) &&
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
