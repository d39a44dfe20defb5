// Frames put on a Wayland surface through shared memory, with no GL at all.
// The surface and the connection are SDL's; everything of ours (the shm
// global, the buffers and their release events) lives on an event queue of
// its own, so SDL's queue never sees it. The program draws into a 16-bit
// frame kept here between frames (as a texture would keep it); presenting
// copies it into a free buffer (converted to XRGB8888 where the compositor
// offers no RGB565, scaled where the buffer is not the canvas's size),
// damages what changed since the buffer shown before, and commits.
#pragma once
#include <wayland-client.h>

#include <memory>
#include <vector>

#include "platform/display.h"
#include "platform/linux/wayland/frame_copy.h"
#include "platform/linux/wayland/frame_placement.h"

namespace platform::wayland {

class ShmBuffer;

class ShmPresenter {
 public:
  // Null, with a log line, when the compositor offers no wl_shm with a
  // format we can fill or no buffer of `width` x `height` pixels (the
  // window's size now) can be made. RGB565 is taken where offered unless
  // `prefer_16_bit` is false; XRGB8888 is offered everywhere.
  static std::unique_ptr<ShmPresenter> start(wl_display* display, wl_surface* surface, int32_t width, int32_t height,
                                             bool prefer_16_bit = true);
  ~ShmPresenter();
  ShmPresenter(const ShmPresenter&) = delete;
  ShmPresenter& operator=(const ShmPresenter&) = delete;

  // The frame to draw, `width` x `height` pixels, shown on the target of
  // `geometry` (scaled where the sizes differ). False, and the frame is
  // skipped, when no buffer is free in time or none can be made.
  bool begin(const FrameGeometry& geometry, int32_t width, int32_t height, FrameBuffer& out);
  // Shows the frame drawn since begin().
  void present();
  PixelFormat format() const { return format_; }

 private:
  ShmPresenter(wl_display* display, wl_surface* surface);
  static void on_global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version);
  static void on_format(void* data, wl_shm* shm, uint32_t format);
  // A buffer to draw into, made or waited for; null when none comes.
  ShmBuffer* free_buffer();
  bool make_buffer(int32_t width, int32_t height);
  ShmBuffer* idle_buffer() const;
  // Takes the events of our queue that have arrived, waiting up to
  // `timeout_ms` for more. False once the connection is lost.
  bool read_events(int timeout_ms);
  void damage(const Rect& area);

  wl_display* display_;
  wl_surface* surface_;
  wl_event_queue* queue_ = nullptr;
  wl_registry* registry_ = nullptr;
  wl_shm* shm_ = nullptr;
  bool rgb565_offered_ = false;
  bool xrgb8888_offered_ = false;
  PixelFormat format_ = PixelFormat::xrgb8888;
  bool starved_ = false;  // the last frame found no buffer (logged once)

  std::vector<std::unique_ptr<ShmBuffer>> buffers_;
  ShmBuffer* drawing_ = nullptr;  // taken by begin() for the frame being drawn
  ShmBuffer* shown_ = nullptr;    // committed last
  FrameGeometry geometry_;
  std::vector<uint16_t> pixels_;  // of the frame, kept between frames
  FrameBuffer frame_;
};

}  // namespace platform::wayland
