/*
 * Makes Wayland shm buffers backed by a sealed memfd. create() works out the rows, maps the memory
 * for the program to draw into and gives the compositor a wl_buffer over it. The release event
 * clears busy_, which tells the owner that the compositor has finished reading. clear_for blackens
 * the whole buffer and records the geometry it now holds.
 */
#include "platform/linux/wayland/shm_buffer.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>

#include "base/log.h"

namespace platform::wayland {
namespace {

uint32_t shm_format(PixelFormat format) {
  return format == PixelFormat::rgb565 ? WL_SHM_FORMAT_RGB565 : WL_SHM_FORMAT_XRGB8888;
}

// A memfd of `size` bytes that can no longer shrink: a compositor reading it
// is never cut short.
int sealed_memory(size_t size) {
  const int fd = memfd_create("vantoro-frame", MFD_CLOEXEC | MFD_ALLOW_SEALING);
  if (fd < 0) return -1;
  if (ftruncate(fd, off_t(size)) != 0) {
    close(fd);
    return -1;
  }
  // Shrinking is sealed off, and F_SEAL_SEAL stops any further seals being added.
  fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_SEAL);
  return fd;
}

}  // namespace

std::unique_ptr<ShmBuffer> ShmBuffer::create(wl_shm* shm, int32_t width, int32_t height, PixelFormat format) {
  // Rows of whole 32-bit words, as every compositor takes them.
  const int64_t stride = (int64_t(width) * bytes_per_pixel(format) + 3) / 4 * 4;
  const int64_t size = stride * height;
  // A pool's size is a 32-bit value in the protocol, so anything larger is refused.
  if (width <= 0 || height <= 0 || size > std::numeric_limits<int32_t>::max()) {
    log() << "ShmBuffer: no buffer of " << width << "x" << height << "\n";
    return nullptr;
  }
  // Any null return after this point destroys `made`.
  std::unique_ptr<ShmBuffer> made(new ShmBuffer());
  made->width_ = width;
  made->height_ = height;
  made->stride_ = int32_t(stride);
  made->format_ = format;
  made->size_ = size_t(size);
  const int fd = sealed_memory(made->size_);
  if (fd < 0) {
    log() << "ShmBuffer: memfd of " << size << " bytes failed: " << std::strerror(errno) << "\n";
    return nullptr;
  }
  void* memory = mmap(nullptr, made->size_, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
  if (memory == MAP_FAILED) {
    log() << "ShmBuffer: mmap of " << size << " bytes failed: " << std::strerror(errno) << "\n";
    close(fd);
    return nullptr;
  }
  made->memory_ = memory;
  wl_shm_pool* pool = wl_shm_create_pool(shm, fd, int32_t(size));
  made->buffer_ = wl_shm_pool_create_buffer(pool, 0, width, height, int32_t(stride), shm_format(format));
  // The buffer keeps the pool's memory; the compositor has its own descriptor.
  wl_shm_pool_destroy(pool);
  // The mapping stays valid after the descriptor is closed.
  close(fd);
  static const wl_buffer_listener listener{on_release};
  // The listener holds a raw pointer to this object, so the destructor destroys the wl_buffer
  // first.
  wl_buffer_add_listener(made->buffer_, &listener, made.get());
  return made;
}

ShmBuffer::~ShmBuffer() {
  if (buffer_) wl_buffer_destroy(buffer_);
  if (memory_) munmap(memory_, size_);
}

// After a release the compositor no longer reads the memory, so the buffer may be drawn into
// again.
void ShmBuffer::on_release(void* data, wl_buffer*) { static_cast<ShmBuffer*>(data)->busy_ = false; }

void ShmBuffer::clear_for(const FrameGeometry& geometry) {
  // Black in both formats.
  std::memset(memory_, 0, size_);
  drawn_for_ = geometry;
}

}  // namespace platform::wayland
