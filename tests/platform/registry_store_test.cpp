// The store contract, run against the SQLite store and the in-memory fake,
// plus what only the SQLite store has: files, threads, processes, damage.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <thread>

#include "platform/linux/registry/sqlite_registry_store.h"
#include "base/utf.h"
#include "support/memory_registry_store.h"
#include "support/test_paths.h"

using platform::RegistryRoot;
using platform::RegistryType;
using platform::RegistryValue;
using platform::SqliteRegistryStore;

namespace {

// Most tests work under the current-user root.
constexpr auto kUser = RegistryRoot::current_user;

// Stores the number little-endian: 0x01020304 becomes the bytes 04 03 02 01.
RegistryValue dword_value(uint32_t n) {
  return {RegistryType::dword, {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)}};
}

// name becomes the suffix of each test's name; make builds a fresh store inside the test's folder,
// which the memory kind ignores.
struct StoreKind {
  const char* name;
  std::function<std::shared_ptr<platform::RegistryStore>(const TempDir&)> make;
};

class RegistryStoreContract : public testing::TestWithParam<StoreKind> {
 protected:
  TempDir dir;
  // dir is declared before store, so the folder exists when make runs.
  std::shared_ptr<platform::RegistryStore> store = GetParam().make(dir);
};

TEST_P(RegistryStoreContract, ValuesKeepTypeAndBytes) {
  // Includes an empty binary value and type number 9, which no named type covers, to show the type
  // and bytes pass through unchanged.
  const std::vector<RegistryValue> values = {
      {RegistryType::sz, {'a', 0, 0, 0}},
      dword_value(0xDEADBEEF),
      {RegistryType::binary, {}},
      {RegistryType::binary, {0, 0xFF, 0x10}},
      {static_cast<RegistryType>(9), {1, 2}},
  };
  for (size_t i = 0; i < values.size(); ++i) {
    const std::u16string name = u"v" + std::u16string(1, char16_t(u'0' + i));
    // Written under A\B and read back as a\b, so each round also checks case-insensitive key
    // lookup.
    ASSERT_TRUE(store->set_value(kUser, u"A\\B", name, values[i]));
    const auto got = store->get_value(kUser, u"a\\b", name);
    ASSERT_TRUE(got) << i;
    EXPECT_EQ(got->type, values[i].type) << i;
    EXPECT_EQ(got->data, values[i].data) << i;
  }
  // Overwriting changes type and data in place; the order stays.
  ASSERT_TRUE(store->set_value(kUser, u"A\\B", u"V0", dword_value(7)));
  // The value written as V0 replaced v0 instead of adding a new name.
  EXPECT_EQ(store->get_value(kUser, u"A\\B", u"v0")->type, RegistryType::dword);
  // The list still spells it v0 and keeps it first: overwriting keeps the first spelling and the
  // position.
  EXPECT_EQ(store->value_names(kUser, u"A\\B"), (std::vector<std::u16string>{u"v0", u"v1", u"v2", u"v3", u"v4"}));
}

TEST_P(RegistryStoreContract, NamesCompareCaseInsensitivelyAndKeepFirstSpelling) {
  ASSERT_TRUE(store->set_value(kUser, u"Software\\ÄrGer\\Σίσυφος", u"Größe", dword_value(1)));
  // ß folds to SS, so GRÖSSE finds Größe.
  EXPECT_TRUE(store->get_value(kUser, u"SOFTWARE\\äRgER\\ΣΊΣΥΦΟΣ", u"GRÖSSE"));
  // Final sigma ς and σ compare equal, so σίσυφοσ finds Σίσυφος.
  EXPECT_TRUE(store->get_value(kUser, u"software\\ärger\\σίσυφοσ", u"größe"));
  // Listings return the spelling used when the key was first created.
  EXPECT_EQ(store->subkeys(kUser, u"software"), std::vector<std::u16string>{u"ÄrGer"});
  EXPECT_EQ(store->value_names(kUser, u"software\\ärger\\σίσυφος"), std::vector<std::u16string>{u"Größe"});
  // Roots are separate.
  EXPECT_FALSE(store->key_exists(RegistryRoot::local_machine, u"Software"));
}

TEST_P(RegistryStoreContract, ReadsCreateTheirKey) {
  EXPECT_FALSE(store->key_exists(kUser, u"New\\Key"));
  // A read of a missing key answers nothing but creates the key and its parent, as the next two
  // lines show.
  EXPECT_FALSE(store->get_value(kUser, u"New\\Key", u"x"));
  EXPECT_TRUE(store->key_exists(kUser, u"new\\key"));
  EXPECT_TRUE(store->key_exists(kUser, u"New"));
  // The empty path is the root itself, which now lists New.
  EXPECT_EQ(store->subkeys(kUser, u""), std::vector<std::u16string>{u"New"});
}

TEST_P(RegistryStoreContract, EmptyElementsOfAPathAreIgnored) {
  ASSERT_TRUE(store->create_key(kUser, u"a\\\\b\\"));
  EXPECT_TRUE(store->key_exists(kUser, u"a\\b"));
  EXPECT_EQ(store->subkeys(kUser, u"a"), std::vector<std::u16string>{u"b"});
}

TEST_P(RegistryStoreContract, EnumerationIsInCreationOrder) {
  // zeta, Alpha, mid is neither alphabetical nor its reverse, so a sorted listing would fail.
  for (const char16_t* name : {u"zeta", u"Alpha", u"mid"}) {
    ASSERT_TRUE(store->create_key(kUser, std::u16string(u"K\\") + name));
    ASSERT_TRUE(store->set_value(kUser, u"K", name, dword_value(0)));
  }
  const std::vector<std::u16string> expected = {u"zeta", u"Alpha", u"mid"};
  EXPECT_EQ(store->subkeys(kUser, u"K"), expected);
  EXPECT_EQ(store->value_names(kUser, u"K"), expected);
  EXPECT_TRUE(store->subkeys(kUser, u"K\\zeta").empty());
  EXPECT_TRUE(store->subkeys(kUser, u"Absent").empty());
  EXPECT_TRUE(store->value_names(kUser, u"Absent").empty());
  EXPECT_FALSE(store->key_exists(kUser, u"Absent"));  // listing creates nothing
  EXPECT_TRUE(store->key_exists(RegistryRoot::users, u""));  // roots always exist
}

TEST_P(RegistryStoreContract, DeleteKeyTakesItsTreeAndNothingElse) {
  // a\bc and a\b] start with the same characters as a\b but are siblings, so deleting a\b must
  // leave them.
  for (const char16_t* key : {u"a\\b", u"a\\b\\c\\d", u"a\\bc", u"a\\b]"}) {
    ASSERT_TRUE(store->set_value(kUser, key, u"v", dword_value(1)));
  }
  // Deletion matches case-insensitively, as A\B removes a\b.
  EXPECT_TRUE(store->delete_key(kUser, u"A\\B"));
  EXPECT_FALSE(store->key_exists(kUser, u"a\\b"));
  EXPECT_FALSE(store->key_exists(kUser, u"a\\b\\c"));
  EXPECT_TRUE(store->get_value(kUser, u"a\\bc", u"v"));
  EXPECT_TRUE(store->get_value(kUser, u"a\\b]", u"v"));
  // The surviving siblings keep their creation order.
  EXPECT_EQ(store->subkeys(kUser, u"a"), (std::vector<std::u16string>{u"bc", u"b]"}));
  // A re-created key is empty.
  EXPECT_FALSE(store->get_value(kUser, u"a\\b\\c\\d", u"v"));
  EXPECT_FALSE(store->delete_key(kUser, u"never"));
  // Neither a key that never existed nor the root itself can be deleted.
  EXPECT_FALSE(store->delete_key(kUser, u""));
}

TEST_P(RegistryStoreContract, DeleteValue) {
  ASSERT_TRUE(store->set_value(kUser, u"k", u"v", dword_value(1)));
  // Deletion matches names case-insensitively; a second delete and a delete in a missing key both
  // report false.
  EXPECT_TRUE(store->delete_value(kUser, u"K", u"V"));
  EXPECT_FALSE(store->get_value(kUser, u"k", u"v"));
  EXPECT_FALSE(store->delete_value(kUser, u"k", u"v"));
  EXPECT_FALSE(store->delete_value(kUser, u"absent", u"v"));
}

INSTANTIATE_TEST_SUITE_P(
    Stores, RegistryStoreContract,
    testing::Values(StoreKind{"sqlite",
                              [](const TempDir& dir) {
                                // The SQLite store keeps its file in the test's own temporary
                                // folder.
                                return std::make_shared<SqliteRegistryStore>((dir / "r.db").string());
                              }},
                    StoreKind{"memory", [](const TempDir&) { return std::make_shared<MemoryRegistryStore>(); }}),
    [](const testing::TestParamInfo<StoreKind>& info) { return std::string(info.param.name); });

// numbered(u"t", 3) gives u"t3".
std::u16string numbered(const char16_t* prefix, int n) {
  return prefix + from_utf8(std::to_string(n));
}

TEST(SqliteRegistryStore, CreatesItsFolderPrivateAndKeepsData) {
  TempDir dir;
  // Two folder levels are missing; the store must create them.
  const std::string path = (dir / "deep/er/registry.db").string();
  {
    SqliteRegistryStore store(path);
    ASSERT_TRUE(store.set_value(kUser, u"k", u"v", dword_value(5)));
  }
  // Masking with perms::all compares only the permission bits, which must be exactly owner read,
  // write and execute.
  EXPECT_EQ(std::filesystem::status(dir / "deep/er").permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
  // A second store on the same path sees the value, read with other case.
  SqliteRegistryStore again(path);
  EXPECT_EQ(again.get_value(kUser, u"K", u"V")->data, dword_value(5).data);
}

TEST(SqliteRegistryStore, ThreadsWriteAtOnceWithoutLoss) {
  TempDir dir;
  SqliteRegistryStore store((dir / "r.db").string());
  constexpr int kThreads = 4, kEach = 100;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      // Threads write to separate keys through one store object; results are ignored here and
      // judged by the counts after join.
      for (int i = 0; i < kEach; ++i) store.set_value(kUser, numbered(u"t", t), numbered(u"v", i), dword_value(i));
    });
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(store.value_names(kUser, numbered(u"t", t)).size(), size_t(kEach));
}

// Runs `body` in a child process with a store of its own; the child's status
// is 0 when the body returned true.
pid_t in_child(const std::string& path, const std::function<bool(SqliteRegistryStore&)>& body) {
  // The child opens its own store on the same file instead of using the parent's.
  const pid_t pid = fork();
  if (pid == 0) {
    SqliteRegistryStore store(path);
    // _exit ends the child without atexit handlers or static destructors, which belong to the
    // parent's copy of the program.
    _exit(body(store) ? 0 : 1);
  }
  return pid;
}

int wait_for(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal yields -1, otherwise its exit code.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SqliteRegistryStore, ProcessesWriteAtOnceWithoutLossAndSeeEachOther) {
  TempDir dir;
  const std::string path = (dir / "r.db").string();
  SqliteRegistryStore store(path);
  ASSERT_FALSE(store.get_value(kUser, u"shared", u"from child"));  // this connection is open from here on

  constexpr int kEach = 300;
  // Each child writes 300 numbered values and then a marker value named by its key alone, exiting
  // 1 on the first failed write.
  auto writer = [](const char16_t* key) {
    return [key](SqliteRegistryStore& child) {
      for (int i = 0; i < kEach; ++i) {
        if (!child.set_value(kUser, u"shared", numbered(key, i), dword_value(i))) return false;
      }
      return child.set_value(kUser, u"shared", key, dword_value(1));
    };
  };
  const pid_t first = in_child(path, writer(u"a"));
  const pid_t second = in_child(path, writer(u"b"));
  EXPECT_EQ(wait_for(first), 0);
  EXPECT_EQ(wait_for(second), 0);

  // 2 × 300 numbered names plus the two markers a and b make 602.
  EXPECT_EQ(store.value_names(kUser, u"shared").size(), size_t(2 * kEach + 2));
  EXPECT_EQ(store.get_value(kUser, u"shared", u"b299")->data, dword_value(299).data);

  // The other direction: a value written here is read by a new process.
  ASSERT_TRUE(store.set_value(kUser, u"shared", u"from parent", dword_value(42)));
  // A fresh process reads what this connection wrote.
  EXPECT_EQ(wait_for(in_child(path, [](SqliteRegistryStore& child) {
              auto v = child.get_value(kUser, u"shared", u"from parent");
              return v && v->data == dword_value(42).data;
            })),
            0);
  // And a value written by another process after this connection was opened.
  EXPECT_EQ(wait_for(in_child(path, [](SqliteRegistryStore& child) {
              return child.set_value(kUser, u"shared", u"from child", dword_value(3));
            })),
            0);
  // This already-open connection sees a value a child wrote afterwards.
  EXPECT_TRUE(store.get_value(kUser, u"shared", u"from child"));
}

// Reads and listings come back empty, every other call reports false.
void expect_every_operation_fails(platform::RegistryStore& store) {
  EXPECT_FALSE(store.create_key(kUser, u"k"));
  EXPECT_FALSE(store.key_exists(kUser, u"k"));
  EXPECT_FALSE(store.get_value(kUser, u"k", u"v"));
  EXPECT_FALSE(store.set_value(kUser, u"k", u"v", dword_value(1)));
  EXPECT_FALSE(store.delete_value(kUser, u"k", u"v"));
  EXPECT_FALSE(store.delete_key(kUser, u"k"));
  EXPECT_TRUE(store.subkeys(kUser, u"").empty());
  EXPECT_TRUE(store.value_names(kUser, u"").empty());
}

TEST(SqliteRegistryStore, DamagedOrUnreachableDatabaseFailsCleanly) {
  TempDir dir;
  // 4096 bytes of one repeated value are not a database file.
  write_bytes(dir / "garbage.db", std::string(4096, '\x5A'));
  // file is a regular file, so file/registry.db cannot be created beneath it.
  write_bytes(dir / "file", "x");
  for (const char* name : {"garbage.db", "file/registry.db"}) {
    SCOPED_TRACE(name);
    testing::internal::CaptureStderr();
    SqliteRegistryStore store((dir / name).string());
    expect_every_operation_fails(store);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;  // one line, not one per call
  }
  EXPECT_EQ(read_bytes(dir / "garbage.db"), std::string(4096, '\x5A'));  // left as it was
}

TEST(SqliteRegistryStore, DamagedPagesFailCleanly) {
  TempDir dir;
  const auto path = dir / "r.db";
  {
    SqliteRegistryStore store(path.string());  // closing the last connection folds the log into the file
    for (int i = 0; i < 50; ++i) ASSERT_TRUE(store.set_value(kUser, numbered(u"k", i), u"v", dword_value(i)));
  }
  std::string bytes = read_bytes(path);
  for (size_t i = 100; i < bytes.size(); i += 7) bytes[i] = '\x77';  // the 100-byte header stays whole
  write_bytes(path, bytes);
  testing::internal::CaptureStderr();
  SqliteRegistryStore store(path.string());
  // Whatever each call answers, none may crash or hang.
  for (int i = 0; i < 50; ++i) {
    store.get_value(kUser, numbered(u"k", i), u"v");
    store.set_value(kUser, numbered(u"k", i), u"w", dword_value(i));
    store.subkeys(kUser, u"");
    store.delete_key(kUser, numbered(u"k", i));
  }
  testing::internal::GetCapturedStderr();
}

}  // namespace
