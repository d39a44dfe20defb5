/*
 * Splits a command line into arguments and quotes one argument so that the split gives it back
 * unchanged. Blanks separate arguments outside quotes, and double quotes toggle a quoted run.
 * Backslashes are literal except in front of a double quote, where pairs become single backslashes
 * and an odd one escapes the quote.
 */
#include "catalogue/command_line.h"

namespace {

bool is_blank(char16_t c) { return c == u' ' || c == u'\t'; }

}  // namespace

std::vector<std::u16string> split_command_line(std::u16string_view line) {
  std::vector<std::u16string> args;
  size_t i = 0;
  while (true) {
    while (i < line.size() && is_blank(line[i])) ++i;
    if (i >= line.size()) break;
    std::u16string arg;
    bool quoted = false;
    // Inside quotes blanks belong to the argument; only an unquoted blank ends it.
    while (i < line.size() && (quoted || !is_blank(line[i]))) {
      size_t backslashes = 0;
      while (i < line.size() && line[i] == u'\\') {
        ++backslashes;
        ++i;
      }
      if (i < line.size() && line[i] == u'"') {
        // Halve the run before a quote: with three backslashes one is kept and the odd one makes
        // the quote literal; with two, one is kept and the quote toggles quoting.
        arg.append(backslashes / 2, u'\\');
        if (backslashes % 2 == 1) {
          arg += u'"';  // an escaped quote
        } else if (quoted && i + 1 < line.size() && line[i + 1] == u'"') {
          arg += u'"';  // "" inside quotes stands for one quote
          ++i;
        } else {
          quoted = !quoted;
        }
        ++i;
      } else {
        // Backslashes not followed by a quote stay as they are; after such a run the next
        // character is taken on the next pass of the loop.
        arg.append(backslashes, u'\\');
        if (i < line.size() && backslashes == 0) arg += line[i++];
      }
    }
    args.push_back(std::move(arg));
  }
  return args;
}

std::u16string quote_argument(std::u16string_view argument) {
  // An empty argument is quoted too, as a pair of quotes, otherwise splitting would drop it.
  if (!argument.empty() && argument.find_first_of(u" \t\"") == std::u16string_view::npos) return std::u16string(argument);
  std::u16string quoted = u"\"";
  size_t backslashes = 0;
  for (char16_t c : argument) {
    if (c == u'\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled, and the quote escaped.
    quoted.append(c == u'"' ? backslashes * 2 + 1 : backslashes, u'\\');
    backslashes = 0;
    quoted += c;
  }
  // Trailing backslashes are doubled so the closing quote is not escaped: "a b\" becomes "a b\\"
  // in quotes, which splits back to "a b\".
  quoted.append(backslashes * 2, u'\\');  // they precede the closing quote
  quoted += u'"';
  return quoted;
}
