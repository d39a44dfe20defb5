/*
 * Tests SkinFile, the reader of compiled skin files. The checks cover header tests on open, the
 * name index (a binary tree of named nodes), attribute lookup by section, and child records.
 * Inputs come from the source compiler or are built and edited byte by byte with the skin_bytes
 * helpers. Structural damage makes open fail. A bad reference inside one attribute only makes that
 * attribute read as absent and leaves the rest readable. Tests that expect refusals hold a
 * ScopedRegistry while opening.
 */
#include "skin/skin_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "skin_bytes.h"
#include "support/scoped_registry.h"

namespace {

std::optional<SkinFile> open(const Bytes& b) { return SkinFile::open(b); }

// A missing name fails the test without stopping it and returns an empty record.
NodeRecord named(const SkinFile& file, std::u16string_view name) {
  auto record = file.find_named_node(name);
  EXPECT_TRUE(record.has_value());
  return record.value_or(NodeRecord{});
}

// Holds one attribute of each kind plus two children; -1 and 4000000000 show how values outside
// the signed range come back.
const char* const all_kinds = R"(
node Main {
    count = integer -1
    big = integer 4000000000
    label_font = font "10 0 1 0 Bitstream Vera"
    origin = point -3 5
    id = string "main"
    text = string "Hello"
    src = picture "art/bg" 1 2 63 23 inner 5 6 59 19 flag 7
    color = color #102030
    child image "a" {}
    child text "b" { text = string "Hello" }
}
)";

TEST(SkinFileHeader, EmptySkinLoadsAndFindsNothing) {
  auto file = open(empty_skin());
  ASSERT_TRUE(file);
  EXPECT_FALSE(file->find_named_node(u"Main"));
  EXPECT_FALSE(file->find_named_node(u""));
  EXPECT_TRUE(file->named_nodes().empty());
  EXPECT_EQ(file->picture_count() + file->font_count() + file->string_count(), 0u);
}

TEST(SkinFileHeader, ShortOrWrongMagicIsNotASkin) {
  Bytes b = empty_skin();
  // One byte short of the 92-byte header is refused.
  b.resize(91);
  EXPECT_FALSE(open(b));
  // A flipped bit in the first, fourth or last byte of the 8-byte magic is enough to refuse.
  for (size_t at : {0, 3, 7}) {
    Bytes wrong = empty_skin();
    wrong[at] ^= 1;
    EXPECT_FALSE(open(wrong)) << at;
  }
  EXPECT_FALSE(open(Bytes{}));
}

TEST(SkinNameOrder, ComparesCodeUnitsUnsignedWithPrefixFirst) {
  EXPECT_LT(compare_skin_names(u"abc", u"abd"), 0);
  // A prefix sorts before the longer name.
  EXPECT_LT(compare_skin_names(u"abc", u"abcd"), 0);
  // Comparison is on raw code units taken as unsigned: U+0410 sorts after z, and U+FFFF after
  // U+0001.
  EXPECT_GT(compare_skin_names(u"\u0410", u"z"), 0);
  EXPECT_GT(compare_skin_names(u"a\uFFFF", u"a\u0001"), 0);
  EXPECT_EQ(compare_skin_names(u"x", u"x"), 0);
}

TEST(SkinNameIndex, SingleEntryFindsExactlyItsName) {
  Bytes b = empty_skin();
  uint32_t name = append_string(b, u"Main");
  put32(b, 72, append_entry(b, SkinFile::none, SkinFile::none, name));
  auto file = open(b);
  ASSERT_TRUE(file);
  auto record = file->find_named_node(u"Main");
  ASSERT_TRUE(record);
  // The record starts 12 bytes into the entry, after its left, right and name fields.
  EXPECT_EQ(record->offset, get32(b, 72) + 12);
  // Lookup is exact and case-sensitive: longer, shorter, differently cased and empty names all
  // miss.
  for (auto other : {u"Main1", u"Mai", u"main", u""}) EXPECT_FALSE(file->find_named_node(other));
}

TEST(SkinNameIndex, UnbalancedChainIsSearchedAndListedInOrder) {
  // a -> right b -> right c, as a writer that does not balance would make.
  Bytes b = empty_skin();
  uint32_t na = append_string(b, u"a"), nb = append_string(b, u"b"), nc = append_string(b, u"c");
  uint32_t ec = append_entry(b, SkinFile::none, SkinFile::none, nc);
  uint32_t eb = append_entry(b, SkinFile::none, ec, nb);
  put32(b, 72, append_entry(b, SkinFile::none, eb, na));
  auto file = open(b);
  ASSERT_TRUE(file);
  // Each entry has only a right link, so finding c means going down three levels.
  for (auto name : {u"a", u"b", u"c"}) EXPECT_TRUE(file->find_named_node(name));
  auto nodes = file->named_nodes();
  ASSERT_EQ(nodes.size(), 3u);
  // named_nodes lists entries in name order.
  EXPECT_EQ(nodes[0].first, u"a");
  EXPECT_EQ(nodes[2].first, u"c");
}

TEST(SkinNameIndex, CompiledIndexFindsEveryNameAndNoOther) {
  std::string source;
  std::vector<std::u16string> names;
  for (int i = 0; i < 37; ++i) {
    // i*7919 % 1000 gives 37 distinct names out of order, for example N0, N919, N838, so the
    // compiler must sort them.
    std::string name = "N" + std::to_string(i * 7919 % 1000);
    source += "node " + name + " { n = integer " + std::to_string(i) + " }\n";
    names.emplace_back(name.begin(), name.end());
  }
  Bytes b = compile_or_fail(source);
  auto file = open(b);
  ASSERT_TRUE(file);
  for (size_t i = 0; i < names.size(); ++i) {
    auto record = file->find_named_node(names[i]);
    ASSERT_TRUE(record);
    // Each record holds the index that made it, so a hit on the wrong node fails here.
    EXPECT_EQ(file->integer(*record, u"n"), i);
  }
  // N is a prefix of every name and N10000 sorts among them, yet both miss.
  EXPECT_FALSE(file->find_named_node(u"N"));
  EXPECT_FALSE(file->find_named_node(u"N10000"));
  EXPECT_EQ(file->named_nodes().size(), names.size());
}

TEST(SkinAttributes, EveryKindReadsBack) {
  Bytes b = compile_or_fail(all_kinds);
  auto file = open(b);
  ASSERT_TRUE(file);
  NodeRecord main = named(*file, u"Main");

  // Integers are read as unsigned 32-bit, so -1 comes back as 0xFFFFFFFF.
  EXPECT_EQ(file->integer(main, u"count"), 0xFFFFFFFFu);
  EXPECT_EQ(file->integer(main, u"big"), 4000000000u);
  auto font = file->font_index(main, u"label_font");
  ASSERT_TRUE(font);
  EXPECT_EQ(file->font_description(*font), u"10 0 1 0 Bitstream Vera");
  EXPECT_EQ(file->point(main, u"origin"), Point(-3, 5));
  EXPECT_EQ(file->string(main, u"text"), u"Hello");
  EXPECT_EQ(file->string(main, u"id"), u"main");
  auto picture = file->picture(main, u"src");
  ASSERT_TRUE(picture);
  EXPECT_EQ(*picture, (PictureRef{1, 2, 5, 6, 59, 19, 63, 23, 0, 7}));
  EXPECT_EQ(file->picture_name(picture->index), u"art/bg");
  EXPECT_EQ(file->color(main, u"color"), Color(0x10, 0x20, 0x30, 255));

  // Each getter searches its own section only.
  EXPECT_FALSE(file->integer(main, u"text"));
  EXPECT_FALSE(file->string(main, u"count"));
  EXPECT_FALSE(file->color(main, u"colour"));
  EXPECT_EQ(file->get_integer(main, u"absent", 42), 42u);

  ASSERT_EQ(file->child_count(main), 2u);
  NodeRecord second = file->child_record(main, 1);
  EXPECT_EQ(file->string(second, u"type"), u"text");
  // The two Hello strings share one string index, so equal strings are stored once.
  EXPECT_EQ(file->string_index(second, u"text"), file->string_index(main, u"text"));
  // child_record checks its index and throws past the last child.
  EXPECT_THROW(file->child_record(main, 2), std::out_of_range);
}

TEST(SkinAttributes, EmptySectionsAnswerAbsent) {
  Bytes b = compile_or_fail("node Empty {}");
  auto file = open(b);
  ASSERT_TRUE(file);
  NodeRecord empty = named(*file, u"Empty");
  for (int s = 0; s < section_count; ++s) EXPECT_FALSE(file->has_attributes(empty, static_cast<Section>(s)));
  EXPECT_FALSE(file->integer(empty, u"x"));
  EXPECT_FALSE(file->point(empty, u"x"));
  EXPECT_EQ(file->child_count(empty), 0u);
}

TEST(SkinAttributes, BinarySearchFindsEveryElementOfALargeSection) {
  std::string source = "node M {\n";
  for (int i = 0; i < 300; ++i) source += "a" + std::to_string(i) + " = integer " + std::to_string(i) + "\n";
  source += "}\n";
  Bytes b = compile_or_fail(source);
  auto file = open(b);
  ASSERT_TRUE(file);
  NodeRecord m = named(*file, u"M");
  EXPECT_EQ(file->attribute_count(m, Section::integer), 300u);
  for (int i = 0; i < 300; ++i) {
    std::string name = "a" + std::to_string(i);
    EXPECT_EQ(file->integer(m, std::u16string(name.begin(), name.end())), uint32_t(i));
  }
  // a is a prefix of every name, a300 sorts between a30 and a31, and b sorts after all of them.
  EXPECT_FALSE(file->integer(m, u"a"));
  EXPECT_FALSE(file->integer(m, u"a300"));
  EXPECT_FALSE(file->integer(m, u"b"));
}

TEST(SkinAttributes, ColourIgnoresTheFourthByte) {
  Bytes b = compile_or_fail("node M { c = color #102030 }");
  auto file = open(b);
  ASSERT_TRUE(file);
  NodeRecord m = named(*file, u"M");
  // The head's 16-bit value at offset 10 is the colour section's start, relative to the record;
  // colours + 7 is the fourth colour byte.
  uint32_t colours = m.offset + get16(b, m.offset + 10);
  b[colours + 7] = 0x99;
  EXPECT_EQ(SkinFile::open(b)->color(m, u"c"), Color(0x10, 0x20, 0x30, 255));
}

// Damage that the whole file depends on: the file is refused.
struct Damage {
  const char* what;
  // Edits the bytes; the undamaged file is passed in so offsets can be looked up through it.
  std::function<void(Bytes&, const SkinFile&)> apply;
};

TEST(SkinFileDamage, StructuralDamageRefusesTheFile) {
  ScopedRegistry registry;  // refusals are logged: keep the log switch off the user's registry
  const char* source = R"(
node Main { id = string "x" child node { child node {} } }
node Other { n = integer 1 }
)";
  // Gives Main's record offset; its entry's left, right and name fields sit 12, 8 and 4 bytes
  // before it.
  auto main_of = [](const SkinFile& f) { return f.find_named_node(u"Main")->offset; };
  const Damage cases[] = {
      {"root past the end", [](Bytes& b, const SkinFile&) { put32(b, 72, uint32_t(b.size())); }},
      {"root entry cut short", [](Bytes& b, const SkinFile&) { put32(b, 72, uint32_t(b.size() - 20)); }},
      {"string area past the end", [](Bytes& b, const SkinFile&) { put32(b, 84, uint32_t(b.size() + 2)); }},
      {"string count beyond the file", [](Bytes& b, const SkinFile&) { put32(b, 88, 0x7FFFFFFF); }},
      {"picture count huge", [](Bytes& b, const SkinFile&) { put32(b, 76, 0xFFFFFFFF); }},
      {"only list string unterminated",
       [](Bytes& b, const SkinFile&) {
         // Points the string area at the file's end and puts one character there with no
         // terminator.
         put32(b, 84, uint32_t(b.size()));
         put16(b, b.size(), 'x');
       }},
      {"entry name past the end",
       [&](Bytes& b, const SkinFile& f) { put32(b, main_of(f) - 4, uint32_t(b.size())); }},
      {"entry links to itself",
       [&](Bytes& b, const SkinFile& f) { put32(b, main_of(f) - 12, main_of(f) - 12); }},
      {"two entries link to each other",
       [&](Bytes& b, const SkinFile& f) {
         // Main's right link goes to Other and Other's left link back to Main, a loop of two
         // entries.
         uint32_t other = f.find_named_node(u"Other")->offset - 12;
         put32(b, main_of(f) - 8, other);
         put32(b, other - 0, main_of(f) - 12);
       }},
      {"child offset past the end",
       [&](Bytes& b, const SkinFile& f) { put32(b, main_of(f) + 16, uint32_t(b.size() - 4)); }},
      {"child is its own parent", [&](Bytes& b, const SkinFile& f) { put32(b, main_of(f) + 16, main_of(f)); }},
      {"child count past the end", [&](Bytes& b, const SkinFile& f) { put16(b, main_of(f) + 14, 0xFFFF); }},
      {"section end past the end", [&](Bytes& b, const SkinFile& f) { put16(b, main_of(f) + 12, 0xFFFF); }},
      {"sections out of order", [&](Bytes& b, const SkinFile& f) { put16(b, main_of(f) + 2, 0); put16(b, main_of(f), 8); }},
  };
  // Each case damages a fresh copy of these bytes, with offsets found through the undamaged file.
  Bytes good = compile_or_fail(source);
  auto file = open(good);
  ASSERT_TRUE(file);
  for (const Damage& d : cases) {
    Bytes b = good;
    d.apply(b, *file);
    EXPECT_FALSE(open(b)) << d.what;
  }
}

TEST(SkinFileDamage, TreesBeyondTheLimitsAreRefused) {
  ScopedRegistry registry;  // refusals are logged: keep the log switch off the user's registry
  // Records of 24 bytes: the 16-byte head and room for two child offsets.
  auto add_record = [](Bytes& b) {
    uint32_t at = static_cast<uint32_t>(b.size());
    b.resize(at + 24);
    // Seven section values of 24 leave every section empty; bytes 14 to 24 hold the child count
    // and up to two child offsets.
    for (int k = 0; k < 7; ++k) put16(b, at + 2 * k, 24);
    return at;
  };
  auto add_root = [](Bytes& b) {
    put32(b, 72, append_entry(b, SkinFile::none, SkinFile::none, append_string(b, u"Root")));
    // The root record follows its 12-byte entry.
    uint32_t root = get32(b, 72) + 12;
    b.resize(root + 24);
    for (int k = 0; k < 7; ++k) put16(b, root + 2 * k, 24);
    return root;
  };
  // A chain of records, each the only child of the one before.
  auto chain = [&](uint32_t depth) {
    Bytes b = empty_skin();
    uint32_t parent = add_root(b);
    for (uint32_t i = 1; i < depth; ++i) {
      uint32_t child = add_record(b);
      put16(b, parent + 14, 1);
      put32(b, parent + 16, child);
      parent = child;
    }
    return b;
  };
  // chain(n) makes n records, the root included: max_depth opens and one more is refused.
  EXPECT_TRUE(open(chain(SkinFile::max_depth)));
  EXPECT_FALSE(open(chain(SkinFile::max_depth + 1)));

  // 24 records, each listing the next one twice: 2^24 elements once expanded.
  Bytes b = empty_skin();
  uint32_t parent = add_root(b);
  // The file grows by one 24-byte record per level, while the tree it describes doubles per level.
  for (int i = 0; i < 24; ++i) {
    uint32_t child = add_record(b);
    put16(b, parent + 14, 2);
    put32(b, parent + 16, child);
    put32(b, parent + 20, child);
    parent = child;
  }
  EXPECT_FALSE(open(b));
}

// Damage that one attribute depends on: that attribute reads as absent.
TEST(SkinFileDamage, BadAttributeReferencesReadAsAbsent) {
  Bytes good = compile_or_fail(all_kinds);
  auto file = open(good);
  ASSERT_TRUE(file);
  uint32_t main = file->find_named_node(u"Main")->offset;
  // Start of section s in Main: the head's 16-bit value at 2*s, relative to the record.
  auto element = [&](Section s) { return main + get16(good, main + 2 * static_cast<int>(s)); };

  struct Case {
    const char* what;
    std::function<void(Bytes&)> apply;
    std::function<bool(const SkinFile&)> absent;
  };
  NodeRecord m{main};
  const Case cases[] = {
      {"font index past the font list", [&](Bytes& b) { put32(b, element(Section::font) + 4, 1); },
       [&](const SkinFile& f) { return !f.font_index(m, u"label_font"); }},
      {"string index past the string list", [&](Bytes& b) { put16(b, element(Section::string) + 2, 0xFFFF); },
       [&](const SkinFile& f) { return !f.string(m, u"id"); }},
      {"picture index past the picture list", [&](Bytes& b) { b[element(Section::picture) + 18] = 1; },
       [&](const SkinFile& f) { return !f.picture(m, u"src"); }},
      {"name offset past the end", [&](Bytes& b) { put16(b, element(Section::color), 0xFFFF); },
       [&](const SkinFile& f) { return !f.color(m, u"color"); }},
      {"name offset at the last byte",
       [&](Bytes& b) {
         // A single zero byte at the end, where a UTF-16 name has no room for its two-byte
         // terminator.
         b.push_back(0);
         put16(b, element(Section::color), static_cast<uint16_t>(b.size() - 1));
       },
       [&](const SkinFile& f) { return !f.color(m, u"color"); }},
  };
  // Every case must still open, and the unrelated count must still read, so the damage stays
  // inside one attribute.
  for (const Case& c : cases) {
    Bytes b = good;
    c.apply(b);
    auto damaged = open(b);
    ASSERT_TRUE(damaged) << c.what;
    EXPECT_TRUE(c.absent(*damaged)) << c.what;
    EXPECT_EQ(damaged->integer(m, u"count"), 0xFFFFFFFFu) << c.what;
  }
}

TEST(SkinFileDamage, UnterminatedAttributeNameReadsAsAbsent) {
  // The only attribute name runs to the last byte of the file unterminated.
  Bytes b = empty_skin();
  put32(b, 72, append_entry(b, SkinFile::none, SkinFile::none, append_string(b, u"M")));
  uint32_t record = get32(b, 72) + 12;
  put16(b, record + 2, 24);  // integer section: one element at 16..24
  put16(b, record + 0, 16);
  // The remaining section values are 24 too, so every other section is empty.
  for (int k = 2; k <= 6; ++k) put16(b, record + 2 * k, 24);
  // b.size() is record + 16 here, so the name lands at record + 24, just after the integer
  // element.
  uint32_t name = static_cast<uint32_t>(b.size()) + 8;
  // The element holds the name's absolute offset in 16 bits, then the value 5.
  put16(b, record + 16, static_cast<uint16_t>(name));
  put32(b, record + 20, 5);
  // One x with no terminator, ending at the file's last byte.
  put16(b, name, 'x');
  auto file = open(b);
  ASSERT_TRUE(file);
  EXPECT_FALSE(file->integer(NodeRecord{record}, u"x"));
  auto attributes = file->attributes(NodeRecord{record});
  ASSERT_EQ(attributes.size(), 1u);
  // attributes() still lists the element and marks its name as damaged.
  EXPECT_TRUE(attributes[0].name_damaged);
}

TEST(SkinFileDamage, EveryTruncationIsRefused) {
  ScopedRegistry registry;  // refusals are logged: keep the log switch off the user's registry
  Bytes good = compile_or_fail(all_kinds);
  ASSERT_TRUE(open(good));
  // Every strict prefix of a good file, the empty one included, is refused.
  for (size_t size = 0; size < good.size(); ++size) {
    EXPECT_FALSE(open(Bytes(good.begin(), good.begin() + size))) << "cut at " << size << " of " << good.size();
  }
}

}  // namespace
