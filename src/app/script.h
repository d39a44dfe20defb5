// Input scripts: a line-based replay of stylus and key input that makes
// whole-program runs deterministic. Time is counted in frames of a fixed
// length; the script ends the program one frame after its last line.
//
//   # a comment; blank lines are skipped
//   frame_ms N           length of one frame in milliseconds (1-1000, default 40)
//   wait N               let N frames pass
//   settle [MAX]         let frames pass until 5 in a row show the same picture
//                        (at most MAX frames, default 500)
//   tap X Y              press at (X, Y), release there one frame later
//   hold X Y N           press at (X, Y), release there N frames later
//   drag X1 Y1 X2 Y2 N   press at the first point, move to the second over N
//                        frames, release there
//   tap_element NAME     tap the centre of the element NAME of the top form
//   hold_element NAME N  hold the centre of the element NAME for N frames
//   key NAME             press the key and release it one frame later
//   keydown NAME         press the key (a key name of the key table:
//   keyup NAME           "A", "7", "Enter", "Backspace", "SOFT_LEFT", "*" ...)
//   text TEXT            type the rest of the line (UTF-8)
//   screenshot FILE      write the screen as it is now to a PNG file
//   pause MS             stop for MS milliseconds of real time (1-60000), no
//                        frame passing, while programs outside act (a
//                        compositor, a started program); what they did is
//                        seen from the next frame on
//
// Coordinates are client pixels. A line runs in the frame in which the
// previous one ended; commands without a duration take no frame.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct ScriptStep {
  enum class Kind {
    frame_ms, wait, settle, tap, hold, drag, tap_element, hold_element, key, key_down, key_up, text, screenshot, pause
  };
  Kind kind = Kind::wait;
  int line = 0;
  std::vector<int32_t> numbers;  // in the order of the line
  uint32_t virtual_key = 0;      // key commands
  std::u16string text;           // text; the element's name of tap_element and hold_element
  std::string path;              // screenshot (UTF-8)
};

// False with "line N: what is wrong" in `error`; nothing is partly accepted.
bool parse_script(std::string_view source, std::vector<ScriptStep>& out, std::string& error);

// Reads and parses a script file (at most 1 MiB).
bool load_script(const std::string& path, std::vector<ScriptStep>& out, std::string& error);
