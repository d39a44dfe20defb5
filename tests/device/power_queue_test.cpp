#include "platform/power_queue.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <mqueue.h>

#include "power_test_support.h"

namespace {

using Result = platform::PowerQueueReader::Result;

std::vector<uint8_t> record_bytes(uint32_t message) { return encode_power_record({message, 0, u"on"}); }

bool post_bytes(const std::string& queue, const std::vector<uint8_t>& bytes, std::string& error) {
  return platform::post_power_record(queue, bytes, error);
}

// A queue left behind by someone else, with the given mode.
mqd_t make_queue(const std::string& name, mode_t mode) {
  mq_attr options{};
  options.mq_maxmsg = 10;
  options.mq_msgsize = 276;
  mode_t old_mask = umask(0);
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
  ASSERT_EQ(reader->read(buffer, size, 1000), Result::record);
  EXPECT_EQ(decode_power_record({buffer, size})->message, 1u);
  ASSERT_EQ(reader->read(buffer, size, 1000), Result::record);
  EXPECT_EQ(decode_power_record({buffer, size})->message, 2u);
  EXPECT_EQ(reader->read(buffer, size, 10), Result::timeout);

  reader.reset();
  EXPECT_FALSE(post_bytes(name, record_bytes(3), error));
  EXPECT_NE(error.find("no launcher is listening on " + name), std::string::npos) << error;
}

TEST(PowerQueue, PostingRefusesWhatTheQueueCannotTake) {
  std::string name = test_queue_name();
  std::string error;
  auto reader = platform::create_power_queue(name, error);
  ASSERT_TRUE(reader) << error;
  for (int i = 0; i < platform::power_queue_max_records; ++i) ASSERT_TRUE(post_bytes(name, record_bytes(1), error));
  EXPECT_FALSE(post_bytes(name, record_bytes(1), error));
  EXPECT_NE(error.find("is full"), std::string::npos) << error;

  EXPECT_FALSE(post_bytes(name, std::vector<uint8_t>(277), error));
  EXPECT_NE(error.find("too long"), std::string::npos) << error;

  for (const std::string& bad : std::vector<std::string>{"", "/", "no-slash", "/two/parts", "/" + std::string(255, 'x')}) {
    EXPECT_FALSE(post_bytes(bad, record_bytes(1), error)) << bad;
    EXPECT_NE(error.find("invalid queue name"), std::string::npos) << error;
    EXPECT_FALSE(platform::create_power_queue(bad, error)) << bad;
  }
}

TEST(PowerQueue, QueueOpenToOthersIsRefusedAndReplacedByTheReader) {
  std::string name = test_queue_name();
  mqd_t foreign = make_queue(name, 0622);
  ASSERT_NE(foreign, static_cast<mqd_t>(-1));
  std::string error;
  EXPECT_FALSE(post_bytes(name, record_bytes(1), error));
  EXPECT_NE(error.find("open to others"), std::string::npos) << error;
  mq_close(foreign);

  auto reader = platform::create_power_queue(name, error);
  ASSERT_TRUE(reader) << error;
  EXPECT_TRUE(post_bytes(name, record_bytes(1), error)) << error;
}

TEST(PowerQueue, RecordsOfAnEarlierRunAreDropped) {
  std::string name = test_queue_name();
  mqd_t stale = make_queue(name, 0600);
  ASSERT_NE(stale, static_cast<mqd_t>(-1));
  std::vector<uint8_t> bytes = record_bytes(1);
  ASSERT_EQ(mq_send(stale, reinterpret_cast<const char*>(bytes.data()), bytes.size(), 0), 0);
  mq_close(stale);

  std::string error;
  auto reader = platform::create_power_queue(name, error);
  ASSERT_TRUE(reader) << error;
  uint8_t buffer[536];
  size_t size = 0;
  EXPECT_EQ(reader->read(buffer, size, 10), Result::timeout);
}

}  // namespace
