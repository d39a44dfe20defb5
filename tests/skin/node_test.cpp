/*
 * Tests Node, the element tree of a skin. The checks cover name lookup below a node, visibility
 * and enabled flags that combine with the ancestors' flags, ownership when children are deleted or
 * moved, cached drawing, show and hide transitions, quiet_time, set_text, and the dump and memory
 * report log lines. Most tests put children made with new under a root on the stack and never
 * delete them. The live count in DumpAndMemoryReportLines shows that destroying the root destroys
 * them too. CountingDraw and make_animation come from the shared test support.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "support/log_capture.h"
#include "gfx/visibility_animation.h"
#include "skin/memory_report.h"
#include "skin/node.h"
#include "widgets/old_text/old_text.h"
#include "skin_test_support.h"

namespace {

// Makes a heap child under parent with the given name; the parent's destruction takes it along.
Node* named(Node* parent, const char16_t* name) {
  auto* node = new Node(parent);
  node->set_name(name);
  return node;
}

TEST(Node, FindChildSearchesDirectChildrenFirstAndNeverItself) {
  Node root(nullptr);
  root.set_name(u"X");
  Node* a = named(&root, u"A");
  Node* deep = named(named(a, u"inner"), u"X");
  Node* b = named(&root, u"X");
  // root is itself named X, but find_child never returns the node it is called on, and the direct
  // child b wins over the deeper X under A.
  EXPECT_EQ(root.find_child(u"X"), b);
  // With no direct child named X, the search goes further down: a finds X two levels below through
  // inner.
  EXPECT_EQ(a->find_child(u"X"), deep);
  EXPECT_EQ(b->find_child(u"X"), nullptr);
  // Names compare with case, so x finds nothing.
  EXPECT_EQ(root.find_child(u"x"), nullptr);
  try {
    root.child(u"missing");
    FAIL() << "no exception";
  } catch (const skin::NodeNotFound& e) {
    // The exception names the element searched, here root's own name, and the missing child.
    EXPECT_EQ(e.element_name(), u"X");
    EXPECT_EQ(e.child_name(), u"missing");
  }
  EXPECT_THROW(root.child_as<OldText>(u"A"), skin::NodeNotFound);  // there, but not of that class
}

TEST(Node, VisibilityAndEnabledPropagateDownWithoutTouchingOwnFlags) {
  Node root(nullptr);
  Node* middle = new Node(&root);
  Node* leaf = new Node(middle);
  leaf->set_visible(false);
  middle->set_visible(false);
  EXPECT_FALSE(leaf->shown());
  root.set_visible(false);
  middle->set_visible(true);
  // shown needs the node's own flag and every ancestor's; visible reports only the node's own
  // flag, which set_visible(true) restored.
  EXPECT_FALSE(middle->shown());
  EXPECT_TRUE(middle->visible());
  root.set_visible(true);
  EXPECT_TRUE(middle->shown());
  // Showing root again makes middle shown, but leaf stays hidden by its own flag, which the
  // ancestors' changes never overwrote.
  EXPECT_FALSE(leaf->shown());
  EXPECT_FALSE(leaf->visible());
  leaf->set_visible(true);
  EXPECT_TRUE(leaf->shown());

  root.set_enabled(false);
  EXPECT_FALSE(leaf->active());
  // enabled is the node's own flag, while active combines it with the ancestors', as for
  // visibility.
  EXPECT_TRUE(leaf->enabled());
  // A child created under a disabled parent starts with "parent enabled";
  // the parent's next change reaches it.
  Node* late = new Node(middle);
  EXPECT_TRUE(late->active());
  root.set_enabled(true);
  EXPECT_TRUE(leaf->active());
  root.set_enabled(false);
  EXPECT_FALSE(late->active());
}

TEST(Node, OwnershipAndStaleMarks) {
  Node root(nullptr);
  Node* child = new Node(&root);
  root.set_x(0, 10);
  root.set_y(0, 10);
  // With both sizes set no layout is pending; the deletion below must change this.
  ASSERT_FALSE(root.layout_pending());
  delete child;  // leaves its parent
  EXPECT_TRUE(root.children().empty());
  // Deleting a child marks its parent for layout again.
  EXPECT_TRUE(root.layout_pending());

  Node other(nullptr);
  Node* moved = new Node(&root);
  // remove_child detaches without deleting, so the test owns the node until the next add_child.
  root.remove_child(moved);
  EXPECT_EQ(moved->parent(), nullptr);
  other.add_child(moved);
  EXPECT_EQ(moved->parent(), &other);
  // add_child first takes the node from other, so it is never a child of two parents.
  root.add_child(moved);  // taken from its previous parent
  EXPECT_TRUE(other.children().empty());
  EXPECT_EQ(root.children().size(), 1u);
  // moved is a child of root, so making root its child would close a cycle.
  EXPECT_THROW(moved->add_child(&root), std::invalid_argument);  // no cycles
  EXPECT_THROW(root.add_child(&root), std::invalid_argument);
}

TEST(Node, CachedElementIsRedrawnOnlyWhenDirty) {
  CountingDraw cached(nullptr);
  cached.set_caching(true);
  auto* child = new CountingDraw(&cached);
  cached.set_x(0, 4);
  cached.set_y(0, 4);
  RenderSurface target(Point(8, 8));
  cached.paint(target, Point());
  // The second paint has nothing changed, so it copies the cached picture, which has the element's
  // 4 by 4 size.
  cached.paint(target, Point());
  EXPECT_EQ(cached.draws, 1);
  EXPECT_EQ(cached.cache().size(), Point(4, 4));
  // A new width invalidates the cache: the next paint redraws into a 6 by 4 cache.
  cached.set_x(0, 6);
  cached.paint(target, Point());
  EXPECT_EQ(cached.draws, 2);
  EXPECT_EQ(cached.cache().size(), Point(6, 4));
  // A child marking itself dirty reaches the caching ancestor, which redraws itself and the child,
  // so both counts reach 3.
  child->mark_dirty_up();
  cached.paint(target, Point());
  EXPECT_EQ(cached.draws, 3);
  EXPECT_EQ(child->draws, 3);
  cached.set_visible(false);
  EXPECT_EQ(cached.cache().size(), Point());  // hiding frees the cached pixels
}

TEST(Node, CachedPictureKeepsWhatTheElementDidNotDraw) {
  Node cached(nullptr);
  cached.set_caching(true);
  cached.set_x(0, 2);
  cached.set_y(0, 1);
  RenderSurface target(Point(2, 1));
  // The target gets one colour first, so any other pixel afterwards came from the cache.
  target.fill(Point(), Point(2, 1), Color(0, 0, 255));
  cached.paint(target, Point());
  // The cache starts as the transparent key and is copied as it is.
  EXPECT_EQ(target.buffer()->row(0)[0], 0xF81F);
}

TEST(Node, ShowRunsTheTransitionAndDrawsThroughIt) {
  Node root(nullptr);
  auto* panel = new CountingDraw(&root);
  panel->set_visibility_animation(make_animation(u"right"));
  root.set_x(0, 10);
  root.set_y(0, 10);
  panel->set_visible(false);
  // show(true) on a hidden element with a visibility animation starts it; its end picture has the
  // root's 10 by 10 size.
  panel->show(true);
  ASSERT_TRUE(panel->visibility_animation()->running());
  EXPECT_EQ(panel->visibility_animation()->to().size(), Point(10, 10));
  const int draws = panel->draws;
  RenderSurface target(Point(10, 10));
  root.paint(target, Point());
  EXPECT_EQ(panel->draws, draws);  // the transition draws, not the element
  root.life_cycle(0.1);
  // A running transition keeps the tree dirty, so it is painted again on later frames.
  EXPECT_TRUE(root.dirty());
  panel->show(false);  // hidden while showing: runs back from where it is
  // Direction -1 runs the transition backwards from its current point, and the visible flag drops
  // at once.
  EXPECT_EQ(panel->visibility_animation()->direction(), -1);
  EXPECT_FALSE(panel->visible());
  root.life_cycle(0.1);
  root.life_cycle(0.1);
  // Two more 0.1 steps finish the backward run.
  EXPECT_FALSE(panel->visibility_animation()->running());
  root.paint(target, Point());
  EXPECT_EQ(panel->draws, draws);  // hidden
}

// An element kind that knows when it changes next.
class Ticking : public Node {
 public:
  // next is the time of this element's next change; own_quiet_time answers the smaller of it and
  // the base answer.
  Ticking(Node* parent, double next) : Node(parent), next_(next) {}

 protected:
  // TickingVariant inherits this answer unchanged, yet the test below sees it treated as changing
  // every frame, so an answer counts only for the class it names.
  const std::type_info& quiet_class() const override { return typeid(Ticking); }
  double own_quiet_time() const override { return std::min(next_, Node::own_quiet_time()); }

 private:
  double next_;
};

// A kind made from it that does not say when it changes.
class TickingVariant : public Ticking {
 public:
  using Ticking::Ticking;
};

TEST(Node, QuietTimeIsTheSoonestChangeOfWhatIsShown) {
  Node root(nullptr);
  root.set_x(0, 10);
  root.set_y(0, 10);
  EXPECT_EQ(root.quiet_time(), kNoChangeDue) << "plain elements change only when told";
  auto* soon = new Ticking(&root, 2.0);
  new Ticking(new Node(&root), 5.0);
  // The root answers the soonest change among shown descendants: 2.0 from soon beats 5.0 nested
  // one level deeper.
  EXPECT_EQ(root.quiet_time(), 2.0);
  soon->set_visible(false);
  EXPECT_EQ(root.quiet_time(), 5.0) << "a hidden element changes nothing on screen";

  using Make = Node* (*)(Node*);
  // Both kinds are tried in turn: CountingDraw has no answer of its own, and TickingVariant's
  // class differs from the one quiet_class names. Each is hidden again so only one unknown kind is
  // shown at a time.
  for (Make make : {Make([](Node* p) -> Node* { return new CountingDraw(p); }),
                    Make([](Node* p) -> Node* { return new TickingVariant(p, 9.0); })}) {
    Node* unknown = make(&root);
    EXPECT_EQ(root.quiet_time(), kChangesEveryFrame) << "a kind that does not answer for itself animates";
    unknown->set_visible(false);
    // Once hidden, the unknown element no longer counts and, with soon still hidden, the answer
    // falls back to 5.0.
    EXPECT_EQ(root.quiet_time(), 5.0);
  }

  soon->set_visibility_animation(make_animation(u"right"));
  soon->show(true);
  EXPECT_EQ(root.quiet_time(), kChangesEveryFrame) << "while its transition runs";
  // Three 0.1 steps end the transition; soon is then shown and its 2.0 is back.
  for (int i = 0; i < 3; ++i) root.life_cycle(0.1);
  ASSERT_FALSE(soon->visibility_animation()->running());
  EXPECT_EQ(root.quiet_time(), 2.0);
  soon->show(false);
  EXPECT_FALSE(soon->visible());
  EXPECT_EQ(root.quiet_time(), kChangesEveryFrame) << "hidden, but its hiding transition still runs";
}

TEST(Node, SetTextReachesNamedTextsAnywhereBelow) {
  Node root(nullptr);
  auto* first = new OldText(new Node(&root));
  first->set_name(u"label");
  auto* other = new OldText(&root);
  other->set_name(u"other");
  // set_text matches by name at any depth, since first sits under an unnamed node, and leaves
  // differently named texts empty.
  root.set_text(u"label", u"hello");
  EXPECT_EQ(first->text(), u"hello");
  EXPECT_EQ(other->text(), u"");
}

TEST(Node, DumpAndMemoryReportLines) {
  LogCapture capture;
  const int32_t before = live_count(CountedClass::node);
  {
    Node root(nullptr);
    Node* leaf = named(named(&root, u"mid"), u"leaf");
    leaf->set_design_size(Point(3, 4));
    root.set_x(0, 20);
    root.set_y(0, 10);
    leaf->dump(2);
    // root, mid and leaf make three live nodes.
    EXPECT_EQ(live_count(CountedClass::node), before + 3);
    log_memory_report();
  }
  EXPECT_EQ(live_count(CountedClass::node), before);
  const std::string text = capture.text();
  // dump(2) prefixes two tabs; leaf reports the 20 by 10 size set on the root, next to its own 3
  // by 4 design size.
  EXPECT_NE(text.find("\t\t{leaf} position=0 0 size=20 10 design_size=3 4 rs.size=0 0\n"), std::string::npos) << text;
  EXPECT_NE(text.find("sizeof(Node)=176\n"), std::string::npos);
  // The report ran inside the block, so it counted before plus 3.
  EXPECT_NE(text.find("Node::counter (without others)=" + std::to_string(before + 3)), std::string::npos);
  EXPECT_NE(text.find("Button::counter=0 total=0\n"), std::string::npos);
}

}  // namespace
