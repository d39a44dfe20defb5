// The element tree. Node is the base of every element a skin builds: it owns
// its children, carries the layout attributes of its skin record, its place
// and size in form coordinates, visibility and enabled state propagated down
// the tree, dirty and stale marks propagated up, an optional cached picture
// of itself and an optional visibility transition.
#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "input/key_event.h"
#include "input/pointer_event.h"
#include "gfx/blitter.h"
#include "gfx/point.h"
#include "gfx/render_surface.h"
#include "gfx/visibility_animation.h"
#include "skin/layout.h"
#include "skin/memory_report.h"
#include "skin/skin_file.h"
#include "skin/skin_errors.h"

class Form;
class Node;
class Properties;

// What quiet_time answers for an element that changes on every frame, and
// for one that does not change by itself at all.
inline constexpr double kChangesEveryFrame = 0;
inline constexpr double kNoChangeDue = std::numeric_limits<double>::infinity();

// Told when an element is placed on an axis (set by the screen that owns the
// element). Both operations do nothing unless overridden.
class GeometryListener {
 public:
  virtual ~GeometryListener() = default;
  virtual void x_changed(Node& element, int32_t width);
  virtual void y_changed(Node& element, int32_t height);
};

class Node {
 public:
  // Appends the new element to parent's children (parent owns it from then
  // on); a null parent makes a root that nobody owns.
  explicit Node(Node* parent);
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // The virtual operations, in their fixed order.
  // Writes the subtree to the log, one line per element, depth tabs first.
  virtual void dump(int32_t depth);
  // Passes the text on to every child; text elements named `name` take it.
  virtual void set_text(std::u16string_view name, const std::u16string& text);
  // Takes ownership of child (the constructor calls this).
  virtual void add_child(Node* child);
  // Gives every occurrence of child back to the caller without destroying it.
  virtual void remove_child(Node* child);
  // Reads the attributes of `record` and builds the children by kind.
  virtual void load(const Properties& skin, NodeRecord record);
  virtual ~Node();
  virtual void set_enabled(bool on);
  virtual void on_enabled_changed(bool now);
  virtual void set_visible(bool on);
  virtual void on_visibility_changed(bool now);
  // Advances time by dt seconds: the running transition, else the children.
  virtual void life_cycle(double dt);
  // Draws the element's content with its top-left corner at offset.
  virtual void draw(RenderSurface& surface, Point offset);
  virtual void layout_x();
  virtual void layout_y();
  // Widens (preferred, minimum) by what this element needs on the axis.
  virtual void measure_x(int32_t& preferred, int32_t& minimum);
  virtual void measure_y(int32_t& preferred, int32_t& minimum);
  // x <= px < x + width and y <= py < y + height, in form coordinates.
  virtual bool contains(Point point) const;
  virtual void on_pointer_move(const PointerEvent& event);
  virtual bool on_pointer_button(const PointerEvent& event);
  virtual bool on_key(const KeyEvent& event);
  virtual bool on_char(std::u16string_view text);

  // Seconds this element and what shows inside it can go without a frame
  // (life_cycle) before they may look different by themselves, without
  // input, a timer or completed work: kChangesEveryFrame while anything
  // animates, kNoChangeDue when nothing is due. A hidden element is quiet
  // unless its visibility transition runs. An element whose class does not
  // answer for itself (quiet_class) is taken to change on every frame, so
  // kinds that animate without saying so keep their frames.
  double quiet_time() const;

  // Searches the subtree below (not this element): the direct children in
  // order first, then each child's subtree depth first. Null when none.
  Node* find_child(std::u16string_view name) const;
  // find_child that throws skin::NodeNotFound(this name, name) when the
  // subtree has no such element, or when it is not of class T.
  Node& child(std::u16string_view name) const;
  template <class T>
  T& child_as(std::u16string_view name) const {
    T* found = dynamic_cast<T*>(&child(name));
    if (!found) throw skin::NodeNotFound(name_, std::u16string(name));
    return *found;
  }

  // Visibility change with the element's transition, if it has one.
  void show(bool on);
  // Places the element on one axis and lays out its children on it; nothing
  // happens when place and extent are unchanged and no layout is pending.
  void set_x(int32_t x, int32_t width);
  void set_y(int32_t y, int32_t height);
  void set_place(Axis axis, int32_t at, int32_t extent);
  // Draws the element as its parent does: the running transition, nothing
  // when hidden, the cached picture when caching, else draw().
  void paint(RenderSurface& surface, Point offset);
  // The element drawn into its own surface (redrawn when dirty or not caching).
  RenderSurface& cached_image();
  void clear_children();

  // The (preferred, minimum) pair of the axis, measured only when stale.
  void cached_measure(Axis axis, int32_t& preferred, int32_t& minimum);
  // Marks measures stale and layout pending on this element and every ancestor.
  void mark_stale_up();
  void mark_dirty_up();

  const std::u16string& name() const { return name_; }
  void set_name(std::u16string name) { name_ = std::move(name); }
  Node* parent() const { return parent_; }
  Form* form() const { return form_; }
  const std::vector<Node*>& children() const { return children_; }

  Point position() const { return position_; }
  Point size() const { return size_; }
  int32_t position(Axis axis) const { return axis == Axis::x ? position_.x : position_.y; }
  int32_t size(Axis axis) const { return axis == Axis::x ? size_.x : size_.y; }

  int32_t anchor(Axis axis) const { return axis == Axis::x ? anchor_x_ : anchor_y_; }
  Point border_min() const { return border_min_; }
  Point border_max() const { return border_max_; }
  Point design_size() const { return design_size_; }
  int32_t table_ratio() const { return table_ratio_; }
  // Programmatic layout attributes (screens, tests); each marks stale.
  void set_anchor(Axis axis, int32_t mode);
  void set_borders(Point border_min, Point border_max);
  void set_design_size(Point design_size);
  void set_table_ratio(int32_t ratio);

  bool visible() const { return visible_; }
  bool parent_visible() const { return parent_visible_; }
  bool shown() const { return visible_ && parent_visible_; }
  bool enabled() const { return enabled_; }
  bool parent_enabled() const { return parent_enabled_; }
  bool active() const { return shown() && enabled_ && parent_enabled_; }
  bool dirty() const { return dirty_; }
  bool layout_pending() const { return layout_pending_; }

  GeometryListener* geometry_listener() const { return geometry_listener_; }
  void set_geometry_listener(GeometryListener* listener) { geometry_listener_ = listener; }
  VisibilityAnimation* visibility_animation() const { return visibility_animation_.get(); }
  void set_visibility_animation(std::unique_ptr<VisibilityAnimation> animation);

  // Keeps a cached picture copied out through a blitter: AlphaLevelBlitter
  // (alpha) unless alpha is -1, then CopyBlitter. Off frees the cache.
  void set_caching(bool on, int32_t alpha = -1);
  bool caching() const { return caching_; }
  const RenderSurface& cache() const { return cache_; }

  // Expires when the element is destroyed: lets input dispatch and listeners'
  // callers notice that a callback destroyed the element it came from.
  std::weak_ptr<const void> life() const { return life_; }

 protected:
  // The class whose own_quiet_time holds for this element. Every element
  // kind that knows when it changes overrides it with its own type (one that
  // never changes by itself need not override own_quiet_time); a subclass
  // that does not is unknown and gets every frame.
  virtual const std::type_info& quiet_class() const { return typeid(Node); }
  // Node's answer is that of its children.
  virtual double own_quiet_time() const;

  // A root that is its own form, hidden until shown (Form's constructor).
  struct FormRoot {};
  Node(FormRoot, Form* self);

  // What the base operations do on one axis, for subclasses that replace
  // only part of a pass.
  void layout_children(Axis axis);
  void place_child(Axis axis, Node& child);
  void measure_children(Axis axis, int32_t& preferred, int32_t& minimum);
  // Recomputes each child's parent-visible flag and tells those whose shown
  // state changed.
  void propagate_visibility();
  // This element only; mark_dirty_up() marks the ancestors too.
  void set_dirty(bool dirty) { dirty_ = dirty; }

 private:
  struct Measure {
    int32_t preferred = -1;  // -1: stale
    int32_t minimum = -1;
  };
  Measure& measure_cache(Axis axis) { return axis == Axis::x ? measure_x_ : measure_y_; }
  void refresh_cache();
  void detach_children();

  InstanceCount count_{CountedClass::node};
  std::unique_ptr<VisibilityAnimation> visibility_animation_;
  std::u16string name_;
  Node* parent_ = nullptr;
  GeometryListener* geometry_listener_ = nullptr;
  int32_t anchor_x_ = anchor::both_side;
  int32_t anchor_y_ = anchor::both_side;
  Point border_min_;
  Point design_size_;
  Measure measure_x_;
  Measure measure_y_;
  Point border_max_;
  bool visible_ = true;
  bool parent_visible_ = true;
  bool enabled_ = true;
  bool parent_enabled_ = true;
  bool dirty_ = true;
  bool layout_pending_ = true;
  Form* form_ = nullptr;
  RenderSurface cache_;
  bool caching_ = false;
  std::unique_ptr<Blitter> cache_blitter_;
  Point position_;
  Point size_;
  std::vector<Node*> children_;  // owned; the first is drawn first
  int32_t table_ratio_ = 0;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

// A reference to an element that it does not own; null once the element is
// destroyed (looks of a button, the bar of a progress, state buttons).
template <class T>
class ElementRef {
 public:
  ElementRef() = default;
  explicit ElementRef(T* element) : element_(element) {
    if (element) life_ = element->life();
  }
  T* get() const { return life_.expired() ? nullptr : element_; }
  explicit operator bool() const { return get() != nullptr; }

 private:
  T* element_ = nullptr;
  std::weak_ptr<const void> life_;
};
