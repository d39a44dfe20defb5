/*
 * Turns script text into a list of ScriptStep values, one per command line. load_script reads the
 * file and hands the text to parse_script, which splits it into lines numbered from 1 and passes
 * each to parse_line. parse_line finds the command in kCommands, reads its argument according to
 * the command's kind, and has check_numbers check the ranges of any numbers. Steps gather in a
 * local vector that replaces `out` only after every line has parsed.
 */
#include "app/script.h"

#include <charconv>
#include <fstream>
#include <iterator>

#include "input/key_names.h"
#include "base/utf.h"

namespace {

constexpr size_t kMaxScriptBytes = 1 << 20;
constexpr int32_t kMaxCoordinate = 1000000;
constexpr int32_t kMaxFrames = 1000000;
// The most frames a bare "settle" waits; parse_line appends this count when the line gives none.
constexpr int32_t kDefaultSettleFrames = 500;

// One entry of the command table: the name as written in a script and the step kind it makes. key,
// text and screenshot have 0 numbers because their argument is read as text. For tap_element and
// hold_element the count is of the numbers after the element's name.
struct Command {
  const char* name;
  ScriptStep::Kind kind;
  size_t numbers;  // how many numbers follow the name (settle: 0 or 1)
};

// Matched by exact, case-sensitive comparison with the line's first word; "keydown" and "keyup"
// are written without the underscore of their kinds.
constexpr Command kCommands[] = {
    {"frame_ms", ScriptStep::Kind::frame_ms, 1}, {"wait", ScriptStep::Kind::wait, 1},
    {"settle", ScriptStep::Kind::settle, 1},     {"tap", ScriptStep::Kind::tap, 2},
    {"hold", ScriptStep::Kind::hold, 3},         {"drag", ScriptStep::Kind::drag, 5},
    {"tap_element", ScriptStep::Kind::tap_element, 0}, {"hold_element", ScriptStep::Kind::hold_element, 1},
    {"key", ScriptStep::Kind::key, 0},           {"keydown", ScriptStep::Kind::key_down, 0},
    {"keyup", ScriptStep::Kind::key_up, 0},      {"text", ScriptStep::Kind::text, 0},
    {"screenshot", ScriptStep::Kind::screenshot, 0}, {"pause", ScriptStep::Kind::pause, 1},
};

// Strips blanks and tabs from both ends, and a carriage return from the end only, so lines ending
// in CRLF parse like lines ending in LF.
std::string_view trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

// Splits on runs of blanks and tabs, so no word is empty; an empty or all-blank text gives no
// words.
std::vector<std::string_view> words(std::string_view text) {
  std::vector<std::string_view> out;
  for (;;) {
    text = trim(text);
    if (text.empty()) return out;
    size_t end = text.find_first_of(" \t");
    out.push_back(text.substr(0, end));
    if (end == std::string_view::npos) return out;
    text.remove_prefix(end);
  }
}

// Accepts only a whole decimal int32_t: "12x", "" and values past the int32_t range fail, and
// std::from_chars takes no leading '+'.
bool parse_number(std::string_view text, int32_t& out) {
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size();
}

// Checks the numbers of one command against their ranges; "" when they fit.
std::string check_numbers(ScriptStep::Kind kind, const std::vector<int32_t>& numbers) {
  auto frames_ok = [](int32_t n, int32_t min) { return n >= min && n <= kMaxFrames; };
  auto coordinate_ok = [](int32_t n) { return n >= -kMaxCoordinate && n <= kMaxCoordinate; };
  switch (kind) {
    case ScriptStep::Kind::frame_ms: return numbers[0] >= 1 && numbers[0] <= 1000 ? "" : "frame_ms must be 1 to 1000";
    case ScriptStep::Kind::wait: return frames_ok(numbers[0], 0) ? "" : "a frame count must be 0 to 1000000";
    case ScriptStep::Kind::settle: return frames_ok(numbers[0], 1) ? "" : "a frame count must be 1 to 1000000";
    case ScriptStep::Kind::pause: return numbers[0] >= 1 && numbers[0] <= 60000 ? "" : "pause must be 1 to 60000 ms";
    default: break;
  }
  // Only tap, hold and drag reach this point. drag has four coordinates and the others two; a
  // number after the coordinates is a frame count. For "drag 0 0 100 50 10" all four coordinates
  // are checked and 10 must be 1 to 1000000. tap has no number after its coordinates, so the last
  // check is skipped.
  size_t coordinates = kind == ScriptStep::Kind::drag ? 4 : 2;
  for (size_t i = 0; i < coordinates; ++i) {
    if (!coordinate_ok(numbers[i])) return "a coordinate is out of range";
  }
  if (numbers.size() > coordinates && !frames_ok(numbers.back(), 1)) return "a frame count must be 1 to 1000000";
  return "";
}

// Appends at most one step. A blank line, or one whose first non-blank character is '#', returns
// true and adds nothing.
bool parse_line(std::string_view line, int number, std::vector<ScriptStep>& out, std::string& error) {
  auto fail = [&](const std::string& what) {
    error = "line " + std::to_string(number) + ": " + what;
    return false;
  };
  std::string_view content = trim(line);
  if (content.empty() || content.front() == '#') return true;
  size_t name_end = content.find_first_of(" \t");
  std::string_view name = content.substr(0, name_end);
  // The argument is the trimmed rest of the line, so text and screenshot lose their outer blanks
  // but keep the inner ones.
  std::string_view argument = name_end == std::string_view::npos ? std::string_view() : trim(content.substr(name_end));
  const Command* command = nullptr;
  for (const Command& c : kCommands) {
    if (name == c.name) command = &c;
  }
  if (!command) return fail("unknown command \"" + std::string(name) + "\"");
  ScriptStep step;
  step.kind = command->kind;
  step.line = number;
  switch (command->kind) {
    case ScriptStep::Kind::key:
    case ScriptStep::Kind::key_down:
    case ScriptStep::Kind::key_up: {
      uint32_t code = 0;
      // A key name is a single word. virtual_key_for returning 0 means no key makes that code, and
      // the line is refused instead of replayed.
      if (argument.empty() || argument.find_first_of(" \t") != std::string_view::npos) return fail("one key name expected");
      if (!parse_key_name(argument, code)) return fail("unknown key name \"" + std::string(argument) + "\"");
      step.virtual_key = virtual_key_for(code);
      if (step.virtual_key == 0) return fail("no key produces \"" + std::string(argument) + "\"");
      break;
    }
    case ScriptStep::Kind::text:
      if (argument.empty()) return fail("text to type expected");
      step.text = from_utf8(argument);
      break;
    case ScriptStep::Kind::tap_element:
    case ScriptStep::Kind::hold_element: {
      std::vector<std::string_view> parts = words(argument);
      // The element's name is a single word: tap_element takes exactly one word, hold_element a
      // word and a frame count.
      if (parts.size() != command->numbers + 1) {
        return fail(std::string(command->name) + (command->numbers ? " takes a name and a frame count" : " takes a name"));
      }
      step.text = from_utf8(parts[0]);
      if (command->numbers) {
        int32_t frames = 0;
        if (!parse_number(parts[1], frames)) return fail("\"" + std::string(parts[1]) + "\" is not a number");
        if (frames < 1 || frames > kMaxFrames) return fail("a frame count must be 1 to 1000000");
        step.numbers.push_back(frames);
      }
      break;
    }
    case ScriptStep::Kind::screenshot:
      if (argument.empty()) return fail("file name expected");
      step.path = std::string(argument);
      break;
    default: {
      std::vector<std::string_view> parts = words(argument);
      // A settle without a count is the only line allowed fewer numbers than its entry. It gets
      // kDefaultSettleFrames, which is then checked like a given count.
      bool optional_count = command->kind == ScriptStep::Kind::settle && parts.empty();
      if (parts.size() != command->numbers && !optional_count) {
        return fail(std::string(command->name) + " takes " + std::to_string(command->numbers) + " numbers");
      }
      for (std::string_view part : parts) {
        int32_t value = 0;
        if (!parse_number(part, value)) return fail(std::string("\"").append(part).append("\" is not a number"));
        step.numbers.push_back(value);
      }
      if (optional_count) step.numbers.push_back(kDefaultSettleFrames);
      // Ranges are checked only after every word has parsed as a number, so a non-number is
      // reported before an out-of-range value.
      if (std::string problem = check_numbers(step.kind, step.numbers); !problem.empty()) return fail(problem);
    }
  }
  out.push_back(std::move(step));
  return true;
}

}  // namespace

// A trailing newline ends the text without adding an empty line, and a last line without a newline
// is still parsed. On failure `out` is left as it was.
bool parse_script(std::string_view source, std::vector<ScriptStep>& out, std::string& error) {
  std::vector<ScriptStep> steps;
  int number = 0;
  while (!source.empty()) {
    size_t end = source.find('\n');
    std::string_view line = source.substr(0, end);
    source.remove_prefix(end == std::string_view::npos ? source.size() : end + 1);
    if (!parse_line(line, ++number, steps, error)) return false;
  }
  out = std::move(steps);
  return true;
}

// Reading kMaxScriptBytes + 1 bytes separates a file of exactly 1 MiB (1048576 bytes read,
// accepted) from a larger one (1048577 read, refused) without asking for the file's size. A parse
// error gets the path as a prefix.
bool load_script(const std::string& path, std::vector<ScriptStep>& out, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "cannot read the script " + path;
    return false;
  }
  std::string source;
  source.resize(kMaxScriptBytes + 1);
  file.read(source.data(), std::streamsize(source.size()));
  source.resize(size_t(file.gcount()));
  if (source.size() > kMaxScriptBytes) {
    error = "the script " + path + " is larger than 1 MiB";
    return false;
  }
  if (!parse_script(source, out, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}
