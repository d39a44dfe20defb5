// White space as the text files and descriptions read by the program see it:
// the Unicode White_Space set (ASCII tab to carriage return and blank, next
// line, the no-break and typographic spaces, the line and paragraph
// separators, the ideographic space).
#pragma once



bool is_white_space(char16_t c);


