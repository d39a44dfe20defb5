#include "screen_fixture.h"

#include <fstream>
#include <sstream>

#include "launcher/unlock_button.h"
#include "base/paths.h"
#include "skin/compiler/skin_source_compiler.h"

namespace {

std::string file_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

const std::filesystem::path kFixtures = std::filesystem::path(VANTORO_TEST_DIR) / "fixtures";

}  // namespace

ScreenFixture::ScreenFixture() : target_(Point(kWidth, kHeight)) {
  std::filesystem::copy_file(kFixtures / "lang/english.lng", app_folder() / "english.lng");
  set_app_path_for_testing(path16(app_folder() / "vantoro"));

  auto display = std::make_unique<FakeDisplay>();
  display->screen = DisplayInfo{kWidth, kHeight, 0, 0, kWidth, kHeight, 0, 96};
  display_ = display.get();
  app_ = std::make_unique<Application>(u"Vantoro", std::move(display));
  // As the program starts: direct mode, keys not taken.
  app_->use_window_mode(false);
  app_->grab_hardware_keys(false);
  app_->use_direct_mode(0);
  launcher_kinds_ = std::make_unique<ScopedNodeKinds>(launcher_node_kinds());

  const SkinCompileResult compiled = compile_skin_source(file_text(kFixtures / "skins/default.skinsrc"), "default.skinsrc");
  EXPECT_TRUE(compiled.ok()) << compiled.error;
  EXPECT_TRUE(skin_.reload_language(path16(app_folder() / "english.lng")));
  EXPECT_TRUE(skin_.load_skin_bytes(compiled.bytes, path16(kFixtures / "skins"), app_->client_info()));
}

ScreenFixture::~ScreenFixture() {
  screen_.reset();
  launcher_kinds_.reset();
  app_.reset();
}

std::u16string ScreenFixture::path16(const std::filesystem::path& path) const {
  return from_utf8(path.string());
}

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

void ScreenFixture::tap(int32_t x, int32_t y) {
  press(x, y);
  frame();
  release(x, y);
  frame();
}

void ScreenFixture::advance(uint32_t milliseconds) {
  display_->advance(milliseconds);
  platform::Event event;
  while (display_->poll(event)) app_->host().dispatch(event);
}

uint16_t ScreenFixture::pixel(int32_t x, int32_t y) const { return target_.buffer()->row(y)[x]; }

void ScreenFixture::add_program(const std::string& file, const std::string& name, const std::string& exec) {
  catalogue_.xdg().add_application(catalogue_.xdg().user_applications(), file, name, exec);
}

std::vector<std::u16string> ScreenFixture::menu_keys() const {
  std::vector<std::u16string> keys;
  for (const MenuEntry& entry : screen_->menu().entries()) keys.push_back(entry.key);
  return keys;
}
