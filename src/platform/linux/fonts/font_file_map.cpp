/*
 * Keeps one read-only private mapping of each font file, shared through shared_ptr. A process-wide
 * map of weak pointers, guarded by a mutex, lets a later request for the same path reuse a live
 * mapping; the destructor unmaps it once the last holder lets go.
 */
#include "platform/linux/fonts/font_file_map.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <mutex>

namespace platform::fonts {
namespace {

std::mutex cache_lock;
// Weak: a file no face uses any more is unmapped.
std::map<std::string, std::weak_ptr<const FontFileMap>>& cache() {
  static std::map<std::string, std::weak_ptr<const FontFileMap>> files;
  return files;
}

}  // namespace

FontFileMap::~FontFileMap() { munmap(const_cast<unsigned char*>(bytes_), size_); }

std::shared_ptr<const FontFileMap> FontFileMap::of(const std::string& path) {
  std::lock_guard<std::mutex> hold(cache_lock);
  std::weak_ptr<const FontFileMap>& slot = cache()[path];
  if (std::shared_ptr<const FontFileMap> mapped = slot.lock()) return mapped;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat info {};
  void* bytes = MAP_FAILED;
  // Empty and non-regular files are left unmapped, so the call returns null for them.
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0)
    bytes = mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  // The mapping stays valid after its descriptor is closed.
  close(fd);
  if (bytes == MAP_FAILED) return nullptr;
  std::shared_ptr<const FontFileMap> mapped(
      new FontFileMap(static_cast<const unsigned char*>(bytes), static_cast<size_t>(info.st_size)));
  slot = mapped;
  return mapped;
}

}  // namespace platform::fonts
