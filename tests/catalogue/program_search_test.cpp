/*
 * ProgramSearch indexes catalogue items, with optional shortcut details, and answers a text with
 * indices that item() turns back into entries. The fixture adds eight programs that carry names,
 * generic names, keywords and desktop ids. The tests check the ranking of matches and the folding
 * of case, accents and surrounding blanks. They also check the extra fields that are searched and
 * the indexing of a catalogue built from desktop entries.
 */
#include <gtest/gtest.h>

#include "catalogue/program_search.h"
#include "support/catalogue_fixture.h"

namespace {

CatalogueItem item(const std::u16string& name) {
  CatalogueItem out;
  out.name = name;
  out.path = u"/apps/" + name + u".desktop";
  return out;
}

struct Program {
  const char16_t* name;
  const char16_t* generic;
  std::vector<std::u16string> keywords;
  const char* id;
};

class ProgramSearchTest : public ::testing::Test {
 protected:
  ProgramSearchTest() {
    const Program programs[] = {
        {u"Scale", u"", {}, "scale"},
        {u"Local Files", u"", {}, "files"},
        {u"Pocket Calc", u"", {}, "pocket"},
        {u"Calendar", u"", {}, "org.example.Calendar"},
        {u"Calculator", u"", {}, "org.gnome.Calculator"},
        {u"Notes", u"Notepad", {u"memo", u"calc sheet"}, "notes"},
        {u"Browser", u"Web Browser", {u"Internet"}, "firefox"},
        {u"Écran", u"", {}, "screen"},
    };
    for (const Program& p : programs) {
      ShortcutInfo info;
      info.generic_name = p.generic;
      info.keywords = p.keywords;
      info.desktop_id = p.id;
      search_.add(item(p.name), &info);
    }
  }
  std::vector<std::u16string> names(std::u16string_view text) const {
    std::vector<std::u16string> out;
    for (size_t index : search_.find(text)) out.push_back(search_.item(index).name);
    return out;
  }

  ProgramSearch search_;
};

using Names = std::vector<std::u16string>;

// For "cal", Calendar and Calculator start with it, in the order added. Pocket Calc has it at a
// word start, and Notes has it only in its keyword "calc sheet". Scale and Local Files then hold
// it inside a word.
TEST_F(ProgramSearchTest, NameStartThenWordThenOtherWordsThenInside) {
  EXPECT_EQ(names(u"cal"), (Names{u"Calendar", u"Calculator", u"Pocket Calc", u"Notes", u"Scale", u"Local Files"}));
  EXPECT_EQ(names(u"CAL"), names(u"cal"));
  EXPECT_EQ(names(u"  Çal "), names(u"cal")) << "accents and blanks around do not count";
}

// "calc sh" reaches Notes through its keyword phrase but not Calculator, so a query with a blank
// is matched as one phrase. "gnome" and "firefox" match parts of desktop ids, and text of
// punctuation alone finds nothing.
TEST_F(ProgramSearchTest, FoundByGenericNameKeywordsAndDesktopId) {
  const struct {
    const char16_t* text;
    Names expected;
  } cases[] = {
      {u"web", {u"Browser"}},        {u"internet", {u"Browser"}}, {u"firefox", {u"Browser"}},
      {u"gnome", {u"Calculator"}},   {u"memo", {u"Notes"}},       {u"note", {u"Notes"}},
      {u"ecran", {u"Écran"}},        {u"calc sh", {u"Notes"}},    {u"...", {}},
      {u"nothing at all", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(names(c.text), c.expected) << to_utf8(c.text);
}

TEST(ProgramSearch, IndexesTheCataloguesListsWithTheirEntries) {
  CatalogueFixture fixture;
  fixture.xdg().add_application(fixture.xdg().user_applications(), "org.test.Sums.desktop", "Sums", "true",
                                "GenericName=Calculator\nKeywords=maths;\n");
  const std::unique_ptr<Catalogue> catalogue = fixture.build();
  ProgramSearch search;
  search.index(*catalogue);
  ASSERT_EQ(search.find(u"maths").size(), 1u);
  EXPECT_EQ(search.item(search.find(u"maths")[0]).name, u"Sums");
  EXPECT_EQ(search.find(u"calculator").size(), 1u);
  // org.test.Sums is found by "test sums", so the id's dots divide words like blanks.
  EXPECT_EQ(search.find(u"test sums").size(), 1u) << "the desktop id";
}

}  // namespace
