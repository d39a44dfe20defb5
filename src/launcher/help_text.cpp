/*
 * Reads a help file as plain text and turns HTML into readable lines. HtmlReader walks the markup
 * once, handling '<' as a tag, '&' as a character reference and anything else as text. It passes
 * visible characters, blanks and line breaks to a LineWriter, which merges the blanks and delays
 * the breaks until the next visible text. read_help_text checks the size, reads and decodes UTF-8,
 * and converts only files named .html or .htm.
 */
#include "launcher/help_text.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <system_error>

#include "base/file.h"
#include "base/log.h"
#include "base/paths.h"
#include "base/utf.h"

namespace {

// Written before the first visible text after an li start tag.
constexpr char16_t kBullet[] = u"\u2022 ";
constexpr char16_t kReplacement = 0xFFFD;
// A reference whose ';' is further than this from the '&' is shown as plain text.
constexpr size_t kLongestReference = 32;  // "&#x10FFFF;" and every name fit

// Only ASCII letters are lowered, so tag and reference matching ignores case for ASCII only.
char16_t lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

bool is_html_blank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f'; }

bool is_name_char(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-';
}

// The word must already be lowercase. For example, "</SCRIPT>" at 0 matches "</script".
bool starts_with_lower(std::u16string_view text, size_t at, std::u16string_view word) {
  if (text.size() - at < word.size()) return false;
  for (size_t i = 0; i < word.size(); ++i)
    if (lower(text[at + i]) != word[i]) return false;
  return true;
}

bool one_of(std::u16string_view name, std::initializer_list<std::u16string_view> names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Elements whose content a reader never sees.
bool hidden(std::u16string_view tag) { return one_of(tag, {u"head", u"script", u"style", u"title", u"template"}); }

// What an element's start or end does to the lines: 2 ends the paragraph
// (an empty line follows), 1 ends the line, 0 nothing.
int breaks_of(std::u16string_view tag) {
  // Both the start tag and the end tag of such an element call end_line, and the larger value is
  // kept.
  if (one_of(tag, {u"p", u"h1", u"h2", u"h3", u"h4", u"h5", u"h6", u"ul", u"ol", u"dl", u"table", u"blockquote",
                   u"pre", u"hr", u"main", u"section", u"article", u"header", u"footer", u"nav", u"aside", u"figure",
                   u"address", u"form", u"fieldset", u"details"}))
    return 2;
  if (one_of(tag, {u"br", u"li", u"tr", u"div", u"dt", u"dd", u"caption", u"summary", u"figcaption", u"option"}))
    return 1;
  return 0;
}

struct NamedReference {
  std::u16string_view name;
  char16_t value;
};

constexpr NamedReference kNamed[] = {
    {u"amp", u'&'},       {u"lt", u'<'},         {u"gt", u'>'},         {u"quot", u'"'},       {u"apos", u'\''},
    {u"nbsp", 0x00A0},    {u"shy", 0x00AD},      {u"ndash", 0x2013},    {u"mdash", 0x2014},    {u"hellip", 0x2026},
    {u"laquo", 0x00AB},   {u"raquo", 0x00BB},    {u"lsquo", 0x2018},    {u"rsquo", 0x2019},    {u"sbquo", 0x201A},
    {u"ldquo", 0x201C},   {u"rdquo", 0x201D},    {u"bdquo", 0x201E},    {u"bull", 0x2022},     {u"middot", 0x00B7},
    {u"copy", 0x00A9},    {u"reg", 0x00AE},      {u"trade", 0x2122},    {u"deg", 0x00B0},      {u"euro", 0x20AC},
    {u"times", 0x00D7},   {u"minus", 0x2212},    {u"larr", 0x2190},     {u"rarr", 0x2192},     {u"uarr", 0x2191},
    {u"darr", 0x2193},    {u"harr", 0x2194},     {u"para", 0x00B6},     {u"sect", 0x00A7},     {u"numero", 0x2116},
};

void append_code_point(std::u16string& out, uint32_t c) {
  // NUL, values above 0x10FFFF and lone surrogates become U+FFFD.
  if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    out += kReplacement;
  } else if (c < 0x10000) {
    out += static_cast<char16_t>(c);
  } else {
    // Example: 0x1F600 minus 0x10000 is 0xF600, which gives 0xD800 + 0x3D = 0xD83D and 0xDC00 +
    // 0x200 = 0xDE00.
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (c >> 10));
    out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
  }
}

int digit_value(char16_t d, bool hex) {
  if (d >= u'0' && d <= u'9') return d - u'0';
  const char16_t l = lower(d);
  if (hex && l >= u'a' && l <= u'f') return l - u'a' + 10;
  return -1;
}

// The text of a character reference's body ("amp", "#233", "#xE9"); no
// value for a name this reader does not know.
std::optional<std::u16string> decode_reference(std::u16string_view body) {
  std::u16string out;
  if (body.size() >= 2 && body[0] == u'#') {
    const bool hex = lower(body[1]) == u'x';
    const std::u16string_view digits = body.substr(hex ? 2 : 1);
    // "#x" with no digits is not a reference. A lone "#" (size 1) falls through to the name lookup
    // and fails there.
    if (digits.empty()) return std::nullopt;
    uint32_t value = 0;
    for (char16_t d : digits) {
      const int digit = digit_value(d, hex);
      if (digit < 0) return std::nullopt;
      // Clamping at every step keeps value * 16 within uint32_t, so a long digit run cannot wrap
      // back into range and ends as U+FFFD.
      value = std::min<uint32_t>(value * (hex ? 16 : 10) + digit, 0x110000);  // beyond Unicode stays beyond
    }
    append_code_point(out, value);
    return out;
  }
  // Names are case-sensitive: "amp" decodes, "AMP" does not.
  for (const NamedReference& named : kNamed)
    if (named.name == body) return std::u16string(1, named.value);
  return std::nullopt;
}

// The lines as they are written: blanks run together and breaks wait until
// the next visible character, so that nothing dangles at either end.
class LineWriter {
 public:
  void text(std::u16string_view visible) {
    // Breaks and blanks before the first text are dropped. A pending break beats a blank. For
    // example, "a</p> <p>b" gives "a\n\nb".
    if (!out_.empty()) {
      if (breaks_ > 0) out_.append(static_cast<size_t>(breaks_), u'\n');
      else if (blank_) out_ += u' ';
    }
    if (bullet_) out_ += kBullet;
    breaks_ = 0;
    blank_ = bullet_ = false;
    out_ += visible;
  }
  void blank() { blank_ = true; }
  void end_line(int breaks) {
    breaks_ = std::max(breaks_, breaks);
    // A blank next to a break is dropped, so no line starts or ends with a space.
    blank_ = false;
  }
  // A line break element: two in a row leave an empty line.
  void line_break() { end_line(std::min(breaks_ + 1, 2)); }
  void bullet() { bullet_ = true; }
  std::u16string take() { return std::move(out_); }

 private:
  std::u16string out_;
  int breaks_ = 0;
  bool blank_ = false;
  bool bullet_ = false;
};

class HtmlReader {
 public:
  explicit HtmlReader(std::u16string_view html) : html_(html) {}

  std::u16string read() {
    while (pos_ < html_.size()) {
      const char16_t c = html_[pos_];
      if (c == u'<') tag();
      else if (c == u'&') reference();
      else character(c);
    }
    return out_.take();
  }

 private:
  void character(char16_t c) {
    ++pos_;
    // Inside pre, each newline is a line break and each other blank is kept as one space.
    if (pre_ > 0 && c == u'\n') out_.line_break();
    else if (pre_ > 0 && is_html_blank(c)) out_.text(u" ");
    else if (is_html_blank(c)) out_.blank();
    else out_.text(std::u16string_view(&c, 1));
  }

  void reference() {
    const size_t semicolon = html_.find(u';', pos_);
    // An unknown name, a missing ';' or a ';' too far away leaves the '&' as text, and reading
    // continues after it, so "&foo;" shows as written.
    if (semicolon != std::u16string_view::npos && semicolon - pos_ <= kLongestReference) {
      if (const std::optional<std::u16string> decoded = decode_reference(html_.substr(pos_ + 1, semicolon - pos_ - 1))) {
        out_.text(*decoded);
        pos_ = semicolon + 1;
        return;
      }
    }
    character(u'&');
  }

  void tag() {
    if (html_.substr(pos_).starts_with(u"<!--")) {
      // An unterminated comment hides the rest of the document.
      skip_past(u"-->");
      return;
    }
    const bool closing = pos_ + 1 < html_.size() && html_[pos_ + 1] == u'/';
    size_t name_at = pos_ + (closing ? 2 : 1);
    if (name_at < html_.size() && (html_[name_at] == u'!' || html_[name_at] == u'?')) {
      // Covers "<!DOCTYPE …>" and "<?xml …?>". They are skipped up to '>'.
      skip_tag_rest(name_at);  // a declaration or processing instruction
      return;
    }
    size_t end = name_at;
    while (end < html_.size() && is_name_char(html_[end])) ++end;
    if (end == name_at) {
      // As in "a < b".
      character(u'<');  // a lone "<" is text
      return;
    }
    std::u16string name;
    for (size_t i = name_at; i < end; ++i) name += lower(html_[i]);
    const bool self_closing = skip_tag_rest(end);
    // A self-closing "<script/>" has no content to skip.
    if (!closing && !self_closing && hidden(name)) {
      skip_element_content(name);
      return;
    }
    // The depth never goes below 0, so a stray "</pre>" cannot cancel a later <pre>.
    if (name == u"pre") pre_ = std::max(0, pre_ + (closing ? -1 : 1));
    // "</br>" breaks the line too, because closing is not checked here.
    if (name == u"br") {
      out_.line_break();
      return;
    }
    if (const int breaks = breaks_of(name)) out_.end_line(breaks);
    if (name == u"li" && !closing) out_.bullet();
  }

  // Moves past the ">" that ends a tag whose name ends at `at`, stepping over
  // quoted attribute values; true when the tag closes itself ("/>").
  bool skip_tag_rest(size_t at) {
    // A '>' inside a quoted attribute value does not end the tag.
    char16_t quote = 0;
    for (; at < html_.size(); ++at) {
      const char16_t c = html_[at];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == u'"' || c == u'\'') {
        quote = c;
      } else if (c == u'>') {
        pos_ = at + 1;
        // Only a '/' right before the '>' counts, as in "<br/>".
        return at > 0 && html_[at - 1] == u'/';
      }
    }
    pos_ = html_.size();  // an unfinished tag hides the rest
    return false;
  }

  void skip_past(std::u16string_view end) {
    const size_t at = html_.find(end, pos_);
    pos_ = at == std::u16string_view::npos ? html_.size() : at + end.size();
  }

  // Skips to the end tag of `name` (raw text: nothing inside is markup).
  void skip_element_content(const std::u16string& name) {
    // Matching is a prefix match on "</name", ignoring ASCII case. Without such an end tag, the
    // rest of the document is skipped.
    const std::u16string end = u"</" + name;
    while (pos_ < html_.size()) {
      if (html_[pos_] == u'<' && starts_with_lower(html_, pos_, end)) {
        skip_tag_rest(pos_ + end.size());
        return;
      }
      ++pos_;
    }
  }

  std::u16string_view html_;
  size_t pos_ = 0;
  int pre_ = 0;  // depth of <pre> elements, whose blanks and lines are kept
  LineWriter out_;
};

bool is_html_file(const std::u16string& file) {
  std::u16string extension;
  // The extension is taken from the last '.' and lowered, so "Help.HTM" counts. A name without a
  // dot gives an empty extension and is read as plain text.
  if (const size_t dot = file.rfind(u'.'); dot != std::u16string::npos)
    for (char16_t c : file.substr(dot)) extension += lower(c);
  return extension == u".html" || extension == u".htm";
}

}  // namespace

std::u16string text_of_html(std::u16string_view html) { return HtmlReader(html).read(); }

std::optional<std::u16string> read_help_text(const std::u16string& file) {
  // The path is expanded first, and the logs and the extension check use the expanded path.
  const std::u16string path = expand_path(file);
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(to_utf8(path), error);
  // The size is checked before reading, so a missing file or one over max_help_bytes is never
  // loaded.
  if (error || size > max_help_bytes) {
    log() << "The help page " << path << " cannot be read or is too large\n";
    return std::nullopt;
  }
  const std::optional<std::string> bytes = read_bytes(path);
  if (!bytes) {
    log() << "The help page " << path << " cannot be read\n";
    return std::nullopt;
  }
  const std::u16string text = from_utf8(*bytes);
  return is_html_file(path) ? text_of_html(text) : text;
}
