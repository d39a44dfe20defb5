/*
 * Tests the Linux single-instance machinery: the hand-over record's byte format and its
 * incremental decoder, the peer and folder checks, and the instance channel on a Unix socket in
 * the runtime folder. It also tests show_running_instance with Application, which hands a later
 * launch's command line over to the running one. RuntimeDir gives each test a private runtime
 * folder, and Received collects records from the channel's thread under a mutex. connect_to and
 * send_raw talk to the socket directly, to send partial, stalled or oversize records.
 */
#include "app/single_instance.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/application.h"
#include "platform/linux/instance/instance_paths.h"
#include "platform/single_instance.h"
#include "skin/form.h"
#include "support/fake_display.h"
#include "support/hang_guard.h"
#include "support/scoped_registry.h"
#include "support/test_paths.h"

namespace {

using platform::HandOverRecord;
using platform::HandOverReply;
using platform::HandOverResult;

// Points $XDG_RUNTIME_DIR at a fresh private folder for the test's life.
class RuntimeDir {
 public:
  RuntimeDir() {
    // The old value is saved so the destructor can put it back, or unset the variable when there
    // was none.
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    if (old) saved_ = old;
    // 0700 because only a folder closed to others is used as the instance folder; the
    // InstanceFolder test shows 0755 being turned down.
    chmod(dir_.path().c_str(), 0700);
    setenv("XDG_RUNTIME_DIR", dir_.path().c_str(), 1);
  }
  ~RuntimeDir() {
    if (saved_) {
      setenv("XDG_RUNTIME_DIR", saved_->c_str(), 1);
    } else {
      unsetenv("XDG_RUNTIME_DIR");
    }
  }
  const std::filesystem::path& path() const { return dir_.path(); }

 private:
  TempDir dir_;
  std::optional<std::string> saved_;
};

// What a channel received, from its own thread.
struct Received {
  std::mutex mutex;
  std::vector<HandOverRecord> records;
  platform::HandOverReceiver receiver(HandOverReply answer = HandOverReply::queued) {
    // Copies each record under the lock and gives the fixed answer; it captures this, so Received
    // must outlive the channel.
    return [this, answer](const HandOverRecord& record) {
      std::lock_guard lock(mutex);
      records.push_back(record);
      return answer;
    };
  }
};

// A connection to the socket, or -1.
int connect_to(const std::string& socket_path) {
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, socket_path.c_str());
  // Fails when nothing listens, as with a stale socket, and then yields -1.
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Sends raw bytes to the channel of `name` and returns the answer byte (-1 for none).
int send_raw(const std::string& socket_path, const std::vector<uint8_t>& bytes) {
  int fd = connect_to(socket_path);
  if (fd < 0) return -1;
  // MSG_NOSIGNAL keeps a closed peer from raising SIGPIPE; the send result is not checked, because
  // the answer byte tells the outcome.
  send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  uint8_t answer = 0;
  // recv returns 0 when the channel closes without answering, which yields -1.
  ssize_t got = recv(fd, &answer, 1, 0);
  close(fd);
  return got == 1 ? answer : -1;
}

TEST(HandOverRecord, IsDataWordByteCountAndLittleEndianText) {
  // The data word 0 as four little-endian bytes, then the byte count 4 for two UTF-16 units, then
  // 'a' as 61 00 and U+0416 as 16 04.
  std::vector<uint8_t> bytes = platform::encode_hand_over(HandOverRecord{0, u"a\u0416"});
  EXPECT_EQ(bytes, (std::vector<uint8_t>{0, 0, 0, 0, 4, 0, 0, 0, 'a', 0, 0x16, 0x04}));

  // A count of FE FF read little-endian is 65534, exactly kMaxHandOverBytes; FF FF is one more and
  // is refused, as is FFFFFFFF.
  std::array<uint8_t, 8> header{7, 0, 0, 0, 0xFE, 0xFF, 0, 0};
  uint32_t data = 0, count = 0;
  EXPECT_TRUE(platform::decode_hand_over_header(header, data, count));
  EXPECT_EQ(data, 7u);
  EXPECT_EQ(count, platform::kMaxHandOverBytes);
  header[4] = 0xFF;  // one byte over the limit
  EXPECT_FALSE(platform::decode_hand_over_header(header, data, count));
  header = {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_FALSE(platform::decode_hand_over_header(header, data, count));

  // A trailing odd byte is dropped: five bytes decode to two units.
  const uint8_t odd[] = {'h', 0, 'i', 0, 'x'};
  EXPECT_EQ(platform::decode_hand_over_text(odd), u"hi");
}

TEST(HandOverRecord, DecoderTakesTheRecordHoweverItArrives) {
  using State = platform::HandOverDecoder::State;
  const std::vector<uint8_t> bytes = platform::encode_hand_over(HandOverRecord{3, u"autorun"});
  // Feeds the record in pieces of every size from 1 up to its full length, never more than the
  // decoder wants, so every split point is tried.
  for (size_t piece = 1; piece <= bytes.size(); ++piece) {
    platform::HandOverDecoder decoder;
    for (size_t at = 0; at < bytes.size();) {
      EXPECT_EQ(decoder.state(), State::more) << piece;
      const size_t n = std::min({piece, bytes.size() - at, decoder.wanted()});
      decoder.add(std::span<const uint8_t>(bytes).subspan(at, n));
      at += n;
    }
    ASSERT_EQ(decoder.state(), State::complete) << piece;
    EXPECT_EQ(decoder.record().data, 3u);
    EXPECT_EQ(decoder.record().text, u"autorun");
    EXPECT_EQ(decoder.wanted(), 0u);
  }
  const struct {
    std::vector<uint8_t> bytes;
    State state;
  } cases[] = {
      {{0, 0, 0, 0, 0, 0, 0, 0}, State::complete},             // an empty text
      {{0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 'a'}, State::refused},    // one byte over the limit
      {{0, 0, 0, 0, 4, 0, 0, 0, 'a', 0, 'b', 0, 'c'}, State::complete},  // what follows the record is not taken
      {{0, 0, 0, 0, 4, 0, 0}, State::more},
  };
  for (const auto& c : cases) {
    platform::HandOverDecoder decoder;
    EXPECT_EQ(decoder.add(c.bytes), c.state) << c.bytes.size();
  }
}

TEST(HandOverPeer, OnlyTheSameUserMayHandOver) {
  struct Case {
    uint32_t peer_uid, own_uid;
    bool allowed;
  };
  // A peer is allowed only with the same uid, which includes root handing over to root.
  for (const Case& c : {Case{1000, 1000, true}, Case{0, 1000, false}, Case{1001, 1000, false}, Case{0, 0, true}}) {
    EXPECT_EQ(platform::peer_allowed(platform::PeerCredential{c.peer_uid, 42}, c.own_uid), c.allowed)
        << c.peer_uid << " to " << c.own_uid;
  }
}

TEST(InstanceFolder, OnlyARealDirectoryOfTheUserClosedToOthers) {
  struct Case {
    mode_t mode;
    uid_t owner;
    bool usable;
  };
  // The folder must be a real directory owned by the uid with no group or other bits; 0500 without
  // write still passes, while a symlink, a plain file and a sticky 01777 folder fail.
  const Case cases[] = {
      {S_IFDIR | 0700, 1000, true},  {S_IFDIR | 0500, 1000, true},   {S_IFDIR | 0750, 1000, false},
      {S_IFDIR | 0701, 1000, false}, {S_IFDIR | 0700, 1001, false},  {S_IFLNK | 0777, 1000, false},
      {S_IFREG | 0600, 1000, false}, {S_IFDIR | 01777, 1000, false},
  };
  for (const Case& c : cases) {
    struct stat status {};
    status.st_mode = c.mode;
    status.st_uid = c.owner;
    EXPECT_EQ(platform::instance::private_folder(status, 1000), c.usable) << std::oct << c.mode << " " << c.owner;
  }
}

TEST(InstanceFolder, RuntimeFolderWhenPrivateElseOwnFolderInTmp) {
  RuntimeDir runtime;
  EXPECT_EQ(platform::instance::instance_folder(), runtime.path().string());
  // The lock and socket paths are the name plus .lock and .socket; an empty name, ".." or a name
  // with a slash gets no paths.
  std::optional<platform::instance::InstancePaths> paths = platform::instance::instance_paths(u"SkinnerClass_Vantoro");
  ASSERT_TRUE(paths);
  EXPECT_EQ(paths->lock, (runtime.path() / "SkinnerClass_Vantoro.lock").string());
  EXPECT_EQ(paths->socket, (runtime.path() / "SkinnerClass_Vantoro.socket").string());
  for (const char16_t* bad : {u"", u"..", u"a/b"}) EXPECT_FALSE(platform::instance::instance_paths(bad));

  // Once the runtime folder is opened to others, the fallback under /tmp is made and must itself
  // pass the private-folder check.
  chmod(runtime.path().c_str(), 0755);  // others may look in: not good enough
  std::string fallback = "/tmp/vantoro-" + std::to_string(getuid());
  EXPECT_EQ(platform::instance::instance_folder(), fallback);
  struct stat status {};
  ASSERT_EQ(lstat(fallback.c_str(), &status), 0);
  EXPECT_TRUE(platform::instance::private_folder(status, getuid()));
}

TEST(InstanceChannel, DeliversRecordsAndRefusesOversizeOnes) {
  RuntimeDir runtime;
  Received received;
  // With no channel open, nothing listens.
  EXPECT_EQ(platform::hand_over(u"SkinnerClass_T", HandOverRecord{0, u"x"}), HandOverResult::no_instance);
  {
    auto channel = platform::open_instance_channel(u"SkinnerClass_T", received.receiver());
    ASSERT_TRUE(channel);
    std::string socket_path = (runtime.path() / "SkinnerClass_T.socket").string();
    struct stat status {};
    ASSERT_EQ(lstat(socket_path.c_str(), &status), 0);
    // The socket is closed to group and others.
    EXPECT_EQ(status.st_mode & 0777, 0600u);

    EXPECT_EQ(platform::hand_over(u"SkinnerClass_T", HandOverRecord{0, u"hello world"}), HandOverResult::delivered);
    EXPECT_EQ(platform::hand_over(u"SkinnerClass_T", HandOverRecord{5, u""}), HandOverResult::delivered);

    // The bytes 00 00 01 00 announce 65536, two more than the limit, so the channel replies
    // refused.
    std::vector<uint8_t> oversize = {0, 0, 0, 0, 0, 0, 1, 0};  // 65536 bytes announced
    oversize.resize(oversize.size() + 65536, 'a');
    EXPECT_EQ(send_raw(socket_path, oversize), int(HandOverReply::refused));
    // A sender that stops half-way is dropped; the channel goes on.
    EXPECT_EQ(send_raw(socket_path, {0, 0, 0, 0, 8, 0, 0, 0, 'a', 0}), -1);
    EXPECT_EQ(platform::hand_over(u"SkinnerClass_T", HandOverRecord{0, u"after"}), HandOverResult::delivered);
  }
  // The channel is gone at this point, so its thread no longer adds records.
  std::lock_guard lock(received.mutex);
  ASSERT_EQ(received.records.size(), 3u);
  EXPECT_EQ(received.records[0].text, u"hello world");
  EXPECT_EQ(received.records[1].data, 5u);
  EXPECT_EQ(received.records[1].text, u"");
  EXPECT_EQ(received.records[2].text, u"after");
  // The channel removed its socket: nobody listens any more.
  EXPECT_FALSE(std::filesystem::exists(runtime.path() / "SkinnerClass_T.socket"));
  EXPECT_EQ(platform::hand_over(u"SkinnerClass_T", HandOverRecord{0, u"x"}), HandOverResult::no_instance);
}

TEST(InstanceChannel, StaleSocketCountsAsNoInstanceAndIsReplaced) {
  RuntimeDir runtime;
  std::string socket_path = (runtime.path() / "SkinnerClass_T.socket").string();
  {
    // Left behind by an instance that crashed: bound, never listened to again.
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, socket_path.c_str());
    // Binding and closing leave a socket file that no one listens on, so connections to it are
    // refused.
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    close(fd);
  }
  // The refused connection counts as no instance, and opening the channel then replaces the stale
  // file.
  EXPECT_EQ(platform::hand_over(u"SkinnerClass_T", HandOverRecord{0, u"x"}), HandOverResult::no_instance);
  Received received;
  auto channel = platform::open_instance_channel(u"SkinnerClass_T", received.receiver(HandOverReply::dialog));
  ASSERT_TRUE(channel);
  // The receiver answers dialog, and hand_over passes that answer back.
  EXPECT_EQ(platform::hand_over(u"SkinnerClass_T", HandOverRecord{0, u"x"}), HandOverResult::dialog);

  // A plain file at the socket path is not replaced: opening the channel fails.
  write_bytes(runtime.path() / "SkinnerClass_U.socket", "not a socket");
  EXPECT_FALSE(platform::open_instance_channel(u"SkinnerClass_U", received.receiver()));
}

// Clients of the same user that connect and then send nothing, too little or
// too slowly: each is dropped at the deadline of its record, and meanwhile a
// later launch is served at once beside them.
TEST(InstanceChannel, IdleAndSlowPeersDoNotHoldUpALaunch) {
  struct Peers {
    std::vector<int> fds;
    std::atomic<bool> stop{false};
    std::thread trickle;
    // Stops and joins the trickle thread before closing the descriptors, so it never sends on a
    // closed one.
    ~Peers() {
      stop = true;
      if (trickle.joinable()) trickle.join();
      for (int fd : fds) close(fd);
    }
  };
  const struct {
    const char* what;
    void (*arrange)(const std::string& socket, Peers& peers);
  } cases[] = {
      {"three peers that send nothing",
       [](const std::string& socket, Peers& peers) {
         for (int i = 0; i < 3; ++i) peers.fds.push_back(connect_to(socket));
       }},
      {"a peer that sends one byte every 1.5 s",
       [](const std::string& socket, Peers& peers) {
         const int fd = connect_to(socket);
         peers.fds.push_back(fd);
         peers.trickle = std::thread([fd, &peers] {
           const uint8_t record[] = {0, 0, 0, 0, 2, 0, 0, 0, 'x', 0};
           for (uint8_t byte : record) {
             send(fd, &byte, 1, MSG_NOSIGNAL);
             // 150 sleeps of 10 ms make 1.5 s per byte, checking stop every 10 ms so teardown does
             // not wait out the pause.
             for (int i = 0; i < 150 && !peers.stop; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
             if (peers.stop) return;
           }
         });
       }},
      {"two peers that announce 65534 bytes and stall",
       [](const std::string& socket, Peers& peers) {
         // Announces 65534 bytes, then sends one byte and stalls.
         const uint8_t header[] = {0, 0, 0, 0, 0xFE, 0xFF, 0, 0, 'a'};
         for (int i = 0; i < 2; ++i) {
           peers.fds.push_back(connect_to(socket));
           send(peers.fds.back(), header, sizeof header, MSG_NOSIGNAL);
         }
       }},
      {"200 peers that send nothing",
       [](const std::string& socket, Peers& peers) {
         for (int i = 0; i < 200; ++i) peers.fds.push_back(connect_to(socket));
       }},
  };
  for (const auto& c : cases) {
    RuntimeDir runtime;
    Received received;
    auto channel = platform::open_instance_channel(u"SkinnerClass_T", received.receiver());
    ASSERT_TRUE(channel);
    Peers peers;
    c.arrange((runtime.path() / "SkinnerClass_T.socket").string(), peers);
    {
      // Bounds the launch's hand-over at two seconds.
      HangGuard guard(c.what, std::chrono::seconds(2));
      EXPECT_EQ(platform::hand_over(u"SkinnerClass_T", HandOverRecord{0, u"launch"}), HandOverResult::delivered)
          << c.what;
    }
    // Closing the channel first means its receiver has finished before the records are read; no
    // peer's record is expected among them.
    channel.reset();
    std::lock_guard lock(received.mutex);
    ASSERT_EQ(received.records.size(), 1u) << c.what;
    EXPECT_EQ(received.records[0].text, u"launch") << c.what;
  }
}

// Quits the loop once it has heard enough.
struct CommandLines : ApplicationListener {
  std::vector<std::u16string> lines;
  size_t wanted = 0;
  void on_command_line(const std::u16string& text) override {
    lines.push_back(text);
    // Quits only when the count reaches wanted exactly.
    if (lines.size() == wanted) Application::instance().quit();
  }
};

class SingleInstanceTest : public ::testing::Test {
 protected:
  void start_first() {
    // The first launch finds no one; the test then expects the Application to open the channel.
    ASSERT_FALSE(show_running_instance(u"autorun", u"Vantoro")) << "nobody runs yet";
    auto owned = std::make_unique<FakeDisplay>();
    display = owned.get();
    app = std::make_unique<Application>(u"Vantoro", std::move(owned));
    app->set_listener(&listener);
  }

  ScopedRegistry registry;
  RuntimeDir runtime;
  CommandLines listener;
  FakeDisplay* display = nullptr;
  std::unique_ptr<Application> app;
};

TEST_F(SingleInstanceTest, LaterLaunchesHandOverTheirLinesToTheRunningOne) {
  start_first();
  EXPECT_TRUE(std::filesystem::exists(runtime.path() / "SkinnerClass_Vantoro.socket"));
  // An empty line is handed over too.
  EXPECT_TRUE(show_running_instance(u"one two", u"Vantoro"));
  EXPECT_TRUE(show_running_instance(u"", u"Vantoro"));
  listener.wanted = 2;
  app->run();
  // Both arrived before the loop ran: the newest waiting line is handled first.
  EXPECT_EQ(listener.lines, (std::vector<std::u16string>{u"", u"one two"}));
}

TEST_F(SingleInstanceTest, MessageBoxOfTheRunningOneTakesTheLaunchInstead) {
  start_first();
  {
    // While the scope lives, the running instance takes the launch with its box:
    // show_running_instance still returns true, but "dropped" never reaches the listener.
    MessageBoxScope box;
    EXPECT_TRUE(show_running_instance(u"dropped", u"Vantoro"));
  }
  EXPECT_TRUE(show_running_instance(u"kept", u"Vantoro"));
  listener.wanted = 1;
  app->run();
  EXPECT_EQ(listener.lines, (std::vector<std::u16string>{u"kept"}));
}

TEST_F(SingleInstanceTest, RecordsWithAnotherDataWordAreIgnored) {
  start_first();
  // Only data word 0 is queued for the loop.
  EXPECT_EQ(accept_hand_over(HandOverRecord{1, u"x"}, app->host()), HandOverReply::refused);
  EXPECT_EQ(accept_hand_over(HandOverRecord{0, u"y"}, app->host()), HandOverReply::queued);
  listener.wanted = 1;
  app->run();
  EXPECT_EQ(listener.lines, (std::vector<std::u16string>{u"y"}));
}

// A launch lock that cannot be made (here its file is a folder) keeps
// launches apart no more, but the first still listens and later ones find it.
TEST_F(SingleInstanceTest, WithoutTheLockLaterLaunchesStillFindTheRunningOne) {
  // A folder at the lock path makes the launch lock impossible to take.
  std::filesystem::create_directory(runtime.path() / "SkinnerClass_Vantoro.lock");
  start_first();
  ASSERT_TRUE(std::filesystem::exists(runtime.path() / "SkinnerClass_Vantoro.socket"));
  ASSERT_TRUE(show_running_instance(u"later", u"Vantoro"));
  listener.wanted = 1;
  {
    // Bounds the run at ten seconds.
    HangGuard guard("the handed-over line reaches the loop", std::chrono::seconds(10));
    app->run();
  }
  EXPECT_EQ(listener.lines, (std::vector<std::u16string>{u"later"}));
  // Nor does a launch without the lock take a listening instance's socket.
  Received received;
  // A second channel cannot take the socket while the first one listens.
  EXPECT_FALSE(platform::open_instance_channel(u"SkinnerClass_Vantoro", received.receiver()));
  EXPECT_TRUE(show_running_instance(u"still", u"Vantoro"));
}

TEST_F(SingleInstanceTest, TheApplicationReleasesTheLaunchLock) {
  std::string lock_path = (runtime.path() / "SkinnerClass_Vantoro.lock").string();
  // A non-blocking exclusive flock: false when the file cannot be opened or another descriptor
  // holds the lock.
  auto try_lock = [&] {
    int fd = open(lock_path.c_str(), O_RDWR);
    bool free = fd >= 0 && flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (fd >= 0) close(fd);
    return free;
  };
  // The failed search leaves the lock held by this process, and the test expects creating the
  // Application to release it.
  ASSERT_FALSE(show_running_instance(u"", u"Vantoro"));
  EXPECT_FALSE(try_lock()) << "held until the window host can receive";
  auto owned = std::make_unique<FakeDisplay>();
  app = std::make_unique<Application>(u"Vantoro", std::move(owned));
  EXPECT_TRUE(try_lock());
}

}  // namespace
