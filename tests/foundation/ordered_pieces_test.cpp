// Pieces formatted on several threads come out whole and in order, for any
// number of threads and pieces; a refused piece or an exception ends it.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>

#include "foundation/ordered_pieces.h"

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

}  // namespace
}  // namespace zavo
