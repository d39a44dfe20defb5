/*
 * Builds the sample skin from the source tree, lays it out at 240 by 320 and paints it. It then
 * checks that the element tree uses each listed widget class, and that the ok button sits where
 * the layout puts it and takes a pointer press there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <typeindex>

#include "widgets/button/button.h"
#include "widgets/check_box/check_box.h"
#include "widgets/clip/clip.h"
#include "widgets/color/color_rect.h"
#include "widgets/tables/htable.h"
#include "widgets/image/image.h"
#include "widgets/old_text/old_text.h"
#include "widgets/progress/progress.h"
#include "widgets/tables/vtable.h"
#include "skin_test_support.h"

namespace {

// Records the dynamic class of node and of each descendant, depth first.
void collect(const Node& node, std::set<std::type_index>& kinds) {
  kinds.insert(typeid(node));
  for (const Node* child : node.children()) collect(*child, kinds);
}

// The sample skin of the build, with its pictures, builds and draws.
TEST_F(SkinTest, SampleSkinUsesEveryBasicKind) {
  const std::filesystem::path sample = std::filesystem::path(VANTORO_SOURCE_DIR) / "skins" / "sample";
  std::filesystem::copy(sample / "art", dir_ / "sample");
  build(read_bytes(sample / "sample.skinsrc"), u"Sample");
  place(Point(240, 320));
  RenderSurface surface(Point(240, 320));
  form_.paint(surface, Point());

  std::set<std::type_index> kinds;
  // form_ itself is left out; only the kinds of its descendants count.
  for (const Node* child : form_.children()) collect(*child, kinds);
  for (std::type_index kind : {std::type_index(typeid(Node)), std::type_index(typeid(ColorRect)),
                               std::type_index(typeid(Image)), std::type_index(typeid(HTable)),
                               std::type_index(typeid(VTable)), std::type_index(typeid(Button)),
                               std::type_index(typeid(CheckBox)), std::type_index(typeid(Progress)),
                               std::type_index(typeid(OldText)), std::type_index(typeid(Clip))}) {
    EXPECT_TRUE(kinds.count(kind)) << kind.name();
  }
  // The button sits in the toolbar below the title and reacts there.
  struct : ButtonListener, GeometryListener {
  } listener;
  // The one anonymous object serves as both the button and the geometry listener bind_button asks
  // for.
  Button& ok = bind_button(form_, u"ok", listener);
  EXPECT_EQ(ok.position(), Point(8, 36));
  // 20,50 lies below and right of the button's 8,36 corner, so the press lands on it and leaves it
  // pressed.
  EXPECT_TRUE(form_.on_pointer_button({20, 50, 0, 1, 0}));
  EXPECT_TRUE(ok.pressed());
}

}  // namespace
