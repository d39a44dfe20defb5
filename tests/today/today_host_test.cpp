// The real VantoroToday library, copied into an application folder of each
// test's own, shown by the host on a fake display: the refresh query, the
// counters on screen, taps, the capture rules and the start-up bracket.
#include <dlfcn.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "item_library.h"
#include "platform/registry.h"
#include "base/utf.h"
#include "platform/virtual_keys.h"
#include "support/argv_recorder.h"
#include "support/fake_display.h"
#include "support/scoped_registry.h"
#include "support/xdg_fixture.h"
#include "today_fixture.h"
#include "today_host.h"

namespace {

namespace fs = std::filesystem;

constexpr char16_t kItemKey[] = TODAY_ITEMS_KEY u"Vantoro";
constexpr int32_t kItemHeight = 72;  // the built skin's "Today" node

struct Box {
  int32_t left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1;
  bool empty() const { return right < left; }
  Point centre() const { return {(left + right) / 2, (top + bottom) / 2}; }
  void add(int32_t x, int32_t y) {
    left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
  }
};

bool is_badge_red(uint16_t pixel) { return (pixel >> 11) >= 24 && ((pixel >> 5) & 63) < 32 && (pixel & 31) < 16; }

platform::Event pointer(platform::EventType type, int32_t x, int32_t y) {
  platform::Event event;
  event.type = type;
  event.x = x;
  event.y = y;
  return event;
}

class TodayHostTest : public ::testing::Test {
 protected:
  TodayHostTest() {
    xdg_.set_env("VANTORO_REGISTRY", registry_.path().c_str());
    write_dword(u"HKEY_CURRENT_USER\\Software\\ORBA", u"Log", 1);
    display_.screen = DisplayInfo{480, 800, 0, 0, 480, 800, 0, 96};
  }
  ~TodayHostTest() override { host_.reset(); }

  // A fresh copy of the library (so fresh process-wide state) in the
  // application folder `name`, whose %program_files% is the test's root.
  fs::path copy_library(const std::string& name = "app") {
    const fs::path app = xdg_.root() / name;
    fs::create_directories(app);
    fs::copy_file(VANTORO_TODAY_LIBRARY, app / "VantoroToday.so");
    install_system_programs(app);
    return app / "VantoroToday.so";
  }
  fs::path skin_folder() const { return xdg_.root() / "ORBA/Vantoro/skins/bin"; }
  void use_built_skin() {
    fs::create_directories(xdg_.root() / "ORBA");
    fs::create_directory_symlink(VANTORO_APP_DIR, xdg_.root() / "ORBA/Vantoro");
  }
  void register_item(const fs::path& library, uint32_t enabled = 1) {
    write_string(kItemKey, u"DLL", from_utf8(library.string()));
    write_dword(kItemKey, u"Enabled", enabled);
  }
  std::optional<uint32_t> enabled() {
    uint32_t value = 0;
    return read_dword(kItemKey, u"Enabled", value) ? std::optional(value) : std::nullopt;
  }
  // The host with the registered items loaded; the first item or null.
  HostItem* start() {
    host_ = std::make_unique<TodayHost>(display_, 96);
    host_->load_items();
    return host_->items().empty() ? nullptr : host_->items()[0].get();
  }
  // The built skin's item, asked once and painted.
  HostItem& start_shown() {
    use_built_skin();
    register_item(copy_library());
    HostItem* item = start();
    if (!item) throw std::runtime_error("the Today item did not start");
    host_->refresh();
    host_->paint();
    return *item;
  }
  std::vector<uint16_t> item_pixels(const HostItem& item) const {
    const PixelBuffer& frame = *host_->frame();
    std::vector<uint16_t> pixels;
    for (int32_t y = item.top; y < item.top + item.height(); ++y)
      pixels.insert(pixels.end(), frame.row(y), frame.row(y) + frame.width());
    return pixels;
  }
  // Where the item's picture differs from `before` after a refresh and a paint.
  Box changes_after_refresh(const HostItem& item, const std::vector<uint16_t>& before, bool* red = nullptr) {
    host_->refresh();
    host_->paint();
    const std::vector<uint16_t> after = item_pixels(item);
    const int32_t width = host_->frame()->width();
    Box box;
    for (size_t i = 0; i < after.size(); ++i) {
      if (after[i] == before[i]) continue;
      box.add(int32_t(i % size_t(width)), item.top + int32_t(i / size_t(width)));
      if (red && is_badge_red(after[i])) *red = true;
    }
    return box;
  }
  // The indicator of the slot, found by showing its count alone.
  Box indicator_box(const HostItem& item, int slot) {
    write_counters({});
    host_->refresh();
    host_->paint();
    const std::vector<uint16_t> idle = item_pixels(item);
    Counters counters;
    uint32_t* slots[] = {&counters.sms, &counters.tasks, &counters.email, &counters.missed};
    *slots[slot] = 7;
    write_counters(counters);
    const Box box = changes_after_refresh(item, idle);
    write_counters({});
    host_->refresh();
    host_->paint();
    return box;
  }
  std::string library_log() const {
    const std::string bytes = read_bytes(xdg_.home() / ".local/state/vantoro/VantoroToday.so.txt");
    std::u16string text;
    for (size_t i = 2; i + 1 < bytes.size(); i += 2) text += char16_t(uint8_t(bytes[i]) | uint8_t(bytes[i + 1]) << 8);
    return to_utf8(text);
  }
  // The export of a fresh library copy on the built skin, to be called
  // with the host's parent window as the host would.
  TodayInitializeCustomItem direct_entry() {
    use_built_skin();
    host_ = std::make_unique<TodayHost>(display_, 96);
    void* handle = dlopen(copy_library().c_str(), RTLD_NOW | RTLD_LOCAL);
    return handle ? reinterpret_cast<TodayInitializeCustomItem>(dlsym(handle, TODAY_ITEM_ENTRY)) : nullptr;
  }
  static intptr_t send(TodayWindow* window, uint32_t message, uintptr_t wparam = 0, intptr_t lparam = 0) {
    return window->proc(window, message, wparam, lparam);
  }

  XdgFixture xdg_;
  ScopedRegistry registry_;
  FakeDisplay display_;
  std::unique_ptr<TodayHost> host_;
};

TEST_F(TodayHostTest, TheFirstQuerySetsTheHeightAndUnchangedQueriesAnswerFalse) {
  use_built_skin();
  register_item(copy_library());
  HostItem* item = start();
  ASSERT_TRUE(item);
  EXPECT_EQ(enabled(), 1u);
  EXPECT_EQ(item->height(), 0);

  EXPECT_TRUE(host_->refresh());
  EXPECT_EQ(item->height(), kItemHeight);
  host_->paint();
  EXPECT_FALSE(host_->refresh());
  EXPECT_FALSE(host_->refresh());

  // A new count redraws the item at the same height.
  write_counters({2, 0, 0, 0});
  EXPECT_TRUE(host_->refresh());
  EXPECT_EQ(item->height(), kItemHeight);
  host_->paint();
  EXPECT_FALSE(host_->refresh());

  // A height of 0 is always answered.
  item->record.cyp = 0;
  EXPECT_TRUE(host_->refresh());
  EXPECT_EQ(item->height(), kItemHeight);
}

TEST_F(TodayHostTest, CountersAppearInTheirOwnIndicatorsAtTheNextQuery) {
  HostItem& item = start_shown();
  write_counters({});
  host_->refresh();
  host_->paint();
  const std::vector<uint16_t> idle = item_pixels(item);
  int32_t left_edge = 0;
  for (int slot = 0; slot < 4; ++slot) {
    SCOPED_TRACE(slot);
    Counters counters;
    uint32_t* slots[] = {&counters.sms, &counters.tasks, &counters.email, &counters.missed};
    *slots[slot] = 12;
    write_counters(counters);
    bool red = false;
    const Box box = changes_after_refresh(item, idle, &red);
    ASSERT_FALSE(box.empty());
    EXPECT_TRUE(red);
    EXPECT_GT(box.left, left_edge);  // left to right, each in a place of its own
    left_edge = box.right;
    write_counters({});
    EXPECT_TRUE(changes_after_refresh(item, idle).empty());  // a count of 0 hides the indicator
  }
}

TEST_F(TodayHostTest, ATapStartsTheConfiguredProgram) {
  HostItem& item = start_shown();
  install_sibling(u"ORBA Quip-Talk", xdg_.root() / "messenger", "QuipTalk.exe");
  install_sibling(u"ORBA Vantoro", xdg_.root() / "launcher", "vantoro");
  struct Case {
    const char* what;
    Point at;
    fs::path program;
  };
  const Case cases[] = {
      {"the messages button", indicator_box(item, 0).centre(), xdg_.root() / "messenger/QuipTalk.exe"},
      {"the launcher element", {60, item.top + kItemHeight / 2}, xdg_.root() / "launcher/vantoro"},
  };
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path record = xdg_.root() / ("started" + std::to_string(run++));
    xdg_.set_env("VANTORO_RECORD_ARGV", record.c_str());
    host_->handle(pointer(platform::EventType::pointer_down, c.at.x, c.at.y));
    host_->handle(pointer(platform::EventType::pointer_up, c.at.x, c.at.y));
    auto started = recorded_arguments(record);
    ASSERT_TRUE(started);
    EXPECT_EQ(started->front(), c.program.string());
  }
}

TEST_F(TodayHostTest, PressesFollowTheCaptureRules) {
  HostItem& item = start_shown();
  const Point button = indicator_box(item, 0).centre();
  const std::vector<uint16_t> idle = item_pixels(item);

  // The selection press at (1, 1) is no press, but the item is painted again.
  host_->handle(pointer(platform::EventType::pointer_down, 1, item.top + 1));
  EXPECT_EQ(host_->captured(), nullptr);
  EXPECT_TRUE(host_->needs_paint());
  host_->handle(pointer(platform::EventType::pointer_up, 1, item.top + 1));

  // Pressed, dragged out of the window and released there: the press shows,
  // the item keeps the pointer, and the release point (cut to 16 bits) ends
  // the press without a tap.
  host_->handle(pointer(platform::EventType::pointer_down, button.x, button.y));
  EXPECT_EQ(host_->captured(), &item);
  EXPECT_FALSE(changes_after_refresh(item, idle).empty());
  host_->handle(pointer(platform::EventType::pointer_move, -20, 500));
  EXPECT_EQ(host_->captured(), &item);
  host_->handle(pointer(platform::EventType::pointer_up, -20, 500));
  EXPECT_EQ(host_->captured(), nullptr);
  EXPECT_TRUE(changes_after_refresh(item, idle).empty());

  // A capture lost without a release ends the press as cancelled.
  host_->handle(pointer(platform::EventType::pointer_down, button.x, button.y));
  platform::Event deactivated;
  deactivated.type = platform::EventType::deactivated;
  host_->handle(deactivated);
  EXPECT_EQ(host_->captured(), nullptr);

  const std::string log = library_log();
  EXPECT_EQ(log.find("WM_LBUTTONDOWN point=1 1"), std::string::npos);
  const std::string press = "WM_LBUTTONDOWN point=" + std::to_string(button.x) + " " + std::to_string(button.y - item.top);
  EXPECT_NE(log.find(press), std::string::npos);
  EXPECT_NE(log.find("WM_CAPTURECHANGED point=65516 500"), std::string::npos);
  EXPECT_NE(log.find("WM_CAPTURECHANGED point=-1000000 -1000000"), std::string::npos);
  EXPECT_EQ(log.find("execute_file("), std::string::npos);
}

// An item made in the test's process that records the selection messages.
struct SelectionItem {
  static intptr_t proc(TodayWindow* window, uint32_t message, uintptr_t, intptr_t) {
    auto* self = static_cast<SelectionItem*>(window->owner);
    if (message == TODAY_RECEIVEDSELECTION || message == TODAY_LOSTSELECTION) self->messages.push_back(message);
    return message == TODAY_RECEIVEDSELECTION ? self->accepts : 0;
  }
  TodayWindow window{sizeof(TodayWindow), TODAY_ITEM_VERSION, proc, this};
  bool accepts = false;
  std::vector<uint32_t> messages;
};

TEST_F(TodayHostTest, TheSelectionKeysMoveTheSelectionToItemsThatTakeIt) {
  HostItem& vantoro = start_shown();
  SelectionItem refusing;
  SelectionItem taking;
  taking.accepts = true;
  for (SelectionItem* made : {&refusing, &taking}) {
    auto item = std::make_unique<HostItem>();
    item->record = make_item_record(u"Test", 0);
    item->record.hwndCustom = &made->window;
    host_->add(std::move(item));
  }
  platform::Event key;
  key.type = platform::EventType::key_down;
  const auto press = [&](uint32_t virtual_key) {
    key.virtual_key = virtual_key;
    host_->handle(key);
  };

  press(vk::down);
  EXPECT_EQ(host_->selected(), &vantoro);
  press(vk::down);  // passes over the item that refuses
  EXPECT_EQ(host_->selected(), host_->items()[2].get());
  press(vk::down);  // nothing further down
  EXPECT_EQ(host_->selected(), host_->items()[2].get());
  press(vk::up);
  EXPECT_EQ(host_->selected(), &vantoro);

  EXPECT_EQ(refusing.messages, (std::vector<uint32_t>{TODAY_RECEIVEDSELECTION, TODAY_RECEIVEDSELECTION}));
  EXPECT_EQ(taking.messages, (std::vector<uint32_t>{TODAY_RECEIVEDSELECTION, TODAY_LOSTSELECTION}));
  const std::string log = library_log();
  EXPECT_NE(log.find("WM_TODAYCUSTOM_RECEIVEDSELECTION 1"), std::string::npos);
  EXPECT_NE(log.find("WM_TODAYCUSTOM_LOSTSELECTION"), std::string::npos);
  host_.reset();  // before the items made here go
}

TEST_F(TodayHostTest, TheStartUpLeavesEnabledAtZeroOnlyWhenTheFormCannotBeBuilt) {
  struct Case {
    const char* what;
    const char* left_out;  // the fixture skin without this element; null: no skin file
    bool window;
    uint32_t enabled;
  };
  const Case cases[] = {
      {"a good skin", "", true, 1},
      {"a skin without \"vantoro\"", "vantoro", false, 0},
      {"a skin without \"Today\"", "Today", false, 0},
      {"no skin", nullptr, false, 1},
  };
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(skin_folder());
    if (c.left_out) {
      const std::vector<uint8_t> bytes = today_skin_bytes(c.left_out);
      write_bytes(skin_folder() / "today.skin", std::string(bytes.begin(), bytes.end()));
    }
    register_item(copy_library("app" + std::to_string(run++)));
    HostItem* item = start();
    EXPECT_EQ(item != nullptr, c.window);
    EXPECT_EQ(enabled(), c.enabled);
  }
  // An item left disabled is not loaded again.
  register_item(copy_library("again"), 0);
  EXPECT_EQ(start(), nullptr);
}

TEST_F(TodayHostTest, ADisabledItemOrAForeignRecordGivesNoWindow) {
  const TodayInitializeCustomItem entry = direct_entry();
  ASSERT_TRUE(entry);

  TodayListItem disabled = make_item_record(u"Vantoro", 0);
  disabled.fEnabled = 0;
  EXPECT_EQ(entry(&disabled, host_->parent()), nullptr);
  EXPECT_EQ(enabled(), std::nullopt);  // untouched

  TodayListItem foreign = make_item_record(u"Vantoro", 0);
  foreign.version = TODAY_ITEM_VERSION + 1;
  EXPECT_EQ(entry(&foreign, host_->parent()), nullptr);
  foreign = make_item_record(u"Vantoro", 0);
  foreign.cbSize = sizeof(TodayListItem) - 8;
  EXPECT_EQ(entry(&foreign, host_->parent()), nullptr);
  EXPECT_EQ(entry(nullptr, host_->parent()), nullptr);
}

TEST_F(TodayHostTest, ASecondInitialisationReplacesTheFirstObject) {
  const TodayInitializeCustomItem entry = direct_entry();
  ASSERT_TRUE(entry);
  TodayListItem first = make_item_record(u"Vantoro", 0);
  TodayListItem second = make_item_record(u"Vantoro", 0);

  TodayWindow* old_window = entry(&first, host_->parent());
  ASSERT_TRUE(old_window);
  EXPECT_EQ(send(old_window, TODAY_QUERYREFRESHCACHE, reinterpret_cast<uintptr_t>(&first)), 1);
  TodayWindow* new_window = entry(&second, host_->parent());
  ASSERT_TRUE(new_window);
  EXPECT_NE(new_window, old_window);

  // The first object is gone: its window, still valid, answers nothing.
  first.cyp = 0;
  EXPECT_EQ(send(old_window, TODAY_QUERYREFRESHCACHE, reinterpret_cast<uintptr_t>(&first)), 0);
  EXPECT_EQ(first.cyp, 0);
  EXPECT_EQ(send(new_window, TODAY_QUERYREFRESHCACHE, reinterpret_cast<uintptr_t>(&second)), 1);
  EXPECT_EQ(second.cyp, kItemHeight);

  const std::string log = library_log();
  const size_t destroyed = log.find("~TodayPlugin 2");
  ASSERT_NE(destroyed, std::string::npos);
  EXPECT_LT(log.find("TodayPlugin::initialize 3"), destroyed);
  EXPECT_NE(log.find("TodayPlugin::initialize 1", destroyed), std::string::npos);
}

}  // namespace
