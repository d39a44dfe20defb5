#include <gtest/gtest.h>

#include "platform/search_text.h"

namespace platform {
namespace {

TEST(SearchForm, CaseAccentsAndSeparatorsDoNotCount) {
  const struct {
    std::u16string_view text;
    std::u16string_view expected;
  } cases[] = {
      {u"Calculator", u"calculator"},
      {u"Écran Ünïcødé", u"ecran unicøde"},  // ø has no decomposition: only its case goes
      {u"Ёлка ЙОД", u"елка иод"},
      {u"org.gnome.Calculator", u"org gnome calculator"},
      {u"  --New  Private_Window--  ", u"new private window"},
      {u"ﬁle ①", u"file 1"},  // compatibility forms
      {u"", u""},
      {u"...", u""},
      {std::u16string_view(u"a\xD800z", 3), u"a z"},  // a lone surrogate separates
  };
  for (const auto& c : cases) EXPECT_EQ(search_form(c.text), c.expected);
}

}  // namespace
}  // namespace platform
