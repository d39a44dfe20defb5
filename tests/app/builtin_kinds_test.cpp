/*
 * Checks that building an Application registers every built-in skin element kind under its word,
 * each word building exactly its own class. It also checks that destroying the Application removes
 * every one of those registrations again.
 */
#include "skin/builtin_kinds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>

#include "app/application.h"
#include "gfx/edit.h"
#include "gfx/label_edit.h"
#include "gfx/text.h"
#include "gfx/vlist.h"
#include "skin/button.h"
#include "skin/check_box.h"
#include "skin/clip.h"
#include "skin/color_rect.h"
#include "skin/htable.h"
#include "skin/image.h"
#include "skin/node.h"
#include "skin/node_registry.h"
#include "skin/old_text.h"
#include "skin/progress.h"
#include "skin/vtable.h"
#include "support/fake_display.h"

namespace {

// Compares dynamic types, so an object of a class derived from T does not count as a T.
template <class T>
bool is_exactly(const Node& node) {
  return typeid(node) == typeid(T);
}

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
    // The registrations last only as long as app, and the inner block ends app before the final
    // loop runs.
    auto app = std::make_unique<Application>(u"Vantoro", std::make_unique<FakeDisplay>());
    Node parent(nullptr);
    for (const Kind& kind : kKinds) {
      SCOPED_TRACE(std::string(kind.name.begin(), kind.name.end()));
      Node* built = zuridi::create_node(kind.name, &parent);
      ASSERT_NE(built, nullptr);
      EXPECT_TRUE(kind.built(*built));
      // A word already taken must be refused even when the maker differs, here a plain Node.
      EXPECT_THROW(zuridi::register_node(kind.name, make_node<Node>), zuridi::NodeAlreadyRegistered);
    }
  }
  // With app gone, every word is unknown again, so creating any of them throws.
  for (const Kind& kind : kKinds) EXPECT_THROW(zuridi::create_node(kind.name, nullptr), zuridi::NodeNotRegistered);
}

}  // namespace
