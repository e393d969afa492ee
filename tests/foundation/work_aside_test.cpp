// Work handed aside runs on another thread, and its owner's finish waits for
// it and runs its ending once, on the finishing thread.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "foundation/work_aside.h"

namespace zavo {
namespace {

// The worker spins until another thread sets release about 20 ms later, so FinishAside must wait
// for unfinished work; ended and ender need no atomics because the ending runs on the finishing
// thread.
TEST(WorkAside, FinishWaitsForTheWorkAndEndsItOnce) {
  const int owner = 0;
  std::atomic<bool> release{false};
  std::atomic<int> done{0};
  std::thread::id worker;
  int ended = 0;
  std::thread::id ender;
  RunAside(
      &owner,
      [&] {
        worker = std::this_thread::get_id();
        while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        done = 1;
      },
      [&] {
        ++ended;
        ender = std::this_thread::get_id();
      });
  // RunAside returns before the ending runs; only a finish runs it.
  EXPECT_EQ(ended, 0);
  std::thread releaser([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    release = true;
  });
  FinishAside(&owner);
  releaser.join();
  EXPECT_EQ(done.load(), 1);
  EXPECT_EQ(ended, 1);
  EXPECT_NE(worker, std::this_thread::get_id());
  EXPECT_EQ(ender, std::this_thread::get_id());
  FinishAside(&owner);  // nothing left: no second ending
  EXPECT_EQ(ended, 1);
}

// Owners are told apart by address: a and b hold equal values but are distinct objects.
TEST(WorkAside, OwnersAreApartAndANewWorkFinishesTheOld) {
  const int a = 0, b = 0;
  int endedA = 0, endedB = 0, endedA2 = 0;
  RunAside(&a, [] {}, [&] { ++endedA; });
  RunAside(&b, [] {}, [&] { ++endedB; });
  FinishAside(&b);
  EXPECT_EQ(endedB, 1);
  EXPECT_EQ(endedA, 0);
  // New work for an owner with work still pending first finishes the old, so endedA rises with no
  // FinishAside(&a).
  RunAside(&a, [] {}, [&] { ++endedA2; });
  EXPECT_EQ(endedA, 1);  // finished before the new work began
  FinishAside(&a);
  EXPECT_EQ(endedA2, 1);
  FinishAside(&a);
  FinishAside(&b);
  EXPECT_EQ(endedA + endedB + endedA2, 3);
}

TEST(WorkAside, FinishAllEndsEveryOwnersWorkInTheOrderHandedAside) {
  const int a = 0, b = 0, c = 0;
  std::vector<char> ended;
  std::atomic<int> ran{0};
  RunAside(&b, [&] { ++ran; }, [&] { ended.push_back('b'); });
  RunAside(&a, [&] { ++ran; }, [&] { ended.push_back('a'); });
  RunAside(&c, [&] { ++ran; }, [&] { ended.push_back('c'); });
  FinishAside(&a);
  // b and c end in the order handed aside; a, finished just before, is not ended again, so the
  // endings read a, b, c.
  FinishAllAside();
  EXPECT_EQ(ran.load(), 3);
  EXPECT_EQ(ended, (std::vector<char>{'a', 'b', 'c'}));
  FinishAllAside();  // nothing left
  EXPECT_EQ(ended.size(), 3u);
}

}  // namespace
}  // namespace zavo
