/*
 * Lays out and draws a message box and decides which events dismiss it. layout must run before
 * draw, on_button or answers, since they read the positions it computes. It sizes the caption, the
 * button and the wrapped text from the fonts, clamps the text to the room left, and centres the
 * box. pressed_ makes only a press and release both on OK count.
 */
#include "app/message_box.h"

#include <algorithm>

#include "gfx/draw_text.h"
#include "gfx/font_layout.h"
#include "gfx/render_surface.h"
#include "platform/virtual_keys.h"

namespace {

constexpr uint32_t kFontSize = 10;        // points, as the application's default font
constexpr int32_t kMaxBoxWidth = 400;     // pixels at scale 1, so that lines stay readable
constexpr int32_t kPadding = 8;           // pixels at scale 1
constexpr int32_t kMinButtonWidth = 72;   // pixels at scale 1
constexpr char16_t kButtonText[] = u"OK";

constexpr Color kScreen{24, 24, 32};
constexpr Color kPanel{240, 240, 240};
constexpr Color kCaptionBar{40, 90, 160};
constexpr Color kCaptionText{255, 255, 255};
constexpr Color kText{0, 0, 0};
constexpr Color kButtonEdge{96, 96, 96};
constexpr Color kButtonFace{216, 216, 216};

// Only trailing CR and LF characters go; line ends inside the text stay.
std::u16string without_trailing_line_ends(std::u16string text) {
  while (!text.empty() && (text.back() == u'\n' || text.back() == u'\r')) text.pop_back();
  return text;
}

}  // namespace

MessageBox::MessageBox(std::u16string caption, std::u16string text, int32_t dpi)
    : caption_(std::move(caption)),
      text_(without_trailing_line_ends(std::move(text))),
      scale_(dpi >= 192 ? 2 : 1),
      font_(Font::create(FontDesc{kFontSize, uint32_t(scale_), 0, 0, 0, u"Tahoma"})),
      caption_font_(Font::create(FontDesc{kFontSize, uint32_t(scale_), 1, 0, 0, u"Tahoma"})) {}

void MessageBox::layout(Point client) {
  const int32_t padding = kPadding * scale_;
  // The margin grows with the client: 480 wide gives max(8, 30) = 30 at scale 1, then a box of
  // min(480 - 60, 400) = 400.
  const int32_t margin = std::max(padding, client.x / 16);
  // Never narrower than four paddings, however small the client.
  box_size_.x = std::max(std::min(client.x - 2 * margin, kMaxBoxWidth * scale_), 4 * padding);
  caption_size_ = Point(box_size_.x, caption_font_.height() + 2 * padding);
  // OK is at least 72 px wide at scale 1, or its text with two paddings on each side.
  button_size_.x = std::max(kMinButtonWidth * scale_, text_extent(font_, kButtonText).x + 4 * padding);
  button_size_.y = font_.height() + 2 * padding;

  text_size_.x = box_size_.x - 2 * padding;
  TextLayout laid_out;
  // The text is laid out at an almost unbounded height to learn its full wrapped height.
  layout_text(font_, text_, Point(text_size_.x, 1 << 20), text_format::word_break, laid_out);
  const int32_t around_text = caption_size_.y + button_size_.y + 3 * padding;
  // At least one line's height is kept even on a client too short for the rest; the box can then
  // be taller than the client, and the top clamp below holds it there.
  const int32_t room = std::max(client.y - 2 * margin - around_text, font_.height());
  text_size_.y = std::min(laid_out.size.y, room);
  box_size_.y = around_text + text_size_.y;

  box_pos_ = Point((client.x - box_size_.x) / 2, std::max((client.y - box_size_.y) / 2, 0));
  text_pos_ = box_pos_ + Point(padding, caption_size_.y + padding);
  button_pos_ = Point(box_pos_.x + (box_size_.x - button_size_.x) / 2,
                      text_pos_.y + text_size_.y + padding);
}

void MessageBox::draw(RenderSurface& target) const {
  target.fill(Point(), target.size(), kScreen);
  target.fill(box_pos_, box_size_, kPanel);
  target.fill(box_pos_, caption_size_, kCaptionBar);
  const int32_t padding = kPadding * scale_;
  draw_text(caption_font_, target, kCaptionText, caption_, box_pos_ + Point(padding, 0),
            Point(caption_size_.x - 2 * padding, caption_size_.y), HAlign::left, VAlign::vcenter, false);
  draw_text(font_, target, kText, text_, text_pos_, text_size_, HAlign::left, VAlign::top, true);
  target.fill(button_pos_, button_size_, kButtonEdge);
  // The face sits one scale unit inside the edge colour, forming the border; while pressed it
  // takes the edge colour, so the button shows filled.
  target.fill(button_pos_ + Point(scale_, scale_), button_size_ - Point(2 * scale_, 2 * scale_),
              pressed_ ? kButtonEdge : kButtonFace);
  draw_text(font_, target, kText, kButtonText, button_pos_, button_size_, HAlign::center, VAlign::vcenter, false);
}

bool MessageBox::on_button(int32_t x, int32_t y) const {
  return x >= button_pos_.x && x < button_pos_.x + button_size_.x && y >= button_pos_.y &&
         y < button_pos_.y + button_size_.y;
}

bool MessageBox::answers(const platform::Event& event) {
  using platform::EventType;
  switch (event.type) {
    // A press that starts away from OK clears pressed_, so sliding onto OK and releasing there
    // does not answer.
    case EventType::pointer_down: pressed_ = on_button(event.x, event.y); return false;
    case EventType::pointer_up: {
      const bool released_on_button = pressed_ && on_button(event.x, event.y);
      pressed_ = false;
      return released_on_button;
    }
    case EventType::key_down:
      return event.virtual_key == vk::enter || event.virtual_key == vk::escape || event.virtual_key == vk::space ||
             event.virtual_key == vk::f1 || event.virtual_key == vk::f2;
    default: return false;
  }
}
