/*
 * Loads the skin's "About" node and closes the screen when "back" is clicked or the back key is
 * pressed.
 */
#include "launcher/about_screen.h"

#include "app/application.h"
#include "input/key_names.h"
#include "widgets/vlist/vlist.h"
#include "skin/skin_errors.h"

AboutScreen::AboutScreen(Properties& skin) : ReloadListener(skin) { reload_skin(skin); }

AboutScreen::~AboutScreen() {
  // The form removes itself from the application only while an application still exists.
  if (Application::exists()) Application::instance().remove_form(*this);
}

void AboutScreen::reload_skin(Properties& skin) {
  if (!load_from_skin(skin, u"About")) throw skin::NodeNotFoundInSkin(u"About");
  Node& panel = child(u"about_panel");
  // The list shows the skin's own texts (its bands), no rows of data.
  panel.child_as<VList>(u"list");
  bind_button(*this, u"back", *this);
}

void AboutScreen::show_screen() { Application::instance().push_form(*this, false); }

void AboutScreen::on_click(Button&, const ClickInfo&) { Application::instance().remove_form(*this); }

bool AboutScreen::on_key(const KeyEvent& event) {
  if (Form::on_key(event)) return true;
  // Down and up events of the back key are consumed here, but only the first press closes the
  // screen, so repeats and the release do nothing more.
  if (event.key != key::backspace) return false;
  if (event.pressed && event.first) Application::instance().remove_form(*this);
  return true;
}
