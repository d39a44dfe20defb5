// One entry of a menu panel as a row of its list: built from the entry's
// skin record (the "...Disabled" one for a disabled entry), with the entry's
// text in "#text" and the optional "separator" and "checked" children shown
// as the entry says.
#pragma once
#include "widgets/vlist/vlist_row.h"

class MenuPanel;

class MenuRow : public VListRow {
 public:
  explicit MenuRow(MenuPanel& menu) : menu_(menu) {}

  // Throws skin::NodeNotFoundInSkin when the skin has no such record.
  void bind(VList& list, bool created) override;

 protected:
  const std::type_info& quiet_class() const override { return typeid(MenuRow); }

 private:
  void show_child(std::u16string_view name, bool on);

  MenuPanel& menu_;
};
