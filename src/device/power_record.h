// The power-notification record: three 32-bit words in host byte order
// (message, flags, byte length of the name) followed by the name of the
// system power state in UTF-16 with its terminating NUL.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace power {

// Message bits.
constexpr uint32_t transition = 0x1;
constexpr uint32_t resume = 0x2;
constexpr uint32_t status_change = 0x4;
constexpr uint32_t info_change = 0x8;
constexpr uint32_t suspend_key_pressed = 0x100;

// Flags bits: the power state.
constexpr uint32_t state_on = 0x10000;
constexpr uint32_t state_off = 0x20000;
constexpr uint32_t state_critical = 0x40000;
constexpr uint32_t state_boot = 0x80000;
constexpr uint32_t state_idle = 0x100000;
constexpr uint32_t state_suspend = 0x200000;
constexpr uint32_t state_unattended = 0x400000;
constexpr uint32_t state_reset = 0x800000;
constexpr uint32_t state_user_idle = 0x1000000;
constexpr uint32_t state_password = 0x10000000;

}  // namespace power

struct PowerRecord {
  uint32_t message = 0;
  uint32_t flags = 0;
  std::u16string state_name;
};

// Shorter records carry no notification.
constexpr size_t power_record_min_size = 16;
constexpr size_t power_record_header_size = 12;
// The longest name that fits the queue's records, without its NUL.
constexpr size_t power_state_name_max = 131;

// Throws std::invalid_argument for a name longer than power_state_name_max.
// Short records are padded with zeros to the minimum size.
std::vector<uint8_t> encode_power_record(const PowerRecord& record);
// Nothing for a record shorter than the minimum. A length word that does not
// fit the record, or an odd one, gives an empty name; the name ends at its
// first NUL.
std::optional<PowerRecord> decode_power_record(std::span<const uint8_t> bytes);

// The names of the known bits, each followed by a space, then "M=<n> " and
// "F=<n> " for the remaining message and flags bits in decimal:
// "PBT_RESUME POWER_STATE_ON ".
std::u16string power_bits_text(uint32_t message, uint32_t flags);
