/*
 * Checks the radix sorts against std::stable_sort. OrderedBits turns a double into a 64-bit key
 * whose unsigned order follows the reals. SortKeysWithPositions sorts such keys, moving a parallel
 * array of positions with them, using one work array for each. SortHighWordsOf takes 32-bit words
 * and writes 64-bit values with the word in the high half and its index in the low half, ordered
 * by word with ties in index order. Each test builds its expected order with a stable sort, then
 * runs the sort on several thread counts.
 */
#include "geometry/key_radix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <random>
#include <utility>
#include <vector>

namespace {

// Keys of few and of many values, -0 beside 0, extremes: every number of
// threads orders them as a stable sort does, the positions moved with them.
TEST(KeyRadix, KeysWithPositionsOrderAsAStableSortOnEveryNumberOfThreads) {
  std::mt19937_64 gen(74);
  for (const std::uint32_t n : {1u, 2u, 700u, 150001u, 400000u}) {
    // A count of 0 draws continuous reals; otherwise distinct values step by 0.37 from -1.0, e.g.
    // 3 gives -1.0, -0.63 and -0.26.
    for (const int distinct : {1, 3, 5000, 0}) {
      std::vector<double> reals(n);
      for (double& r : reals) {
        r = distinct == 0 ? std::uniform_real_distribution<double>(-1e6, 1e6)(gen)
                          : static_cast<double>(gen() % static_cast<std::uint64_t>(distinct)) * 0.37 - 1.0;
      }
      // Only tables long enough to hold slots 1 to 5 get the special values.
      if (n > 10) {
        reals[1] = -0.0;
        reals[2] = 0.0;
        reals[3] = std::numeric_limits<double>::lowest();
        reals[4] = std::numeric_limits<double>::max();
        // The negative denormal nearest zero, just below both zeros.
        reals[5] = -std::numeric_limits<double>::denorm_min();
      }
      std::vector<std::pair<double, std::uint32_t>> expected(n);
      // Adding 0.0 turns -0.0 into +0.0, so the check below requires OrderedBits to give -0 and 0
      // one key.
      for (std::uint32_t i = 0; i < n; ++i) expected[i] = {reals[i] + 0.0, i};
      std::stable_sort(expected.begin(), expected.end(),
                       [](const auto& a, const auto& b) { return a.first < b.first; });
      for (const int threads : {1, 3, 8}) {
        // Every work array is as long as the data.
        std::vector<std::uint64_t> keys(n), keyWork(n);
        std::vector<std::uint32_t> positions(n), positionWork(n);
        for (std::uint32_t i = 0; i < n; ++i) {
          keys[i] = zavo::OrderedBits(reals[i]);
          positions[i] = i;
        }
        zavo::SortKeysWithPositions(keys.data(), positions.data(), keyWork.data(), positionWork.data(), n, threads);
        for (std::uint32_t k = 0; k < n; ++k) {
          // Stops at the first misplaced position, naming the case so the failing run can be
          // repeated.
          ASSERT_EQ(positions[k], expected[k].second) << n << " keys, " << distinct << " values, " << threads
                                                      << " threads, at " << k;
          ASSERT_EQ(keys[k], zavo::OrderedBits(expected[k].first));
        }
      }
    }
  }
}

TEST(KeyRadix, PackedValuesOrderByTheirHighWordsKeepingTheOrderOfTies) {
  std::mt19937 gen(75);
  // Sizes on either side of 64 and 512, and one large table.
  for (const std::uint32_t n : {5u, 63u, 64u, 300u, 511u, 512u, 200003u}) {
    // At 1 every key ties; at 0xffffffffu nearly every key differs.
    for (const std::uint32_t values : {1u, 7u, 1000u, 1u << 20, 0xffffffffu}) {
      std::vector<std::uint32_t> keys(n);
      std::vector<std::uint64_t> expected(n);
      for (std::uint32_t i = 0; i < n; ++i) {
        keys[i] = gen() % values;
        // Key 7 at index 3 packs to 0x0000000700000003.
        expected[i] = static_cast<std::uint64_t>(keys[i]) << 32 | i;
      }
      // Comparing only the high words keeps equal words in index order. Low halves are distinct,
      // so exactly one order is correct.
      std::stable_sort(expected.begin(), expected.end(), [](std::uint64_t a, std::uint64_t b) { return a >> 32 < b >> 32; });
      for (const int threads : {1, 4, 8}) {
        std::vector<std::uint64_t> sorted(n), work(n);
        zavo::SortHighWordsOf(keys.data(), sorted.data(), work.data(), n, threads);
        ASSERT_EQ(sorted, expected) << n << " values, " << values << " keys, " << threads << " threads";
      }
    }
  }
}

// High words of the OrderedBits of reals (-0 beside 0, infinities, few
// distinct words, words alike in some digits only, all the same), read in
// place: every number of threads leaves the packed values a stable sort of
// them by high word.
TEST(KeyRadix, HighWordsReadInPlaceOrderAsAStableSort) {
  std::mt19937_64 gen(76);
  const double infinity = std::numeric_limits<double>::infinity();
  // Kinds of tables: reals over a wide range, few reals, one real; words
  // differing only in their low, middle or high 11 bits, or in the low and
  // high ones.
  enum Kind { kWide, kFew, kSame, kLowBits, kMiddleBits, kHighBits, kLowAndHighBits };
  for (const std::uint32_t n : {1u, 63u, 64u, 5000u, 70000u, 140001u, 300000u}) {
    for (const Kind kind : {kWide, kFew, kSame, kLowBits, kMiddleBits, kHighBits, kLowAndHighBits}) {
      std::vector<std::uint32_t> highs(n);
      for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint64_t r = gen();
        std::uint32_t high = 0;
        switch (kind) {
          case kWide: {
            const double real = std::uniform_real_distribution<double>(-1e3, 1e3)(gen) *
                                std::pow(2.0, static_cast<int>(r % 40) - 20);
            high = static_cast<std::uint32_t>(zavo::OrderedBits(real) >> 32);
            break;
          }
          case kFew: {
            // Both zeros and both infinities appear among few values, so ties are common.
            const double reals[] = {-infinity, -2.5, -0.0, 0.0, 1e-300, 0.75, infinity};
            high = static_cast<std::uint32_t>(zavo::OrderedBits(reals[r % std::size(reals)]) >> 32);
            break;
          }
          case kSame: high = static_cast<std::uint32_t>(zavo::OrderedBits(-0.0) >> 32); break;
          case kLowBits: high = 0x9abc0000u | static_cast<std::uint32_t>(r & 0x7ff); break;
          case kMiddleBits: high = 0x80000123u | static_cast<std::uint32_t>(r & 0x7ff) << 11; break;
          // Random bits fill 22 to 31, above the fixed low ones.
          case kHighBits: high = 0x00012345u | static_cast<std::uint32_t>(r & 0x3ff) << 22; break;
          case kLowAndHighBits:
            // r & 0x7 fills bits 0 to 2 and r >> 61 fills bits 29 to 31, leaving the fixed bits
            // between unchanged.
            high = 0x00155800u | static_cast<std::uint32_t>(r & 0x7) | static_cast<std::uint32_t>(r >> 61) << 29;
            break;
        }
        highs[i] = high;
      }
      if (kind == kWide && n > 10) {
        highs[1] = static_cast<std::uint32_t>(zavo::OrderedBits(-0.0) >> 32);
        highs[2] = static_cast<std::uint32_t>(zavo::OrderedBits(0.0) >> 32);
        highs[3] = static_cast<std::uint32_t>(zavo::OrderedBits(-infinity) >> 32);
        highs[4] = static_cast<std::uint32_t>(zavo::OrderedBits(infinity) >> 32);
        // Copies the last word to an early slot, so even the wide table holds a tie whose order is
        // checked.
        highs[5] = highs[n - 1];
      }
      std::vector<std::uint64_t> expected(n);
      for (std::uint32_t i = 0; i < n; ++i) expected[i] = static_cast<std::uint64_t>(highs[i]) << 32 | i;
      std::stable_sort(expected.begin(), expected.end(),
                       [](std::uint64_t a, std::uint64_t b) { return a >> 32 < b >> 32; });
      for (const int threads : {1, 3, 8}) {
        std::vector<std::uint64_t> sorted(n), work(n);
        zavo::SortHighWordsOf(highs.data(), sorted.data(), work.data(), n, threads);
        ASSERT_EQ(sorted, expected) << n << " values, kind " << kind << ", " << threads << " threads";
      }
    }
  }
}

TEST(KeyRadix, OrderedBitsOrderAsTheReals) {
  // Listed in ascending order; ±1e-310 are denormals.
  const double reals[] = {-std::numeric_limits<double>::infinity(), -1e300, -1.5, -1e-310, -0.0,
                          0.0, 1e-310, 2.0, 1e300, std::numeric_limits<double>::infinity()};
  // Compares each neighbouring pair; only -0.0 and 0.0 are equal, and they must share one key.
  for (std::size_t i = 0; i + 1 < std::size(reals); ++i) {
    if (reals[i] == reals[i + 1]) {
      EXPECT_EQ(zavo::OrderedBits(reals[i]), zavo::OrderedBits(reals[i + 1]));
    } else {
      EXPECT_LT(zavo::OrderedBits(reals[i]), zavo::OrderedBits(reals[i + 1])) << reals[i];
    }
  }
}

}  // namespace
