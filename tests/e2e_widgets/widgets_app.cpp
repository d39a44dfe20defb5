// A test program that runs the widgets the way the launcher does, on the
// fixture skin's screen: a search field, a list of 200 rows and a button
// opening a menu. It prints what the widgets report (typed text, tapped
// rows, menu keys asked for) one line each.
#include <cstdio>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/program_start.h"
#include "app/program_options.h"
#include "app/script_player.h"
#include "widgets/label_edit/label_edit.h"
#include "widgets/menu_panel/menu_panel.h"
#include "widgets/vlist/vlist.h"
#include "base/utf.h"
#include "widgets/button/button.h"
#include "skin/node_registry.h"
#include "skin/properties.h"
#include "base/log.h"
#include "platform/registry.h"

namespace {

// Flushes each line at once, so a reader of the pipe sees reports in the order the widgets made
// them.
void say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// Builds a list row from the skin's "Row" node.
class ListRow : public VListRow {
 public:
  explicit ListRow(const Properties& skin) : skin_(skin) {}
  // The layout is loaded only when the row is created; later binds only rebind the row to a new
  // index and rewrite its text. A skin without "Row" throws instead of showing an empty row.
  void bind(VList&, bool created) override {
    if (created && !load_from_skin(skin_, u"Row")) throw skin::NodeNotFoundInSkin(u"Row");
    set_text(u"#text", u"Row " + from_utf8(std::to_string(index())));
  }

 private:
  // A reference only, so the Properties object must outlive every row; main keeps it outside the
  // screen's scope.
  const Properties& skin_;
};

class WidgetsScreen : public Form,
                      public VListSource,
                      public MenuProvider,
                      public ButtonListener,
                      public TextChangeListener,
                      public ApplicationListener {
 public:
  // Returns false when the skin has no "Widgets" node.
  bool build(Properties& skin) {
    if (!load_from_skin(skin, u"Widgets")) return false;
    // skin_ is set before the list gets its source and 200 rows, since create_item dereferences
    // it.
    skin_ = &skin;
    list_ = &child_as<VList>(u"list");
    list_->set_source(this);
    list_->reset(200);
    child_as<Button>(u"menu").set_listener(this);
    child_as<LabelEdit>(u"search").set_listener(this);
    menu_ = std::make_unique<MenuPanel>(Application::instance(), 0, skin, *this, u"Menu", u"MenuElement");
    return true;
  }

  std::unique_ptr<VListRow> create_item(VList&, int32_t) override { return std::make_unique<ListRow>(*skin_); }
  void item_clicked(VList& list, int32_t index) override {
    say("row " + std::to_string(index));
    list.set_selected(index);
  }

  // The button opens the menu page with the key "Main".
  void on_click(Button&, const ClickInfo&) override { menu_->open(u"Main", u"", true); }

  void on_text_changed(Edit& edit) override { say("text: " + to_utf8(edit.text())); }

  // Every request is printed, including keys that give no entries. "Check" flips checked_ before
  // the entries are built, so the same page comes back with the new check state. Only "Main" and
  // "Check" fill entries; any other key, such as "Close", returns with entries as given.
  void get_entries(uint32_t, const std::u16string& key, std::u16string&, std::vector<MenuEntry>& entries) override {
    say("menu " + to_utf8(key));
    if (key == u"Check") checked_ = !checked_;
    if (key != u"Main" && key != u"Check") return;
    MenuEntry check{u"Check", u"Checked", u"", u"", true, true, checked_};
    MenuEntry disabled{u"Disabled", u"", u"", u"", false, false, false};
    MenuEntry close{u"Close", u"", u"", u"", true, false, false};
    entries = {check, disabled, close};
  }

 private:
  Properties* skin_ = nullptr;
  VList* list_ = nullptr;
  std::unique_ptr<MenuPanel> menu_;
  bool checked_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  ProgramStart start = start_program(std::vector<std::string>(argv + 1, argv + argc), u"VantoroWidgets");
  // When start_program returns an exit code, the program ends before any window or skin is
  // created.
  if (start.exit_code) return *start.exit_code;
  Application app(u"VantoroWidgets", std::move(start.display));
  Properties skin;
  {
    WidgetsScreen screen;
    if (!skin.load_skin(from_utf8(VANTORO_FIXTURE_SKIN), app.client_info()) || !screen.build(skin)) {
      app.message_box(u"The widgets skin cannot be loaded");
      return 1;
    }
    app.set_listener(&screen);
    app.use_window_mode(false);
    app.grab_hardware_keys(false);
    app.use_direct_mode(app.client_info().orientation);
    app.push_form(screen, false);
    app.run();
    app.remove_form(screen);
    app.set_listener(nullptr);
  }
  return 0;
}
