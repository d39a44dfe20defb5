// A damaged registry database: kept beside as "<file>.damaged", never over
// an earlier one, and replaced by a database holding all that can be read,
// so that one bad byte does not cost the user's settings (the language
// choice among them). Files that are no database are left alone.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/linux/registry/sqlite_registry_store.h"
#include "support/test_paths.h"

namespace {

using platform::RegistryRoot;
using platform::RegistryType;
using platform::RegistryValue;
using platform::SqliteRegistryStore;

constexpr auto kUser = RegistryRoot::current_user;
constexpr char16_t kLanguageKey[] = u"Software\\ORBA\\Vantoro";
constexpr int kOthers = 300;

RegistryValue text_value(const std::string& text) {
  RegistryValue value{RegistryType::sz, {}};
  for (char c : text) value.data.insert(value.data.end(), {uint8_t(c), 0});
  value.data.insert(value.data.end(), {0, 0});
  return value;
}

std::u16string other_key(int i) { return u"Software\\Other\\K" + std::u16string(1, char16_t(u'A' + i % 26)); }
std::u16string other_name(int i) {
  const std::string digits = std::to_string(i);
  return u"v" + std::u16string(digits.begin(), digits.end());
}

std::string other_text(int i) { return "value-" + std::to_string(i) + "-" + std::string(50, 'x'); }

// The start of the page that holds the text of value `i`, where the kind of
// the page is written.
size_t page_of_value(const std::string& bytes, int i) {
  const std::vector<uint8_t> data = text_value(other_text(i)).data;
  const size_t at = bytes.find(std::string(data.begin(), data.end() - 2));
  return at == std::string::npos ? 0 : at - at % 4096;
}

// The language choice first, then enough other values for several pages.
void fill(const std::filesystem::path& path) {
  SqliteRegistryStore store(path.string());  // closing folds the log into the file
  ASSERT_TRUE(store.set_value(kUser, kLanguageKey, u"Language", text_value("russian")));
  for (int i = 0; i < kOthers; ++i)
    ASSERT_TRUE(store.set_value(kUser, other_key(i), other_name(i), text_value(other_text(i))));
}

std::string with_bad_byte(std::string bytes, size_t at) {
  bytes[at] = char(bytes[at] ^ 0x5A);
  return bytes;
}

int readable_others(SqliteRegistryStore& store) {
  int found = 0;
  for (int i = 0; i < kOthers; ++i) found += store.get_value(kUser, other_key(i), other_name(i)).has_value();
  return found;
}

TEST(RegistrySalvage, OneBadByteCostsAtMostItsOwnPageAndTheFileIsKeptBeside) {
  TempDir dir;
  const auto path = dir / "registry.db";
  fill(path);
  const std::string whole = read_bytes(path);
  struct Case {
    const char* what;
    size_t at;
    int at_least;  // other values still there
  };
  const Case cases[] = {
      {"the format's mark", 0, kOthers},
      {"the page size", 16, kOthers},
      {"the size in pages", 28, kOthers},
      {"a page of values", page_of_value(whole, kOthers - 20), kOthers - 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) std::filesystem::remove(entry.path());
    const std::string damaged = with_bad_byte(whole, c.at);
    write_bytes(path, damaged);
    testing::internal::CaptureStderr();
    SqliteRegistryStore store(path.string());
    const auto language = store.get_value(kUser, kLanguageKey, u"Language");
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(language) << said;
    EXPECT_EQ(language->data, text_value("russian").data);
    const int others = readable_others(store);
    EXPECT_GE(others, c.at_least);
    if (c.at_least < kOthers) EXPECT_LT(others, kOthers) << "the damage was where the test meant";
    EXPECT_TRUE(read_bytes(dir / "registry.db.damaged") == damaged) << "kept as it was";
    EXPECT_NE(said.find("registry.db.damaged"), std::string::npos) << said;
    EXPECT_TRUE(store.set_value(kUser, kLanguageKey, u"Language", text_value("english"))) << "usable again";
  }
}

TEST(RegistrySalvage, ALaterDamageIsKeptWithoutReplacingTheFirst) {
  TempDir dir;
  const auto path = dir / "registry.db";
  fill(path);
  const std::string first = with_bad_byte(read_bytes(path), 0);
  write_bytes(path, first);
  testing::internal::CaptureStderr();
  {
    SqliteRegistryStore store(path.string());
    ASSERT_TRUE(store.get_value(kUser, kLanguageKey, u"Language"));
  }
  const std::string second = with_bad_byte(read_bytes(path), 16);
  write_bytes(path, second);
  {
    SqliteRegistryStore store(path.string());
    ASSERT_TRUE(store.get_value(kUser, kLanguageKey, u"Language"));
  }
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(read_bytes(dir / "registry.db.damaged") == first);
  EXPECT_TRUE(read_bytes(dir / "registry.db.damaged.2") == second);
}

}  // namespace
