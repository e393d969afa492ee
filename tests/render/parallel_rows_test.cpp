// Rows of an image shared out among threads: delivered in row order on the
// calling thread, a stopping delivery ends every worker within its row, and a
// worker's exception comes out of the call.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "geometry/box.h"
#include "render/parallel_rows.h"
#include "scene/trace_data.h"

namespace zavo {
namespace {

struct Shape {
  int rows, band, threads;
};

TEST(RunRows, DeliversEveryRowOnceInOrderOnTheCallingThread) {
  const Shape shapes[] = {{1, 1, 1}, {7, 1, 1}, {7, 7, 1}, {13, 1, 4}, {13, 3, 4}, {5, 2, 8}, {29, 8, 3}};
  for (const Shape& s : shapes) {
    SCOPED_TRACE(testing::Message() << s.rows << " rows, band " << s.band << ", " << s.threads << " threads");
    // No more threads than bands.
    const int threads = std::min(s.threads, (s.rows - 1) / s.band + 1);
    std::vector<std::atomic<int>> computed(static_cast<std::size_t>(s.rows));
    std::atomic<int> maxWorker{0};
    const std::thread::id caller = std::this_thread::get_id();
    // Each worker binds record slots of its own as a band begins, as the
    // scene binds its workers.
    std::vector<std::unique_ptr<CG_GraphicObjectIntrInfo>> slots(static_cast<std::size_t>(threads) + 1);
    auto work = [&](int worker, int first, int end, RowSink& sink) {
      EXPECT_EQ(TraceWorker(), worker);
      // The calling thread, when it works, is the last worker.
      if (std::this_thread::get_id() == caller) { EXPECT_EQ(worker, threads == 1 ? 0 : threads); }
      if (worker > maxWorker) maxWorker = worker;
      std::unique_ptr<CG_GraphicObjectIntrInfo>* const bound = worker == 0 ? nullptr : &slots[static_cast<std::size_t>(worker)];
      traceWorkerRecords = bound;
      for (int y = first; y < end; ++y) {
        ++computed[static_cast<std::size_t>(y)];
        if (!sink.Done(y)) return;
        // A delivery in between leaves the worker as it was.
        EXPECT_EQ(TraceWorker(), worker);
        EXPECT_EQ(traceWorkerRecords, bound);
      }
    };
    std::vector<int> delivered;
    auto deliver = [&](int y) {
      EXPECT_EQ(std::this_thread::get_id(), caller);
      // Delivering, the calling thread is no worker.
      EXPECT_EQ(TraceWorker(), 0);
      EXPECT_EQ(traceWorkerRecords, nullptr);
      EXPECT_EQ(computed[static_cast<std::size_t>(y)].load(), 1);
      delivered.push_back(y);
      return 1;
    };
    EXPECT_EQ(RunRows(s.rows, s.band, s.threads, work, deliver), 1);
    ASSERT_EQ(delivered.size(), static_cast<std::size_t>(s.rows));
    for (int y = 0; y < s.rows; ++y) EXPECT_EQ(delivered[static_cast<std::size_t>(y)], y);
    // One thread runs as worker 0; several as workers 1 .. threads.
    EXPECT_EQ(maxWorker.load() == 0, threads == 1);
    EXPECT_LE(maxWorker.load(), threads);
    EXPECT_EQ(TraceWorker(), 0);
  }
}

TEST(RunRows, AStoppingDeliveryEndsEveryWorkerWithinItsRow) {
  for (int threads : {1, 4}) {
    SCOPED_TRACE(threads);
    constexpr int kRows = 400;
    constexpr int kStopAt = 9;
    std::atomic<bool> stopped{false};
    std::atomic<int> computed{0};
    std::atomic<int> startedAfterStop{0};
    auto work = [&](int, int first, int end, RowSink& sink) {
      for (int y = first; y < end; ++y) {
        if (stopped) ++startedAfterStop;
        ++computed;
        if (!sink.Done(y)) return;
      }
    };
    int last = -1;
    auto deliver = [&](int y) {
      last = y;
      if (y != kStopAt) return 1;
      stopped = true;
      return 0;
    };
    EXPECT_EQ(RunRows(kRows, 2, threads, work, deliver), 0);
    EXPECT_EQ(last, kStopAt);
    // However far a worker ran ahead, it begins at most one row once the
    // render stops.
    EXPECT_LE(startedAfterStop.load(), threads);
    if (threads == 1) { EXPECT_EQ(computed.load(), kStopAt + 1); }
  }
}

TEST(RunRows, AWorkersExceptionComesOutAfterEveryWorkerEnded) {
  for (int threads : {1, 3}) {
    SCOPED_TRACE(threads);
    auto work = [&](int, int first, int end, RowSink& sink) {
      for (int y = first; y < end; ++y) {
        if (y == 5) throw std::runtime_error("row 5");
        if (!sink.Done(y)) return;
      }
    };
    int delivered = 0;
    auto deliver = [&](int) {
      ++delivered;
      return 1;
    };
    EXPECT_THROW(RunRows(40, 1, threads, work, deliver), std::runtime_error);
    EXPECT_LE(delivered, 5);
  }
}

TEST(RunRows, TheCallersOwnExceptionComesOutAfterEveryWorkerEnded) {
  const std::thread::id caller = std::this_thread::get_id();
  std::atomic<int> inside{0};
  auto work = [&](int, int first, int end, RowSink& sink) {
    ++inside;
    for (int y = first; y < end; ++y) {
      if (std::this_thread::get_id() == caller) {
        --inside;
        throw std::runtime_error("caller");
      }
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      if (!sink.Done(y)) break;
    }
    --inside;
  };
  EXPECT_THROW(RunRows(200, 1, 4, work, [](int) { return 1; }), std::runtime_error);
  EXPECT_EQ(inside.load(), 0);
  EXPECT_EQ(TraceWorker(), 0);
  EXPECT_EQ(traceWorkerRecords, nullptr);
}

// The box tests counted by the workers join the calling thread's count, once
// each, in every render of the process (the workers' threads are kept from
// one render to the next).
TEST(RunRows, TheWorkersBoxTestsJoinTheCallersOncePerRender) {
  for (int threads : {1, 4}) {
    for (int render = 0; render < 3; ++render) {
      SCOPED_TRACE(testing::Message() << threads << " threads, render " << render);
      const std::uint64_t before = BoxNIntr;
      auto work = [&](int, int first, int end, RowSink& sink) {
        for (int y = first; y < end; ++y) {
          BoxNIntr += 10;
          if (!sink.Done(y)) return;
        }
      };
      EXPECT_EQ(RunRows(37, 2, threads, work, [](int) { return 1; }), 1);
      EXPECT_EQ(BoxNIntr - before, 370u);
    }
  }
}

// The calling thread counts its own rays while the workers end: their
// counts join its count only after the last of them has ended, never while
// it is still counting (another thread's addition would race with its own).
TEST(RunRows, TheWorkersCountsJoinOnlyOnceTheCallingThreadIsThrough) {
  constexpr int kThreads = 4, kRows = 40;
  std::atomic<int> workerRows{0};
  bool callerWaited = false;
  std::uint64_t seenBefore = 0, seenAfter = 0;
  const std::uint64_t before = BoxNIntr;
  auto work = [&](int w, int first, int end, RowSink& sink) {
    for (int y = first; y < end; ++y) {
      if (w != kThreads) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        BoxNIntr += 10;
        ++workerRows;
      } else if (!callerWaited) {
        // The calling thread's first row: it holds on until the workers have
        // done every other row and have had the time to end.
        callerWaited = true;
        while (workerRows.load() < kRows - 1) std::this_thread::yield();
        seenBefore = BoxNIntr;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        seenAfter = BoxNIntr;
      }
      if (!sink.Done(y)) return;
    }
  };
  EXPECT_EQ(RunRows(kRows, 1, kThreads, work, [](int) { return 1; }), 1);
  if (callerWaited) {
    EXPECT_EQ(seenAfter, seenBefore) << "a worker wrote the calling thread's count";
  }
  EXPECT_EQ(BoxNIntr - before, 10u * static_cast<std::uint64_t>(workerRows.load()));
}

// Workers held for other work start only once it lets them, while rows are
// left: until then the rows go to the others, none is lost or done twice, and
// a render whose held workers are never let go still ends. Rows are left for
// the held workers by waits on what the others have done, never by how long
// a row takes: on a busy machine their threads may wake late.
TEST(RunRows, HeldWorkersStartOnlyOnceReleasedAndOnlyWhileRowsAreLeft) {
  struct Case {
    int threads, count, releaseAfter;  // releaseAfter: delivered rows, -1 never
    int held;                          // the workers held: count, leaving the caller and one worker
  };
  const Case cases[] = {{4, 2, 20, 2}, {8, 2, 20, 2}, {8, 3, -1, 3}, {4, 9, 20, 2}, {3, 1, -1, 1}, {2, 2, 5, 0}, {8, 0, 5, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.threads << " threads, " << c.count << " held, released after "
                                    << c.releaseAfter);
    constexpr int kRows = 160;
    std::atomic<bool> released{false};
    std::vector<std::atomic<int>> computed(kRows);
    std::atomic<int> byHeld{0}, heldBeforeRelease{0}, doneBeforeRelease{0};
    const int firstHeld = c.threads - c.held;
    const bool waits = c.held > 0 && c.releaseAfter > 0;
    // Past it nobody waits: held workers that never start fail the test, not hang it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Until the release the other workers leave the rows from releaseAfter on
    // (the calling thread, which delivers, takes them once the rows before
    // are done), and after it every row until a held worker has done one.
    const auto mayGo = [&](int worker, int y) {
      if (!waits || std::chrono::steady_clock::now() > deadline) return true;
      if (released.load()) return byHeld.load() > 0;
      if (y < c.releaseAfter) return true;
      return worker == c.threads && doneBeforeRelease.load() == c.releaseAfter;
    };
    auto work = [&](int worker, int first, int end, RowSink& sink) {
      for (int y = first; y < end; ++y) {
        ++computed[static_cast<std::size_t>(y)];
        if (worker >= firstHeld && worker < c.threads) {
          ++byHeld;
          if (!released.load()) ++heldBeforeRelease;
        } else {
          // Rows take a while.
          std::this_thread::sleep_for(std::chrono::microseconds(300));
          while (!mayGo(worker, y)) std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        if (!sink.Done(y)) return;
        if (y < c.releaseAfter) ++doneBeforeRelease;
      }
    };
    int delivered = 0;
    bool inOrder = true;
    auto deliver = [&](int y) {
      inOrder = inOrder && y == delivered;
      ++delivered;
      if (delivered == c.releaseAfter) released = true;
      return 1;
    };
    RowHold hold;
    hold.count = c.count;
    hold.released = [&] { return released.load(); };
    EXPECT_EQ(RunRows(kRows, 1, c.threads, work, deliver, hold), 1);
    EXPECT_EQ(delivered, kRows);
    EXPECT_TRUE(inOrder);
    for (int y = 0; y < kRows; ++y) EXPECT_EQ(computed[static_cast<std::size_t>(y)].load(), 1) << "row " << y;
    EXPECT_EQ(heldBeforeRelease.load(), 0);
    if (c.held > 0 && c.releaseAfter < 0) { EXPECT_EQ(byHeld.load(), 0); }
    if (c.held > 0 && c.releaseAfter > 0) { EXPECT_GT(byHeld.load(), 0); }
  }
}

// A render that stops, or whose worker throws, while workers are held ends
// at once: the held workers are never waited for.
TEST(RunRows, ARenderWithHeldWorkersStopsAndThrowsAsAnyOther) {
  RowHold hold;
  hold.count = 2;
  hold.released = [] { return false; };
  auto work = [](int, int first, int end, RowSink& sink) {
    for (int y = first; y < end; ++y) {
      if (!sink.Done(y)) return;
    }
  };
  EXPECT_EQ(RunRows(500, 1, 6, work, [](int y) { return y < 10 ? 1 : 0; }, hold), 0);
  auto throwing = [](int, int first, int end, RowSink& sink) {
    for (int y = first; y < end; ++y) {
      if (y == 30) throw std::runtime_error("worker");
      if (!sink.Done(y)) return;
    }
  };
  EXPECT_THROW(RunRows(200, 1, 6, throwing, [](int) { return 1; }, hold), std::runtime_error);
}

TEST(RowBuffers, EachRowInFlightHasItsOwnBufferAndDeliveredOnesAreReused) {
  // Several threads: rows taken and not yet given back never share a buffer.
  RowBuffers<int> buffers(10, 3, 4);
  int* a = buffers.Take(0);
  int* b = buffers.Take(1);
  int* c = buffers.Take(7);
  EXPECT_NE(a, b);
  EXPECT_NE(a, c);
  EXPECT_NE(b, c);
  a[2] = 11;
  c[0] = 77;
  EXPECT_EQ(buffers.Row(0)[2], 11);
  EXPECT_EQ(buffers.Row(7)[0], 77);
  EXPECT_EQ(buffers.Take(1), b);  // taking a row again keeps its buffer
  buffers.Give(0);
  EXPECT_EQ(buffers.Take(2), a);  // the delivered row's buffer serves the next
  // cleared, as a fresh one: a row cut short by a break shows nothing of row 0
  EXPECT_EQ(a[2], 0);
  buffers.Give(1);
  buffers.Give(1);  // giving twice does no harm
  EXPECT_EQ(buffers.Take(3), b);
  EXPECT_NE(buffers.Take(4), b);

  // One thread: every row in the one buffer.
  RowBuffers<int> single(10, 3, 1);
  int* only = single.Take(0);
  single.Give(0);
  EXPECT_EQ(single.Take(5), only);
  EXPECT_EQ(single.Row(9), only);
}

TEST(RowBuffers, RowsOfARenderOnSeveralThreadsArriveWhole) {
  constexpr int kRows = 300;
  constexpr std::size_t kWidth = 64;
  for (int threads : {1, 2, 8}) {
    SCOPED_TRACE(threads);
    RowBuffers<int> buffers(kRows, kWidth, threads);
    auto work = [&](int, int first, int end, RowSink& sink) {
      for (int y = first; y < end; ++y) {
        int* row = buffers.Take(y);
        for (std::size_t x = 0; x < kWidth; ++x) row[x] = y * 1000 + static_cast<int>(x);
        if (!sink.Done(y)) return;
      }
    };
    int wrong = 0;
    auto deliver = [&](int y) {
      const int* row = buffers.Row(y);
      for (std::size_t x = 0; x < kWidth; ++x) wrong += row[x] != y * 1000 + static_cast<int>(x);
      buffers.Give(y);
      return 1;
    };
    EXPECT_EQ(RunRows(kRows, 1, threads, work, deliver), 1);
    EXPECT_EQ(wrong, 0);
  }
}

}  // namespace
}  // namespace zavo
