// The process's worker threads: every task runs once, off the calling thread;
// the tasks of a group run at once; the threads are kept for later work.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "foundation/parallel_for.h"
#include "foundation/task_group.h"

namespace zavo {
namespace {

TEST(TaskGroup, EveryTaskOnceAndNeverOnTheCallingThread) {
  const std::thread::id caller = std::this_thread::get_id();
  for (std::size_t count : {0u, 1u, 3u, 40u}) {
    SCOPED_TRACE(count);
    std::vector<std::atomic<int>> done(count);
    std::atomic<int> onCaller{0};
    {
      TaskGroup group(count, [&](std::size_t i) {
        if (std::this_thread::get_id() == caller) ++onCaller;
        ++done[i];
      });
      group.Wait();
      for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(done[i].load(), 1);
    }
    EXPECT_EQ(onCaller.load(), 0);
  }
}

// Each task waits until all have begun: this ends only when every task of the
// group has a thread of its own at the same time, as the workers of a render
// need (each one loops until the work is shared out).
TEST(TaskGroup, TheTasksOfAGroupRunAtOnce) {
  for (std::size_t count : {2u, 16u}) {
    std::atomic<std::size_t> begun{0};
    TaskGroup group(count, [&](std::size_t) {
      ++begun;
      while (begun.load() < count) std::this_thread::yield();
    });
    group.Wait();
    EXPECT_EQ(begun.load(), count);
  }
}

TEST(TaskGroup, ThreadsAreKeptForLaterWork) {
  std::mutex mutex;
  std::set<std::thread::id> first;
  std::set<std::thread::id> later;
  auto runOn = [&](std::set<std::thread::id>& ids) {
    std::atomic<std::size_t> begun{0};
    TaskGroup group(4, [&](std::size_t) {
      ++begun;
      while (begun.load() < 4) std::this_thread::yield();
      const std::lock_guard<std::mutex> lock(mutex);
      ids.insert(std::this_thread::get_id());
    });
  };
  runOn(first);
  runOn(later);
  ASSERT_EQ(first.size(), 4u);
  // The second group finds the threads of the first idle.
  for (const std::thread::id& id : later) EXPECT_EQ(first.count(id), 1u);
}

TEST(TaskGroup, TasksMayShareOutWorkOfTheirOwn) {
  std::atomic<int> items{0};
  TaskGroup group(4, [&](std::size_t) { ParallelFor(100, 4, [&](std::size_t) { ++items; }); });
  group.Wait();
  EXPECT_EQ(items.load(), 400);
}

TEST(TaskGroup, AfterCancelNoTaskRuns) {
  for (int round = 0; round < 20; ++round) {
    std::atomic<int> begun{0};
    std::atomic<int> finished{0};
    {
      TaskGroup group(64, [&](std::size_t) {
        ++begun;
        ++finished;
      });
      group.Cancel();
      EXPECT_EQ(begun.load(), finished.load());
    }
    const int seen = begun.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(begun.load(), seen);
    EXPECT_LE(seen, 64);
  }
}

}  // namespace
}  // namespace zavo
