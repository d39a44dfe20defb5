/*
 * Tests File, TextFile, read_text and write_file_atomically against real files in a temporary
 * folder. The fixture sets the app path to a program inside that folder, so each "%app_path%/x"
 * name expands to a file in it. Each test writes raw bytes with write_bytes, then runs the code
 * under test, then compares the raw bytes read back.
 */
#include "base/file.h"

#include <gtest/gtest.h>

#include "base/paths.h"
#include "base/utf.h"
#include "support/test_paths.h"

namespace {


class Files : public testing::Test {
 protected:
  // No file named program is created here; only the folder part of the path is used when
  // "%app_path%" expands.
  void SetUp() override { set_app_path_for_testing(from_utf8((dir / "program").string())); }
  // Restores the app path from get_app_path(), which reports the running executable, so later
  // tests no longer see the temporary folder.
  void TearDown() override { set_app_path_for_testing(get_app_path()); }

  // A name through the "%app_path%" macro, as the program writes them.
  static std::u16string name(const char* file) { return u"%app_path%/" + from_utf8(file); }

  TempDir dir;
};

TEST_F(Files, ModesOpenCreateTruncateAndAppend) {
  struct Case {
    int mode;
    bool opens_missing;
    const char* after_writing_xy;  // over a file holding "abc"
  };
  // After "xy" is written over "abc", the expected contents are: write truncates, append adds at
  // the end, read_write overwrites from the start and keeps the tail "c", and read refuses the
  // write and leaves the file unchanged.
  const Case cases[] = {
      {File::mode_read, false, "abc"},
      {File::mode_write, true, "xy"},
      {File::mode_append, true, "abcxy"},
      {File::mode_read_write, true, "xyc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    // Removed on each round because every writing mode creates the file.
    std::filesystem::remove(dir / "missing");
    EXPECT_EQ(File(name("missing"), c.mode).is_open(), c.opens_missing);
    write_bytes(dir / "f", "abc");
    File file(name("f"), c.mode);
    ASSERT_TRUE(file.is_open());
    // write returns false only for mode_read; the contents check below confirms that "abc" was
    // left untouched.
    EXPECT_EQ(file.write("xy", 2), c.mode != File::mode_read);
    file.close();
    EXPECT_EQ(read_bytes(dir / "f"), c.after_writing_xy);
  }
  // name("") expands to the temporary folder itself.
  EXPECT_FALSE(File(name(""), File::mode_read).is_open());  // a folder
}

TEST_F(Files, ReadSizeAndSetSize) {
  write_bytes(dir / "f", "hello");
  File file(name("f"), File::mode_read_write);
  EXPECT_EQ(file.size(), 5);
  char buffer[8] = {};
  // read returns the number of bytes actually read: 5 of the 8 asked for, because the file ends
  // there. The zeroed buffer keeps a terminator for STREQ.
  EXPECT_EQ(file.read(buffer, sizeof buffer), 5u);
  EXPECT_STREQ(buffer, "hello");
  // set_size truncates the open file to 2 bytes, and size() shows the change at once.
  EXPECT_TRUE(file.set_size(2));
  EXPECT_EQ(file.size(), 2);
  EXPECT_TRUE(file.flush());
  file.close();
  EXPECT_FALSE(file.is_open());
  // After close, read returns 0 and write returns false.
  EXPECT_EQ(file.read(buffer, 1), 0u);
  EXPECT_FALSE(file.write("x", 1));
}

TEST_F(Files, TextFileWritesUtf16WithItsMarkOnlyWhenNew) {
  {
    TextFile text(name("log.txt"), File::mode_write);
    // Mixes UTF-16 text, an 8-bit byte that becomes one code unit (0xE9 becomes U+00E9), a signed
    // integer, and a double printed with six decimals (0.015 gives 0.015000). It ends with a
    // character outside the BMP, written as a surrogate pair.
    text << u"é\n" << "\xE9" << int32_t{-5} << ' ' << 0.015 << std::u16string_view(u"\U0001F600");
  }
  // 34 bytes: the 2-byte FF FE mark, then 16 UTF-16LE code units (14 BMP characters and one
  // surrogate pair). The explicit length keeps the embedded zero bytes.
  const std::string mark_and_text = std::string("\xFF\xFE\xE9\0\n\0\xE9\0-\0" "5\0 \0" "0\0.\0" "0\0" "1\0" "5\0" "0\0" "0\0" "0\0"
                                                "\x3D\xD8\x00\xDE", 34);
  EXPECT_EQ(read_bytes(dir / "log.txt"), mark_and_text);
  {
    // Appending to a file that already exists adds no second mark.
    TextFile more(name("log.txt"), File::mode_append);
    more << "!";
  }
  EXPECT_EQ(read_bytes(dir / "log.txt"), mark_and_text + std::string("!\0", 2));
}

TEST_F(Files, ReadTextTellsUtf16From8Bit) {
  // Only a file that starts with FF FE and has an even size is read as UTF-16LE. Any other file
  // gives one code unit per byte, so the reversed mark and the odd-sized file come back byte for
  // byte.
  const std::pair<std::string, std::u16string> cases[] = {
      {std::string("\xFF\xFEh\0i\0", 6), u"hi"},
      {std::string("\xFF\xFE", 2), u""},
      {std::string("\xFF\xFE" "A", 3), u"\u00FF\u00FE" u"A"},  // odd size: 8-bit
      {std::string("\xFE\xFFh\0", 4), std::u16string(u"\u00FE\u00FFh\0", 4)},
      {"caf\xE9", u"caf\u00E9"},
      {"", u""},
  };
  for (const auto& [bytes, text] : cases) {
    write_bytes(dir / "t", bytes);
    EXPECT_EQ(read_text(name("t")), text) << bytes;
  }
  // A missing file and a folder both give a result that tests false, unlike an empty file, which
  // gives empty text.
  EXPECT_FALSE(read_text(name("missing")));
  EXPECT_FALSE(read_text(name("")));
}

TEST_F(Files, AtomicWriteReplacesWholeAndLeavesNothingBehind) {
  write_bytes(dir / "tasks.ini", "old");
  EXPECT_TRUE(write_file_atomically(name("tasks.ini"), "new contents"));
  EXPECT_EQ(read_bytes(dir / "tasks.ini"), "new contents");
  // Fails when the target's folder does not exist.
  EXPECT_FALSE(write_file_atomically(name("no/such/folder/x"), "x"));
  size_t entries = 0;
  // Counting the folder's entries checks that neither call left a temporary file beside tasks.ini.
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1u);
}

}  // namespace
