// What a virtual list asks of the screen that fills it: the data source that
// creates a row for an index and hears about taps, and the row class every
// row derives from. Rows are forms of their own, so that the buttons inside
// a row receive the pointer through the row (in row coordinates).
#pragma once
#include <cstdint>
#include <memory>

#include "skin/form.h"

class VList;

class VListRow : public Form {
 public:
  VListRow() = default;

  // Fetches the row's data for index() (set just before). `created` is true
  // for a row the source has just made, false when the list refreshes it.
  virtual void bind(VList& list, bool created) = 0;

  // -1 once the row's data has been removed (the row then shrinks away).
  int32_t index() const { return index_; }
  // The height the list gives the row while it grows in or shrinks away.
  double animated_height() const { return animated_height_; }
  bool animating() const { return animating_; }

 protected:
  const std::type_info& quiet_class() const override { return typeid(VListRow); }

 private:
  friend class VList;
  int32_t index_ = -1;
  double animated_height_ = 0;
  bool animating_ = false;
};

// Implemented by the screens that own a list.
class VListSource {
 public:
  virtual ~VListSource() = default;
  // A row was pressed and released without a drag, and none of its own
  // elements (a button in the row) took the press.
  virtual void item_clicked(VList& list, int32_t index) = 0;
  // A new row for index, bound later by the list; null when the index no
  // longer exists (the list then shrinks by one).
  virtual std::unique_ptr<VListRow> create_item(VList& list, int32_t index) = 0;
  // Whether the row of index, which has no buttons of its own, can take the
  // key focus and be chosen as a whole (a menu entry); not a separator.
  virtual bool row_takes_focus(const VList& list, int32_t index) const;
};
