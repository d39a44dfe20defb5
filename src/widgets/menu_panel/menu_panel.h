// The pop-up menus of the launcher: a skinned form with a panel, an optional
// caption and a virtual list of entry rows. A menu provider decides the
// entries of each page; a tapped entry asks it for the next page, and an
// empty answer closes the menu. The menu goes on the application's form
// stack as an overlay, and its panel appears with its own transition.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "widgets/menu_panel/menu_entry.h"
#include "widgets/menu_panel/menu_provider.h"
#include "widgets/vlist/vlist.h"
#include "skin/form.h"
#include "skin/properties.h"

class Text;

class MenuPanel : public ReloadListener, public Form, public VListSource {
 public:
  // Joins the skin's reload listeners and builds the menu from the skin's
  // record; throws skin::NodeNotFound when it has no "panel" or "vlist"
  // (also when the record is missing). `host` shows the menu.
  MenuPanel(FormHost& host, uint32_t context, Properties& skin, MenuProvider& provider, std::u16string record,
            std::u16string row_record);
  // Leaves the form stack if it is still there.
  ~MenuPanel() override;

  // Rebuilds the menu's form from the skin and binds "panel", "caption"
  // (optional) and "vlist" again.
  void reload_skin(Properties& skin) override;

  // Shows the page of `key`, captioned `caption_text` (or the translated key).
  // push: the menu is not on the form stack yet and goes there as an
  // overlay; otherwise it is already shown (an entry was tapped). A page with
  // the same keys as the one shown is refreshed in place; an empty page
  // closes the menu.
  void open(const std::u16string& key, const std::u16string& caption_text, bool push);
  // Closes the menu as its Cancel entry does: no command runs.
  void close();

  // Back closes the menu, and so does a press outside its panel.
  bool on_key(const KeyEvent& event) override;
  bool on_pointer_button(const PointerEvent& event) override;

  // The list's data source.
  void item_clicked(VList& list, int32_t index) override;
  std::unique_ptr<VListRow> create_item(VList& list, int32_t index) override;
  // Enabled entries take the key focus.
  bool row_takes_focus(const VList& list, int32_t index) const override;

  const std::vector<MenuEntry>& entries() const { return entries_; }
  const Properties& skin() const { return skin_; }
  uint32_t context() const { return context_; }
  const std::u16string& record() const { return record_; }
  const std::u16string& row_record() const { return row_record_; }
  VList& vlist() const { return *vlist_; }
  Node& panel() const { return *panel_; }
  Text* caption() const { return caption_; }

 protected:
  const std::type_info& quiet_class() const override { return typeid(MenuPanel); }

 private:
  Properties& skin_;
  uint32_t context_;
  std::u16string record_;
  std::u16string row_record_;
  VList* vlist_ = nullptr;
  Node* panel_ = nullptr;
  Text* caption_ = nullptr;
  MenuProvider& provider_;
  std::vector<MenuEntry> entries_;
};
