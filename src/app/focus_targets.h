// What the key focus can stand on in a form: its active buttons, and inside
// its lists the active buttons of each row on screen, or, for rows without
// buttons that their source lets take the focus (menu entries), the row as
// a whole. Also the choice of the next target in a direction.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "gfx/point.h"

class Form;
class Node;
class VList;

// Where the focus stands, in terms that outlive the rows of a list (rows
// are made again whenever they scroll back into view).
struct FocusPlace {
  const Node* element = nullptr;  // a button of the form itself
  const VList* list = nullptr;    // or a list ...
  int32_t row = -1;               // ... the row of this index ...
  int32_t slot = -1;              // ... its slot-th button; -1: the row itself

  friend bool operator==(const FocusPlace&, const FocusPlace&) = default;
};

struct FocusTarget {
  FocusPlace place;
  Node* element = nullptr;  // the button or the row
  Point position;           // form coordinates
  Point size;

  Point centre() const { return Point(position.x + size.x / 2, position.y + size.y / 2); }
};

enum class FocusDirection { left, right, up, down };

// The targets of the form in its order of interactive elements; list rows
// top to bottom, buttons of a row in their order. Only what shows inside
// the list's own rectangle counts.
std::vector<FocusTarget> focus_targets(const Form& form);

// The targets of one row of a list (none when it is not on screen).
std::vector<FocusTarget> row_targets(const VList& list, int32_t row);

// The nearest target from `from` in the direction, by the distance along it
// plus twice the offset across it; none when nothing lies that way. The
// targets of `skip_list` are passed over.
std::optional<FocusTarget> nearest_target(const std::vector<FocusTarget>& targets, const FocusTarget& from,
                                          FocusDirection direction, const VList* skip_list = nullptr);
