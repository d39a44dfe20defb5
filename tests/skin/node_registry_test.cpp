/*
 * Exercises the global node registry, which maps an element kind string to a factory.
 * register_node stores a factory, create_node calls it with the parent, and unregister_node
 * removes it and returns how many were removed. The factories record each parent they get, so the
 * tests can check when and with what they were called. Registration is shared between tests, so
 * the fixture unregisters both kinds and clears that record after each test. The last test checks
 * the names and messages carried by the skin exceptions.
 */
#include "skin/node_registry.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Elements are only passed through the registry, never used: distinct
// addresses stand in for them.
char parent_a, element_a, element_b;
Node* const parent = reinterpret_cast<Node*>(&parent_a);
// Parents handed to make_a, in call order; TearDown empties it so each test starts from nothing.
std::vector<Node*> parents_seen;

Node* make_a(Node* p) {
  parents_seen.push_back(p);
  return reinterpret_cast<Node*>(&element_a);
}
Node* make_b(Node*) { return reinterpret_cast<Node*>(&element_b); }

class NodeRegistryTest : public testing::Test {
 protected:
  void TearDown() override {
    // Registration is global, so a kind left registered here would make the next test's
    // register_node throw NodeAlreadyRegistered.
    for (auto kind : {u"a", u"b"}) skin::unregister_node(kind);
    parents_seen.clear();
  }
};

TEST_F(NodeRegistryTest, CreateCallsTheFactoryWithTheParent) {
  skin::register_node(u"a", make_a);
  skin::register_node(u"b", make_b);
  EXPECT_EQ(skin::create_node(u"a", parent), reinterpret_cast<Node*>(&element_a));
  EXPECT_EQ(skin::create_node(u"b", nullptr), reinterpret_cast<Node*>(&element_b));
  // Only make_a records its parent, so the nullptr passed for kind "b" must not appear here.
  EXPECT_EQ(parents_seen, std::vector<Node*>{parent});
}

TEST_F(NodeRegistryTest, DoubleRegistrationThrowsAndKeepsTheFirstFactory) {
  skin::register_node(u"a", make_a);
  try {
    skin::register_node(u"a", make_b);
    FAIL() << "no exception";
  } catch (const skin::NodeAlreadyRegistered& e) {
    EXPECT_EQ(e.kind(), u"a");
    EXPECT_STREQ(e.what(), "element kind \"a\" is already registered");
  }
  // After the refused second registration "a" still yields element_a, so the failed call left the
  // first factory in place.
  EXPECT_EQ(skin::create_node(u"a", parent), reinterpret_cast<Node*>(&element_a));
}

TEST_F(NodeRegistryTest, UnknownKindsThrowWithTheKindName) {
  skin::register_node(u"a", make_a);
  // Lookup is exact: a different case, the empty kind and a trailing space each miss the
  // registered "a".
  for (std::u16string kind : {u"A", u"", u"a "}) {
    try {
      skin::create_node(kind, parent);
      FAIL() << "no exception";
    } catch (const skin::NodeNotRegistered& e) {
      EXPECT_EQ(e.kind(), kind);
    }
  }
  // No factory ran for any of the misses.
  EXPECT_TRUE(parents_seen.empty());
}

TEST_F(NodeRegistryTest, UnregisterRemovesOnce) {
  skin::register_node(u"a", make_a);
  // The count removed is 1 the first time and 0 once the kind is gone.
  EXPECT_EQ(skin::unregister_node(u"a"), 1u);
  EXPECT_EQ(skin::unregister_node(u"a"), 0u);
  EXPECT_THROW(skin::create_node(u"a", parent), skin::NodeNotRegistered);
  skin::register_node(u"a", make_b);
  EXPECT_EQ(skin::create_node(u"a", parent), reinterpret_cast<Node*>(&element_b));
}

TEST(ZuridiExceptions, CarryTheirNames) {
  skin::NodeNotFound not_found(u"MainScreen", u"btnLock");
  EXPECT_EQ(not_found.element_name(), u"MainScreen");
  EXPECT_EQ(not_found.child_name(), u"btnLock");
  EXPECT_STREQ(not_found.what(), "element \"MainScreen\" has no child \"btnLock\"");
  skin::NodeNotFoundInSkin not_in_skin(u"Splash\u00E9");
  EXPECT_EQ(not_in_skin.name(), u"Splash\u00E9");
  // The message carries the name as UTF-8, so U+00E9 appears as its two bytes C3 A9.
  EXPECT_STREQ(not_in_skin.what(), "skin has no node named \"Splash\xC3\xA9\"");
  const skin::Error& base = not_in_skin;
  EXPECT_NE(std::string(base.what()).find("Splash"), std::string::npos);
}

}  // namespace
