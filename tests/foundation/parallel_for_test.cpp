// Work shared out among threads: every item is done once, whatever the
// number of threads; one thread keeps the order; an exception comes out.

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "foundation/parallel_for.h"

namespace zavo {
namespace {

// Counts include 0, and thread requests include -1, 0 and more threads than items. Each item's
// atomic counter must end at exactly 1, which catches both skipped and repeated items.
TEST(ParallelFor, EveryItemOnceForEveryThreadCount) {
  for (std::size_t count : {0u, 1u, 2u, 7u, 1000u}) {
    for (int threads : {-1, 0, 1, 3, 8, 64}) {
      SCOPED_TRACE(testing::Message() << count << " items, " << threads << " threads");
      std::vector<std::atomic<int>> done(count);
      ParallelFor(count, threads, [&](std::size_t i) { ++done[i]; });
      for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(done[i].load(), 1);
    }
  }
}

TEST(ParallelFor, OneThreadRunsInOrderOnTheCallingThread) {
  const std::thread::id caller = std::this_thread::get_id();
  std::vector<std::size_t> order;
  ParallelFor(5, 1, [&](std::size_t i) {
    // With one thread every item runs on the caller, in index order.
    EXPECT_EQ(std::this_thread::get_id(), caller);
    order.push_back(i);
  });
  EXPECT_EQ(order, (std::vector<std::size_t>{0, 1, 2, 3, 4}));
}

TEST(ParallelFor, AnExceptionComesOutAfterEveryThreadEnded) {
  for (int threads : {1, 4}) {
    SCOPED_TRACE(threads);
    std::atomic<int> running{0};
    EXPECT_THROW(ParallelFor(200, threads,
                             [&](std::size_t i) {
                               // Each item raises the counter on entry and lowers it on exit,
                               // including on the throwing path, so 0 after the throw shows no
                               // item was still running when the exception reached the caller.
                               ++running;
                               if (i == 3) {
                                 --running;
                                 throw std::runtime_error("item 3");
                               }
                               --running;
                             }),
                 std::runtime_error);
    EXPECT_EQ(running.load(), 0);
  }
}

TEST(ParallelFor, ThreadsForARequest) {
  // A positive request is used as it is, and 0 and negative requests give the same default of at
  // least one.
  EXPECT_EQ(ThreadsFor(3), 3);
  EXPECT_GE(ThreadsFor(0), 1);
  EXPECT_EQ(ThreadsFor(0), ThreadsFor(-2));
}

TEST(ParallelFor, LoadingThreadsFollowTheSetting) {
  const int before = LoadingThreads();
  EXPECT_GE(before, 1);
  SetLoadingThreads(1);
  EXPECT_EQ(LoadingThreads(), 1);
  SetLoadingThreads(6);
  EXPECT_EQ(LoadingThreads(), 6);
  // Setting 0 restores the default, and the old value is put back at the end so that other tests
  // do not see this change.
  SetLoadingThreads(0);
  EXPECT_EQ(LoadingThreads(), ThreadsFor(0));
  SetLoadingThreads(before);
}

}  // namespace
}  // namespace zavo
