// vantoro-power: posts a power notification to the running launcher, for
// example "unattended" when the display goes dark (the launcher then locks).
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "device/power_record.h"
#include "platform/power_queue.h"
#include "base/utf.h"
#include "base/log.h"
#include "platform/registry.h"

namespace {

const char usage[] =
    "usage: vantoro-power unattended | resume | MESSAGE FLAGS [NAME]\n"
    "\n"
    "Posts a power notification to the launcher of this user.\n"
    "  unattended           the display went dark while the device runs on\n"
    "                       (PBT_TRANSITION, POWER_STATE_UNATTENDED): the launcher locks\n"
    "  resume               the device woke up (PBT_RESUME, POWER_STATE_ON)\n"
    "  MESSAGE FLAGS [NAME] a record of your own: two 32-bit numbers, decimal or\n"
    "                       0x hex, and the power state's name (at most 131 characters)\n"
    "\n"
    "\n"
    "The launcher listens on a queue of its own, whose name it records in the\n"
    "user's private folder ($XDG_RUNTIME_DIR/vantoro-power.queue, else\n"
    "/tmp/vantoro-<uid>/vantoro-power.queue).\n";

// Prints the problem, then the usage, on stderr; 2 is the wrong-usage status that main also
// returns.
int fail_usage(const std::string& message) {
  std::fprintf(stderr, "vantoro-power: %s\n%s", message.c_str(), usage);
  return 2;
}

// A "0x" or "0X" prefix with at least one character after it switches to hexadecimal; from_chars
// must use every remaining character and the value must fit 32 bits, so "0x1g", "-1" and
// "4294967296" give nothing.
std::optional<uint32_t> parse_number(std::string_view text) {
  int base = 10;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    base = 16;
  }
  uint32_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The record named by the arguments, or nothing after printing what is wrong.
std::optional<PowerRecord> record_from(int argc, char** argv) {
  // The two named notifications must stand alone; "unattended x" falls through to the numeric form
  // and fails there as a number.
  std::string_view first = argv[1];
  if (first == "unattended" && argc == 2) return PowerRecord{power::transition, power::state_unattended, u"unattended"};
  if (first == "resume" && argc == 2) return PowerRecord{power::resume, power::state_on, u"on"};
  if (argc != 3 && argc != 4) {
    // With two arguments only an unrecognised word reaches here, so that case is reported as an
    // unknown command.
    fail_usage(argc > 4 ? "too many arguments" : "unknown command \"" + std::string(first) + "\"");
    return std::nullopt;
  }
  std::optional<uint32_t> message = parse_number(argv[1]);
  std::optional<uint32_t> flags = parse_number(argv[2]);
  if (!message || !flags) {
    // When the message parsed, the flags must be what failed, so that argument is the one quoted.
    fail_usage(std::string("not a 32-bit number: \"") + (message ? argv[2] : argv[1]) + "\"");
    return std::nullopt;
  }
  PowerRecord record{*message, *flags, argc == 4 ? from_utf8(argv[3]) : std::u16string()};
  // The name is measured in UTF-16 code units after conversion, the form the record holds.
  if (record.state_name.size() > power_state_name_max) {
    fail_usage("the name is longer than 131 characters");
    return std::nullopt;
  }
  return record;
}

}  // namespace

int main(int argc, char** argv) {
  set_log_switch(&log_switch_in_registry);
  if (argc < 2) return fail_usage("no notification given");
  if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
    std::fputs(usage, stdout);
    return 0;
  }
  std::optional<PowerRecord> record = record_from(argc, argv);
  // record_from has already printed its reason.
  if (!record) return 2;
  std::string error;
  // The queue name and the encoded record come from the shared power code; a failed post gives
  // status 1 with its reason.
  if (!platform::post_power_record(platform::power_queue_name(), encode_power_record(*record), error)) {
    std::fprintf(stderr, "vantoro-power: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
