/*
 * Compiles skin source text into the binary skin format, then checks the bytes by reading them
 * back through SkinFile, raw offsets and dump_skin_file. Compiling and dumping are tested as a
 * round trip. The tests also check that the output is canonical and does not depend on source
 * order. Shared texts are stored once, and node names are stored in a balanced index. Bad sources
 * produce an exact "file:line: message" error and no bytes, and skins that break a format limit
 * are refused. The dumper is also given damaged bytes to refuse.
 */
#include "skin/compiler/skin_source_compiler.h"

#include <gtest/gtest.h>

#include <string>

#include "skin/skin_file.h"
#include "skin/compiler/skin_source_dumper.h"
#include "skin_bytes.h"

namespace {

const char* const sample = R"(// comments run to the end of the line
node Splash {
    design_size = point 240 320
    cache = integer 1
    cache_alpha = integer -1
    color = integer 7          // the same name in another section is another attribute
    child image background {
        src = picture "splash/bg" 0 0 240 320
    }
    child button "btnLock" {
        bind_key = string "SOFT_LEFT"
        text = string "Lock"
        child image "#normal" {
            src = picture "main/button" 0 0 64 24 inner 4 4 60 20 flag 1
        }
        child text "#text" {
            font = font "12 1 0 0 Tahoma"
            color = color #FF8000
        }
    }
}

node "Main Menu" {
    child {
        id = string "Ünïcode ☃ 𝄞 \u0001 \"q\" \\ \uD800"
        text = string "Lock"
    }
    child { type = string "" }
}
)";

// A failed dump is recorded without stopping the test, so the caller still compares whatever text
// came back.
std::string dump(const Bytes& bytes) {
  SkinDumpResult result = dump_skin_file(bytes);
  EXPECT_TRUE(result.ok()) << result.error;
  return result.text;
}

// Dumping is a fixed point: the dumped text compiles to the first bytes, and dumping those again
// gives the same text.
TEST(SkinCompiler, DumpAndCompileAgainGivesTheSameBytes) {
  Bytes first = compile_or_fail(sample);
  std::string text = dump(first);
  EXPECT_EQ(compile_or_fail(text), first) << text;
  EXPECT_EQ(dump(compile_or_fail(text)), text);
}

// The canonical form lists nodes by name (A before B) with blank lines between them and a
// four-space indent. A name that needs no quotes loses them, and hex colours are upper-cased.
// Attributes come out grouped by type: the integer z before the string a, and the picture before
// the colour.
TEST(SkinCompiler, DumpWritesTheCanonicalForm) {
  Bytes bytes = compile_or_fail(R"(
node B { child button "x" { z = integer 1 a = string "s" } }
node A { p = picture "p" 1 2 3 4 flag 9  c = color #0a0B0c }
)");
  EXPECT_EQ(dump(bytes), R"(node A {
    p = picture "p" 1 2 3 4 flag 9
    c = color #0A0B0C
}

node B {
    child button x {
        z = integer 1
        a = string "s"
    }
}
)");
}

// The same nodes, attributes and child attributes in a different order must produce identical
// bytes.
TEST(SkinCompiler, OutputDoesNotDependOnSourceOrder) {
  Bytes one = compile_or_fail(R"(
node A { x = integer 1 y = string "t" child { b = integer 2 a = integer 3 } }
node B { f = font "9 0 0 0 F" }
)");
  Bytes two = compile_or_fail(R"(
node B { f = font "9 0 0 0 F" }
node A { y = string "t" child { a = integer 3 b = integer 2 } x = integer 1 }
)");
  EXPECT_EQ(one, two);
}

// "same" is stored once, so the string list has two entries. The picture list holds "pic" once
// even though its rectangles differ, so B's own rectangle (x0 2) has to come from its attribute
// and not from the list.
TEST(SkinCompiler, ListsHoldEachTextOnce) {
  Bytes bytes = compile_or_fail(R"(
node A { t = string "same" u = string "same" p = picture "pic" 0 0 1 1 f = font "10 0 0 0 X" }
node B { t = string "same" p = picture "pic" 2 2 3 3 f = font "10 0 0 0 X" v = string "other" }
)");
  auto file = SkinFile::open(bytes);
  ASSERT_TRUE(file);
  EXPECT_EQ(file->string_count(), 2u);
  EXPECT_EQ(file->picture_count(), 1u);
  EXPECT_EQ(file->font_count(), 1u);
  auto b = *file->find_named_node(u"B");
  EXPECT_EQ(file->string(b, u"v"), u"other");
  EXPECT_EQ(file->picture(b, u"p")->x0, 2);
}

TEST(SkinCompiler, NameIndexIsBalanced) {
  std::string source;
  for (char c = 'a'; c <= 'o'; ++c) source += std::string("node ") + c + " {}\n";
  Bytes bytes = compile_or_fail(source);
  // Fifteen names make a full tree of depth four: root h, then d and l, ...
  auto name_at = [&](uint32_t entry) { return read_skin_string(bytes, get32(bytes, entry + 8)); };
  // In the layout read here, the header word at byte 72 holds the root entry's offset. Each entry
  // keeps its left link at +0, its right link at +4 and its name's offset at +8.
  uint32_t root = get32(bytes, 72);
  EXPECT_EQ(name_at(root), u"h");
  EXPECT_EQ(name_at(get32(bytes, root)), u"d");
  EXPECT_EQ(name_at(get32(bytes, root + 4)), u"l");
  // Following three left links from h reaches a, the smallest name, which must have neither link
  // set.
  uint32_t leaf = get32(bytes, get32(bytes, get32(bytes, root)));
  EXPECT_EQ(name_at(leaf), u"a");
  EXPECT_EQ(get32(bytes, leaf), SkinFile::none);
  EXPECT_EQ(get32(bytes, leaf + 4), SkinFile::none);
}

// "12 bold" gives two of the five expected fields, so compiling still succeeds but yields one
// warning carrying the file and line.
TEST(SkinCompiler, IncompleteFontDescriptionsWarn) {
  SkinCompileResult result = compile_skin_source("node A {\n f = font \"12 bold\"\n}\n", "w.skinsrc");
  ASSERT_TRUE(result.ok()) << result.error;
  ASSERT_EQ(result.warnings.size(), 1u);
  EXPECT_EQ(result.warnings[0],
            "w.skinsrc:2: warning: font description \"12 bold\" does not give size, bold, italic, underline and face");
}

// One refused source and the error text expected after the file-name prefix.
struct BadSource {
  std::string source;
  std::string message;  // after "bad.skinsrc:"
};

TEST(SkinCompiler, ErrorsNameTheLineAndTheFault) {
  // Examples: the integer range takes any signed or unsigned 32-bit value, so 4294967296 is one
  // past the top. A child's kind counts as its 'type' attribute, set on the child's own line.
  // Point parts are 16-bit signed, picture coordinates 0..65535 and the flag 0..255. An unclosed
  // node is reported on the line after the last.
  const BadSource cases[] = {
      {"node A {\n c = colour #102030\n}",
       "2: unknown type 'colour' (expected integer, font, point, string, picture or color)"},
      {"node A {\n a = integer 1\n\n a = integer 2 }", "4: duplicate attribute 'a' (first set on line 2)"},
      {"node A {\n child button {\n  type = string \"x\" } }", "3: duplicate attribute 'type' (first set on line 2)"},
      {"node A {}\nnode A {}", "2: duplicate node 'A' (first defined on line 1)"},
      {"node A { p = point 0 40000 }", "1: value 40000 out of range for point y of 'p' (-32768..32767)"},
      {"node A { i = integer 4294967296 }", "1: value 4294967296 out of range for integer 'i' (-2147483648..4294967295)"},
      {"node A { i = integer -2147483649 }", "1: value -2147483649 out of range for integer 'i' (-2147483648..4294967295)"},
      {"node A { i = integer 99999999999999999999 }",
       "1: value 99999999999999999999 out of range for integer 'i' (-2147483648..4294967295)"},
      {"node A { s = picture \"p\" 0 -1 2 2 }", "1: value -1 out of range for picture y0 of 's' (0..65535)"},
      {"node A { s = picture \"p\" 0 0 2 2 inner 0 0 70000 1 }",
       "1: value 70000 out of range for picture x2 of 's' (0..65535)"},
      {"node A { s = picture \"p\" 0 0 2 2 flag 256 }", "1: value 256 out of range for picture flag of 's' (0..255)"},
      {"node A { s = picture \"/etc/p\" 0 0 2 2 }", "1: picture name \"/etc/p\" must be relative to the skin's folder"},
      {"node A { s = picture \"a/../../p\" 0 0 2 2 }", "1: picture name \"a/../../p\" must not step out with '..'"},
      {"node A { s = picture \"p.BMP\" 0 0 2 2 }", "1: picture name \"p.BMP\" is written without the .bmp extension"},
      {"node A { s = picture \"\" 0 0 2 2 }", "1: empty picture name"},
      {"node A { c = color #12345 }", "1: malformed colour '#12345' (write #RRGGBB with six hex digits)"},
      {"node A { i = integer 12abc }", "1: malformed number"},
      {"node A {\n s = string \"open\n}", "2: unterminated string"},
      {"node A { s = string \"\\q\" }", "1: unknown escape '\\q' in string"},
      {"node A { s = string \"\xC3\x28\" }", "1: invalid UTF-8 in string"},
      {"node A { s = string \"\xED\xA0\x80\" }", "1: invalid UTF-8 in string"},
      {"node A {\n i = integer 1\n", "3: missing '}' for the node opened on line 1"},
      {"node A { i integer 1 }", "1: expected '=' after the attribute name, found 'integer'"},
      {"node A { i = }", "1: expected a type (integer, font, point, string, picture or color), found '}'"},
      {"node A { f = font 12 }", "1: expected a quoted font description, found '12'"},
      {"child {}", "1: expected 'node' to start a named node, found 'child'"},
      {"node {}", "1: expected a node name, found '{'"},
      {"node A { child \"\" {} }", "1: expected a kind, found an empty string"},
      {"node A { x = integer 1 } ;", "1: unexpected character ';'"},
  };
  // Every case must fail, leave bytes empty and produce exactly the file name followed by the
  // message.
  for (const BadSource& c : cases) {
    SkinCompileResult result = compile_skin_source(c.source, "bad.skinsrc");
    EXPECT_FALSE(result.ok()) << c.source;
    EXPECT_TRUE(result.bytes.empty());
    EXPECT_EQ(result.error, "bad.skinsrc:" + c.message) << c.source;
  }
}

// nested(3) is "node A { child { child {} } }", three levels deep. The deepest nesting the reader
// accepts compiles, and one more level is an error.
TEST(SkinCompiler, NestingBeyondTheReadersLimitIsAnError) {
  auto nested = [](uint32_t depth) {
    std::string source = "node A ";
    for (uint32_t i = 1; i < depth; ++i) source += "{ child ";
    source += "{}";
    for (uint32_t i = 1; i < depth; ++i) source += " }";
    return source;
  };
  EXPECT_TRUE(compile_skin_source(nested(SkinFile::max_depth), "n").ok());
  EXPECT_EQ(compile_skin_source(nested(SkinFile::max_depth + 1), "n").error,
            "n:1: children nested deeper than 64 levels");
}

TEST(SkinCompiler, SkinsThatDoNotFitTheFormatAreErrors) {
  std::string pictures = "node A {\n";
  for (int i = 0; i < 257; ++i) pictures += "p" + std::to_string(i) + " = picture \"p" + std::to_string(i) + "\" 0 0 1 1\n";
  pictures += "}\n";
  // The 257th picture in name order is p99 (names compare as text), written on line 101.
  EXPECT_EQ(compile_skin_source(pictures, "p").error, "p:101: more than 256 different pictures in one skin");

  std::string big = "node A {\n";
  for (int i = 0; i < 16378; ++i) big += "child {}\n";
  big += "i = integer 0 }\n";  // 16 + 16378 * 4 + 8 bytes
  EXPECT_EQ(compile_skin_source(big, "b").error,
            "b:1: node has too many attributes and children for one record (65536 bytes, at most 65535)");

  // About 41,000 characters of attribute names overflow the first 64 KiB of t. Only the fixed
  // start of the message is compared, and it has no line number.
  std::string names = "node A {\n";
  for (int i = 0; i < 400; ++i) names += std::string(100, 'n') + std::to_string(i) + " = integer 0\n";
  names += "}\n";
  EXPECT_EQ(compile_skin_source(names, "n").error.substr(0, 55),
            "n: attribute names take more than the first 64 KiB of t");
}

// Node A's record is located, and an offset read from its header is used to overwrite the font
// attribute's list index with 5, while the list holds one font.
TEST(SkinDumper, RefusesWhatTheTextFormCannotSay) {
  Bytes bytes = compile_or_fail("node A { f = font \"1 0 0 0 F\" }");
  auto file = SkinFile::open(bytes);
  ASSERT_TRUE(file);
  uint32_t record = file->find_named_node(u"A")->offset;
  put32(bytes, record + get16(bytes, record + 2) + 4, 5);
  SkinDumpResult result = dump_skin_file(bytes);
  EXPECT_FALSE(result.ok());
  EXPECT_EQ(result.error, "node A: attribute 'f' refers past the font list");

  // Ninety-one zero bytes are not accepted as a skin file.
  EXPECT_EQ(dump_skin_file(Bytes(91, 0)).error, "not a skin file, or a damaged one");
}

}  // namespace
