/*
 * Converts power notifications between PowerRecord and the queue's byte layout, and turns their
 * message and flag bits into log text. Encoding writes the three header words, then the UTF-16
 * name, and pads short records to the minimum size. Decoding reads each header word through
 * memcpy, so the buffer need not be aligned, and it keeps the name only when its byte length is
 * even and fits. The text names each known bit from the two tables, then prints whatever bits are
 * left as a decimal number.
 */
#include "device/power_record.h"

#include <cstring>
#include <stdexcept>

namespace {

struct NamedBit {
  uint32_t bit;
  const char16_t* text;
};

constexpr NamedBit message_bits[] = {
    {power::transition, u"PBT_TRANSITION "},
    {power::resume, u"PBT_RESUME "},
    {power::status_change, u"PBT_POWERSTATUSCHANGE "},
    {power::info_change, u"PBT_POWERINFOCHANGE "},
    {power::suspend_key_pressed, u"PBT_SUSPENDKEYPRESSED "},
};

constexpr NamedBit flag_bits[] = {
    {power::state_on, u"POWER_STATE_ON "},
    {power::state_off, u"POWER_STATE_OFF "},
    {power::state_critical, u"POWER_STATE_CRITICAL "},
    {power::state_boot, u"POWER_STATE_BOOT "},
    {power::state_idle, u"POWER_STATE_IDLE "},
    {power::state_suspend, u"POWER_STATE_SUSPEND "},
    {power::state_unattended, u"POWER_STATE_UNATTENDED "},
    {power::state_reset, u"POWER_STATE_RESET "},
    {power::state_user_idle, u"POWER_STATE_USERIDLE "},
    {power::state_password, u"POWER_STATE_PASSWORD "},
};

// The flags bits outside this mask are the named ones and are never shown as a number.
constexpr uint32_t unnamed_flags_mask = 0xEE00FFFF;

// Reads four bytes in host order without any alignment need; the caller keeps offset + 4 within
// bytes, which decode ensures through its 16-byte minimum.
uint32_t word_at(std::span<const uint8_t> bytes, size_t offset) {
  uint32_t word;
  std::memcpy(&word, bytes.data() + offset, sizeof word);
  return word;
}

// Appends the named bits in table order, then the letter, '=' and the unnamed value when it is
// nonzero; message 0x12 gives "PBT_RESUME M=16 ".
void append_bits(std::u16string& text, uint32_t value, const auto& names, uint32_t unnamed, char16_t letter) {
  for (const NamedBit& named : names) {
    if (value & named.bit) text += named.text;
  }
  if (unnamed != 0) {
    std::string number = std::to_string(unnamed);
    text += letter;
    text += u'=';
    text.append(number.begin(), number.end());
    text += u' ';
  }
}

}  // namespace

std::vector<uint8_t> encode_power_record(const PowerRecord& record) {
  if (record.state_name.size() > power_state_name_max) {
    throw std::invalid_argument("encode_power_record: the state name is longer than 131 characters");
  }
  // The length counts the NUL: a 3-character name gives (3 + 1) * 2 = 8 bytes.
  uint32_t length = static_cast<uint32_t>((record.state_name.size() + 1) * sizeof(char16_t));
  std::vector<uint8_t> bytes(power_record_header_size + length);
  std::memcpy(bytes.data(), &record.message, 4);
  std::memcpy(bytes.data() + 4, &record.flags, 4);
  std::memcpy(bytes.data() + 8, &length, 4);
  // Copies the characters only; the NUL comes from the vector's zero fill.
  std::memcpy(bytes.data() + power_record_header_size, record.state_name.data(), length - sizeof(char16_t));
  // An empty name gives 12 + 2 = 14 bytes, which is padded to 16.
  if (bytes.size() < power_record_min_size) bytes.resize(power_record_min_size);
  return bytes;
}

std::optional<PowerRecord> decode_power_record(std::span<const uint8_t> bytes) {
  if (bytes.size() < power_record_min_size) return std::nullopt;
  PowerRecord record;
  record.message = word_at(bytes, 0);
  record.flags = word_at(bytes, 4);
  uint32_t length = word_at(bytes, 8);
  // The subtraction cannot wrap because size is at least 16; an odd or oversized length still
  // returns the record, with an empty name.
  if (length % 2 == 0 && length <= bytes.size() - power_record_header_size) {
    for (size_t at = power_record_header_size; at < power_record_header_size + length; at += 2) {
      char16_t unit;
      std::memcpy(&unit, bytes.data() + at, sizeof unit);
      if (unit == 0) break;
      record.state_name += unit;
    }
  }
  return record;
}

std::u16string power_bits_text(uint32_t message, uint32_t flags) {
  uint32_t named_messages = 0;
  // The mask of named message bits comes from the table, so the unnamed part is whatever the table
  // lacks.
  for (const NamedBit& named : message_bits) named_messages |= named.bit;
  std::u16string text;
  append_bits(text, message, message_bits, message & ~named_messages, u'M');
  append_bits(text, flags, flag_bits, flags & unnamed_flags_mask, u'F');
  return text;
}
