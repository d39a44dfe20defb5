/*
 * Checks how language files of key and text lines are parsed into LanguageTexts, how
 * LanguageTable::translate looks keys up, and how reload_language reads a file from disk. Parsing
 * is covered by table-driven cases. Reloading is covered by files written into a TempDir: one for
 * each byte encoding, the replacement of the whole table, failures that must leave the old table
 * and path alone, and files above kMaxLanguageFileBytes, which must be refused.
 */
#include "i18n/language_table.h"

#include <gtest/gtest.h>

#include <string>

#include "base/utf.h"
#include "support/hang_guard.h"
#include "support/log_capture.h"
#include "support/test_paths.h"

namespace {

using namespace std::string_literals;

// One parse case; its name becomes the test's suffix, so it must be a valid identifier and unique
// within the suite.
struct ParseCase {
  const char* name;
  std::u16string text;
  LanguageTexts expected;
};

class ParseLanguageText : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseLanguageText, GivesTheEntries) {
  EXPECT_EQ(parse_language_text(GetParam().text), GetParam().expected);
}

// A key runs to the first '=' or white space. After '=', everything up to the line end is the
// text, blanks included; after white space, the run of blanks is skipped and the rest is the text.
// Example: "Exit = Quit" splits at the blank, so the text is "= Quit" with the '=' kept.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParseLanguageText,
    testing::Values(
        ParseCase{"EqualsKeepsTrailingBlanks", u"Exit=Quit program  ", {{u"Exit", u"Quit program  "}}},
        ParseCase{"BlankSeparates", u"Exit Quit", {{u"Exit", u"Quit"}}},
        ParseCase{"EqualsAfterBlankIsText", u"Exit = Quit", {{u"Exit", u"= Quit"}}},
        ParseCase{"RunOfBlanksAndTabs", u"Exit \t \v\fQuit now", {{u"Exit", u"Quit now"}}},
        ParseCase{"BlankAfterEqualsIsText", u"Exit= Quit", {{u"Exit", u" Quit"}}},
        ParseCase{"SecondEqualsIsText", u"a==b", {{u"a", u"=b"}}},
        ParseCase{"KeyOnly", u"Exit", {{u"Exit", u""}}},
        ParseCase{"KeyAndEqualsOnly", u"Exit=\n", {{u"Exit", u""}}},
        ParseCase{"KeyWithTrailingBlanksDoesNotTakeNextLine", u"Exit   \nNext=2", {{u"Exit", u""}, {u"Next", u"2"}}},
        ParseCase{"LeadingWhiteSpace", u" \t Exit=Quit", {{u"Exit", u"Quit"}}},
        // White space is the Unicode set, as in the skin's font descriptions;
        // only a carriage return or a line feed ends a line.
        ParseCase{"UnicodeBlanksSeparate", u"Key\u00A0Text\n\u3000Next\u2028\u0085Word",
                  {{u"Key", u"Text"}, {u"Next", u"Word"}}},
        ParseCase{"UnicodeBlanksInTheTextStay", u"a=x\u2029y\u00A0", {{u"a", u"x\u2029y\u00A0"}}},
        ParseCase{"AnyMixOfLineEnds", u"a=1\rb=2\nc=3\r\nd=4\n\re=5",
                  {{u"a", u"1"}, {u"b", u"2"}, {u"c", u"3"}, {u"d", u"4"}, {u"e", u"5"}}},
        ParseCase{"LineWithoutKeySkipped", u"Exit\n=orphan\nX=1", {{u"Exit", u""}, {u"X", u"1"}}},
        ParseCase{"LaterKeyWins", u"a=1\nb=2\na=3", {{u"a", u"3"}, {u"b", u"2"}}},
        ParseCase{"NoEscapes", u"a=one\\ntwo\\=", {{u"a", u"one\\ntwo\\="}}},
        ParseCase{"WhiteSpaceOnly", u" \t\r\n\n  \r", {}},
        ParseCase{"Empty", u"", {}},
        ParseCase{"NonLatinAndNul", u"Выход=Quit\0!"s, {{u"Выход", u"Quit\0!"s}}}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

TEST(LanguageTable, TranslateFallsBackToTheKeyButKeepsEmptyTexts) {
  // LanguageTable offers no setter for its entries, so a local subclass fills texts_ directly from
  // parsed text.
  struct Table : LanguageTable {
    Table() { texts_ = parse_language_text(u"Exit\nMenu=Main menu"); }
  } table;
  EXPECT_EQ(table.translate(u"Menu"), u"Main menu");
  // A key present with an empty text translates to empty, not to itself.
  EXPECT_EQ(table.translate(u"Exit"), u"");
  EXPECT_EQ(table.translate(u"Unknown"), u"Unknown");
  // Lookup is case-sensitive: "menu" does not match "Menu" and falls back to itself.
  EXPECT_EQ(table.translate(u"menu"), u"menu");
}

struct EncodingCase {
  const char* name;
  std::string bytes;
  LanguageTexts expected;
};

class ReloadLanguageEncoding : public testing::TestWithParam<EncodingCase> {};

TEST_P(ReloadLanguageEncoding, ReadsTheFile) {
  TempDir dir;
  write_bytes(dir / "x.lng", GetParam().bytes);
  LanguageTable table;
  // The path is passed as UTF-16, and language_path must give it back unchanged after a successful
  // load.
  const std::u16string path = from_utf8((dir / "x.lng").string());
  ASSERT_TRUE(table.reload_language(path));
  EXPECT_EQ(table.texts(), GetParam().expected);
  EXPECT_EQ(table.language_path(), path);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReloadLanguageEncoding,
    testing::Values(
        EncodingCase{"Utf16WithMark", "\xFF\xFE" "a\0=\0\x11\x04\n\0b\0 \0" "c\0"s, {{u"a", u"\u0411"}, {u"b", u"c"}}},
        EncodingCase{"MarkOnly", "\xFF\xFE", {}},
        EncodingCase{"EightBitWidensEachByte", "a=\xE9\xFF\r\nb=2", {{u"a", u"\u00E9\u00FF"}, {u"b", u"2"}}},
        EncodingCase{"OddSizeWithMarkIsEightBit", "\xFF\xFE" "a=b", {{u"\u00FF\u00FE" "a", u"b"}}},
        EncodingCase{"EvenSizeWithoutMarkIsEightBit", "ab=c", {{u"ab", u"c"}}},
        EncodingCase{"EmptyFile", "", {}}),
    [](const testing::TestParamInfo<EncodingCase>& info) { return std::string(info.param.name); });

TEST(LanguageTable, ReloadReplacesTheWholeTable) {
  TempDir dir;
  write_bytes(dir / "one.lng", "a=1\nb=2");
  write_bytes(dir / "two.lng", "b=3");
  LanguageTable table;
  ASSERT_TRUE(table.reload_language(from_utf8((dir / "one.lng").string())));
  ASSERT_TRUE(table.reload_language(from_utf8((dir / "two.lng").string())));
  // Entry a from the first file is gone: a second load replaces the table rather than merging into
  // it.
  EXPECT_EQ(table.texts(), (LanguageTexts{{u"b", u"3"}}));
}

TEST(LanguageTable, FailedReloadKeepsTheOldTableAndPath) {
  TempDir dir;
  write_bytes(dir / "one.lng", "a=1");
  LanguageTable table;
  const std::u16string path = from_utf8((dir / "one.lng").string());
  ASSERT_TRUE(table.reload_language(path));
  EXPECT_FALSE(table.reload_language(from_utf8((dir / "missing.lng").string())));
  // A directory is refused like a missing file, and neither failure touches the loaded table or
  // its path.
  EXPECT_FALSE(table.reload_language(from_utf8(dir.path().string())));
  EXPECT_EQ(table.translate(u"a"), u"1");
  EXPECT_EQ(table.language_path(), path);
}

// Files far larger than any language are refused before they are read,
// however their bytes are laid out; one at the limit still loads.
TEST(LanguageTable, RefusesFilesAboveTheLimit) {
  // Byte counts: the first case is 25,000,002 bytes, and the UTF-16 case is the two-byte mark plus
  // limit bytes, so two over. The last case is "a=1\n" (4 bytes) plus limit - 4 blanks, exactly
  // the limit, so it loads and a translates to 1. Each case also checks that a refusal leaves "a"
  // falling back to itself and writes the 4 MiB log line.
  const int64_t limit = kMaxLanguageFileBytes;
  const struct {
    const char* what;
    std::string bytes;
    bool loads;
  } cases[] = {
      {"one value of 25,000,000 characters", "a=" + std::string(25000000, 'x'), false},
      {"one byte over the limit in short lines", std::string(size_t(limit) + 1, '\n'), false},
      {"UTF-16 text over the limit", "\xFF\xFE" + std::string(size_t(limit), 'a'), false},
      {"a file of exactly the limit", "a=1\n" + std::string(size_t(limit) - 4, ' '), true},
  };
  for (const auto& c : cases) {
    TempDir dir;
    write_bytes(dir / "big.lng", c.bytes);
    LogCapture log_lines;
    LanguageTable table;
    HangGuard guard(c.what, std::chrono::seconds(10));
    EXPECT_EQ(table.reload_language(from_utf8((dir / "big.lng").string())), c.loads) << c.what;
    EXPECT_EQ(table.translate(u"a"), c.loads ? u"1" : u"a") << c.what;
    EXPECT_EQ(log_lines.text().find("is larger than 4 MiB: refused") != std::string::npos, !c.loads) << c.what;
  }
}

}  // namespace
