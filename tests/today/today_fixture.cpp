/*
 * Composes Today skin source as text, compiles it, writes unread counters into the registry, and
 * installs the recording program under the names the item starts. today_skin_source builds a root
 * node holding a background and a row made of the vantoro button and four counter buttons taken
 * from counter_button. left_out drops one piece at a time, so tests can see how the form copes
 * with each missing element.
 */
#include "today_fixture.h"

#include <gtest/gtest.h>

#include "platform/registry.h"
#include "base/utf.h"
#include "skin/compiler/skin_source_compiler.h"
#include "support/argv_recorder.h"

namespace {

std::string counter_button(int i, std::string_view left_out) {
  const std::string name = "button" + std::to_string(i);
  // Naming "buttonN" drops that whole button, so the row gets one fewer child.
  if (left_out == name) return "";
  std::string text = "        child text text {\n            font = font \"8 1 0 0 DejaVu Sans\"\n        }\n";
  // "text" and "indicator" are checked only when i is 1. For example, with left_out "text",
  // buttons 0, 2 and 3 keep their text.
  std::string indicator =
      "      child node indicator {\n        anchor_x = string \"MAX_SIDE\"\n        anchor_y = string \"MIN_SIDE\"\n"
      "        design_size = point 14 12\n        child color badge {\n          color = color #FF0000\n        }\n" +
      (i == 1 && left_out == "text" ? std::string() : text) + "      }\n";
  return "    child button " + name + " {\n      design_size = point 40 0\n" +
         "      child color \"#normal\" {\n        color = color #203040\n      }\n" +
         "      child color \"#pressed\" {\n        color = color #4080C0\n      }\n" +
         (i == 1 && left_out == "indicator" ? std::string() : indicator) + "    }\n";
}

}  // namespace

std::string today_skin_source(std::string_view left_out) {
  std::string row = "  child htable row {\n";
  if (left_out != "vantoro") {
    row += "    child button vantoro {\n      design_size = point 60 0\n"
           "      child color \"#normal\" {\n        color = color #3D8BFF\n      }\n    }\n";
  }
  // The names run from button0 to button3.
  for (int i = 0; i < 4; ++i) row += counter_button(i, left_out);
  row += "  }\n";
  // "Today" is renamed rather than removed, so the source still compiles but has no node of that
  // name.
  const std::string name = left_out == "Today" ? "Elsewhere" : "Today";
  return "node " + name + " {\n  design_size = point 0 40\n  child color background {\n    color = color #101820\n  }\n" +
         row + "}\n";
}

std::vector<uint8_t> today_skin_bytes(std::string_view left_out) {
  const SkinCompileResult compiled = compile_skin_source(today_skin_source(left_out), "today.skinsrc");
  // EXPECT rather than ASSERT: a failed compile marks the test as failed, and the bytes are
  // returned anyway.
  EXPECT_TRUE(compiled.ok()) << compiled.error;
  return compiled.bytes;
}

std::filesystem::path built_today_skin() { return std::filesystem::path(VANTORO_APP_DIR) / "skins/bin/today.skin"; }

void write_counters(const Counters& counters) {
  // Each field goes to its own key and value name, in the order sms, tasks, email, missed.
  write_dword(u"HKEY_CURRENT_USER\\System\\State\\Messages\\SMS\\Unread", u"Count", counters.sms);
  write_dword(u"HKEY_CURRENT_USER\\System\\State\\Tasks", u"Active", counters.tasks);
  write_dword(u"HKEY_CURRENT_USER\\System\\State\\Messages\\TotalEmail\\Unread", u"Count", counters.email);
  write_dword(u"HKEY_CURRENT_USER\\System\\State\\Phone", u"Missed Call Count", counters.missed);
}

void install_sibling(const std::u16string& app_key, const std::filesystem::path& folder, const std::string& file_name) {
  std::filesystem::create_directories(folder);
  // create_symlink throws when the link name already exists, so each file can be installed only
  // once under a given root.
  std::filesystem::create_symlink(recording_program(), folder / file_name);
  // Only the folder is registered; file_name itself is not stored.
  write_string(u"HKEY_LOCAL_MACHINE\\Software\\Apps\\" + app_key, u"InstallDir", from_utf8(folder.string()));
}

void install_system_programs(const std::filesystem::path& app_folder) {
  std::filesystem::create_directories(app_folder / "system");
  for (const char* program : {"vantoro-messaging", "vantoro-tasks", "vantoro-phone"}) {
    // This also throws if called twice for the same app_folder, because the links already exist.
    std::filesystem::create_symlink(recording_program(), app_folder / "system" / program);
  }
}
