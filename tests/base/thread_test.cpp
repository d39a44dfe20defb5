#include "base/thread.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

// Counts its runs; each run waits for a stop request.
class Worker : public Thread {
 public:
  ~Worker() override {
    request_stop();
    join();
  }
  std::atomic<int> runs{0};

 protected:
  void run() override {
    ++runs;
    while (!wait_for_stop(std::chrono::seconds(10))) {
    }
  }
};

TEST(Thread, RunsOnceUntilStoppedAndCanRunAgain) {
  Worker worker;
  EXPECT_FALSE(worker.running());
  worker.join();  // nothing started: returns at once
  ASSERT_TRUE(worker.start());
  EXPECT_TRUE(worker.running());
  EXPECT_FALSE(worker.start());
  worker.request_stop();
  EXPECT_TRUE(worker.stop_requested());
  worker.join();
  EXPECT_FALSE(worker.running());
  EXPECT_EQ(worker.runs, 1);

  ASSERT_TRUE(worker.start());  // clears the stop request
  EXPECT_FALSE(worker.stop_requested());
  worker.request_stop();
  worker.join();
  EXPECT_EQ(worker.runs, 2);
}

}  // namespace
