#include <gtest/gtest.h>

#include "catalogue/program_icons.h"
#include "support/catalogue_fixture.h"

namespace {

// A 16-pixel icon theme with one full-colour and one symbolic-only icon.
void write_icons(XdgFixture& xdg) {
  const auto theme = xdg.system_data(1) / "icons/hicolor";
  write_bytes(theme / "index.theme",
              "[Icon Theme]\nName=hicolor\nDirectories=scalable/apps\n"
              "[scalable/apps]\nSize=16\nType=Scalable\nMinSize=8\nMaxSize=512\n");
  const std::string square = R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16">)"
                             R"(<rect width="16" height="16" fill="#ff0000"/></svg>)";
  write_bytes(theme / "scalable/apps/colour.svg", square);
  write_bytes(theme / "scalable/apps/mono-symbolic.svg", square);
}

TEST(ProgramIcons, SymbolicOnlyIconsAreTintedAndMissingOnesLeaveTheSkinDefault) {
  CatalogueFixture fixture;
  write_icons(fixture.xdg());
  ProgramIcons icons(16, 0x0000FF);
  const std::unique_ptr<PixelBuffer> colour = icons.extract("colour");
  ASSERT_TRUE(colour);
  EXPECT_EQ(colour->row(8)[8], 0xF800 | 0x0020);  // red, opaque bit
  const std::unique_ptr<PixelBuffer> mono = icons.extract("mono");
  ASSERT_TRUE(mono);
  EXPECT_EQ(mono->row(8)[8], 0x001F | 0x0020);  // drawn in the symbolic colour
  EXPECT_FALSE(icons.extract("no-such-icon"));
  EXPECT_FALSE(icons.extract(""));
}

// Programs sharing an icon share its decoding: within a scan the file is
// read once; forgetting lets the next scan see the theme as it is then.
TEST(ProgramIcons, AnIconIsDecodedOnceUntilForgotten) {
  CatalogueFixture fixture;
  write_icons(fixture.xdg());
  ProgramIcons icons(16, 0x0000FF);
  ASSERT_TRUE(icons.extract("colour"));
  std::filesystem::remove(fixture.xdg().system_data(1) / "icons/hicolor/scalable/apps/colour.svg");
  const std::unique_ptr<PixelBuffer> again = icons.extract("colour");
  ASSERT_TRUE(again) << "decoded again instead of taken from the first decoding";
  EXPECT_EQ(again->row(8)[8], 0xF800 | 0x0020);
  icons.forget_decoded();
  EXPECT_FALSE(icons.extract("colour"));
}

TEST(ProgramIcons, SymbolicFilesAreKnownByTheirName) {
  for (const char* file : {"/a/b-symbolic.svg", "b-symbolic.png", "/x/b.symbolic.png"})
    EXPECT_TRUE(is_symbolic_icon_file(file)) << file;
  for (const char* file : {"/a/b.svg", "/symbolic/b.png", "symbolic-b.png"}) EXPECT_FALSE(is_symbolic_icon_file(file)) << file;
}

}  // namespace
