#include "today/today_main_form.h"

#include <string>

#include "device/state_monitors.h"
#include "widgets/text/text.h"
#include "catalogue/launch.h"
#include "base/log.h"
#include "catalogue/launcher_install.h"

namespace {

constexpr char16_t kMessengerKey[] = u"ORBA Quip-Talk";
constexpr char16_t kMessengerFile[] = u"QuipTalk.exe";
constexpr char16_t kContactsKey[] = u"ORBA Peoplewave";
constexpr char16_t kContactsFile[] = u"Peoplewave.exe";

std::u16string decimal(int32_t number) {
  const std::string digits = std::to_string(number);
  return std::u16string(digits.begin(), digits.end());
}

}  // namespace

TodayMainForm::TodayMainForm(Properties& skin) : ReloadListener(skin) {
  reload_skin(skin);
}

TodayMainForm::~TodayMainForm() = default;

void TodayMainForm::reload_skin(Properties& skin) {
  log() << "reload_skin 1\n";
  if (!load_from_skin(skin, u"Today")) throw skin::NodeNotFoundInSkin(u"Today");
  log() << "reload_skin 2\n";
  for (size_t i = 0; i < slot_count; ++i) {
    buttons_[i] = &bind_button(*this, u"button" + decimal(static_cast<int32_t>(i)), *this);
    indicators_[i] = &buttons_[i]->child(u"indicator");
    texts_[i] = &indicators_[i]->child_as<Text>(u"text");
  }
  log() << "reload_skin 3\n";
  launcher_element_ = &bind_button(*this, u"vantoro", launcher_listener_);
  log() << "reload_skin 4\n";
  update_counters();
}

void TodayMainForm::life_cycle(double) {
  log() << "TodayMainForm::life_cycle\n";
  update_counters();
}

void TodayMainForm::update_counters() {
  std::array<int32_t, slot_count> counts{};
  std::u16string messenger;
  if (!find_install_dir(kMessengerKey, kMessengerFile, messenger) || !messenger_unread_count(counts[0])) {
    counts[0] = unread_sms_count();
  }
  counts[1] = active_tasks_count();
  counts[2] = unread_email_count();
  counts[3] = missed_call_count();
  for (size_t i = 0; i < slot_count; ++i) {
    indicators_[i]->set_visible(counts[i] != 0);
    texts_[i]->assign_text(decimal(counts[i]));
  }
}

void TodayMainForm::on_click(Button& button, const ClickInfo&) {
  std::u16string program;
  std::u16string arguments;
  if (&button == buttons_[0]) {
    if (!find_install_dir(kMessengerKey, kMessengerFile, program)) {
      program = u"%windows%/Tmail.exe";
      arguments = u"-service \"SMS\"";
    }
  } else if (&button == buttons_[1]) {
    program = u"%windows%/poutlook.exe";
    arguments = u"tasks";
  } else if (&button == buttons_[2]) {
    program = u"%windows%/Tmail.exe";
  } else if (&button == buttons_[3]) {
    if (find_install_dir(kContactsKey, kContactsFile, program)) {
      arguments = u"recents";
    } else {
      program = u"%windows%/cprog.exe";
    }
  } else {
    return;
  }
  execute_file(program, arguments);
}

void TodayMainForm::LauncherListener::on_click(Button& button, const ClickInfo&) {
  std::u16string launcher;
  if (&button == form_.launcher_element_ && find_install_dir(kLauncherAppKey, kLauncherProgram, launcher)) {
    execute_file(launcher, u"");
  }
}
