// The Today form on a small skin: counters from the registry, the programs
// its taps start, and the elements it cannot do without.
#include "today/today_main_form.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "widgets/text/text.h"
#include "base/paths.h"
#include "platform/registry.h"
#include "base/utf.h"
#include "skin/node_registry.h"
#include "support/argv_recorder.h"
#include "support/scoped_registry.h"
#include "support/test_paths.h"
#include "support/xdg_fixture.h"
#include "today_fixture.h"

namespace {

using std::filesystem::path;

// Registry key of the messenger sibling. While it is installed, slot 0 shows the messenger's own
// unread count and its tap starts the messenger.
constexpr char16_t kMessengerKey[] = u"ORBA Quip-Talk";

// Each test gets a fresh temporary root, its own XDG environment and the Today skin loaded into
// skin_. SetUp places the application folder at root/app/vantoro and the system programs under
// root/app, so started programs resolve below the test's root.
class TodayMainFormTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // %windows% is the system folder of this application folder.
    set_app_path_for_testing(from_utf8((root_.path() / "app/vantoro").string()));
    install_system_programs(root_.path() / "app");
    ASSERT_TRUE(skin_.load_skin_bytes(today_skin_bytes(), u"", DisplayInfo{}));
  }
  void TearDown() override { set_app_path_for_testing(get_app_path()); }

  // The form shown and laid out as the item window does it.
  std::unique_ptr<TodayMainForm> make_form() {
    auto form = std::make_unique<TodayMainForm>(skin_);
    form->set_visible(true);
    form->set_x(0, 320);
    form->set_y(0, 40);
    return form;
  }

  // Presses and releases at the element's centre, which is its position plus half its size: an
  // element at (80, 0) sized 80 by 40 gets (120, 20). The two events differ only in their fourth
  // field, so the form sees a whole press and release.
  static void tap(TodayMainForm& form, Node& element) {
    const Point centre = element.position() + Point(element.size().x / 2, element.size().y / 2);
    form.on_pointer_button(PointerEvent{centre.x, centre.y, 0, 1, 0});
    form.on_pointer_button(PointerEvent{centre.x, centre.y, 0, 0, 0});
  }

  // Outlives every case of a test, so the per-case folders and record files under it need distinct
  // names.
  TempDir root_;
  XdgFixture xdg_;
  // The properties the form binds to; ASkinReloadBindsTheNewElements reloads them under a live
  // form.
  Properties skin_;
};

// One form serves every case, and each case brings a fresh registry. The messenger's Unread value,
// when present, replaces counter 0 even when that value is 0; without it, counter 0 shows as
// usual. An indicator is visible exactly when its text is not "0".
TEST_F(TodayMainFormTest, CountersShowWhatTheRegistryHoldsAtEachUpdate) {
  struct Case {
    const char* what;
    Counters counters;
    bool messenger;
    std::optional<uint32_t> messenger_unread;
    std::array<const char16_t*, 4> texts;
  };
  const Case cases[] = {
      {"nothing unread", {}, false, {}, {u"0", u"0", u"0", u"0"}},
      {"each counter in its slot", {3, 1, 5, 12}, false, {}, {u"3", u"1", u"5", u"12"}},
      {"the messenger's own count", {3, 0, 0, 0}, true, 7, {u"7", u"0", u"0", u"0"}},
      {"the messenger without a count", {4, 0, 0, 0}, true, {}, {u"4", u"0", u"0", u"0"}},
      {"the messenger's count of 0", {4, 0, 0, 0}, true, 0, {u"0", u"0", u"0", u"0"}},
  };
  auto form = make_form();
  int folder = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedRegistry registry;
    write_counters(c.counters);
    // Each messenger install gets its own folder (messenger0, messenger1, …) because root_ keeps
    // the earlier ones.
    if (c.messenger) install_sibling(kMessengerKey, root_.path() / ("messenger" + std::to_string(folder++)), "QuipTalk.exe");
    if (c.messenger_unread) write_dword(u"HKEY_CURRENT_USER\\Software\\ORBA\\Quip-Talk", u"Unread", *c.messenger_unread);
    // Nothing changes on screen until this update, so the texts are checked only after it.
    form->life_cycle(1.0);
    for (size_t i = 0; i < TodayMainForm::slot_count; ++i) {
      EXPECT_EQ(form->text(i)->text(), c.texts[i]) << "slot " << i;
      EXPECT_EQ(form->indicator(i)->visible(), std::u16string(c.texts[i]) != u"0") << "slot " << i;
    }
  }
}

// A sibling's program wins over the system program only while its file exists: with the
// messenger's file deleted, slot 0 falls back to the messaging program. A launcher tap with no
// launcher installed starts nothing.
TEST_F(TodayMainFormTest, TapsStartTheProgramOfTheirSlot) {
  struct Case {
    const char* what;
    int slot;                 // -1: the launcher element
    const char16_t* sibling;  // the installed sibling program's key, or none
    const char* file;         // its file
    bool file_gone;           // installed, but its file was deleted
    std::vector<std::string> started;  // program and arguments; empty: nothing starts
  };
  // Programs named by their file are the sibling's, the others are under the test's root.
  const Case cases[] = {
      {"messages", 0, nullptr, nullptr, false, {"app/system/vantoro-messaging", "-service", "SMS"}},
      {"messages with the messenger", 0, kMessengerKey, "QuipTalk.exe", false, {"QuipTalk.exe"}},
      {"messages with the messenger's file gone", 0, kMessengerKey, "QuipTalk.exe", true,
       {"app/system/vantoro-messaging", "-service", "SMS"}},
      {"tasks", 1, nullptr, nullptr, false, {"app/system/vantoro-tasks", "tasks"}},
      {"e-mail", 2, nullptr, nullptr, false, {"app/system/vantoro-messaging"}},
      {"calls", 3, nullptr, nullptr, false, {"app/system/vantoro-phone"}},
      {"calls with the contacts program", 3, u"ORBA Peoplewave", "Peoplewave.exe", false, {"Peoplewave.exe", "recents"}},
      {"the launcher", -1, u"ORBA Vantoro", "vantoro", false, {"vantoro"}},
      {"no launcher", -1, nullptr, nullptr, false, {}},
  };
  auto form = make_form();
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedRegistry registry;
    // Sibling folder and record file carry the run number, so one case's record can never satisfy
    // the next case.
    const path sibling = root_.path() / ("sibling" + std::to_string(run));
    if (c.sibling) install_sibling(c.sibling, sibling, c.file);
    if (c.file_gone) std::filesystem::remove(sibling / c.file);
    const path record = root_.path() / ("started" + std::to_string(run++));
    xdg_.set_env("VANTORO_RECORD_ARGV", record.c_str());
    // The cast gives both branches of the conditional the common type Node&.
    tap(*form, c.slot < 0 ? static_cast<Node&>(*form->launcher_element()) : *form->button(size_t(c.slot)));
    if (c.started.empty()) {
      // Waits up to 300 ms for a record that must not appear.
      EXPECT_FALSE(recorded_arguments(record, std::chrono::milliseconds(300)));
      continue;
    }
    std::vector<std::string> expected = c.started;
    // Resolves the expected program path. For example, "app/system/vantoro-tasks" becomes
    // root/app/system/vantoro-tasks, while a bare file name resolves inside that run's sibling
    // folder.
    expected[0] = (expected[0].starts_with("app/") ? root_.path() / expected[0] : sibling / expected[0]).string();
    auto started = recorded_arguments(record);
    ASSERT_TRUE(started);
    EXPECT_EQ(*started, expected);
  }
}

// Each skin lacks one element. A missing "Today" throws NodeNotFoundInSkin, and any other missing
// element throws NodeNotFound. After the throw, no reload listener is left and the "button" kind
// is unregistered, so a failed constructor undoes what it set up. The final make_form shows the
// kinds can be registered again.
TEST_F(TodayMainFormTest, ASkinWithoutABoundElementBuildsNoFormAndKeepsNoKind) {
  const char* left_out[] = {"Today", "vantoro", "button2", "indicator", "text"};
  for (const char* name : left_out) {
    SCOPED_TRACE(name);
    Properties skin;
    ASSERT_TRUE(skin.load_skin_bytes(today_skin_bytes(name), u"", DisplayInfo{}));
    if (std::string(name) == "Today") {
      EXPECT_THROW(TodayMainForm form(skin), skin::NodeNotFoundInSkin);
    } else {
      EXPECT_THROW(TodayMainForm form(skin), skin::NodeNotFound);
    }
    EXPECT_EQ(skin.reload_listener_count(), 0u);
    EXPECT_THROW(skin::create_node(u"button", nullptr), skin::NodeNotRegistered);
  }
  // The kinds are free again for the next form.
  EXPECT_NO_THROW(make_form());
}

// After a reload the form holds new element objects, so a Button pointer kept from before must not
// be reused. The names confirm that slot 3's text binds to the element named "text".
TEST_F(TodayMainFormTest, ASkinReloadBindsTheNewElements) {
  auto form = make_form();
  Button* before = form->button(0);
  ASSERT_TRUE(skin_.load_skin_bytes(today_skin_bytes(), u"", DisplayInfo{}));
  skin_.send_reload_skin();
  EXPECT_NE(form->button(0), before);
  EXPECT_EQ(form->button(0)->name(), u"button0");
  EXPECT_EQ(form->text(3)->name(), u"text");
}

}  // namespace
