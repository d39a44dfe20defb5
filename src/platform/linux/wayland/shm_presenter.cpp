#include "platform/linux/wayland/shm_presenter.h"

#include <poll.h>

#include <chrono>
#include <cstring>
#include <limits>

#include "base/log.h"
#include "platform/linux/wayland/shm_buffer.h"

namespace platform::wayland {
namespace {

// Two buffers alternate while the compositor holds the one shown; a third
// is made only when it holds both.
constexpr size_t kMostBuffers = 3;
// How long a frame waits for the compositor to give a buffer back.
constexpr auto kReleaseWait = std::chrono::milliseconds(100);

const char* format_name(PixelFormat format) { return format == PixelFormat::rgb565 ? "RGB565" : "XRGB8888"; }

}  // namespace

ShmPresenter::ShmPresenter(wl_display* display, wl_surface* surface) : display_(display), surface_(surface) {}

std::unique_ptr<ShmPresenter> ShmPresenter::start(wl_display* display, wl_surface* surface, int32_t width,
                                                  int32_t height, bool prefer_16_bit) {
  if (!display || !surface) return nullptr;
  std::unique_ptr<ShmPresenter> presenter(new ShmPresenter(display, surface));
  presenter->queue_ = wl_display_create_queue(display);
  // The registry, and so everything bound from it, sends its events to our queue.
  auto* wrapper = presenter->queue_ ? static_cast<wl_display*>(wl_proxy_create_wrapper(display)) : nullptr;
  if (!wrapper) {
    log() << "ShmPresenter: no event queue of our own; frames go through SDL\n";
    return nullptr;
  }
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), presenter->queue_);
  presenter->registry_ = wl_display_get_registry(wrapper);
  wl_proxy_wrapper_destroy(wrapper);
  static const wl_registry_listener listener{on_global, [](void*, wl_registry*, uint32_t) {}};
  wl_registry_add_listener(presenter->registry_, &listener, presenter.get());
  // The first round trip brings the globals, the second the formats of wl_shm.
  const bool answered = wl_display_roundtrip_queue(display, presenter->queue_) >= 0 &&
                        wl_display_roundtrip_queue(display, presenter->queue_) >= 0;
  if (!answered || !presenter->shm_ || !(presenter->rgb565_offered_ || presenter->xrgb8888_offered_)) {
    log() << "ShmPresenter: the compositor offers no " << (presenter->shm_ ? "XRGB8888 in wl_shm" : "wl_shm")
          << "; frames go through SDL\n";
    return nullptr;
  }
  presenter->format_ =
      presenter->rgb565_offered_ && (prefer_16_bit || !presenter->xrgb8888_offered_) ? PixelFormat::rgb565
                                                                                      : PixelFormat::xrgb8888;
  // Memory for frames is there, or frames go another way from the start.
  if (!presenter->make_buffer(width, height)) {
    log() << "ShmPresenter: no shared memory for frames; frames go through SDL\n";
    return nullptr;
  }
  log() << "ShmPresenter: frames in " << format_name(presenter->format_) << " through wl_shm\n";
  return presenter;
}

ShmPresenter::~ShmPresenter() {
  buffers_.clear();
  if (shm_) wl_shm_destroy(shm_);
  if (registry_) wl_registry_destroy(registry_);
  if (queue_) wl_event_queue_destroy(queue_);
}

void ShmPresenter::on_global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t) {
  auto* presenter = static_cast<ShmPresenter*>(data);
  if (!interface || std::strcmp(interface, wl_shm_interface.name) != 0 || presenter->shm_) return;
  presenter->shm_ = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
  static const wl_shm_listener listener{on_format};
  wl_shm_add_listener(presenter->shm_, &listener, presenter);
}

void ShmPresenter::on_format(void* data, wl_shm*, uint32_t format) {
  auto* presenter = static_cast<ShmPresenter*>(data);
  if (format == WL_SHM_FORMAT_RGB565) presenter->rgb565_offered_ = true;
  if (format == WL_SHM_FORMAT_XRGB8888) presenter->xrgb8888_offered_ = true;
}

bool ShmPresenter::begin(const FrameGeometry& geometry, int32_t width, int32_t height, FrameBuffer& out) {
  if (drawing_ || !geometry.valid() || width <= 0 || height <= 0) return false;
  read_events(0);
  // A new window size (resize, rotation, scale) takes new buffers.
  if (!buffers_.empty() &&
      (buffers_.front()->width() != geometry.buffer_width || buffers_.front()->height() != geometry.buffer_height)) {
    shown_ = nullptr;
    buffers_.clear();
  }
  if (width != frame_.width || height != frame_.height) {
    pixels_.assign(size_t(width) * size_t(height), 0);
    frame_ = FrameBuffer{pixels_.data(), width, height, width * 2};
  }
  geometry_ = geometry;
  drawing_ = free_buffer();
  if (!drawing_) {
    starved_ = true;
    return false;
  }
  if (drawing_->drawn_for() != geometry) drawing_->clear_for(geometry);
  out = frame_;
  return true;
}

void ShmPresenter::present() {
  if (!drawing_) return;
  ShmBuffer& buffer = *drawing_;
  drawing_ = nullptr;
  const Rect area = frame_area(geometry_);
  put_frame(frame_, buffer.rows(), area);
  // Against the buffer shown before, only what changed is new; a buffer
  // drawn for another placement (or none) makes all of it new.
  Rect changed{0, 0, buffer.width(), buffer.height()};
  if (shown_ && shown_ != &buffer && shown_->drawn_for() == geometry_)
    changed = changed_area(buffer.rows(), shown_->rows(), area);
  wl_surface_attach(surface_, buffer.buffer(), 0, 0);
  damage(changed);
  // Committed even when nothing changed: the commit also answers the
  // compositor's last configure.
  wl_surface_commit(surface_);
  buffer.set_busy();
  shown_ = &buffer;
  starved_ = false;
  wl_display_flush(display_);
}

void ShmPresenter::damage(const Rect& area) {
  if (area.width <= 0 || area.height <= 0) return;
  if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(surface_)) >= WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION) {
    wl_surface_damage_buffer(surface_, area.x, area.y, area.width, area.height);
  } else {
    // Surface coordinates depend on the buffer scale SDL chose: all of it.
    wl_surface_damage(surface_, 0, 0, std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max());
  }
}

ShmBuffer* ShmPresenter::idle_buffer() const {
  for (const auto& buffer : buffers_) {
    if (!buffer->busy() && buffer.get() != shown_) return buffer.get();
  }
  return nullptr;
}

bool ShmPresenter::make_buffer(int32_t width, int32_t height) {
  std::unique_ptr<ShmBuffer> made = ShmBuffer::create(shm_, width, height, format_);
  if (!made) return false;
  buffers_.push_back(std::move(made));
  return true;
}

ShmBuffer* ShmPresenter::free_buffer() {
  if (ShmBuffer* idle = idle_buffer()) return idle;
  if (buffers_.size() < kMostBuffers) {
    if (!make_buffer(geometry_.buffer_width, geometry_.buffer_height)) {
      if (!starved_) log() << "ShmPresenter: no buffer for the frame; frames skipped until one can be made\n";
      return nullptr;
    }
    return buffers_.back().get();
  }
  const auto deadline = std::chrono::steady_clock::now() + kReleaseWait;
  for (;;) {
    if (ShmBuffer* idle = idle_buffer()) return idle;
    // The one shown can be drawn again once the compositor is done with it.
    if (shown_ && !shown_->busy()) return shown_;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || !read_events(int(left.count()))) break;
  }
  if (!starved_) log() << "ShmPresenter: the compositor gave no buffer back; frames skipped until it does\n";
  return nullptr;
}

bool ShmPresenter::read_events(int timeout_ms) {
  while (wl_display_prepare_read_queue(display_, queue_) != 0) {
    if (wl_display_dispatch_queue_pending(display_, queue_) < 0) return false;
  }
  wl_display_flush(display_);
  pollfd connection{wl_display_get_fd(display_), POLLIN, 0};
  if (::poll(&connection, 1, timeout_ms) > 0) {
    if (wl_display_read_events(display_) < 0) return false;
  } else {
    wl_display_cancel_read(display_);
  }
  return wl_display_dispatch_queue_pending(display_, queue_) >= 0;
}

}  // namespace platform::wayland
