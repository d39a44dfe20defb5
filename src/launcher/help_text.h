// The help page as plain text, for showing it in the launcher when the
// desktop has nothing that opens HTML: tags dropped, character references
// decoded, paragraphs, headings and list items kept on lines of their own.
#pragma once
#include <optional>
#include <string>
#include <string_view>

// The text a reader sees of an HTML page: the head, scripts, styles and
// comments go; blanks run together; a paragraph, heading or list ends with
// an empty line, a list item or line break with a line feed, and list items
// start with a bullet. Unknown character references stay as written.
std::u16string text_of_html(std::u16string_view html);

// The help page `file` (path macros allowed; UTF-8) as text: an ".html" or
// ".htm" page reduced by text_of_html, any other file as it stands. No value,
// with a log line, when it cannot be read or is larger than max_help_bytes.
inline constexpr size_t max_help_bytes = 1 << 20;
std::optional<std::u16string> read_help_text(const std::u16string& file);
