/*
 * Reads the text form of a skin into a SkinSource. A Lexer walks the UTF-8 text byte by byte,
 * counting lines and turning it into tokens. The Parser pulls those tokens on demand through a
 * small look-ahead queue and builds named nodes, their nested children and their typed attributes,
 * checking ranges and duplicates as it goes. Any error throws a Failure carrying a line and a
 * message, which parse_skin_source catches; the caller's source is assigned only when the whole
 * text parsed. Warnings are pushed to the caller's vector at once, so any found before an error
 * are kept. check_picture_name also vets the parser's picture values.
 */
#include "skin/compiler/skin_source_parser.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <utility>

#include "base/utf.h"
#include "skin/skin_file_font.h"

namespace {

// The kinds a Lexer can produce; open, close and equals are the single characters '{', '}' and
// '='.
enum class Tok { end, word, string, number, color, open, close, equals };

struct Token {
  Tok kind = Tok::end;
  int line = 0;
  std::string raw;      // as written, for messages
  std::u16string text;  // word or decoded string
  int64_t number = 0;   // saturates far outside every field's range
  Color color;
};

// Wraps the error in a type of its own, so the try blocks catch only this parser's failures and
// let any other exception pass.
struct Failure {
  SkinSourceError error;
};

[[noreturn]] void fail(int line, std::string message) { throw Failure{{line, std::move(message)}}; }

bool is_word_start(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool is_word_char(char c) { return is_word_start(c) || (c >= '0' && c <= '9'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Returns -1 for a non-hex character; callers treat any negative value as a rejection.
int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

class Lexer {
 public:
  // Holds only a view, so the text must outlive the Lexer; parse_skin_source's argument does.
  explicit Lexer(std::string_view text) : text_(text) {}

  // The next token; at the end, an end token (again and again).
  Token next() {
    // Blanks and comments are skipped first, so the token's line is the line where it starts.
    skip_blanks();
    Token t;
    t.line = line_;
    // At the end the kind stays end, and the position no longer moves, so repeated calls keep
    // returning end tokens.
    if (at_ >= text_.size()) return t;
    size_t start = at_;
    char c = text_[at_];
    if (c == '{' || c == '}' || c == '=') {
      t.kind = c == '{' ? Tok::open : (c == '}' ? Tok::close : Tok::equals);
      ++at_;
    } else if (c == '"') {
      t.kind = Tok::string;
      t.text = string_literal();
    } else if (c == '#') {
      t.kind = Tok::color;
      t.color = color_literal();
    } else if (is_digit(c) || c == '-' || c == '+') {
      t.kind = Tok::number;
      t.number = number_literal();
    } else if (is_word_start(c)) {
      t.kind = Tok::word;
      while (at_ < text_.size() && is_word_char(text_[at_])) ++at_;
      std::string_view word = text_.substr(start, at_ - start);
      t.text.assign(word.begin(), word.end());
    } else {
      // Any other character, such as ';', stops the parse.
      fail(line_, "unexpected character '" + printable(c) + "'");
    }
    // raw is the exact slice of the source, so for a string it still has its quotes and escapes.
    t.raw = std::string(text_.substr(start, at_ - start));
    return t;
  }

 private:
  // Shows a control or non-ASCII byte as a hex escape, for example byte 0xC3 as "\xC3", so the
  // messages stay printable.
  static std::string printable(char c) {
    if (static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F) return std::string(1, c);
    const char* digits = "0123456789ABCDEF";
    unsigned char u = static_cast<unsigned char>(c);
    return std::string("\\x") + digits[u >> 4] + digits[u & 15];
  }

  // A '//' comment runs up to the newline but not through it; the newline is then counted on the
  // next pass of the loop.
  void skip_blanks() {
    while (at_ < text_.size()) {
      char c = text_[at_];
      if (c == '\n') {
        ++line_;
        ++at_;
      } else if (c == ' ' || c == '\t' || c == '\r') {
        ++at_;
      } else if (c == '/' && at_ + 1 < text_.size() && text_[at_ + 1] == '/') {
        while (at_ < text_.size() && text_[at_] != '\n') ++at_;
      } else {
        return;
      }
    }
  }

  // All word characters after the optional sign and 0x prefix are consumed and must all be digits
  // of the base, so "12ab" fails instead of splitting into a number and a word. For example "0x1F"
  // gives 1*16+15 = 31, while "0x" alone fails because no digits follow it.
  int64_t number_literal() {
    bool negative = text_[at_] == '-';
    if (text_[at_] == '-' || text_[at_] == '+') ++at_;
    int base = 10;
    if (at_ + 1 < text_.size() && text_[at_] == '0' && (text_[at_ + 1] == 'x' || text_[at_ + 1] == 'X')) {
      base = 16;
      at_ += 2;
    }
    size_t digits_start = at_;
    int64_t value = 0;
    while (at_ < text_.size() && is_word_char(text_[at_])) {
      int d = hex_value(text_[at_]);
      if (d < 0 || d >= base) fail(line_, "malformed number");
      // Capping at 2^40 keeps value*16+15 far inside int64, so a huge literal cannot overflow; it
      // still fails the range check in Parser::number.
      value = std::min<int64_t>(value * base + d, int64_t(1) << 40);
      ++at_;
    }
    if (at_ == digits_start) fail(line_, "malformed number");
    return negative ? -value : value;
  }

  // Reads exactly six hex digits after '#'; for example "#FF8000" gives red 255, green 128 and
  // blue 0, and alpha is always 255.
  Color color_literal() {
    ++at_;
    size_t start = at_;
    while (at_ < text_.size() && is_word_char(text_[at_])) ++at_;
    std::string_view digits = text_.substr(start, at_ - start);
    int v[6];
    for (size_t i = 0; i < digits.size() && i < 6; ++i) v[i] = hex_value(digits[i]);
    // The size test comes first, so v is read only when all six entries were set.
    if (digits.size() != 6 || v[0] < 0 || v[1] < 0 || v[2] < 0 || v[3] < 0 || v[4] < 0 || v[5] < 0) {
      fail(line_, "malformed colour '#" + std::string(digits) + "' (write #RRGGBB with six hex digits)");
    }
    return Color(static_cast<uint8_t>(v[0] * 16 + v[1]), static_cast<uint8_t>(v[2] * 16 + v[3]),
                 static_cast<uint8_t>(v[4] * 16 + v[5]), 255);
  }

  // A string must close on its own line; a newline is written as \n. Errors are reported at the
  // line where the string opened. Bytes of 0x80 and above are decoded as UTF-8 into UTF-16.
  std::u16string string_literal() {
    int start_line = line_;
    ++at_;
    std::u16string out;
    for (;;) {
      if (at_ >= text_.size() || text_[at_] == '\n') fail(start_line, "unterminated string");
      unsigned char c = static_cast<unsigned char>(text_[at_]);
      if (c == '"') {
        ++at_;
        return out;
      }
      if (c == '\\') {
        out += escape();
      } else if (c < 0x80) {
        out += char16_t(c);
        ++at_;
      } else {
        utf8_sequence(out);
      }
    }
  }

  char16_t escape() {
    ++at_;
    if (at_ >= text_.size()) fail(line_, "unterminated string");
    char c = text_[at_++];
    switch (c) {
      case '"': return u'"';
      case '\\': return u'\\';
      case 'n': return u'\n';
      case 't': return u'\t';
      case 'r': return u'\r';
      case 'u': {
        uint32_t unit = 0;
        for (int i = 0; i < 4; ++i) {
          int d = at_ < text_.size() ? hex_value(text_[at_]) : -1;
          if (d < 0) fail(line_, "\\u needs four hex digits");
          unit = unit * 16 + d;
          ++at_;
        }
        return static_cast<char16_t>(unit);
      }
      default:
        fail(line_, std::string("unknown escape '\\") + printable(c) + "' in string");
    }
  }

  // One UTF-8 sequence, strictly: no overlong forms, no surrogates.
  void utf8_sequence(std::u16string& out) {
    unsigned char lead = static_cast<unsigned char>(text_[at_]);
    // C2..DF starts 2 bytes, E0..EF starts 3 and F0..F4 starts 4; a stray continuation byte, C0,
    // C1 and F5 and above get length 0 and fail.
    int length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xC2 && lead <= 0xDF ? 2 : 0;
    if (length == 0 || at_ + length > text_.size()) fail(line_, "invalid UTF-8 in string");
    // Keeps the payload bits of the lead byte: the mask is 0x1F for 2 bytes, 0x0F for 3 and 0x07
    // for 4.
    uint32_t cp = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
      unsigned char c = static_cast<unsigned char>(text_[at_ + i]);
      if ((c & 0xC0) != 0x80) fail(line_, "invalid UTF-8 in string");
      cp = (cp << 6) | (c & 0x3F);
    }
    // The smallest code point each length may encode; for example E0 80 80 decodes to 0, below
    // 0x800, and is rejected as overlong.
    static constexpr uint32_t smallest[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < smallest[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) fail(line_, "invalid UTF-8 in string");
    at_ += length;
    if (cp < 0x10000) {
      out += static_cast<char16_t>(cp);
    } else {
      // Splits into a surrogate pair: U+1F600 becomes 0xF600, giving 0xD800+0x3D = 0xD83D and
      // 0xDC00+0x200 = 0xDE00.
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (cp >> 10));
      out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
  }

  std::string_view text_;
  size_t at_ = 0;
  int line_ = 1;
};

// Messages name a string only by its kind, and quote the raw text of any other token.
std::string describe(const Token& t) {
  switch (t.kind) {
    case Tok::end: return "the end of the file";
    case Tok::string: return "a string";
    default: return "'" + t.raw + "'";
  }
}

std::string utf8(std::u16string_view text) { return to_utf8(text); }

class Parser {
 public:
  Parser(std::string_view text, std::vector<SkinSourceError>& warnings) : lexer_(text), warnings_(warnings) {}

  // The top level is only a sequence of "node NAME { ... }". names maps each name to its first
  // line, so the message for a duplicate can point back to it.
  void file(SkinSource& source) {
    std::map<std::u16string, int> names;
    while (peek().kind != Tok::end) {
      Token keyword = next();
      if (!is_word(keyword, u"node")) fail(keyword.line, "expected 'node' to start a named node, found " + describe(keyword));
      SourceNode node;
      node.line = keyword.line;
      node.name = name_token("a node name");
      auto [it, fresh] = names.emplace(node.name, node.line);
      if (!fresh) {
        fail(node.line, "duplicate node '" + utf8(node.name) + "' (first defined on line " + std::to_string(it->second) + ")");
      }
      // A top-level node counts as depth 1 toward SkinFile::max_depth.
      block(node, 1);
      source.nodes.push_back(std::move(node));
    }
  }

 private:
  using Seen = std::map<std::pair<Section, std::u16string>, int>;

  // Tokens are read on demand, so that errors come in the order of the text.
  const Token& peek(size_t ahead = 0) {
    while (ahead_.size() <= ahead) ahead_.push_back(lexer_.next());
    // The returned reference stays valid while more tokens are queued, because push_back on a
    // deque keeps references to existing elements; block relies on this when it calls peek(1)
    // after peek().
    return ahead_[ahead];
  }
  Token next() {
    peek();
    Token t = std::move(ahead_.front());
    ahead_.pop_front();
    return t;
  }
  static bool is_word(const Token& t, std::u16string_view word) { return t.kind == Tok::word && t.text == word; }

  Token expect(Tok kind, const char* what) {
    Token t = next();
    if (t.kind != kind) fail(t.line, std::string("expected ") + what + ", found " + describe(t));
    return t;
  }

  // A name may be a bare word or a quoted string, so names with other characters can be quoted; an
  // empty string is rejected.
  std::u16string name_token(const char* what) {
    Token t = next();
    if (t.kind != Tok::word && t.kind != Tok::string) fail(t.line, std::string("expected ") + what + ", found " + describe(t));
    if (t.text.empty()) fail(t.line, std::string("expected ") + what + ", found an empty string");
    return t.text;
  }

  // Depth is checked before '{' is read, so the error points at the node's first line.
  void block(SourceNode& node, uint32_t depth) {
    if (depth > SkinFile::max_depth) {
      fail(node.line, "children nested deeper than " + std::to_string(SkinFile::max_depth) + " levels");
    }
    expect(Tok::open, "'{'");
    Seen seen;
    // seen starts with the attributes already set by the child shorthand, so "child Button ok { id
    // = string "x" }" fails as a duplicate. Keys hold both section and name, so "x = integer 1"
    // and "x = string "a"" may sit side by side.
    for (const auto& a : node.attributes) seen.emplace(std::make_pair(a.section, a.name), a.line);
    for (;;) {
      const Token& t = peek();
      if (t.kind == Tok::close) {
        next();
        return;
      }
      if (t.kind == Tok::end) fail(t.line, "missing '}' for the node opened on line " + std::to_string(node.line));
      // "child" followed by '=' is an ordinary attribute named child; otherwise it opens a nested
      // node.
      if (is_word(t, u"child") && peek(1).kind != Tok::equals) {
        node.children.push_back(child(depth + 1));
      } else {
        add(node, seen, attribute());
      }
    }
  }

  SourceNode child(uint32_t depth) {
    SourceNode node;
    node.line = next().line;
    // "child KIND ID {" is short for the string attributes "type" and "id".
    struct Shorthand {
      const char16_t* name;
      const char* what;
    };
    // Takes up to two leading words or strings, type first and then id: "child {" sets neither,
    // "child Button {" sets only type, and "child Button ok {" sets both.
    for (Shorthand field : {Shorthand{u"type", "a kind"}, Shorthand{u"id", "an id"}}) {
      if (peek().kind != Tok::word && peek().kind != Tok::string) break;
      SourceAttribute a;
      a.section = Section::string;
      a.line = node.line;
      a.name = field.name;
      a.text = name_token(field.what);
      node.attributes.push_back(std::move(a));
    }
    block(node, depth);
    return node;
  }

  void add(SourceNode& node, Seen& seen, SourceAttribute a) {
    auto [it, fresh] = seen.emplace(std::make_pair(a.section, a.name), a.line);
    if (!fresh) {
      fail(a.line, "duplicate attribute '" + utf8(a.name) + "' (first set on line " + std::to_string(it->second) + ")");
    }
    node.attributes.push_back(std::move(a));
  }

  // The message quotes the raw text, so even a literal capped at 2^40 shows as the user wrote it.
  int64_t number(int64_t min, int64_t max, const std::string& field) {
    Token t = expect(Tok::number, ("a number for " + field).c_str());
    if (t.number < min || t.number > max) {
      fail(t.line, "value " + t.raw + " out of range for " + field + " (" + std::to_string(min) + ".." + std::to_string(max) + ")");
    }
    return t.number;
  }

  SourceAttribute attribute() {
    SourceAttribute a;
    a.line = peek().line;
    a.name = name_token("an attribute name or 'child'");
    expect(Tok::equals, "'=' after the attribute name");
    Token type = next();
    std::string what = "'" + utf8(a.name) + "'";
    if (is_word(type, u"integer")) {
      a.section = Section::integer;
      // The range accepts both signed and unsigned spellings: -1 and 4294967295 both store
      // 0xFFFFFFFF.
      a.integer = static_cast<uint32_t>(number(INT32_MIN, UINT32_MAX, "integer " + what));
    } else if (is_word(type, u"font")) {
      a.section = Section::font;
      a.text = expect(Tok::string, "a quoted font description").text;
      // An incomplete font description only warns; the attribute is kept as written.
      if (!parse_font_description(a.text).complete) {
        warnings_.push_back({a.line, "font description \"" + utf8(a.text) +
                                         "\" does not give size, bold, italic, underline and face"});
      }
    } else if (is_word(type, u"point")) {
      a.section = Section::point;
      a.point.x = static_cast<int32_t>(number(INT16_MIN, INT16_MAX, "point x of " + what));
      a.point.y = static_cast<int32_t>(number(INT16_MIN, INT16_MAX, "point y of " + what));
    } else if (is_word(type, u"string")) {
      a.section = Section::string;
      a.text = expect(Tok::string, "a quoted string").text;
    } else if (is_word(type, u"picture")) {
      a.section = Section::picture;
      picture(a, what);
    } else if (is_word(type, u"color")) {
      a.section = Section::color;
      a.color = expect(Tok::color, "a colour #RRGGBB").color;
    } else if (type.kind == Tok::word) {
      fail(type.line, "unknown type '" + type.raw + "' (expected integer, font, point, string, picture or color)");
    } else {
      fail(type.line, "expected a type (integer, font, point, string, picture or color), found " + describe(type));
    }
    return a;
  }

  // A keyword that continues a picture value, unless it names the next attribute.
  bool picture_part(std::u16string_view word) { return is_word(peek(), word) && peek(1).kind != Tok::equals; }

  // Picture coordinates are unsigned 16-bit, 0..65535.
  uint16_t coordinate(const std::string& field) { return static_cast<uint16_t>(number(0, UINT16_MAX, field)); }

  // The syntax is a name, the outer rectangle x0 y0 x3 y3, then optionally "inner x1 y1 x2 y2",
  // then optionally "flag N", in that order. For example "bg = picture "ui/panel" 0 0 64 32 inner
  // 4 4 60 28 flag 1". Writing flag before inner leaves "inner" to be read as the next attribute
  // name, and that fails for want of '='.
  void picture(SourceAttribute& a, const std::string& what) {
    Token name = expect(Tok::string, "a quoted picture name");
    std::string problem = check_picture_name(name.text);
    if (!problem.empty()) fail(name.line, problem);
    a.text = name.text;
    PictureRef& p = a.picture;
    p.x0 = coordinate("picture x0 of " + what);
    p.y0 = coordinate("picture y0 of " + what);
    p.x3 = coordinate("picture x3 of " + what);
    p.y3 = coordinate("picture y3 of " + what);
    // Without "inner", the inner rectangle equals the outer one.
    p.x1 = p.x0;
    p.y1 = p.y0;
    p.x2 = p.x3;
    p.y2 = p.y3;
    if (picture_part(u"inner")) {
      next();
      p.x1 = coordinate("picture x1 of " + what);
      p.y1 = coordinate("picture y1 of " + what);
      p.x2 = coordinate("picture x2 of " + what);
      p.y2 = coordinate("picture y2 of " + what);
    }
    if (picture_part(u"flag")) {
      next();
      p.flag = static_cast<uint8_t>(number(0, UINT8_MAX, "picture flag of " + what));
    }
  }

  Lexer lexer_;
  std::deque<Token> ahead_;
  // The caller's vector, so warnings outlive the Parser.
  std::vector<SkinSourceError>& warnings_;
};

}  // namespace

// Examples: "ui/back" passes, "/ui/back" and "C:ui" fail as absolute, "a/../b" fails, "a..b"
// passes, and "Back.BMP" fails for its extension.
std::string check_picture_name(std::u16string_view name) {
  if (name.empty()) return "empty picture name";
  if (name[0] == u'/' || name[0] == u'\\' || name.find(u':') != std::u16string_view::npos) {
    return "picture name \"" + utf8(name) + "\" must be relative to the skin's folder";
  }
  size_t start = 0;
  // Splits on both '/' and '\'. Using <= also checks the last part, and start = size+1 ends the
  // loop.
  while (start <= name.size()) {
    size_t end = name.find_first_of(u"/\\", start);
    if (end == std::u16string_view::npos) end = name.size();
    if (name.substr(start, end - start) == u"..") return "picture name \"" + utf8(name) + "\" must not step out with '..'";
    start = end + 1;
  }
  if (name.size() >= 4) {
    std::u16string ending(name.substr(name.size() - 4));
    // Only ASCII letters are lowered, which is enough to compare with ".bmp".
    for (auto& c : ending) c = (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
    if (ending == u".bmp") return "picture name \"" + utf8(name) + "\" is written without the .bmp extension";
  }
  return {};
}

bool parse_skin_source(std::string_view text, SkinSource& source, SkinSourceError& error,
                       std::vector<SkinSourceError>& warnings) {
  try {
    Parser parser(text, warnings);
    // Parses into a fresh SkinSource, so the caller's source is left unchanged when parsing fails.
    SkinSource parsed;
    parser.file(parsed);
    source = std::move(parsed);
    return true;
  } catch (const Failure& failure) {
    error = failure.error;
    return false;
  }
}
