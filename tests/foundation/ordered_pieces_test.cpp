// Pieces formatted on several threads come out whole and in order, for any
// number of threads and pieces; a refused piece or an exception ends it;
// workers that come free while it runs join it.

#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>

#include "foundation/ordered_pieces.h"
#include "foundation/task_group.h"

namespace zavo {
namespace {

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
