// The process's worker threads: every task runs once, off the calling thread;
// the tasks of a group run at once; the threads are kept for later work.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "foundation/parallel_for.h"
#include "foundation/task_group.h"

#if defined(__SANITIZE_ADDRESS__)
#define ZAVO_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZAVO_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef ZAVO_ADDRESS_SANITIZER
#define ZAVO_ADDRESS_SANITIZER 0
#endif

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

// Groups of every size handed over at once from several threads, while the
// kept threads sleep between them: each group still gets a thread for each
// of its tasks at the same time (a thread that is never woken hangs this).
TEST(TaskGroup, GroupsFromSeveralThreadsEachRunAtOnce) {
  std::vector<std::thread> submitters;
  std::atomic<int> finished{0};
  for (int t = 0; t < 4; ++t) {
    submitters.emplace_back([&, t] {
      for (int round = 0; round < 60; ++round) {
        const std::size_t count = static_cast<std::size_t>((round + t) % 6 + 1);
        std::atomic<std::size_t> begun{0};
        TaskGroup group(count, [&](std::size_t) {
          ++begun;
          while (begun.load() < count) std::this_thread::yield();
        });
        group.Wait();
        if (round % 7 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      ++finished;
    });
  }
  for (std::thread& submitter : submitters) submitter.join();
  EXPECT_EQ(finished.load(), 4);
}

// The threads of this process now.
std::set<pid_t> LiveThreads() {
  std::set<pid_t> ids;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
    ids.insert(static_cast<pid_t>(std::stol(entry.path().filename().string())));
  }
  return ids;
}

// The process's threads once they have stayed the same for a while: threads
// that earlier work asked for may still be starting.
std::set<pid_t> SettledThreads() {
  std::set<pid_t> before = LiveThreads();
  for (int settled = 0; settled < 5;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::set<pid_t> now = LiveThreads();
    settled = now == before ? settled + 1 : 0;
    before = std::move(now);
  }
  return before;
}

// Groups of four tasks one after the other: once the first has run, the next
// ones start no thread (a thread is free again as soon as its task returns), and every task runs on a thread that is still alive
// afterwards (threads started for each group and ended with it would not be).
TEST(TaskGroup, ThreadsAreKeptForLaterWork) {
  std::mutex mutex;
  std::set<pid_t> seen;
  auto round = [&] {
    std::atomic<std::size_t> begun{0};
    TaskGroup group(4, [&](std::size_t) {
      ++begun;
      while (begun.load() < 4) std::this_thread::yield();
      const std::lock_guard<std::mutex> lock(mutex);
      seen.insert(::gettid());
    });
  };
  round();
  std::set<pid_t> before = SettledThreads();
  for (int i = 0; i < 20; ++i) round();
  const std::set<pid_t> after = LiveThreads();
  EXPECT_EQ(after, before);
  EXPECT_GE(seen.size(), 4u);
  for (const pid_t id : seen) EXPECT_EQ(after.count(id), 1u) << id;
}

// While work holds threads (a cache written aside), work shared out by
// ParallelFor takes the threads that are free and the calling thread, and
// starts none: every item is still done.
TEST(TaskGroup, SharedOutWorkStartsNoThreadWhileOthersAreBusy) {
  constexpr std::size_t kHeld = 8;
  std::atomic<bool> release{false};
  std::atomic<std::size_t> holding{0};
  TaskGroup held(kHeld, [&](std::size_t) {
    ++holding;
    while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
  while (holding.load() < kHeld) std::this_thread::yield();
  std::set<pid_t> before = SettledThreads();
  std::vector<std::atomic<int>> done(200);
  ParallelFor(done.size(), static_cast<int>(kHeld), [&](std::size_t i) { ++done[i]; });
  EXPECT_EQ(LiveThreads(), before);
  for (std::size_t i = 0; i < done.size(); ++i) EXPECT_EQ(done[i].load(), 1) << i;
  release = true;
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

#if !ZAVO_ADDRESS_SANITIZER
// Runs `check` in a child forked after the pool has kept threads (which the
// child has none of) and expects it to answer true; a child that waits for
// threads that are not there is killed.
void ExpectForkedChildPasses(bool (*check)()) {
  { TaskGroup warm(2, [](std::size_t) {}); }
  const pid_t child = ::fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    ::alarm(20);
    ::_exit(check() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}
#endif

// A child made by fork, which has none of the parent's kept threads, still
// gets a thread for every task of a group.
TEST(TaskGroup, AForkedChildStartsThreadsOfItsOwn) {
#if ZAVO_ADDRESS_SANITIZER
  // The address sanitizer's allocator can be left locked in a child forked
  // while another thread frees memory.
  GTEST_SKIP() << "fork of a process with threads under the address sanitizer";
#else
  ExpectForkedChildPasses([] {
    std::atomic<std::size_t> begun{0};
    TaskGroup group(2, [&](std::size_t) {
      ++begun;
      while (begun.load() < 2) std::this_thread::yield();
    });
    group.Wait();
    return begun.load() == 2;
  });
#endif
}

// Threads started ahead each run the start function once, before any task,
// and then serve the next group: no further thread is made for its tasks.
// In a forked child, whose pool has no thread yet.
TEST(TaskGroup, ThreadsStartedAheadRunTheStartThenTheTasks) {
#if ZAVO_ADDRESS_SANITIZER
  GTEST_SKIP() << "fork of a process with threads under the address sanitizer";
#else
  ExpectForkedChildPasses([] {
    static std::atomic<int> starts{0};
    static thread_local bool started = false;
    SetWorkerThreadStart([] {
      started = true;
      ++starts;
    });
    StartWorkerThreads(3);
    StartWorkerThreads(2);  // three are there already
    while (starts.load() < 3) std::this_thread::yield();
    std::atomic<std::size_t> begun{0};
    std::atomic<int> unstarted{0};
    TaskGroup group(3, [&](std::size_t) {
      if (!started) ++unstarted;
      ++begun;
      while (begun.load() < 3) std::this_thread::yield();
    });
    group.Wait();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return begun.load() == 3 && unstarted.load() == 0 && starts.load() == 3;
  });
#endif
}

}  // namespace
}  // namespace zavo
