/*
 * Base bodies that a controller overrides selectively; with none overridden, closing is always
 * allowed and every key passes on to the forms.
 */
#include "app/application_listener.h"

void ApplicationListener::on_command_line(const std::u16string&) {}
bool ApplicationListener::can_close() { return true; }
void ApplicationListener::form_pushed(Node&) {}
void ApplicationListener::form_removed(Node&, int32_t) {}
void ApplicationListener::on_resolution_changed() {}
void ApplicationListener::on_help() {}
void ApplicationListener::on_suspend() {}
void ApplicationListener::on_resume() {}
void ApplicationListener::on_display_dark(bool) {}
bool ApplicationListener::on_key(const KeyEvent&) { return false; }
