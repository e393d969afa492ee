// The process's worker threads: every task runs once, off the calling thread;
// the tasks of a group run at once; the threads are kept for later work.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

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

// Runs check in a child process, which has a pool of its own whatever this
// process did before; true when it answered true in time.
template <class Check>
bool InAChild(Check check) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::alarm(20);  // a child that waits for threads that are not there is killed
    ::_exit(check() ? 0 : 1);
  }
  int status = 0;
  return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Twenty groups of four tasks one after the other: the threads started for
// the first run the next ones. Without kept threads every task would have a
// thread never seen before (the system's thread numbers only grow).
TEST(TaskGroup, ThreadsAreKeptForLaterWork) {
  EXPECT_TRUE(InAChild([] {
    std::mutex mutex;
    std::set<pid_t> seen;
    for (int round = 0; round < 20; ++round) {
      std::atomic<std::size_t> begun{0};
      TaskGroup group(4, [&](std::size_t) {
        ++begun;
        while (begun.load() < 4) std::this_thread::yield();
        const std::lock_guard<std::mutex> lock(mutex);
        seen.insert(::gettid());
      });
    }
    return seen.size() == 4;
  }));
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

// A child made by fork, which has none of the parent's kept threads, still
// gets a thread for every task of a group.
TEST(TaskGroup, AForkedChildStartsThreadsOfItsOwn) {
  { TaskGroup warm(2, [](std::size_t) {}); }
  EXPECT_TRUE(InAChild([] {
    std::atomic<std::size_t> begun{0};
    TaskGroup group(2, [&](std::size_t) {
      ++begun;
      while (begun.load() < 2) std::this_thread::yield();
    });
    group.Wait();
    return begun.load() == 2;
  }));
}

}  // namespace
}  // namespace zavo
