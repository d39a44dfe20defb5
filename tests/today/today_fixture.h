// Shared pieces of the Today tests: a small Today skin that can leave out
// one of the elements the form binds, the counters as the phone writes them,
// and the programs a tap starts, played by the recording test program.
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Source text of a Today skin drawn with colours only. `left_out` names an
// element to leave out: "Today" (the whole node), "vantoro", "button2", or
// "indicator" / "text" (of button1).
std::string today_skin_source(std::string_view left_out = "");
// The compiled skin; the test fails when the source does not compile.
std::vector<uint8_t> today_skin_bytes(std::string_view left_out = "");
// The skin built with the program.
std::filesystem::path built_today_skin();

struct Counters {
  uint32_t sms = 0;
  uint32_t tasks = 0;
  uint32_t email = 0;
  uint32_t missed = 0;
};
void write_counters(const Counters& counters);

// Registers the sibling program `app_key` as installed in `folder`, its file
// `file_name` being the recording test program.
void install_sibling(const std::u16string& app_key, const std::filesystem::path& folder, const std::string& file_name);
// The system programs of `app_folder`/system, played by the recording program.
void install_system_programs(const std::filesystem::path& app_folder);
