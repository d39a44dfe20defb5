/*
 * Exercises the registry helpers through an in-memory store: splitting a path into a root and a
 * sub-key, string and DWORD reads and writes, the log switch, and subkey and value enumeration.
 * Most tests create a ScopedRegistry, which gives the test a store reached through reg.store().
 * The unknown-root test instead installs a MemoryRegistryStore with replace_registry_store and
 * puts the previous store back at the end. Every failed read is checked to leave its output
 * argument untouched, and lookups are shown to ignore the case of key and value names.
 */
#include "platform/registry.h"

#include <gtest/gtest.h>

#include "support/memory_registry_store.h"
#include "base/utf.h"
#include "support/scoped_registry.h"

using platform::RegistryRoot;
using platform::RegistryType;

namespace {

// Key that log_switch_in_registry reads; the log tests write their values here.
const std::u16string kOrba = u"HKEY_CURRENT_USER\\Software\\ORBA";

TEST(SplitKeyPath, RootsArePlainPrefixes) {
  struct Case {
    std::u16string path;
    RegistryRoot root;
    std::u16string sub_key;
  };
  // A root name must match in upper case and be followed by nothing, a backslash, or any one
  // character, which is then dropped; so HKEY_USERSXab gives root users and sub-key ab.
  const Case cases[] = {
      {u"HKEY_CURRENT_USER\\Software\\ORBA", RegistryRoot::current_user, u"Software\\ORBA"},
      {u"HKEY_CURRENT_USER", RegistryRoot::current_user, u""},
      {u"HKEY_CURRENT_USER\\", RegistryRoot::current_user, u""},
      {u"HKEY_CLASSES_ROOT\\.txt", RegistryRoot::classes_root, u".txt"},
      {u"HKEY_LOCAL_MACHINE\\Software", RegistryRoot::local_machine, u"Software"},
      {u"HKEY_USERS\\x", RegistryRoot::users, u"x"},
      {u"HKEY_USERSXab", RegistryRoot::users, u"ab"},  // the character after the root is skipped, whatever it is
  };
  for (const Case& c : cases) {
    const auto key = split_key_path(c.path);
    ASSERT_TRUE(key) << to_utf8(c.path);
    EXPECT_EQ(key->root, c.root);
    EXPECT_EQ(key->sub_key, c.sub_key);
  }
  // Rejected inputs: a root outside the four, lower case, a bare prefix and the empty path.
  for (const char16_t* bad : {u"HKEY_CURRENT_CONFIG\\Software", u"hkey_current_user\\x", u"HKEY_", u""}) {
    EXPECT_FALSE(split_key_path(bad)) << to_utf8(bad);
  }
}

TEST(Registry, UnknownRootFailsEveryOperationWithoutTouchingTheStore) {
  auto memory = std::make_shared<MemoryRegistryStore>();
  // The returned store is kept so it can be put back at the end; the memory store is kept so the
  // test can check that nothing was written to it.
  const auto previous = platform::replace_registry_store(memory);
  const std::u16string path = u"HKEY_CURRENT_CONFIG\\Software";
  std::u16string text = u"kept";
  uint32_t number = 9;
  EXPECT_FALSE(read_string(path, u"v", text));
  EXPECT_FALSE(read_dword(path, u"v", number));
  EXPECT_FALSE(write_string(path, u"v", u"x"));
  EXPECT_FALSE(write_dword(path, u"v", 1));
  EXPECT_TRUE(enum_subkeys(path).empty());
  EXPECT_TRUE(enum_values(path).empty());
  EXPECT_EQ(text, u"kept");
  EXPECT_EQ(number, 9u);
  // No root gained a subkey, so even the failed writes created no key.
  for (auto root : {RegistryRoot::classes_root, RegistryRoot::local_machine, RegistryRoot::users,
                    RegistryRoot::current_user})
    EXPECT_TRUE(memory->subkeys(root, u"").empty());
  platform::replace_registry_store(previous);
}

TEST(Registry, WritesReadBack) {
  ScopedRegistry reg;
  ASSERT_TRUE(write_string(kOrba, u"Language", u"english ünïcode"));
  ASSERT_TRUE(write_dword(kOrba, u"Log", 0xFFFFFFFF));
  ASSERT_TRUE(write_string(kOrba, u"Empty", u""));
  std::u16string text;
  uint32_t number = 0;
  // Mixed-case key and value names still find what was written under kOrba.
  EXPECT_TRUE(read_string(u"HKEY_CURRENT_USER\\SOFTWARE\\orba", u"LANGUAGE", text));
  EXPECT_EQ(text, u"english ünïcode");
  EXPECT_TRUE(read_dword(kOrba, u"log", number));
  EXPECT_EQ(number, 0xFFFFFFFFu);
  // The preset text shows that an empty stored string really overwrites the output.
  text = u"x";
  EXPECT_TRUE(read_string(kOrba, u"Empty", text));
  EXPECT_EQ(text, u"");
  // Stored as REG_SZ with its NUL, REG_DWORD as four little-endian bytes.
  EXPECT_EQ(reg.store().get_value(RegistryRoot::current_user, u"Software\\ORBA", u"Empty")->data,
            (std::vector<uint8_t>{0, 0}));
  EXPECT_EQ(reg.store().get_value(RegistryRoot::current_user, u"Software\\ORBA", u"Log")->type, RegistryType::dword);
}

TEST(Registry, TheLogSwitchIsTheLogValueNotZero) {
  ScopedRegistry reg;
  EXPECT_FALSE(log_switch_in_registry());  // absent
  // Any nonzero DWORD counts as on; zero, and a string value under the same name, count as off.
  for (uint32_t value : {1u, 2u, 0xFFFFFFFFu}) {
    ASSERT_TRUE(write_dword(kOrba, u"Log", value));
    EXPECT_TRUE(log_switch_in_registry()) << value;
  }
  ASSERT_TRUE(write_dword(kOrba, u"Log", 0));
  EXPECT_FALSE(log_switch_in_registry());
  ASSERT_TRUE(write_string(kOrba, u"Log", u"1"));  // not a number
  EXPECT_FALSE(log_switch_in_registry());
}

// One raw stored value, with whether read_string and read_dword accept it and what each returns.
struct Stored {
  const char* what;
  RegistryType type;
  std::vector<uint8_t> data;
  bool string_ok;
  std::u16string text;
  bool dword_ok;
  uint32_t number;
};

TEST(Registry, ReadsByStoredTypeAndSize) {
  // Strings stop at their first NUL and drop an odd last byte, and a one-byte value of any type
  // reads as the empty string. A DWORD must be exactly four little-endian bytes. Both readers
  // refuse expand_sz, multi_sz and four-byte binary data.
  const Stored cases[] = {
      {"sz without data", RegistryType::sz, {}, true, u"", false, 0},
      {"sz of only its NUL", RegistryType::sz, {0, 0}, true, u"", false, 0},
      {"sz up to its first NUL", RegistryType::sz, {'a', 0, 'b', 0, 0, 0, 'c', 0}, true, u"ab", false, 0},
      {"sz without a NUL", RegistryType::sz, {'h', 0, 'i', 0}, true, u"hi", false, 0},
      {"sz with an odd last byte", RegistryType::sz, {'h', 0, 'i'}, true, u"hi", false, 0},
      {"one byte of anything", RegistryType::binary, {7}, true, u"", false, 0},
      {"dword", RegistryType::dword, {0x78, 0x56, 0x34, 0x12}, false, u"", true, 0x12345678},
      {"short dword", RegistryType::dword, {1, 2}, false, u"", false, 0},
      {"long dword", RegistryType::dword, {1, 2, 3, 4, 5}, false, u"", false, 0},
      {"expand_sz", RegistryType::expand_sz, {'a', 0, 0, 0}, false, u"", false, 0},
      {"multi_sz", RegistryType::multi_sz, {'a', 0, 0, 0, 0, 0}, false, u"", false, 0},
      {"binary", RegistryType::binary, {1, 2, 3, 4}, false, u"", false, 0},
  };
  ScopedRegistry reg;
  for (const Stored& c : cases) {
    SCOPED_TRACE(c.what);
    // The value is set straight in the store under sub-key T, with the given type, bypassing the
    // write helpers.
    ASSERT_TRUE(reg.store().set_value(RegistryRoot::current_user, u"T", u"v", {c.type, c.data}));
    std::u16string text = u"unchanged";
    uint32_t number = 99;
    EXPECT_EQ(read_string(u"HKEY_CURRENT_USER\\T", u"v", text), c.string_ok);
    EXPECT_EQ(text, c.string_ok ? c.text : u"unchanged");
    EXPECT_EQ(read_dword(u"HKEY_CURRENT_USER\\T", u"v", number), c.dword_ok);
    EXPECT_EQ(number, c.dword_ok ? c.number : 99u);
  }
}

TEST(Registry, ReadingAMissingValueFailsAndCreatesTheKey) {
  ScopedRegistry reg;
  std::u16string text = u"unchanged";
  uint32_t number = 5;
  EXPECT_FALSE(read_string(u"HKEY_LOCAL_MACHINE\\Apps\\New", u"x", text));
  EXPECT_FALSE(read_dword(u"HKEY_LOCAL_MACHINE\\Apps\\Other", u"x", number));
  EXPECT_EQ(text, u"unchanged");
  EXPECT_EQ(number, 5u);
  // Both failed reads left their keys behind, so Apps now has two subkeys.
  EXPECT_EQ(enum_subkeys(u"HKEY_LOCAL_MACHINE\\Apps"), (std::vector<std::u16string>{u"New", u"Other"}));
}

TEST(Registry, Enumeration) {
  ScopedRegistry reg;
  EXPECT_TRUE(enum_subkeys(u"HKEY_CURRENT_USER\\Nothing").empty());
  EXPECT_TRUE(enum_values(u"HKEY_CURRENT_USER\\Nothing").empty());
  // A 254-character name still enumerates; a 255-character one does not.
  const std::u16string longest(254, u'n');
  const std::u16string too_long(255, u'n');
  // Each name is both a subkey of E and a DWORD value in E. The expected lists keep this creation
  // order (b before a), so enumeration is not sorted.
  for (const auto& name : {std::u16string(u"b"), too_long, longest, std::u16string(u"a")}) {
    ASSERT_TRUE(write_dword(u"HKEY_CURRENT_USER\\E\\" + name, name, 1));
    ASSERT_TRUE(write_dword(u"HKEY_CURRENT_USER\\E", name, 1));
  }
  // Names that do not fit the 255-character buffer are left out.
  const std::vector<std::u16string> expected = {u"b", longest, u"a"};
  EXPECT_EQ(enum_subkeys(u"HKEY_CURRENT_USER\\E"), expected);
  EXPECT_EQ(enum_values(u"HKEY_CURRENT_USER\\E"), expected);
  EXPECT_TRUE(enum_subkeys(u"HKEY_CURRENT_USER\\E\\a").empty());
  // The root's only subkey is E, because every name was created beneath E.
  EXPECT_EQ(enum_subkeys(u"HKEY_CURRENT_USER"), std::vector<std::u16string>{u"E"});
}

}  // namespace
