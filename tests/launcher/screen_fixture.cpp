/*
 * Runs the launcher's screens in-process for tests. The constructor copies the fixture language
 * into the catalogue's application folder and builds an Application over a FakeDisplay, which it
 * keeps watching through a raw pointer. It then loads the compiled fixture skin into skin_.
 * start() must come before any helper that uses screen_, such as menu_keys(). The input helpers
 * send pointer, key or text events and then run frames; each frame is one life_cycle step followed
 * by a render into target_. where() finds what a test names, first as an element name and then as
 * shown text.
 */
#include "screen_fixture.h"

#include <fstream>
#include <sstream>

#include "input/key_names.h"
#include "platform/virtual_keys.h"
#include "launcher/unlock_button.h"
#include "widgets/button/button.h"
#include "widgets/old_text/old_text.h"
#include "widgets/text/text.h"
#include "widgets/vlist/vlist.h"
#include "base/utf.h"
#include "base/paths.h"
#include "skin/compiler/skin_source_compiler.h"

namespace {

// Reads the whole file as bytes; a file that cannot be opened gives an empty string, and the skin
// compile then reports the error.
std::string file_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

const std::filesystem::path kFixtures = std::filesystem::path(VANTORO_TEST_DIR) / "fixtures";

}  // namespace

// target_ has the same 240x320 size as the fake screen, so render() and pixel() share one
// coordinate space.
ScreenFixture::ScreenFixture() : target_(Point(kWidth, kHeight)) {
  // With default options copy_file throws if english.lng already exists, so the application folder
  // must start without it.
  std::filesystem::copy_file(kFixtures / "lang/english.lng", app_folder() / "english.lng");
  // Points the program's path at a "vantoro" inside the folder that now holds the language file.
  set_app_path_for_testing(path16(app_folder() / "vantoro"));

  auto display = std::make_unique<FakeDisplay>();
  display->screen = DisplayInfo{kWidth, kHeight, 0, 0, kWidth, kHeight, 0, 96};
  // The raw pointer is taken before the display is moved into the Application, which owns it from
  // then on; display_ is valid only while app_ lives.
  display_ = display.get();
  app_ = std::make_unique<Application>(u"Vantoro", std::move(display));
  // As the program starts: direct mode, keys not taken.
  app_->use_window_mode(false);
  app_->grab_hardware_keys(false);
  app_->use_direct_mode(0);
  // The launcher's node kinds stay registered for the fixture's lifetime and are dropped in the
  // destructor.
  launcher_kinds_ = std::make_unique<ScopedNodeKinds>(launcher_node_kinds());

  const SkinCompileResult compiled = compile_skin_source(file_text(kFixtures / "skins/default.skinsrc"), "default.skinsrc");
  // These are non-fatal checks, so a broken skin or language still lets the constructor finish and
  // each failure is reported with its error text.
  EXPECT_TRUE(compiled.ok()) << compiled.error;
  EXPECT_TRUE(skin_.reload_language(path16(app_folder() / "english.lng")));
  // Skin resources are resolved against the fixtures' skins folder.
  EXPECT_TRUE(skin_.load_skin_bytes(compiled.bytes, path16(kFixtures / "skins"), app_->client_info()));
}

// Members would otherwise go in reverse order, with skin_ and target_ destroyed before app_. The
// explicit resets remove the screen (the app's listener and pushed form) first, then the node
// kinds, then the application, while skin_ is still alive.
ScreenFixture::~ScreenFixture() {
  screen_.reset();
  launcher_kinds_.reset();
  app_.reset();
}

std::u16string ScreenFixture::path16(const std::filesystem::path& path) const {
  // Assumes path.string() yields UTF-8.
  return from_utf8(path.string());
}

// The listener is set before the form is pushed. Without `unlocked` the screen keeps whatever lock
// state it was built with. The frame at the end lays the screen out before the test queries it.
MainScreen& ScreenFixture::start(bool unlocked) {
  screen_ = std::make_unique<MainScreen>(skin_, catalogue_.files());
  app_->set_listener(screen_.get());
  if (unlocked) screen_->lock(false);
  app_->push_form(*screen_, false);
  frame();
  return *screen_;
}

void ScreenFixture::frame(double dt) {
  app_->life_cycle(dt);
  app_->render(target_);
}

void ScreenFixture::frames(int count, double dt) {
  for (int i = 0; i < count; ++i) frame(dt);
}

// A press sets pressed to 1; release() sends the same button event and differs only in not setting
// it.
void ScreenFixture::press(int32_t x, int32_t y) {
  PointerEvent event;
  event.x = x;
  event.y = y;
  event.pressed = 1;
  app_->on_pointer_button(event);
}

void ScreenFixture::move(int32_t x, int32_t y) {
  PointerEvent event;
  event.x = x;
  event.y = y;
  app_->on_pointer_move(event);
}

void ScreenFixture::release(int32_t x, int32_t y) {
  PointerEvent event;
  event.x = x;
  event.y = y;
  app_->on_pointer_button(event);
}

namespace {

// Exact match on Text and OldText contents or a Button's caption; any other node never matches.
bool shows(const Node& node, std::u16string_view text) {
  if (auto* element = dynamic_cast<const Text*>(&node)) return element->text() == text;
  if (auto* element = dynamic_cast<const OldText*>(&node)) return element->text() == text;
  if (auto* element = dynamic_cast<const Button*>(&node)) return element->caption() == text;
  return false;
}

// The first visible element below `root` that shows `text`, depth first, and
// where its form puts it: a list's rows are forms of their own whose
// elements lay out from the row's top-left corner.
struct Found {
  const Node* node = nullptr;
  Point offset;
};

// Each visible child is tested before its own subtree, and a hidden child hides its whole subtree.
// Plain children share the form's offset. Only a VList changes it, by the list's x and each row's
// top, and its rows are searched after the list's direct children. For example, a row whose top is
// 60 in a list at x 0 shifts everything in it by (0, 60).
Found showing(const Node& root, std::u16string_view text, Point offset) {
  for (const Node* child : root.children()) {
    if (!child->visible()) continue;
    if (shows(*child, text)) return {child, offset};
    if (Found found = showing(*child, text, offset); found.node) return found;
  }
  if (auto* list = dynamic_cast<const VList*>(&root)) {
    for (const auto& row : list->rows()) {
      const Point row_offset(offset.x + list->position().x, offset.y + static_cast<int32_t>(list->row_top(*row)));
      if (Found found = showing(*row, text, row_offset); found.node) return found;
    }
  }
  return {};
}

}  // namespace

// A name the application can place wins over shown text. The centre is the offset plus position
// plus half the size: a button at (10, 100) of size 60x40 outside any list gives (40, 120). When
// nothing matches, the failure is non-fatal and (-1, -1) is returned, so a tap lands off-screen
// and the test goes on.
Point ScreenFixture::where(std::u16string_view shown) const {
  if (std::optional<Point> centre = app_->element_centre(std::u16string(shown))) return *centre;
  Found at = top() ? showing(*top(), shown, Point()) : Found();
  const Node* found = at.node;
  if (!found) {
    ADD_FAILURE() << "the screen shows no \"" << to_utf8(shown) << "\"";
    return Point(-1, -1);
  }
  // The button that holds the text is what takes the touch.
  for (const Node* up = found; up; up = up->parent()) {
    if (dynamic_cast<const Button*>(up)) {
      found = up;
      break;
    }
  }
  return Point(at.offset.x + found->position().x + found->size().x / 2,
               at.offset.y + found->position().y + found->size().y / 2);
}

void ScreenFixture::tap(std::u16string_view shown) {
  const Point at = where(shown);
  tap(at.x, at.y);
}

void ScreenFixture::hold(std::u16string_view shown) {
  const Point at = where(shown);
  press(at.x, at.y);
  // Six frames of 0.1 s keep the press down for 0.6 s before the release; the last frame lets the
  // opened menu show.
  frames(6, 0.1);
  release(at.x, at.y);
  frame();
}

// A frame between press and release makes the application see the press on its own before the
// release.
void ScreenFixture::tap(int32_t x, int32_t y) {
  press(x, y);
  frame();
  release(x, y);
  frame();
}

namespace {

// A name that fails to parse is reported with the name itself; the code then stays 0 and is still
// mapped.
platform::Event key_event(std::string_view name, platform::EventType type) {
  uint32_t code = 0;
  EXPECT_TRUE(parse_key_name(name, code)) << name;
  platform::Event event;
  event.type = type;
  event.virtual_key = virtual_key_for(code);
  return event;
}

}  // namespace

void ScreenFixture::key_down(std::string_view name) {
  app_->host().dispatch(key_event(name, platform::EventType::key_down));
}

void ScreenFixture::key_up(std::string_view name) { app_->host().dispatch(key_event(name, platform::EventType::key_up)); }

void ScreenFixture::key(std::string_view name) {
  key_down(name);
  frame();
  key_up(name);
  frame();
}

// Unlike key(), down and up go out back to back with no frame between them, and one frame follows.
void ScreenFixture::escape() {
  platform::Event event;
  event.type = platform::EventType::key_down;
  event.virtual_key = vk::escape;
  app_->host().dispatch(event);
  event.type = platform::EventType::key_up;
  app_->host().dispatch(event);
  frame();
}

// The whole string arrives as one text event, so "no" is a single delivery and not two keystrokes.
void ScreenFixture::type(const std::u16string& text) {
  platform::Event event;
  event.type = platform::EventType::text;
  event.text = text;
  app_->host().dispatch(event);
  frame();
}

// Due timers arrive as display events, which are drained into the host until none remain; no frame
// is rendered.
void ScreenFixture::advance(uint32_t milliseconds) {
  display_->advance(milliseconds);
  platform::Event event;
  while (display_->poll(event)) app_->host().dispatch(event);
}

// No bounds check: x must be in 0..239 and y in 0..319.
uint16_t ScreenFixture::pixel(int32_t x, int32_t y) const { return target_.buffer()->row(y)[x]; }

void ScreenFixture::add_program(const std::string& file, const std::string& name, const std::string& exec) {
  catalogue_.xdg().add_application(catalogue_.xdg().user_applications(), file, name, exec);
}

// Dereferences screen_, so start() must have run.
std::vector<std::u16string> ScreenFixture::menu_keys() const {
  std::vector<std::u16string> keys;
  for (const MenuEntry& entry : screen_->menu().entries()) keys.push_back(entry.key);
  return keys;
}
