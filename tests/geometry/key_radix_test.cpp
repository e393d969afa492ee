#include "geometry/key_radix.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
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
    for (const int distinct : {1, 3, 5000, 0}) {
      std::vector<double> reals(n);
      for (double& r : reals) {
        r = distinct == 0 ? std::uniform_real_distribution<double>(-1e6, 1e6)(gen)
                          : static_cast<double>(gen() % static_cast<std::uint64_t>(distinct)) * 0.37 - 1.0;
      }
      if (n > 10) {
        reals[1] = -0.0;
        reals[2] = 0.0;
        reals[3] = std::numeric_limits<double>::lowest();
        reals[4] = std::numeric_limits<double>::max();
        reals[5] = -std::numeric_limits<double>::denorm_min();
      }
      std::vector<std::pair<double, std::uint32_t>> expected(n);
      for (std::uint32_t i = 0; i < n; ++i) expected[i] = {reals[i] + 0.0, i};
      std::stable_sort(expected.begin(), expected.end(),
                       [](const auto& a, const auto& b) { return a.first < b.first; });
      for (const int threads : {1, 3, 8}) {
        std::vector<std::uint64_t> keys(n), keyWork(n);
        std::vector<std::uint32_t> positions(n), positionWork(n);
        for (std::uint32_t i = 0; i < n; ++i) {
          keys[i] = zavo::OrderedBits(reals[i]);
          positions[i] = i;
        }
        zavo::SortKeysWithPositions(keys.data(), positions.data(), keyWork.data(), positionWork.data(), n, threads);
        for (std::uint32_t k = 0; k < n; ++k) {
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
  for (const std::uint32_t n : {5u, 63u, 64u, 300u, 511u, 512u, 200003u}) {
    for (const std::uint32_t values : {1u, 7u, 1000u, 1u << 20, 0xffffffffu}) {
      std::vector<std::uint64_t> packed(n);
      std::uint32_t top = 0;
      for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t key = gen() % values;
        top = std::max(top, key);
        packed[i] = static_cast<std::uint64_t>(key) << 32 | i;
      }
      std::vector<std::uint64_t> expected = packed;
      std::stable_sort(expected.begin(), expected.end(), [](std::uint64_t a, std::uint64_t b) { return a >> 32 < b >> 32; });
      for (const int threads : {1, 4, 8}) {
        std::vector<std::uint64_t> sorted = packed, work(n);
        zavo::SortByHighWords(sorted.data(), work.data(), n, std::bit_width(top), threads);
        ASSERT_EQ(sorted, expected) << n << " values, " << values << " keys, " << threads << " threads";
      }
    }
  }
}

TEST(KeyRadix, OrderedBitsOrderAsTheReals) {
  const double reals[] = {-std::numeric_limits<double>::infinity(), -1e300, -1.5, -1e-310, -0.0,
                          0.0, 1e-310, 2.0, 1e300, std::numeric_limits<double>::infinity()};
  for (std::size_t i = 0; i + 1 < std::size(reals); ++i) {
    if (reals[i] == reals[i + 1]) {
      EXPECT_EQ(zavo::OrderedBits(reals[i]), zavo::OrderedBits(reals[i + 1]));
    } else {
      EXPECT_LT(zavo::OrderedBits(reals[i]), zavo::OrderedBits(reals[i + 1])) << reals[i];
    }
  }
}

}  // namespace
