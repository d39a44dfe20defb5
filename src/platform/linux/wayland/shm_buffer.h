// One window buffer in shared memory: a sealed memfd mapped here and shared
// with the compositor as a wl_buffer, busy from its commit until the
// compositor releases it.
#pragma once
#include <wayland-client.h>

#include <cstdint>
#include <memory>

#include "platform/linux/wayland/frame_copy.h"
#include "platform/linux/wayland/frame_placement.h"

namespace platform::wayland {

class ShmBuffer {
 public:
  // Null, with a log line, when the memory cannot be had. The wl_buffer's
  // events go to the queue of `shm`.
  static std::unique_ptr<ShmBuffer> create(wl_shm* shm, int32_t width, int32_t height, PixelFormat format);
  ~ShmBuffer();
  ShmBuffer(const ShmBuffer&) = delete;
  ShmBuffer& operator=(const ShmBuffer&) = delete;

  wl_buffer* buffer() const { return buffer_; }
  PixelRows rows() const { return PixelRows{static_cast<uint8_t*>(memory_), stride_, format_}; }
  int32_t width() const { return width_; }
  int32_t height() const { return height_; }
  PixelFormat format() const { return format_; }

  bool busy() const { return busy_; }
  void set_busy() { busy_ = true; }

  // The placement its pixels were last drawn for: the bars around the frame
  // are right for that one only.
  const FrameGeometry& drawn_for() const { return drawn_for_; }
  // Blackens the whole buffer for a new placement.
  void clear_for(const FrameGeometry& geometry);

 private:
  ShmBuffer() = default;
  static void on_release(void* data, wl_buffer* buffer);

  wl_buffer* buffer_ = nullptr;
  void* memory_ = nullptr;
  size_t size_ = 0;
  int32_t width_ = 0;
  int32_t height_ = 0;
  int32_t stride_ = 0;
  PixelFormat format_ = PixelFormat::rgb565;
  bool busy_ = false;
  FrameGeometry drawn_for_;
};

}  // namespace platform::wayland
