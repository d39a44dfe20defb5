// The favourites file read back after damage: what counts as damaged, and
// which favourites come back from it.
#include "catalogue/favorites_file.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/text_bytes.h"

namespace {

using Names = std::vector<std::u16string>;

// Three names: two paths, one of them with text outside ASCII so the 16-bit encoding is exercised,
// and one entry that carries a comma.
const Names kThree = {u"/apps/calc.desktop", u"cplmain.cpl,16", u"/apps/пишущая.desktop"};

// Builds favourites text for the names and stores it as the same UTF-16LE file bytes the reader is
// fed.
std::string file_of(const Names& names) { return utf16le_file_bytes(favorites_text(names)); }

// Takes a copy and sorts it, so the checks below compare which names come back and not their
// order.
Names sorted(Names names) {
  std::sort(names.begin(), names.end());
  return names;
}

// Where the second entry's key begins, in bytes.
size_t second_key() { return 2 + 2 * favorites_text({kThree[0]}).size(); }

TEST(FavoritesFile, DamageIsNoticedAndEveryIntactEntryRecovered) {
  const std::string clean = file_of(kThree);
  struct Case {
    const char* what;
    std::string bytes;
    bool damaged;
    Names names;
  };
  // second_key() counts 2 bytes for the mark and then 2 bytes per unit of the first entry.
  // Dropping byte second_key() + 3 misaligns every later 16-bit unit by one byte, yet the third
  // name is still expected back. Inserting one byte before the key keeps all three names. An 8-bit
  // file from another writer, empty input and blanks alone are not damaged.
  const Case cases[] = {
      {"as written", clean, false, kThree},
      {"empty", "", false, {}},
      {"only the mark and blanks", utf16le_file_bytes(u" \n"), false, {}},
      {"8-bit text of another writer", "favorite_name1 b\r\nfavorite_name0=a\n", false, {u"a", u"b"}},
      {"cut by one byte", clean.substr(0, clean.size() - 1), true, kThree},
      {"one byte lost in the second key", clean.substr(0, second_key() + 3) + clean.substr(second_key() + 4), true,
       {kThree[0], kThree[2]}},
      {"one byte added before the second entry", clean.substr(0, second_key()) + "x" + clean.substr(second_key()),
       true, kThree},
      {"a line end lost", [&] {
         std::string bytes = clean;
         // In little-endian order the LF's low byte sits at second_key() - 2 and its high byte is
         // zero, so writing 'x' there makes the unit u'x' and joins it to the first name.
         bytes[second_key() - 2] = 'x';  // the first entry's LF becomes "x"
         return bytes;
       }(), true, {kThree[0] + u"x", kThree[1], kThree[2]}},
      {"a NUL byte in 8-bit text", std::string("favorite_name0=a\n\0", 18), true, {u"a"}},
      {"a line of another kind", "favorite_name0=a\nsomething else\n", true, {u"a"}},
      {"no text at all", std::string("\x89PNG\r\n\x1A\n\0\0\0\rIHDR", 16), true, {}},
  };
  for (const Case& c : cases) {
    // Labels any failure with the case's description.
    SCOPED_TRACE(c.what);
    const FavoritesRead read = read_favorites(c.bytes);
    EXPECT_EQ(read.damaged, c.damaged);
    EXPECT_EQ(sorted(read.names), sorted(c.names));
  }
}

}  // namespace
