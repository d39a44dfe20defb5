/*
 * Tests for the power record: the text built from a record's message and flag bits, and a record's
 * encoding as three 32-bit header words (message, flags, name length) followed by the UTF-16 name.
 * The tests also cover how decoding treats short buffers and length words that disagree with the
 * bytes that follow.
 */
#include "device/power_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

namespace {

// Builds a zeroed buffer of `size` bytes that starts with the three header words in host byte
// order. For example, size 15 gives the 12 header bytes plus three zero bytes.
std::vector<uint8_t> raw(uint32_t message, uint32_t flags, uint32_t length, size_t size) {
  std::vector<uint8_t> bytes(size);
  uint32_t words[] = {message, flags, length};
  // The min keeps a size under 12 from writing past the buffer; such a buffer gets only the
  // leading part of the header.
  std::memcpy(bytes.data(), words, std::min(size, sizeof words));
  return bytes;
}

// Known bits become names, message bits first and flag bits after. The remaining bits of each word
// are summed into one decimal `M=` or `F=` word, and every word ends in a space. For example,
// 0xFFFFFFFF minus the named 0x10F leaves 4294967024.
TEST(PowerBitsText, NamesKnownBitsAndCountsTheRest) {
  struct Case {
    uint32_t message, flags;
    const char16_t* text;
  } cases[] = {
      {0x2, 0x10000, u"PBT_RESUME POWER_STATE_ON "},
      {0x40, 0, u"M=64 "},
      {0, 0, u""},
      {0x1 | 0x40, 0x400000 | 0x1, u"PBT_TRANSITION M=64 POWER_STATE_UNATTENDED F=1 "},
      {0x10F, 0, u"PBT_TRANSITION PBT_RESUME PBT_POWERSTATUSCHANGE PBT_POWERINFOCHANGE PBT_SUSPENDKEYPRESSED "},
      {0, 0x11FF0000,
       u"POWER_STATE_ON POWER_STATE_OFF POWER_STATE_CRITICAL POWER_STATE_BOOT POWER_STATE_IDLE "
       u"POWER_STATE_SUSPEND POWER_STATE_UNATTENDED POWER_STATE_RESET POWER_STATE_USERIDLE POWER_STATE_PASSWORD "},
      // Unnamed flag bits between and above the named ones.
      {0, 0x02000000 | 0x20000000, u"F=570425344 "},
      {0xFFFFFFFF, 0, u"PBT_TRANSITION PBT_RESUME PBT_POWERSTATUSCHANGE PBT_POWERINFOCHANGE PBT_SUSPENDKEYPRESSED "
                      u"M=4294967024 "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(power_bits_text(c.message, c.flags), c.text) << std::hex << c.message << " " << c.flags;
  }
}

// The 22 name bytes for "unattended" are its 10 UTF-16 units plus one more two-byte unit. By the
// same count, 276 is 12 plus two bytes for each of the maximum characters and the extra unit.
TEST(PowerRecord, EncodedRecordDecodesToTheSame) {
  PowerRecord record{power::transition, power::state_unattended, u"unattended"};
  std::vector<uint8_t> bytes = encode_power_record(record);
  EXPECT_EQ(bytes.size(), 12u + 22u);
  std::optional<PowerRecord> back = decode_power_record(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->message, record.message);
  EXPECT_EQ(back->flags, record.flags);
  EXPECT_EQ(back->state_name, u"unattended");

  EXPECT_EQ(encode_power_record(PowerRecord{1, 2, u""}).size(), power_record_min_size);
  EXPECT_EQ(encode_power_record(PowerRecord{1, 2, std::u16string(power_state_name_max, u'x')}).size(), 276u);
  EXPECT_THROW(encode_power_record(PowerRecord{1, 2, std::u16string(power_state_name_max + 1, u'x')}),
               std::invalid_argument);
}

TEST(PowerRecord, ShortRecordsAreIgnoredAndBadLengthsDropTheName) {
  // Fifteen bytes (a full header and three more bytes) and an empty buffer both decode to nothing.
  EXPECT_FALSE(decode_power_record(raw(2, 0x10000, 0, 15)));
  EXPECT_FALSE(decode_power_record({}));

  std::vector<uint8_t> bytes = encode_power_record(PowerRecord{2, 0x10000, u"on"});
  struct Case {
    uint32_t length;
    const char16_t* name;
  } cases[] = {{6, u"on"}, {4, u"on"}, {2, u"o"}, {0, u""}, {7, u""}, {8, u""}, {0xFFFFFFFF, u""}, {0xFFFFFFF4, u""}};
  for (const Case& c : cases) {
    // Overwrites only the length word at byte offset 8; message and flags must survive every bad
    // length. Lengths 6 and 4 both give "on", 2 gives one unit, and odd or too long lengths drop
    // the name. 0xFFFFFFF4 plus the 12-byte header wraps to zero in 32-bit arithmetic.
    std::memcpy(bytes.data() + 8, &c.length, 4);
    std::optional<PowerRecord> record = decode_power_record(bytes);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->message, 2u);
    EXPECT_EQ(record->flags, 0x10000u);
    EXPECT_EQ(record->state_name, c.name) << c.length;
  }
}

}  // namespace
