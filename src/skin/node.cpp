/*
 * Implements the element tree. Each element links itself into its parent's child list, and that
 * list owns and deletes it. Layout runs one axis at a time: set_place stores a place and calls
 * layout_x or layout_y, which measure each child through cached_measure, place it with the
 * layout.h arithmetic, and so recurse down the tree. Changes that can alter sizes call
 * mark_stale_up, which clears measures and sets layout pending up to the root. Changes that only
 * alter pixels call mark_dirty_up. Visibility and enabled state flow down through the on_*_changed
 * hooks, and paint draws the running transition, the cached picture or draw().
 */
#include "skin/node.h"

#include <algorithm>
#include <stdexcept>

#include "gfx/alpha_level_blitter.h"
#include "gfx/blitters.h"
#include "base/log.h"
#include "skin/form.h"
#include "skin/node_registry.h"
#include "skin/properties.h"

namespace {

int32_t along(Point point, Axis axis) { return axis == Axis::x ? point.x : point.y; }

std::unique_ptr<Blitter> make_cache_blitter(int32_t alpha) {
  // -1 selects a plain copy; any other value is an alpha level.
  if (alpha == -1) return std::make_unique<CopyBlitter>();
  return std::make_unique<AlphaLevelBlitter>(alpha);
}

// The transparent key: cached pictures start out as "nothing drawn here".
constexpr Color transparent_key(255, 0, 255);

}  // namespace

// Empty defaults, so a listener overrides only the axis it needs.
void GeometryListener::x_changed(Node&, int32_t) {}
void GeometryListener::y_changed(Node&, int32_t) {}

Node::Node(Node* parent) : parent_(parent) {
  if (!parent) return;
  // Visibility is taken from the parent; "parent enabled" starts at 1 and
  // follows the parent from its next set_enabled on.
  parent_visible_ = parent->shown();
  // Inherited so every element under a form root points at the same Form.
  form_ = parent->form_;
  // parent_ is already set here, which is why add_child does not try to unlink the child from it;
  // add_child also marks the parent chain stale.
  parent->add_child(this);
}

// No parent, starts hidden, and form_ points at itself so that children built under it inherit
// that pointer.
Node::Node(FormRoot, Form* self) : visible_(false), form_(self) {}

Node::~Node() {
  // Unlinks first so the parent's list never holds this element after destruction; remove_child
  // also marks the old parent chain stale.
  if (parent_) parent_->remove_child(this);
  detach_children();
}

void Node::detach_children() {
  // The list is taken out and every parent_ nulled before any delete, so the children's
  // destructors skip remove_child and never edit a list being walked.
  std::vector<Node*> children = std::move(children_);
  children_.clear();
  for (Node* child : children) child->parent_ = nullptr;
  for (Node* child : children) delete child;
}

void Node::clear_children() {
  detach_children();
  mark_stale_up();
}

void Node::dump(int32_t depth) {
  LogStream& out = log();
  for (int32_t i = 0; i < depth; ++i) out << '\t';
  const Point cached = cache_.size();
  out << "{" << name_ << "} position=" << position_.x << " " << position_.y << " size=" << size_.x << " "
      << size_.y << " design_size=" << design_size_.x << " " << design_size_.y << " rs.size=" << cached.x << " "
      << cached.y << "\n";
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->dump(depth + 1);
}

void Node::set_text(std::u16string_view name, const std::u16string& text) {
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->set_text(name, text);
}

void Node::add_child(Node* child) {
  if (!child) throw std::invalid_argument("Node::add_child: needs an element");
  // Walks from this element up to the root; meeting child there means the add would make a cycle,
  // e.g. adding a form root under one of its own descendants.
  for (Node* ancestor = this; ancestor; ancestor = ancestor->parent_) {
    if (ancestor == child) throw std::invalid_argument("Node::add_child: an element cannot be its own descendant");
  }
  // Only an owner other than this is unlinked, because the constructor sets parent_ before calling
  // add_child while the child is not yet in this list.
  if (child->parent_ && child->parent_ != this) child->parent_->remove_child(child);
  child->parent_ = this;
  children_.push_back(child);
  mark_stale_up();
}

void Node::remove_child(Node* child) {
  // std::remove packs the kept pointers forward and returns the start of the tail, so one erase
  // drops every copy of child; when child is absent the list is untouched.
  const auto removed = std::remove(children_.begin(), children_.end(), child);
  if (removed != children_.end()) {
    children_.erase(removed, children_.end());
    child->parent_ = nullptr;
  }
  mark_stale_up();
}

void Node::load(const Properties& skin, NodeRecord record) {
  name_ = skin.get_string(record, u"id", u"");
  anchor_x_ = parse_anchor(skin.get_string(record, u"anchor_x", u""));
  anchor_y_ = parse_anchor(skin.get_string(record, u"anchor_y", u""));
  // Without a point section, borders and design size keep their current values.
  if (skin.has_section(record, Section::point)) {
    border_min_ = skin.get_point(record, u"border_min", Point());
    design_size_ = skin.get_point(record, u"design_size", Point());
    border_max_ = skin.get_point(record, u"border_max", Point());
  }
  // Read when either an integer or a font section exists; otherwise table ratio and caching stay
  // as they were.
  if (skin.has_section(record, Section::integer) || skin.has_section(record, Section::font)) {
    table_ratio_ = static_cast<int32_t>(skin.get_integer(record, u"table_ratio", 0));
    caching_ = skin.get_integer(record, u"cache", 0) != 0;
    if (caching_) {
      // The default 0xFFFFFFFF converts to -1 in int32_t, so a record without cache_alpha gets a
      // plain copy blitter.
      cache_blitter_ = make_cache_blitter(static_cast<int32_t>(skin.get_integer(record, u"cache_alpha", 0xFFFFFFFF)));
    }
  }
  const uint32_t count = skin.child_count(record);
  for (uint32_t i = 0; i < count; ++i) {
    const NodeRecord child_record = skin.child_record(record, i);
    Node* child = skin::create_node(skin.get_string(child_record, u"type", u""), this);
    // Each child loads right after creation, so the whole subtree is built depth first.
    child->load(skin, child_record);
    // The key focus's own mark shows only on the focused element.
    if (child->name() == u"#focus") child->set_visible(false);
  }
  const std::u16string animation = skin.get_string(record, u"visibility_animation", u"");
  // Comes after the cache attributes so the transition can receive a clone of the cache blitter.
  if (!animation.empty()) set_visibility_animation(make_animation(animation));
}

void Node::set_enabled(bool on) {
  if (on == enabled_) return;
  // The effective state is enabled_ && parent_enabled_; only a change in it reaches the hook, e.g.
  // enabling an element under a disabled parent calls nothing.
  const bool was = enabled_ && parent_enabled_;
  enabled_ = on;
  const bool now = enabled_ && parent_enabled_;
  if (was != now) on_enabled_changed(now);
  mark_dirty_up();
}

void Node::on_enabled_changed(bool now) {
  for (size_t i = 0; i < children_.size(); ++i) {
    Node* child = children_[i];
    // Each child's parent flag follows this element's effective state, and the recursion continues
    // only into children whose own effective state flipped.
    const bool was = child->enabled_ && child->parent_enabled_;
    child->parent_enabled_ = now;
    if (was != (child->enabled_ && now)) child->on_enabled_changed(child->enabled_ && now);
  }
  mark_dirty_up();
}

void Node::set_visible(bool on) {
  if (on == visible_) return;
  const bool was = shown();
  visible_ = on;
  if (was != shown()) on_visibility_changed(shown());
  mark_stale_up();
}

void Node::on_visibility_changed(bool now) {
  propagate_visibility();
  mark_stale_up();
  // A hidden element frees its picture by recreating it at zero size.
  if (!now) cache_.recreate(Point());
}

void Node::propagate_visibility() {
  for (size_t i = 0; i < children_.size(); ++i) {
    Node* child = children_[i];
    const bool was = child->shown();
    // shown() combines this element's own flag with its parent flag, so a hidden ancestor hides
    // the whole subtree below it.
    child->parent_visible_ = shown();
    if (was != child->shown()) child->on_visibility_changed(child->shown());
  }
}

void Node::life_cycle(double dt) {
  // While the transition runs, only it advances; the children get no time until it ends, and the
  // chain is marked dirty every frame.
  if (visibility_animation_ && visibility_animation_->running()) {
    visibility_animation_->advance(dt);
    mark_dirty_up();
    return;
  }
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->life_cycle(dt);
}

double Node::quiet_time() const {
  if (visibility_animation_ && visibility_animation_->running()) return kChangesEveryFrame;
  if (!visible_) return kNoChangeDue;
  // Compares the dynamic type with quiet_class; a plain Node passes, while a subclass that keeps
  // the base quiet_class gets kChangesEveryFrame.
  if (typeid(*this) != quiet_class()) return kChangesEveryFrame;
  return own_quiet_time();
}

double Node::own_quiet_time() const {
  double quiet = kNoChangeDue;
  // The minimum over the children; the loop stops once that minimum reaches kChangesEveryFrame.
  for (size_t i = 0; i < children_.size() && quiet > kChangesEveryFrame; ++i) {
    quiet = std::min(quiet, children_[i]->quiet_time());
  }
  return quiet;
}

void Node::draw(RenderSurface& surface, Point offset) {
  for (size_t i = 0; i < children_.size(); ++i) {
    Node* child = children_[i];
    // Positions are form coordinates, so a child draws at the surface offset plus its distance
    // from this element; e.g. offset (10,10), this at (100,50) and child at (110,60) gives
    // (20,20).
    child->paint(surface, wrap_add(offset, wrap_sub(child->position_, position_)));
  }
}

void Node::layout_x() { layout_children(Axis::x); }
void Node::layout_y() { layout_children(Axis::y); }
void Node::measure_x(int32_t& preferred, int32_t& minimum) { measure_children(Axis::x, preferred, minimum); }
void Node::measure_y(int32_t& preferred, int32_t& minimum) { measure_children(Axis::y, preferred, minimum); }

bool Node::contains(Point point) const {
  // Widened to 64 bits so that position plus size cannot overflow; e.g. x = INT32_MAX - 1 with
  // width 5 still accepts x up to INT32_MAX.
  return position_.x <= point.x && int64_t(point.x) < int64_t(position_.x) + size_.x && position_.y <= point.y &&
         int64_t(point.y) < int64_t(position_.y) + size_.y;
}

void Node::on_pointer_move(const PointerEvent&) {}
bool Node::on_pointer_button(const PointerEvent&) { return false; }
bool Node::on_key(const KeyEvent&) { return false; }
bool Node::on_char(std::u16string_view) { return false; }

Node* Node::find_child(std::u16string_view name) const {
  for (Node* child : children_) {
    if (child->name_ == name) return child;
  }
  // Reached only when no direct child matched, so any first-level match wins over a deeper one.
  for (Node* child : children_) {
    if (Node* found = child->find_child(name)) return found;
  }
  return nullptr;
}

Node& Node::child(std::u16string_view name) const {
  Node* found = find_child(name);
  if (!found) throw skin::NodeNotFound(name_, std::u16string(name));
  return *found;
}

void Node::show(bool on) {
  if (on == visible_) return;
  // Showing becomes visible before the snapshot is taken, and hiding only after it, so the
  // snapshot holds the element's content either way.
  if (on) set_visible(true);
  if (visibility_animation_) {
    if (visibility_animation_->running()) {
      // A transition already under way turns round instead of restarting from a new snapshot.
      visibility_animation_->reverse();
    } else {
      if (form_) {
        // Re-placing the form at its current place and size runs any pending layout, because
        // set_place returns early only when nothing is pending, so the snapshot shows laid-out
        // content.
        form_->set_x(form_->position_.x, form_->size_.x);
        form_->set_y(form_->position_.y, form_->size_.y);
      }
      RenderSurface& image = cached_image();
      RenderSurface snapshot;
      if (caching_) {
        // The element keeps drawing from its cache later: hand over a copy.
        snapshot.recreate(image.size());
        CopyBlitter copy;
        image.draw_to(snapshot, Point(), copy);
      } else {
        // Without caching, cached_image redraws the surface on every call, so it can be moved out
        // without a copy.
        snapshot = std::move(image);
      }
      visibility_animation_->start(RenderSurface(), on ? 1 : -1, std::move(snapshot));
    }
  }
  if (!on) set_visible(false);
}

void Node::set_x(int32_t x, int32_t width) { set_place(Axis::x, x, width); }
void Node::set_y(int32_t y, int32_t height) { set_place(Axis::y, y, height); }

void Node::set_place(Axis axis, int32_t at, int32_t extent) {
  int32_t& position = axis == Axis::x ? position_.x : position_.y;
  int32_t& length = axis == Axis::x ? size_.x : size_.y;
  // E.g. calling set_x(0, 100) twice with nothing marked stale in between lays out only once.
  if (at == position && extent == length && !layout_pending_) return;
  position = at;
  length = extent;
  // The vertical pass always follows the horizontal one: a horizontal pass
  // leaves layout pending so that the vertical pass lays out too.
  layout_pending_ = axis == Axis::x;
  dirty_ = true;
  if (axis == Axis::x) {
    // The listener hears the new extent before the children are laid out on it.
    if (geometry_listener_) geometry_listener_->x_changed(*this, extent);
    layout_x();
  } else {
    if (geometry_listener_) geometry_listener_->y_changed(*this, extent);
    layout_y();
  }
}

void Node::paint(RenderSurface& surface, Point offset) {
  if (visibility_animation_ && visibility_animation_->running()) {
    visibility_animation_->draw(surface, offset);
    return;
  }
  if (!visible_) return;
  if (caching_ && cache_blitter_) {
    refresh_cache();
    cache_.draw_to(surface, offset, *cache_blitter_);
  } else {
    draw(surface, offset);
  }
  // Cleared only after drawing; the early returns above leave the mark as it is.
  dirty_ = false;
}

void Node::refresh_cache() {
  // Without caching the picture is redrawn on every call; with caching, only while dirty.
  if (caching_ && !dirty_) return;
  cache_.recreate(size_);
  cache_.fill(Point(), size_, transparent_key);
  draw(cache_, Point());
}

RenderSurface& Node::cached_image() {
  refresh_cache();
  return cache_;
}

void Node::cached_measure(Axis axis, int32_t& preferred, int32_t& minimum) {
  Measure& cached = measure_cache(axis);
  // Preferred -1 means stale; a measure that itself yields preferred -1 cannot be told apart from
  // stale and is recomputed on every call.
  if (cached.preferred == -1) {
    int32_t p = 0, m = 0;
    if (axis == Axis::x) {
      measure_x(p, m);
    } else {
      measure_y(p, m);
    }
    cached = {p, m};
  }
  preferred = cached.preferred;
  minimum = cached.minimum;
}

void Node::mark_stale_up() {
  // Walks to the root, because a change in one element can change every ancestor's measure and
  // layout.
  for (Node* node = this; node; node = node->parent_) {
    node->measure_x_ = Measure();
    node->measure_y_ = Measure();
    node->layout_pending_ = true;
  }
}

void Node::mark_dirty_up() {
  for (Node* node = this; node; node = node->parent_) node->dirty_ = true;
}

void Node::layout_children(Axis axis) {
  for (size_t i = 0; i < children_.size(); ++i) place_child(axis, *children_[i]);
}

void Node::place_child(Axis axis, Node& child) {
  int32_t preferred = 0, minimum = 0;
  child.cached_measure(axis, preferred, minimum);
  const int32_t mode = child.anchor(axis);
  const int32_t b0 = along(child.border_min_, axis), b1 = along(child.border_max_, axis);
  const int32_t length = size(axis);
  // E.g. parent at x 100 and width 300, child MAX_SIDE with borders 10/20 and preferred 50: extent
  // min(50, 280) = 50, offset 300 - 50 - 20 = 230, so the child is placed at x 330 with width 50.
  const int32_t extent = layout_size(mode, b0, preferred, b1, length);
  const int32_t offset = layout_offset(mode, b0, extent, b1, length);
  child.set_place(axis, wrap_add(position(axis), offset), extent);
}

void Node::measure_children(Axis axis, int32_t& preferred, int32_t& minimum) {
  const int32_t design = along(design_size_, axis);
  // The design size is a floor for both values.
  preferred = std::max(preferred, design);
  minimum = std::max(minimum, design);
  for (size_t i = 0; i < children_.size(); ++i) {
    Node& child = *children_[i];
    int32_t child_preferred = 0, child_minimum = 0;
    child.cached_measure(axis, child_preferred, child_minimum);
    const int32_t extent = outer_extent(child.anchor(axis), along(child.border_min_, axis), child_preferred,
                                        along(child.border_max_, axis));
    preferred = std::max(preferred, extent);
    // The child's slack (minimum minus preferred) is taken off its outer extent; e.g. MIN_SIDE
    // with border 10, preferred 80 and minimum 50 gives 90 and 60.
    minimum = std::max(minimum, wrap_add(extent, wrap_sub(child_minimum, child_preferred)));
  }
}

void Node::set_anchor(Axis axis, int32_t mode) {
  (axis == Axis::x ? anchor_x_ : anchor_y_) = mode;
  // Marking stale keeps the next set_place on any ancestor from returning early without laying out
  // again.
  mark_stale_up();
}

void Node::set_borders(Point border_min, Point border_max) {
  border_min_ = border_min;
  border_max_ = border_max;
  mark_stale_up();
}

void Node::set_design_size(Point design_size) {
  design_size_ = design_size;
  mark_stale_up();
}

void Node::set_table_ratio(int32_t ratio) {
  table_ratio_ = ratio;
  mark_stale_up();
}

void Node::set_visibility_animation(std::unique_ptr<VisibilityAnimation> animation) {
  visibility_animation_ = std::move(animation);
  // The transition gets its own clone of the cache blitter, so it draws through the same kind of
  // blitter as the cached picture.
  if (visibility_animation_ && cache_blitter_) visibility_animation_->set_blitter(cache_blitter_->clone());
}

void Node::set_caching(bool on, int32_t alpha) {
  caching_ = on;
  if (on) {
    cache_blitter_ = make_cache_blitter(alpha);
  } else {
    // Off frees the picture; the blitter stays, but paint ignores it while caching_ is false.
    cache_.recreate(Point());
  }
  // Marked dirty so the next paint, cached or not, draws fresh content.
  mark_dirty_up();
}
