/*
 * Drives the vantoro-reg tool as a child process on a database in the test's own folder. The tests
 * exercise set, get, list, delete, export and import. Exit status is 0 on success, 1 when
 * something is missing, skipped or unusable, and 2 for bad arguments or bad dumps. Some tests open
 * the same database through SqliteRegistryStore to seed or inspect it, and one installs it as the
 * process's registry store to show that the tool and the library share data. Export output is
 * compared byte for byte, and importing an export into a fresh database must reproduce the same
 * export.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "platform/registry.h"
#include "platform/linux/registry/sqlite_registry_store.h"
#include "base/utf.h"
#include "support/run_program.h"
#include "support/test_paths.h"

namespace {

using platform::RegistryRoot;
using platform::RegistryType;

using Result = ProgramRun;

// Runs the tool on the database `db` with `input` on its standard input.
Result run_tool(const std::filesystem::path& db, std::vector<std::string> args, const std::string& input = "") {
  // The tool path becomes argv[0], VANTORO_REGISTRY selects the database, and input is fed to
  // standard input.
  args.insert(args.begin(), VANTORO_BINARY_DIR "/bin/vantoro-reg");
  return run_program(std::move(args), {.input = input, .env = {"VANTORO_REGISTRY=" + db.string()}});
}

class RegTool : public testing::Test {
 protected:
  Result run(std::vector<std::string> args, const std::string& input = "") {
    return run_tool(db, std::move(args), input);
  }
  // On failure, reports the command and the tool's standard error.
  void expect_done(std::vector<std::string> args) {
    const Result r = run(args);
    EXPECT_EQ(r.status, 0) << args[0] << ": " << r.err;
  }

  TempDir dir;
  std::filesystem::path db = dir / "registry.db";
};

const std::string kOrba = "HKEY_CURRENT_USER\\Software\\ORBA";

// Every case overwrites the same value and reads it back. A dword is printed in decimal, so
// 0xFFFFFFFF prints as 4294967295. The sequence \0 inside a multi_sz argument splits it into
// items, one per printed line. Binary and other raw types print lowercase hex after their type
// name, while raw bytes given for a known type print as that type's text.
TEST_F(RegTool, SetThenGetEveryType) {
  struct Case {
    std::vector<std::string> values;
    std::string type;
    std::string printed;
  };
  const Case cases[] = {
      {{"hello wörld"}, "sz", "hello wörld"},
      {{""}, "sz", ""},
      {{"%windows%\\ctlpnl.exe"}, "expand_sz", "%windows%\\ctlpnl.exe"},
      {{"42"}, "dword", "42"},
      {{"0xFFFFFFFF"}, "dword", "4294967295"},
      {{"a", "b\\0c"}, "multi_sz", "a\nb\nc"},
      {{"00ff10"}, "binary", "binary:00ff10"},
      {{""}, "binary", "binary:"},
      {{"0A0b"}, "hex(9)", "hex(9):0a0b"},
      {{"61000000"}, "hex(1)", "a"},  // raw bytes of a known type
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type + " " + c.values[0]);
    std::vector<std::string> args = {"set", kOrba, "Value", c.type};
    args.insert(args.end(), c.values.begin(), c.values.end());
    expect_done(args);
    // Key and value name are spelled in a different case from the set, so lookups must ignore
    // case.
    const Result got = run({"get", "HKEY_CURRENT_USER\\SOFTWARE\\orba", "VALUE"});
    EXPECT_EQ(got.status, 0) << got.err;
    EXPECT_EQ(got.out, c.printed + "\n");
  }
}

// Installs a store on the tool's database as the process's registry, then checks both directions:
// the tool's writes are read by the library, and a library write is read by the tool. Names again
// differ in case between writer and reader.
TEST_F(RegTool, SharesTheDatabaseWithTheProgram) {
  auto store = std::make_shared<platform::SqliteRegistryStore>(db.string());
  const auto previous = platform::replace_registry_store(store);
  expect_done({"set", kOrba, "Language", "sz", "english"});
  expect_done({"set", kOrba, "Log", "dword", "1"});
  std::u16string language;
  uint32_t log = 0;
  EXPECT_TRUE(read_string(u"HKEY_CURRENT_USER\\Software\\ORBA", u"language", language));
  EXPECT_EQ(language, u"english");
  EXPECT_TRUE(read_dword(u"HKEY_CURRENT_USER\\Software\\ORBA", u"LOG", log));
  EXPECT_EQ(log, 1u);
  ASSERT_TRUE(write_string(u"HKEY_LOCAL_MACHINE\\Apps\\Game", u"Name", u"Spiel"));
  EXPECT_EQ(run({"get", "HKEY_LOCAL_MACHINE\\apps\\game", "name"}).out, "Spiel\n");
  platform::replace_registry_store(previous);
}

TEST_F(RegTool, ListDeleteAndMissingThings) {
  expect_done({"set", kOrba + "\\Vantoro", "Language", "sz", "english"});
  expect_done({"set", kOrba, "Log", "dword", "0"});
  expect_done({"set", kOrba, "Say \"hi\"", "sz", "a\\b"});
  Result list = run({"list", kOrba});
  EXPECT_EQ(list.status, 0);
  // Subkeys come first with a trailing backslash, then values as "name"=type:data. Quotes and
  // backslashes are escaped in names and sz data, so the name Say "hi" is written "Say \"hi\"" and
  // a\b is written "a\\b".
  EXPECT_EQ(list.out, "Vantoro\\\n\"Log\"=dword:0\n\"Say \\\"hi\\\"\"=sz:\"a\\\\b\"\n");

  struct Case {
    std::vector<std::string> args;
    int status;
    std::string says;
  };
  // Missing keys or values give status 1. Deleting a root, with or without a trailing backslash,
  // is a usage error with status 2.
  const Case cases[] = {
      {{"get", kOrba, "Absent"}, 1, "no value \"Absent\""},
      {{"get", kOrba + "\\Absent", "x"}, 1, "no key"},
      {{"list", kOrba + "\\Absent"}, 1, "no key"},
      {{"delete", kOrba, "Absent"}, 1, "no value"},
      {{"delete", kOrba + "\\Absent"}, 1, "no key"},
      {{"delete", "HKEY_CURRENT_USER"}, 2, "root cannot be deleted"},
      {{"delete", "HKEY_CURRENT_USER\\"}, 2, "root cannot be deleted"},
  };
  for (const Case& c : cases) {
    const Result r = run(c.args);
    EXPECT_EQ(r.status, c.status) << c.args[0] << " " << c.args[1];
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  // Looking at a missing key does not create it.
  EXPECT_EQ(run({"list", kOrba}).out, list.out);

  // Deleting a value name removes just that value, and deleting a key removes it with its
  // contents. Both ignore case.
  expect_done({"delete", kOrba, "log"});
  expect_done({"delete", kOrba + "\\VANTORO"});
  EXPECT_EQ(run({"list", kOrba}).out, "\"Say \\\"hi\\\"\"=sz:\"a\\\\b\"\n");
}

// Every case must exit 2. A dword accepts decimal or 0x hex up to 4294967295 and rejects overflow,
// signs, trailing letters, a bare "0x", leading spaces and empty text. Binary needs an even count
// of hex digits, and sz takes exactly one VALUE.
TEST_F(RegTool, RefusesBadArgumentsWithUsageStatus) {
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  const Case cases[] = {
      {{}, "usage"},
      {{"frobnicate"}, "unknown command"},
      {{"get", kOrba}, "wrong arguments"},
      {{"get", "HKEY_CURRENT_CONFIG\\Software", "x"}, "unknown root"},
      {{"set", "HKEY_CURRENT_USERX\\a", "n", "sz", "v"}, "unknown root"},
      {{"list", "Software\\ORBA"}, "unknown root"},
      {{"set", kOrba, "n", "qword", "1"}, "unknown type"},
      {{"set", kOrba, "n", "hex(x)", "00"}, "unknown type"},
      {{"set", kOrba, "n", "dword", "4294967296"}, "bad dword"},
      {{"set", kOrba, "n", "dword", "-1"}, "bad dword"},
      {{"set", kOrba, "n", "dword", "12abc"}, "bad dword"},
      {{"set", kOrba, "n", "dword", "0x"}, "bad dword"},
      {{"set", kOrba, "n", "dword", "0x100000000"}, "bad dword"},
      {{"set", kOrba, "n", "dword", " 1"}, "bad dword"},
      {{"set", kOrba, "n", "dword", ""}, "bad dword"},
      {{"set", kOrba, "n", "binary", "0g"}, "bad hexadecimal"},
      {{"set", kOrba, "n", "binary", "123"}, "bad hexadecimal"},
      {{"set", kOrba, "n", "sz", "a", "b"}, "one VALUE"},
      {{"set", kOrba, "n", "sz"}, "one VALUE"},
  };
  for (const Case& c : cases) {
    const Result r = run(c.args);
    EXPECT_EQ(r.status, 2) << (c.args.empty() ? "" : c.args.back());
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  // No refused command may write anything.
  EXPECT_EQ(run({"list", "HKEY_CURRENT_USER"}).out, "");  // nothing was written
  const Result help = run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Dump format"), std::string::npos);
}

// Every key on the path gets its own bracketed header, even without values, as Software and Empty
// show. sz escapes quotes and newlines, multi_sz lists quoted items separated by commas, and an
// empty value name is written "". Exporting a key covers it and its subkeys only.
TEST_F(RegTool, ExportWritesTheDocumentedForm) {
  expect_done({"set", kOrba, "Log", "dword", "1"});
  expect_done({"set", kOrba, "Language", "sz", "eng\"lish\"\n"});
  expect_done({"set", kOrba, "List", "multi_sz", "one", "two"});
  expect_done({"set", kOrba + "\\Empty\\Deeper", "", "binary", "00ff"});
  expect_done({"set", "HKEY_LOCAL_MACHINE", "AtRoot", "hex(11)", "0102"});
  const Result dump = run({"export"});
  EXPECT_EQ(dump.status, 0) << dump.err;
  EXPECT_EQ(dump.out,
            "[HKEY_LOCAL_MACHINE]\n"
            "\"AtRoot\"=hex(11):0102\n"
            "[HKEY_CURRENT_USER\\Software]\n"
            "[HKEY_CURRENT_USER\\Software\\ORBA]\n"
            "\"Log\"=dword:1\n"
            "\"Language\"=sz:\"eng\\\"lish\\\"\\n\"\n"
            "\"List\"=multi_sz:\"one\",\"two\"\n"
            "[HKEY_CURRENT_USER\\Software\\ORBA\\Empty]\n"
            "[HKEY_CURRENT_USER\\Software\\ORBA\\Empty\\Deeper]\n"
            "\"\"=binary:00ff\n");
  EXPECT_EQ(run({"export", kOrba + "\\Empty"}).out,
            "[HKEY_CURRENT_USER\\Software\\ORBA\\Empty]\n"
            "[HKEY_CURRENT_USER\\Software\\ORBA\\Empty\\Deeper]\n"
            "\"\"=binary:00ff\n");
}

// Seeds values the dump format must escape or keep exactly: brackets and non-ASCII in keys,
// control characters and a lone surrogate in names, sz with and without terminator or with an
// inner NUL, a two-byte dword, empty lists, a value with no data, and an empty key. The block
// destroys the store before the tool touches the file.
TEST_F(RegTool, ExportThenImportGivesTheSameRegistry) {
  {
    platform::SqliteRegistryStore store(db.string());
    auto set = [&](RegistryRoot root, std::u16string key, std::u16string name, RegistryType type,
                   std::vector<uint8_t> data) { ASSERT_TRUE(store.set_value(root, key, name, {type, data})); };
    set(RegistryRoot::current_user, u"Odd]Key\\Ünï", u"line\nbreak\t\\ \"q\"", RegistryType::sz, {'x', 0, 0, 0});
    set(RegistryRoot::current_user, u"Odd]Key", std::u16string(u"lone \xD800 surrogate 😀"), RegistryType::expand_sz,
        {0x3D, 0xD8, 0x00, 0xDE, 0, 0});
    set(RegistryRoot::current_user, u"Odd]Key", u"sz without its NUL", RegistryType::sz, {'a', 0});
    set(RegistryRoot::current_user, u"Odd]Key", u"sz with a NUL inside", RegistryType::sz, {'a', 0, 0, 0, 'b', 0, 0, 0});
    set(RegistryRoot::current_user, u"Odd]Key", u"short dword", RegistryType::dword, {1, 2});
    set(RegistryRoot::current_user, u"Odd]Key", u"empty list", RegistryType::multi_sz, {0, 0});
    set(RegistryRoot::current_user, u"Odd]Key", u"list of one empty text", RegistryType::multi_sz, {0, 0, 0, 0});
    set(RegistryRoot::classes_root, u".txt", u"", RegistryType::sz, {0, 0});
    set(RegistryRoot::users, u"S-1", u"n", RegistryType::none, {});
    ASSERT_TRUE(store.create_key(RegistryRoot::local_machine, u"Empty\\Key"));
  }
  const Result first = run({"export"});
  ASSERT_EQ(first.status, 0) << first.err;
  // A comment line and a blank line in front must be ignored, since the re-export has to equal the
  // first export.
  write_bytes(dir / "dump.txt", "; a comment\n\n" + first.out);

  const auto copy = dir / "copy.db";
  const Result imported = run_tool(copy, {"import", (dir / "dump.txt").string()});
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_EQ(run_tool(copy, {"export"}).out, first.out);
  // And from standard input, with CR LF line ends.
  std::string crlf;
  // Turns every \n into \r\n, so import from "-" must accept CR LF line ends.
  for (char c : first.out) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  const auto third = dir / "third.db";
  ASSERT_EQ(run_tool(third, {"import", "-"}, crlf).status, 0);
  EXPECT_EQ(run_tool(third, {"export"}).out, first.out);
}

// A key whose name contains a newline cannot be written in the dump form. Export leaves it and its
// subkey out, still writes the other keys, exits 1 and reports the skip on standard error.
TEST_F(RegTool, ExportSkipsKeysItCannotWriteAndSaysSo) {
  {
    platform::SqliteRegistryStore store(db.string());
    ASSERT_TRUE(store.create_key(RegistryRoot::current_user, u"bad\nkey\\below"));
    ASSERT_TRUE(store.create_key(RegistryRoot::current_user, u"good"));
  }
  const Result r = run({"export"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("skipped"), std::string::npos);
  EXPECT_EQ(r.out, "[HKEY_CURRENT_USER\\good]\n");
}

// Every bad dump except the first follows a valid section, yet HKEY_CURRENT_USER stays empty. That
// shows the whole dump is checked before anything is written. Each error names a line, and a
// missing input file gives status 1.
TEST_F(RegTool, ImportChecksEverythingBeforeWriting) {
  const std::string good = "[HKEY_CURRENT_USER\\first]\n\"ok\"=dword:1\n";
  const std::string bad_dumps[] = {
      "\"v\"=dword:1\n",                                   // a value before any key
      good + "[HKEY_CURRENT_CONFIG\\x]\n",
      good + "[HKEY_CURRENT_USER\\x\n",
      good + "\"v\"=dword:99999999999\n",
      good + "\"v\"=sz:\"open\n",
      good + "\"v\"=sz:\"a\" junk\n",
      good + "\"v\"=sz:\"a\",\"b\"\n",
      good + "\"v\"=sz:\"\\q\"\n",
      good + "\"v\"=sz:\"\\u12\"\n",
      good + "\"v\"=multi_sz:\"a\",\n",
      good + "\"v\"=binary:abc\n",
      good + "\"v\"=hex(1):\"text\"\n",
      good + "\"v\"=float:1\n",
      good + "\"v\" dword:1\n",
      good + "v=dword:1\n",
  };
  for (const std::string& dump : bad_dumps) {
    const Result r = run({"import", "-"}, dump);
    EXPECT_EQ(r.status, 2) << dump;
    EXPECT_NE(r.err.find("line "), std::string::npos) << r.err;
    const Result list = run({"list", "HKEY_CURRENT_USER"});
    EXPECT_EQ(list.status, 0) << list.err;
    EXPECT_EQ(list.out, "") << dump;
  }
  EXPECT_EQ(run({"import", (dir / "missing").string()}).status, 1);
}

// An import is one transaction: killed at any moment, it has written all of
// its values or none.
TEST_F(RegTool, ImportKilledHalfWayLeavesAllOrNothing) {
  // 20000 values make the import last long enough for the kills to land mid-way.
  constexpr int kValues = 20000;
  std::string dump = "[HKEY_CURRENT_USER\\Software\\Import]\n";
  for (int i = 0; i < kValues; ++i) dump += "\"v" + std::to_string(i) + "\"=dword:" + std::to_string(i) + "\n";
  const std::string dump_file = (dir / "dump.txt").string();
  write_bytes(dump_file, dump);
  for (int moment_ms : {5, 10, 20, 40, 60, 80, 120, 160, 250, 400}) {
    const std::filesystem::path database = dir / ("killed" + std::to_string(moment_ms) + ".db");
    const std::string environment = "VANTORO_REGISTRY=" + database.string();
    const char* tool = VANTORO_BINARY_DIR "/bin/vantoro-reg";
    // Spawned directly rather than through run_program so the test holds the pid and can kill the
    // tool. The environment holds only the database variable.
    std::vector<char*> argv{const_cast<char*>(tool), const_cast<char*>("import"), const_cast<char*>(dump_file.c_str()),
                            nullptr};
    std::vector<char*> env{const_cast<char*>(environment.c_str()), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, tool, nullptr, nullptr, argv.data(), env.data()), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(moment_ms));
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    platform::SqliteRegistryStore store(database.string());
    const size_t written = store.value_names(RegistryRoot::current_user, u"Software\\Import").size();
    EXPECT_TRUE(written == 0 || written == size_t(kValues)) << written << " values after a kill at " << moment_ms << " ms";
  }
  // An uninterrupted import into the fixture's database writes all 20000 values.
  expect_done({"import", dump_file});
  platform::SqliteRegistryStore store(db.string());
  EXPECT_EQ(store.value_names(RegistryRoot::current_user, u"Software\\Import").size(), size_t(kValues));
}

TEST_F(RegTool, UnusableDatabaseFails) {
  // 2048 bytes of 'g' are no database. Reading, writing and exporting must each fail with status
  // 1.
  write_bytes(db, std::string(2048, 'g'));
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"get", kOrba, "x"}, {"set", kOrba, "x", "dword", "1"}, {"export"}}) {
    const Result r = run(args);
    EXPECT_EQ(r.status, 1) << args[0];
    EXPECT_NE(r.err.find("cannot be used"), std::string::npos) << r.err;
  }
}

}  // namespace
