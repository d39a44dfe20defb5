// Kind "oldtext": the older, simpler text element: one text drawn with the
// platform's text drawing into the element's rectangle (aligned, optionally
// wrapped); with "grow" the text's size counts in the element's measure.
#pragma once
#include <string>
#include <string_view>

#include "gfx/color.h"
#include "gfx/draw_text.h"
#include "gfx/font.h"
#include "skin/node.h"

class OldText : public Node {
 public:
  explicit OldText(Node* parent) : Node(parent) {}
  ~OldText() override;

  void load(const Properties& skin, NodeRecord record) override;
  // Takes the text when name is this element's name, then passes it on.
  void set_text(std::u16string_view name, const std::u16string& text) override;
  void draw(RenderSurface& surface, Point offset) override;
  void measure_x(int32_t& preferred, int32_t& minimum) override;
  void measure_y(int32_t& preferred, int32_t& minimum) override;

  using Node::set_text;
  void set_text(const std::u16string& text);
  const std::u16string& text() const { return text_; }
  void set_font(const Font& font);
  void set_color(Color color);
  void set_grow(bool grow);

 protected:
  const std::type_info& quiet_class() const override { return typeid(OldText); }

 private:
  Point text_size();

  InstanceCount count_{CountedClass::old_text};
  Font font_;
  Color color_{0, 0, 0};
  std::u16string text_;
  bool grow_ = false;
  Point text_size_{-1, -1};  // -1: not measured
  HAlign halign_ = HAlign::center;
  VAlign valign_ = VAlign::vcenter;
  bool wrap_ = false;
};
