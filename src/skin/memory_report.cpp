/*
 * Keeps one live-instance counter per CountedClass, which InstanceCount members raise on
 * construction and lower on destruction. log_memory_report writes a fixed table of record sizes,
 * then each counted class's live count with a total equal to that count times its fixed size.
 */
#include "skin/memory_report.h"

#include <array>

#include "base/log.h"

namespace {

std::array<int32_t, 5> counters{};

// Indexed by the enumerator's value, so the five slots match the five CountedClass values in
// declaration order.
int32_t& counter(CountedClass counted) { return counters[static_cast<size_t>(counted)]; }

// The sizes the report has always shown; they describe the original records,
// not this build's types, and the totals are computed from them.
constexpr int32_t node_size = 176, image_size = 232, text_size = 480, old_text_size = 240, button_size = 236;

}  // namespace

int32_t live_count(CountedClass counted) { return counter(counted); }

InstanceCount::InstanceCount(CountedClass counted) : counted_(counted) { ++counter(counted_); }

InstanceCount::~InstanceCount() { --counter(counted_); }

void log_memory_report() {
  // Plain numbers written as they stand; none of them is a sizeof of this build's types.
  static constexpr struct {
    const char* label;
    int32_t size;
  } sizes[] = {
      {"sizeof(Color)=", 4},
      {"sizeof(Font)=", 8},
      {"sizeof(Picture)=", 48},
      {"sizeof(Point)=", 8},
      {"sizeof(RenderSurface)=", 28},
      {"sizeof(std::auto_ptr<Node>)=", 4},
      {"sizeof(liba::SmartPtr<Node>)=", 8},
      {"sizeof(std::wstring)=", 28},
      {"sizeof(std::vector<std::wstring>)=", 16},
      {"sizeof(std::list<std::wstring>)=", 12},
      {"sizeof(Node)=", node_size},
      {"sizeof(TestNode)=", 172},
      {"sizeof(Image)=", image_size},
      {"sizeof(Text)=", text_size},
      {"sizeof(OldText)=", old_text_size},
  };
  LogStream& out = log();
  for (const auto& entry : sizes) out << entry.label << entry.size << "\n";
  const int32_t images = live_count(CountedClass::image), old_texts = live_count(CountedClass::old_text),
                texts = live_count(CountedClass::text), buttons = live_count(CountedClass::button);
  // The node count is taken to include the four other classes, so subtracting them leaves the
  // rest; e.g. 10 nodes with 3 images and 2 texts gives 5.
  const int32_t others = live_count(CountedClass::node) - images - old_texts - texts - buttons;
  // Totals are int32_t products of count and fixed size; e.g. 5 others give 5 * 176 = 880.
  out << "Node::counter (without others)=" << others << " total=" << others * node_size << "\n";
  out << "Image::counter=" << images << " total=" << images * image_size << "\n";
  out << "OldText::counter=" << old_texts << " total=" << old_texts * old_text_size << "\n";
  out << "Text::counter=" << texts << " total=" << texts * text_size << "\n";
  out << "Button::counter=" << buttons << " total=" << buttons * button_size << "\n";
}
