// Font files are mapped once however many faces use them, and unmapped
// with the last face.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/linux/fonts/font_file_map.h"
#include "support/test_paths.h"

namespace platform::fonts {
namespace {

// Counts the lines of this process's memory map that end with the path, that is, the mappings of
// that file here.
int mappings_of(const std::string& path) {
  std::ifstream maps("/proc/self/maps");
  int count = 0;
  for (std::string line; std::getline(maps, line);)
    if (line.size() >= path.size() && line.compare(line.size() - path.size(), path.size(), path) == 0) ++count;
  return count;
}

TEST(FontFileMap, FacesOfOneFileShareOneMappingThatEndsWithTheLast) {
  TempDir dir;
  const std::string path = (dir / "face.ttf").string();
  std::ofstream(path) << std::string(10000, 'x');
  // Both calls return the same object, so the file is mapped once. The mapping lasts until the
  // last shared pointer is released. The check on byte 9999 reads the file's last byte through the
  // mapping.
  std::shared_ptr<const FontFileMap> first = FontFileMap::of(path);
  std::shared_ptr<const FontFileMap> second = FontFileMap::of(path);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first.get(), second.get());
  EXPECT_EQ(first->size(), 10000u);
  EXPECT_EQ(first->bytes()[9999], 'x');
  EXPECT_EQ(mappings_of(path), 1);
  first.reset();
  second.reset();
  EXPECT_EQ(mappings_of(path), 0);
}

// Missing files, empty files and folders give nullptr rather than an empty mapping.
TEST(FontFileMap, MissingEmptyAndFolderPathsGiveNoMapping) {
  TempDir dir;
  std::ofstream((dir / "empty.ttf").string());
  for (const std::string& path : {(dir / "missing.ttf").string(), (dir / "empty.ttf").string(), dir.path().string()})
    EXPECT_EQ(FontFileMap::of(path), nullptr) << path;
}

}  // namespace
}  // namespace platform::fonts
