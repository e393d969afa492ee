// Work that makes more work: every task runs once, those added by running
// tasks too, whatever the number of threads; one thread runs the latest task
// first; an exception comes out, and no thread is left waiting.

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "foundation/task_queue.h"

namespace zavo {
namespace {

TEST(TaskQueue, EveryTaskOnceWithThoseAddedOnTheWay) {
  // Task i adds 2i + 1 and 2i + 2 while below the limit: a full binary tree.
  constexpr int kTasks = 4095;
  for (int threads : {1, 2, 3, 8}) {
    SCOPED_TRACE(threads);
    std::vector<std::atomic<int>> done(kTasks);
    TaskQueue<int> queue;
    queue.Push(0);
    queue.Run(threads, [&](int i) {
      ++done[i];
      for (int child : {2 * i + 1, 2 * i + 2}) {
        if (child < kTasks) queue.Push(child);
      }
    });
    for (int i = 0; i < kTasks; ++i) EXPECT_EQ(done[i].load(), 1) << i;
  }
}

TEST(TaskQueue, OneThreadRunsTheLatestFirstOnTheCallingThread) {
  const std::thread::id caller = std::this_thread::get_id();
  std::vector<int> order;
  TaskQueue<int> queue;
  for (int i : {1, 2, 3}) queue.Push(i);
  queue.Run(1, [&](int i) {
    EXPECT_EQ(std::this_thread::get_id(), caller);
    order.push_back(i);
    if (i == 3) queue.Push(30);
  });
  EXPECT_EQ(order, (std::vector<int>{3, 30, 2, 1}));
}

TEST(TaskQueue, AnExceptionComesOutAndTheQueueServesAgain) {
  for (int threads : {1, 4}) {
    SCOPED_TRACE(threads);
    TaskQueue<int> queue;
    for (int i = 0; i < 100; ++i) queue.Push(i);
    EXPECT_THROW(queue.Run(threads,
                           [&](int i) {
                             if (i == 50) throw std::runtime_error("task 50");
                             if (i < 100) queue.Push(1000);  // more work while one fails
                           }),
                 std::runtime_error);
    std::atomic<int> ran{0};
    queue.Push(7);
    queue.Run(threads, [&](int i) { ran += i; });
    EXPECT_EQ(ran.load(), 7);
  }
}

}  // namespace
}  // namespace zavo
