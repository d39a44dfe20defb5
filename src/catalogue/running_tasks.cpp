/*
 * Carries out the item menu's actions on running programs through the platform window list, and
 * builds and submits the uninstall provisioning document. CloseWatch records a program's windows
 * at the moment it is asked to close, so that bring_answer_to_front() can later pick out a new
 * one. UninstallWorker runs the uninstall off the calling thread and keeps how it ended.
 */
#include "catalogue/running_tasks.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "catalogue/command_line.h"
#include "catalogue/config_service.h"
#include "catalogue/launch.h"
#include "catalogue/program_roles.h"
#include "catalogue/uninstallers.h"
#include "base/log.h"
#include "platform/window_list.h"

namespace {

// Characters XML 1.0 cannot carry at all become U+FFFD.
bool xml_char(char32_t c) {
  // Surrogate code units fall outside every range here, so an unpaired surrogate that reaches this
  // check becomes U+FFFD.
  return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0x10FFFF);
}

std::u16string xml_escaped(const std::u16string& text) {
  std::u16string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    // A well-formed high-low surrogate pair is copied unchanged; only unpaired halves reach the
    // switch.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      out += c;
      out += text[++i];
      continue;
    }
    switch (c) {
      case u'&': out += u"&amp;"; break;
      case u'<': out += u"&lt;"; break;
      case u'>': out += u"&gt;"; break;
      case u'"': out += u"&quot;"; break;
      case u'\'': out += u"&apos;"; break;
      // A tab stays as it is, while U+0001 and U+FFFE become U+FFFD.
      default: out += xml_char(c) ? c : u'\xFFFD'; break;
    }
  }
  return out;
}

}  // namespace

bool switch_to_task(const CatalogueItem& item) {
  // Falls back to starting the program both when activation fails and when the item has no window.
  if (item.window && platform::window_list().activate(item.window)) return true;
  return execute_file(item.path, item.arguments);
}

CloseAction close_task(const CatalogueItem& item) {
  // Matched on the display name alone; this path returns before any close request is sent.
  if (item.name == u"Vantoro") return CloseAction::quit_launcher;
  if (item.window) platform::window_list().close(item.window);
  return CloseAction::wait_for_close;
}

CloseWatch::CloseWatch(const CatalogueItem& item) {
  const std::vector<platform::RunningWindow> windows = platform::window_list().windows();
  // If the item's window is not listed, program_ stays empty and the second loop records nothing.
  for (const platform::RunningWindow& window : windows)
    if (window.window == item.window) program_ = window.program;
  // The item's own window is included, so only windows opened after this point count as answers.
  for (const platform::RunningWindow& window : windows)
    if (!program_.empty() && window.program == program_) before_.push_back(window.window);
}

bool CloseWatch::bring_answer_to_front() const {
  if (program_.empty()) return false;
  for (const platform::RunningWindow& window : platform::window_list().windows()) {
    if (window.program != program_ || std::find(before_.begin(), before_.end(), window.window) != before_.end())
      continue;
    log() << "The closing program opened \"" << window.title << "\": brought to the front\n";
    // Returns true for the first new window found, whether or not activation succeeds.
    platform::window_list().activate(window.window);
    return true;
  }
  return false;
}

bool task_alive(const CatalogueItem& item) { return item.window && platform::window_list().alive(item.window); }

bool terminate_task(const CatalogueItem& item) { return item.window && platform::window_list().terminate(item.window); }

bool uninstall_task(const CatalogueItem& item) {
  log() << "Uninstall {" << item.uninstall_name << "}\n";
  if (config_service_available()) return true;
  // A configured uninstaller keeps priority over the package managers.
  if (role_command(u"Uninstall").empty() && Uninstallers::present().can_act(item.uninstall_name)) return true;
  log() << "DMProcessConfigXMLType not found, trying unload.exe\n";
  execute_file(u"\\Windows\\unload.exe", quote_argument(item.uninstall_name));
  return false;
}

std::u16string provisioning_document(const std::u16string& name) {
  return u"<wap-provisioningdoc><characteristic type=\"UnInstall\"><characteristic type=\"" + xml_escaped(name) +
         u"\"><parm name=\"uninstall\" value=\"1\"/></characteristic></characteristic></wap-provisioningdoc>";
}

int32_t uninstall_by_xml(const std::u16string& name) {
  const std::u16string document = provisioning_document(name);
  log() << "DMProcessConfigXMLType found argument={" << document << "}\n";
  int32_t result = 0;
  std::optional<std::u16string> answer;
  if (config_service_available()) result = process_config_xml(document, kConfigFlagProcess, answer);
  else std::this_thread::sleep_for(std::chrono::milliseconds(5000));
  if (answer) log() << "DMProcessConfigXML xml out is {" << *answer << "}\n";
  log() << "DMProcessConfigXML hresult {" << result << "}\n";
  return result;
}

bool UninstallWorker::start_uninstall(const std::u16string& name) {
  // Joining first keeps a previous run from reading name_ while it is replaced.
  join();
  name_ = name;
  return start();
}

void UninstallWorker::run() {
  if (!config_service_available()) {
    end_ = uninstall_natively(name_);
    return;
  }
  end_ = uninstall_by_xml(name_) == kResultOk ? platform::RemovalEnd::removed : platform::RemovalEnd::failed;
}
