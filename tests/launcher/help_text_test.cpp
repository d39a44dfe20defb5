// The help page reduced to the text a reader sees.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/utf.h"
#include "launcher/help_text.h"

namespace {

// Each case pairs an HTML fragment with the text text_of_html must give. Block ends leave an empty
// line, list items start a line with a bullet, and hidden parts vanish. Named references decode
// only for the ones shown (lt, gt, amp, quot, nbsp); numeric ones also decode. A number of 0,
// above U+10FFFF or in the surrogate range becomes U+FFFD, while a reference without digits or
// without its semicolon stays as written.
TEST(HelpText, HtmlIsReducedToItsReadableText) {
  const struct {
    const char* what;
    std::u16string html;
    std::u16string text;
  } cases[] = {
      {"tags go, blanks run together", u"<b>Hold</b>  an\n\ticon <i>here</i>.", u"Hold an icon here."},
      {"paragraphs and headings end with an empty line", u"<h1>Title</h1>\n<p>One\nline.</p><p>Two.</p>",
       u"Title\n\nOne line.\n\nTwo."},
      {"list items on lines of their own, with bullets",
       u"<p>Keys:</p><ul>\n <li>Up</li>\n <li><b>Down</b> and\n more</li></ul>after",
       u"Keys:\n\n\u2022 Up\n\u2022 Down and more\n\nafter"},
      {"line breaks; two leave an empty line", u"a<br>b<br/><br />c", u"a\nb\n\nc"},
      {"head, scripts, styles and comments are never seen",
       u"<html><head><title>T</title><style>p{}</style></head><body><!-- <p>no</p> -->"
       u"<script>if (a<b) x = '</p>';</script>Seen</body></html>",
       u"Seen"},
      {"character references", u"&lt;b&gt; &amp; &quot;q&quot; caf&#233; &#xE9;&#x1F600; d&eacute;j&agrave;",
       u"<b> & \"q\" caf\u00E9 \u00E9\U0001F600 d&eacute;j&agrave;"},
      {"bad references: out of range, a surrogate, no digits, no end", u"&#0; &#x110000; &#xD800; &#; &amp",
       u"\uFFFD \uFFFD \uFFFD &#; &amp"},
      {"a no-break space holds words together", u"10&nbsp;MB", u"10\u00A0MB"},
      {"a quoted \">\" stays inside its tag", u"<a title=\"x > y\" href='>'>link</a>", u"link"},
      {"a lone \"<\" is text; an unfinished tag hides the rest", u"a < b <i class=\"x", u"a < b"},
      {"preformatted text keeps its lines and blanks", u"<pre>one  two\nthree</pre>end", u"one  two\nthree\n\nend"},
      {"declarations and an empty page", u"<!DOCTYPE html><?xml version=\"1.0\"?>", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(text_of_html(c.html), c.text) << c.what;
}

// The pages that come with the program read well without a browser.
TEST(HelpText, ShippedPagesHaveTheirTextsAndNoMarkup) {
  // Pages are read from VANTORO_APP_DIR/help. Each must begin with the title and an empty line,
  // contain no '<' and no '&', and hold at least one bulleted line.
  for (const char* language : {"english", "russian"}) {
    const std::filesystem::path page = std::filesystem::path(VANTORO_APP_DIR) / "help" / (std::string(language) + ".html");
    const std::optional<std::u16string> text = read_help_text(from_utf8(page.string()));
    ASSERT_TRUE(text) << language;
    EXPECT_EQ(text->substr(0, 9), u"Vantoro\n\n") << language;
    EXPECT_EQ(text->find(u'<'), std::u16string::npos) << language;
    EXPECT_EQ(text->find(u"&"), std::u16string::npos) << language;
    EXPECT_NE(text->find(u"\n\u2022 "), std::u16string::npos) << language << ": list items";
  }
  // A missing file gives an empty optional rather than an empty text.
  EXPECT_FALSE(read_help_text(u"/nonexistent/help.html"));
}

}  // namespace
