// Pieces formatted on several threads come out whole and in order, for any
// number of threads and pieces, also when put a run at a time; a refused
// piece or an exception ends it; workers that come free while it runs join
// it.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "foundation/ordered_pieces.h"
#include "foundation/task_group.h"

namespace zavo {
namespace {

// The pieces put one at a time: runs of one piece.
void FormatInOrder(std::size_t count, int threads, const std::function<void(std::size_t, std::string&)>& format,
                   const std::function<bool(std::string_view)>& put) {
  FormatRunsInOrder(count, threads, 0, format,
                    [&put](std::span<const std::string_view> texts) { return put(texts.front()); });
}

// Piece i: its number and a run of letters of a length that varies.
void Format(std::size_t i, std::string& text) {
  text += std::to_string(i);
  text.append(1 + (i * 7919) % 300, static_cast<char>('a' + i % 26));
  text += '\n';
}

TEST(FormatInOrder, EveryPieceInOrderForEveryThreadCount) {
  for (const std::size_t count : {0u, 1u, 2u, 5u, 33u, 1000u}) {
    std::string expected;
    for (std::size_t i = 0; i < count; ++i) Format(i, expected);
    for (const int threads : {1, 2, 3, 8, 16}) {
      SCOPED_TRACE(testing::Message() << count << " pieces, " << threads << " threads");
      std::string out;
      int puts = 0;
      FormatInOrder(count, threads, Format, [&](std::string_view piece) {
        out += piece;
        ++puts;
        return true;
      });
      EXPECT_TRUE(out == expected);
      EXPECT_EQ(puts, static_cast<int>(count));
    }
  }
}

TEST(FormatInOrder, PiecesComeOutInOrderWhateverTheirSpeed) {
  // Early pieces take longest: later ones wait in the ring, none is lost.
  std::string expected;
  for (std::size_t i = 0; i < 200; ++i) Format(i, expected);
  for (const int threads : {2, 3, 8}) {
    std::string out;
    FormatInOrder(
        200, threads,
        [](std::size_t i, std::string& text) {
          if (i % 17 == 0) std::this_thread::sleep_for(std::chrono::microseconds(200));
          Format(i, text);
        },
        [&](std::string_view piece) {
          out += piece;
          return true;
        });
    EXPECT_TRUE(out == expected) << threads << " threads";
  }
}

TEST(FormatInOrder, ARefusedPieceEndsTheOutput) {
  for (const int threads : {1, 4}) {
    std::string out;
    FormatInOrder(
        100, threads, Format, [&](std::string_view piece) {
          out += piece;
          return out.size() < 500;
        });
    std::string expected;
    for (std::size_t i = 0; expected.size() < 500; ++i) Format(i, expected);
    EXPECT_EQ(out, expected) << threads << " threads";
  }
}

TEST(FormatInOrder, AnExceptionComesOut) {
  for (const int threads : {1, 4}) {
    std::size_t put = 0;
    EXPECT_THROW(FormatInOrder(
                     300, threads,
                     [](std::size_t i, std::string& text) {
                       if (i == 150) throw std::runtime_error("piece 150");
                       Format(i, text);
                     },
                     [&](std::string_view) {
                       ++put;
                       return true;
                     }),
                 std::runtime_error);
    EXPECT_LE(put, 150u) << threads << " threads";
  }
}

// Pieces of many lengths (empty ones, and longer than a run) put in runs:
// the runs make the whole text, each run but the last is put as soon as it
// is long enough (or, on more threads, holds the most pieces a run takes),
// and no run ends within a piece.
TEST(FormatRunsInOrder, RunsAreTheShortestLongEnough) {
  constexpr std::size_t kGather = 1000;
  constexpr std::size_t kMostInRun = 64;
  const std::size_t lengths[] = {0, 1, 999, 1000, 1001, 0, 0, 5000, 7, 300, 300, 300, 0, 2500, 1};
  // Past the table, pieces of one character: runs of the most pieces.
  const auto length = [&](std::size_t i) { return i < std::size(lengths) ? lengths[i] : 1; };
  const auto format = [&](std::size_t i, std::string& text) {
    text.append(length(i), static_cast<char>('a' + i % 26));
  };
  for (const std::size_t count : {0u, 1u, 2u, 15u, 40u, 600u}) {
    std::string expected;
    // ends[k]: where piece k ends in the text.
    std::vector<std::size_t> ends;
    for (std::size_t i = 0; i < count; ++i) {
      format(i, expected);
      ends.push_back(expected.size());
    }
    for (const int threads : {1, 2, 3, 8}) {
      SCOPED_TRACE(testing::Message() << count << " pieces, " << threads << " threads");
      std::string out;
      std::size_t piece = 0;  // the first piece of the run
      FormatRunsInOrder(count, threads, kGather, format, [&](std::span<const std::string_view> run) {
        const std::size_t start = out.size();
        for (const std::string_view text : run) out += text;
        // The run's last piece: on one thread, the run is one text.
        std::size_t last = piece + run.size() - 1;
        if (threads == 1) {
          while (last < count && ends[last] < out.size()) ++last;
        }
        EXPECT_TRUE(last < count && ends[last] == out.size()) << "a run ends within a piece";
        if (last >= count) return false;
        const bool full = threads > 1 && run.size() == kMostInRun;
        EXPECT_TRUE(last + 1 == count || full || out.size() - start >= kGather);
        EXPECT_TRUE(last == piece || full || ends[last - 1] - start < kGather);
        EXPECT_LE(run.size(), kMostInRun);
        piece = last + 1;
        return true;
      });
      EXPECT_TRUE(out == expected);
      EXPECT_EQ(piece, count);
    }
  }
}

TEST(FormatRunsInOrder, ARefusedRunEndsTheOutput) {
  for (const int threads : {1, 4}) {
    std::string out;
    int runs = 0;
    FormatRunsInOrder(
        300, threads, 2000, Format, [&](std::span<const std::string_view> run) {
          for (const std::string_view piece : run) out += piece;
          return ++runs < 3;
        });
    EXPECT_EQ(runs, 3) << threads << " threads";
    // Three runs of at least 2000 characters each.
    std::string expected;
    std::size_t i = 0;
    for (int run = 0; run < 3; ++run) {
      for (const std::size_t start = expected.size(); expected.size() - start < 2000;) Format(i++, expected);
    }
    EXPECT_EQ(out, expected) << threads << " threads";
  }
}

// A run refused while the other threads wait for room in the ring of pieces
// formatted ahead: they hear that the output ended and the call returns. The
// slow put gives them the time to fill the ring and wait.
TEST(FormatRunsInOrder, ARefusalWakesTheThreadsWaitingForRoom) {
  const auto done = std::make_shared<std::promise<int>>();
  std::future<int> result = done->get_future();
  // On a thread of its own, so that a call that never returns fails the
  // test instead of holding it (the thread is left behind then).
  std::thread([done] {
    int runs = 0;
    FormatRunsInOrder(100000, 4, 0, Format, [&runs](std::span<const std::string_view>) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      ++runs;
      return false;
    });
    done->set_value(runs);
  }).detach();
  ASSERT_EQ(result.wait_for(std::chrono::seconds(60)), std::future_status::ready) << "the call did not return";
  EXPECT_EQ(result.get(), 1);
}

// Every worker is held by other work when the pieces begin, then let go:
// the pieces left are formatted on the workers too, not on the calling
// thread alone.
TEST(FormatInOrder, WorkersThatComeFreeJoin) {
  std::promise<void> go;
  const std::shared_future<void> released = go.get_future().share();
  TaskGroup held(16, [released](std::size_t) { released.wait(); });
  std::mutex mutex;
  std::set<std::thread::id> formatters;
  std::string expected, out;
  for (std::size_t i = 0; i < 300; ++i) Format(i, expected);
  FormatInOrder(
      300, 4,
      [&](std::size_t i, std::string& text) {
        if (i == 10) go.set_value();
        if (i > 10) std::this_thread::sleep_for(std::chrono::microseconds(100));
        const std::lock_guard<std::mutex> lock(mutex);
        formatters.insert(std::this_thread::get_id());
        Format(i, text);
      },
      [&](std::string_view piece) {
        out += piece;
        return true;
      });
  held.Wait();
  EXPECT_TRUE(out == expected);
  EXPECT_GT(formatters.size(), 1u);
}

}  // namespace
}  // namespace zavo
