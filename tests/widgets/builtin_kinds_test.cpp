/*
 * Checks that constructing an Application registers each element kind word that skins use. For
 * each word, create_node must build an object of exactly the matching class. The registrations
 * last only as long as the application: registering a word again fails while it lives, and
 * creating by any word fails once it is gone. A second test checks that no built-in element, once
 * laid out and run for a couple of frames with nothing happening, reports a change due.
 */
#include "widgets/builtin_kinds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

#include "app/application.h"
#include "widgets/edit/edit.h"
#include "widgets/label_edit/label_edit.h"
#include "widgets/text/text.h"
#include "widgets/vlist/vlist.h"
#include "widgets/button/button.h"
#include "widgets/check_box/check_box.h"
#include "widgets/clip/clip.h"
#include "widgets/color/color_rect.h"
#include "widgets/tables/htable.h"
#include "widgets/image/image.h"
#include "skin/node.h"
#include "skin/node_registry.h"
#include "widgets/old_text/old_text.h"
#include "widgets/progress/progress.h"
#include "widgets/tables/vtable.h"
#include "support/fake_display.h"

namespace {

// typeid on the referenced object gives its dynamic type, so an object of a subclass of T does not
// count as a match.
template <class T>
bool is_exactly(const Node& node) {
  return typeid(node) == typeid(T);
}

// Pairs a kind word with the check that create_node built the right class for it.
struct Kind {
  std::u16string name;
  bool (*built)(const Node&);
};

// Skins name their elements by these words, each built by its own class.
const Kind kKinds[] = {
    {u"node", is_exactly<Node>},         {u"text", is_exactly<Text>},
    {u"color", is_exactly<ColorRect>},   {u"image", is_exactly<Image>},
    {u"edit", is_exactly<Edit>},         {u"htable", is_exactly<HTable>},
    {u"vtable", is_exactly<VTable>},     {u"button", is_exactly<Button>},
    {u"vlist", is_exactly<VList>},       {u"checkbox", is_exactly<CheckBox>},
    {u"progress", is_exactly<Progress>}, {u"oldtext", is_exactly<OldText>},
    {u"label_edit", is_exactly<LabelEdit>}, {u"clip", is_exactly<Clip>},
};

TEST(BuiltinKinds, TheApplicationRegistersEachForItsLifetime) {
  {
    auto app = std::make_unique<Application>(u"Vantoro", std::make_unique<FakeDisplay>());
    Node parent(nullptr);
    for (const Kind& kind : kKinds) {
      SCOPED_TRACE(std::string(kind.name.begin(), kind.name.end()));
      Node* built = skin::create_node(kind.name, &parent);
      ASSERT_NE(built, nullptr);
      EXPECT_TRUE(kind.built(*built));
      // While the application lives, each word is taken, so registering it again throws.
      EXPECT_THROW(skin::register_node(kind.name, make_node<Node>), skin::NodeAlreadyRegistered);
    }
  }
  // Once the application is gone, every word is unregistered again.
  for (const Kind& kind : kKinds) EXPECT_THROW(skin::create_node(kind.name, nullptr), skin::NodeNotRegistered);
}

TEST(BuiltinKinds, EachSaysWhenItChangesAndNoneChangesAtRest) {
  auto app = std::make_unique<Application>(u"Vantoro", std::make_unique<FakeDisplay>());
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(std::string(kind.name.begin(), kind.name.end()));
    Node parent(nullptr);
    skin::create_node(kind.name, &parent);
    parent.set_x(0, 100);
    parent.set_y(0, 100);
    for (int i = 0; i < 2; ++i) parent.life_cycle(0.04);
    // After two 0.04 frames, kNoChangeDue means the element expects no change without outside
    // input.
    EXPECT_EQ(parent.quiet_time(), kNoChangeDue);
  }
}

}  // namespace
