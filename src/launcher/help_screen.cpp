#include "launcher/help_screen.h"

#include "app/application.h"

HelpScreen::HelpScreen(Properties& skin) : ReloadListener(skin) { build(skin); }

HelpScreen::~HelpScreen() {
  if (Application::exists()) Application::instance().remove_form(*this);
}

void HelpScreen::reload_skin(Properties& skin) {
  build(skin);
  if (!available() && Application::exists()) Application::instance().remove_form(*this);
}

void HelpScreen::build(Properties& skin) {
  // A text is not interactive by itself; this one joins the form to take
  // the drags that scroll it, and must leave before the tree goes.
  if (text_) remove_interactive(text_);
  text_ = nullptr;
  if (!load_from_skin(skin, u"Help")) {
    clear_children();
    return;
  }
  Text& text = child_as<Text>(u"text");
  bind_button(*this, u"back", *this);
  text.assign_text(shown_);
  add_interactive(&text);
  text_ = &text;
}

bool HelpScreen::show_text(const std::u16string& text) {
  shown_ = text;
  if (Properties* skin = listened()) build(*skin);  // from the top again
  if (!available()) return false;
  Application::instance().push_form(*this, false);
  return true;
}

void HelpScreen::on_click(Button&, const ClickInfo&) { Application::instance().remove_form(*this); }
