/*
 * Tests the POSIX message queue that carries power records. create_power_queue makes a queue and
 * returns its reader, and post_power_record sends raw bytes by name and explains any refusal in
 * error. The reader's read waits the given number of milliseconds, or without limit for -1, until
 * a record or a wake arrives. open_power_queue makes the launcher's own queue under a random name
 * and records that name in a file in XDG_RUNTIME_DIR, which power_queue_name reads back.
 */
#include "platform/power_queue.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <mqueue.h>
#include <sys/stat.h>

#include <chrono>
#include <regex>
#include <thread>

#include "power_test_support.h"
#include "support/scoped_env.h"
#include "support/test_paths.h"

namespace {

using Result = platform::PowerQueueReader::Result;

// A record with the given message, no flags and the text on.
std::vector<uint8_t> record_bytes(uint32_t message) { return encode_power_record({message, 0, u"on"}); }

bool post_bytes(const std::string& queue, const std::vector<uint8_t>& bytes, std::string& error) {
  return platform::post_power_record(queue, bytes, error);
}

// A queue left behind by someone else, with the given mode.
mqd_t make_queue(const std::string& name, mode_t mode) {
  mq_attr options{};
  options.mq_maxmsg = 10;
  options.mq_msgsize = 276;
  // With umask 0 the mode takes effect exactly as given; a usual mask would drop the write bit for
  // others from 0622.
  mode_t old_mask = umask(0);
  // The exclusive create fails rather than open a queue that is already there.
  mqd_t queue = mq_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL, mode, &options);
  umask(old_mask);
  return queue;
}

TEST(PowerQueue, CarriesRecordsInOrderUntilTheReaderIsGone) {
  std::string name = test_queue_name();
  std::string error;
  auto reader = platform::create_power_queue(name, error);
  ASSERT_TRUE(reader) << error;
  ASSERT_TRUE(post_bytes(name, record_bytes(1), error)) << error;
  ASSERT_TRUE(post_bytes(name, record_bytes(2), error)) << error;

  uint8_t buffer[536];
  size_t size = 0;
  // Records come out in the order they were posted; with the queue empty, a 10 ms read times out.
  ASSERT_EQ(reader->read(buffer, size, 1000), Result::record);
  EXPECT_EQ(decode_power_record({buffer, size})->message, 1u);
  ASSERT_EQ(reader->read(buffer, size, 1000), Result::record);
  EXPECT_EQ(decode_power_record({buffer, size})->message, 2u);
  EXPECT_EQ(reader->read(buffer, size, 10), Result::timeout);

  reader.reset();
  // Once the reader is gone its queue is gone too, and the refusal names the queue.
  EXPECT_FALSE(post_bytes(name, record_bytes(3), error));
  EXPECT_NE(error.find("no launcher is listening on " + name), std::string::npos) << error;
}

TEST(PowerQueue, AReadWithoutLimitEndsWithARecordOrAWakeUp) {
  std::string name = test_queue_name();
  std::string error;
  auto reader = platform::create_power_queue(name, error);
  ASSERT_TRUE(reader) << error;
  uint8_t buffer[536];
  size_t size = 0;
  std::thread poster([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::string post_error;
    post_bytes(name, record_bytes(7), post_error);
  });
  // Blocks until the poster's record arrives 50 ms later.
  ASSERT_EQ(reader->read(buffer, size, -1), Result::record);
  poster.join();
  EXPECT_EQ(decode_power_record({buffer, size})->message, 7u);
  std::thread waker([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // A wake from another thread ends a read that has no limit.
    reader->wake();
  });
  EXPECT_EQ(reader->read(buffer, size, -1), Result::record);
  waker.join();
  EXPECT_EQ(size, 0u) << "the wake-up is an empty record";
}

TEST(PowerQueue, PostingRefusesWhatTheQueueCannotTake) {
  std::string name = test_queue_name();
  std::string error;
  auto reader = platform::create_power_queue(name, error);
  ASSERT_TRUE(reader) << error;
  // Fills the queue to power_queue_max_records; the next post is refused instead of waiting.
  for (int i = 0; i < platform::power_queue_max_records; ++i) ASSERT_TRUE(post_bytes(name, record_bytes(1), error));
  EXPECT_FALSE(post_bytes(name, record_bytes(1), error));
  EXPECT_NE(error.find("is full"), std::string::npos) << error;

  // One byte over the 276 that make_queue uses as its message size, a 277-byte record is refused.
  EXPECT_FALSE(post_bytes(name, std::vector<uint8_t>(277), error));
  EXPECT_NE(error.find("too long"), std::string::npos) << error;

  // A name must be a slash followed by a single part: a lone slash, no leading slash, a second
  // slash and a 256-character name are refused by both posting and creating.
  for (const std::string& bad : std::vector<std::string>{"/", "no-slash", "/two/parts", "/" + std::string(255, 'x')}) {
    EXPECT_FALSE(post_bytes(bad, record_bytes(1), error)) << bad;
    EXPECT_NE(error.find("invalid queue name"), std::string::npos) << error;
    EXPECT_FALSE(platform::create_power_queue(bad, error)) << bad;
  }
  EXPECT_FALSE(platform::create_power_queue("", error));
  // An empty name means no launcher, so the error is the general one rather than an invalid name.
  EXPECT_FALSE(post_bytes("", record_bytes(1), error));  // nothing recorded
  EXPECT_EQ(error, "no launcher of this user is listening");
}

TEST(PowerQueue, AQueueThatIsThereAlreadyIsNeverTakenOverOrRemoved) {
  // 0622 lets others write to the queue and 0600 does not; either way the existing queue is
  // refused.
  for (mode_t mode : {0622, 0600}) {
    std::string name = test_queue_name();
    mqd_t other = make_queue(name, mode);
    ASSERT_NE(other, static_cast<mqd_t>(-1));
    std::string error;
    if (mode == 0622) {
      // Posting into a queue that others may write to is refused.
      EXPECT_FALSE(post_bytes(name, record_bytes(1), error));
      EXPECT_NE(error.find("open to others"), std::string::npos) << error;
    }
    EXPECT_FALSE(platform::create_power_queue(name, error)) << std::oct << mode;
    const mqd_t still = mq_open(name.c_str(), O_RDONLY);
    EXPECT_NE(still, static_cast<mqd_t>(-1)) << "the queue is still there";
    mq_close(still);
    mq_close(other);
    // The test removes the queue it made itself.
    mq_unlink(name.c_str());
  }
}

// The launcher's queue: a name nobody can take first, found through the
// record in the user's private folder, and owned by one launcher at a time.
class LauncherPowerQueue : public ::testing::Test {
 protected:
  // Narrowed to 0700 so only the owner can use the folder.
  LauncherPowerQueue() { chmod(runtime_.path().c_str(), 0700); }
  // The file in the runtime folder where open_power_queue records the queue's name.
  std::filesystem::path record() const { return runtime_.path() / "vantoro-power.queue"; }

  TempDir runtime_;
  // Declared after runtime_, so the folder exists before its path is exported and the variable is
  // restored before the folder goes.
  ScopedEnv runtime_env_{"XDG_RUNTIME_DIR", runtime_.path().c_str()};
};

TEST_F(LauncherPowerQueue, HasAnUnguessableNameRecordedForPosters) {
  // The name the queue once had, made first by someone else.
  const std::string predictable = "/vantoro-power-" + std::to_string(geteuid());
  // Making the squatter may fail if a queue of that name already exists; the test then goes on
  // without it and skips the cleanup.
  const mqd_t squatter = make_queue(predictable, 0622);
  std::string error;
  {
    auto reader = platform::open_power_queue(error);
    ASSERT_TRUE(reader) << error;
    const std::string name = platform::power_queue_name();
    // The name is the old predictable one plus a hyphen and 32 lowercase hex digits, so the
    // squatter's queue is not used.
    EXPECT_TRUE(std::regex_match(name, std::regex(predictable + "-[0-9a-f]{32}"))) << name;
    struct stat info {};
    ASSERT_EQ(stat(record().c_str(), &info), 0);
    // The record is readable and writable only by the user.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_TRUE(post_bytes(name, record_bytes(7), error)) << error;
    uint8_t buffer[536];
    size_t size = 0;
    ASSERT_EQ(reader->read(buffer, size, 1000), Result::record);
    EXPECT_EQ(decode_power_record({buffer, size})->message, 7u);
  }
  EXPECT_EQ(platform::power_queue_name(), "") << "nobody listens any more";
  EXPECT_FALSE(post_bytes(platform::power_queue_name(), record_bytes(1), error));
  EXPECT_EQ(error, "no launcher of this user is listening");
  if (squatter != static_cast<mqd_t>(-1)) {
    mq_close(squatter);
    mq_unlink(predictable.c_str());
  }
}

TEST_F(LauncherPowerQueue, ASecondLauncherLeavesTheFirstOnesQueueAlone) {
  std::string error;
  auto first = platform::open_power_queue(error);
  ASSERT_TRUE(first) << error;
  const std::string name = platform::power_queue_name();
  // A second open in the same runtime folder fails while the first reader lives, and the record
  // keeps the first name.
  EXPECT_FALSE(platform::open_power_queue(error));
  EXPECT_NE(error.find("another launcher of this user listens"), std::string::npos) << error;
  EXPECT_EQ(platform::power_queue_name(), name);
  ASSERT_TRUE(post_bytes(name, record_bytes(1), error)) << error;
  uint8_t buffer[536];
  size_t size = 0;
  EXPECT_EQ(first->read(buffer, size, 1000), Result::record);

  // A launcher of another private folder has a queue of its own.
  TempDir other;
  chmod(other.path().c_str(), 0700);
  ScopedEnv other_env("XDG_RUNTIME_DIR", other.path().c_str());
  // With XDG_RUNTIME_DIR pointing at another folder, the first launcher's record is not seen, and
  // a queue with a new name opens.
  auto second = platform::open_power_queue(error);
  ASSERT_TRUE(second) << error;
  EXPECT_NE(platform::power_queue_name(), name);
}

TEST_F(LauncherPowerQueue, AQueueLeftByALauncherThatEndedIsRemoved) {
  const std::string left = test_queue_name();
  mqd_t stale = make_queue(left, 0600);
  ASSERT_NE(stale, static_cast<mqd_t>(-1));
  mq_close(stale);
  // A record naming a queue that still exists but has no reader any more.
  write_bytes(record(), left + "\n");
  std::string error;
  auto reader = platform::open_power_queue(error);
  ASSERT_TRUE(reader) << error;
  // Opening removes the left queue and makes a new one under a new name.
  EXPECT_EQ(mq_open(left.c_str(), O_RDONLY), static_cast<mqd_t>(-1)) << "the left queue is gone";
  EXPECT_NE(platform::power_queue_name(), left);
}

}  // namespace
