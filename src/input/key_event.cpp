/*
 * Turns virtual keys into KeyEvent values and formats the log lines for key messages. Each make_
 * function maps the key through key_code and sets pressed and first, the _lparam functions rebuild
 * the parameter word the log prints, and both log formats end with the same lParam and ticks tail.
 */
#include "input/key_event.h"

#include <string>

#include "input/key_names.h"

namespace {

// Bit 30 records that the key was already down and bit 31 marks a key going up; key_up_lparam sets
// both.
constexpr int32_t kPreviousStateBit = 1 << 30;
constexpr uint32_t kTransitionBit = 1u << 31;
constexpr int32_t kModKeyUp = 0x1000;

void append_ascii(std::u16string& out, std::string_view text) {
  for (char c : text) out.push_back(static_cast<unsigned char>(c));
}

// int64_t holds every uint32_t and int32_t argument, so w_param and ticks print unsigned and
// l_param keeps its sign.
void append_number(std::u16string& out, int64_t number) { append_ascii(out, std::to_string(number)); }

void append_tail(std::u16string& line, int32_t l_param, uint32_t ticks) {
  append_ascii(line, " lParam=");
  append_number(line, l_param);
  append_ascii(line, " ticks=");
  append_number(line, ticks);
  line += u'\n';
}

}  // namespace

KeyEvent make_key_down(uint32_t virtual_key, bool repeat) {
  return KeyEvent{key_code(virtual_key), 1, static_cast<uint8_t>(repeat ? 0 : 1), virtual_key};
}

KeyEvent make_key_up(uint32_t virtual_key) { return KeyEvent{key_code(virtual_key), 0, 1, virtual_key}; }

KeyEvent make_hot_key(uint32_t virtual_key, bool key_up) {
  return KeyEvent{key_code(virtual_key), static_cast<uint8_t>(key_up ? 0 : 1), 1, virtual_key};
}

// Repeat count 1 in the low word, the previous key state in bit 30.
int32_t key_down_lparam(bool repeat) { return 1 | (repeat ? kPreviousStateBit : 0); }

// 1, bit 30 and bit 31 make 0xC0000001, which as int32_t is -1073741823, the value the log shows
// for every key up.
int32_t key_up_lparam() { return static_cast<int32_t>(1u | uint32_t(kPreviousStateBit) | kTransitionBit); }

int32_t hot_key_lparam(uint32_t virtual_key, bool key_up) {
  // The virtual key goes in the high word, and kModKeyUp is added only for a release.
  return static_cast<int32_t>((virtual_key << 16) | (key_up ? kModKeyUp : 0));
}

std::u16string key_log_line(const char* message, uint32_t w_param, uint32_t code, int32_t l_param, uint32_t ticks) {
  std::u16string line;
  append_ascii(line, message);
  append_ascii(line, " = ");
  append_number(line, w_param);
  line += u'(';
  std::u16string name;
  // key_name leaves name empty for an unknown code, so the line shows "()".
  if (key_name(code, name)) line += name;
  line += u')';
  append_tail(line, l_param, ticks);
  return line;
}

std::u16string char_log_line(std::u16string_view character, int32_t l_param, uint32_t ticks) {
  std::u16string line = u"WM_CHAR=";
  line += character;
  append_tail(line, l_param, ticks);
  return line;
}
