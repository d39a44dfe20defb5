/*
 * Pushes itself as an overlay and, on its first frame update, sends the skin reload and takes
 * itself off the stack.
 */
#include "launcher/language_reload_form.h"

#include "app/application.h"

LanguageReloadForm::~LanguageReloadForm() {
  if (Application::exists()) Application::instance().remove_form(*this);
}

void LanguageReloadForm::start() { Application::instance().push_form(*this, true); }

void LanguageReloadForm::life_cycle(double dt) {
  Form::life_cycle(dt);
  skin_.send_reload_skin();
  Application::instance().remove_form(*this);
}
