#include "geometry/seed_order.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <vector>

#include "foundation/raw_vector.h"

namespace {

// The seeds in the order a stable sort by key gives them.
std::vector<long> StableOrder(const zavo::RawVector<double>& keys) {
  std::vector<long> order(keys.size());
  std::iota(order.begin(), order.end(), 0L);
  std::stable_sort(order.begin(), order.end(), [&](long a, long b) { return keys[a] < keys[b]; });
  return order;
}

// Every seed taken as soon as it is given.
std::vector<long> Seeds(const zavo::RawVector<double>& keys) {
  zavo::SeedPicker picker(keys, keys.size());
  std::vector<char> taken(keys.size(), 0);
  std::vector<long> seeds;
  for (long s = picker.Next([&](std::size_t i) { return taken[i] != 0; }); s >= 0;
       s = picker.Next([&](std::size_t i) { return taken[i] != 0; })) {
    seeds.push_back(s);
    taken[static_cast<std::size_t>(s)] = 1;
  }
  return seeds;
}

TEST(SeedPicker, KeysOrderAsAStableSortDoes) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const std::vector<zavo::RawVector<double>> cases = {
      {3.0, 1.0, 2.0, 1.0, 0.5},
      {0.0, -0.0, 0.0, -0.0, -1e-300, 1e-300},        // -0 and 0 are equals
      {kInf, -kInf, 5.0, kInf, -kInf, -2.5, 1e308},  // infinities at both ends
      {-1.0, -2.0, -1.0, -3.0, 4.0, 4.0, 4.0},       // negatives
      {std::numeric_limits<double>::denorm_min(), 0.0, -std::numeric_limits<double>::denorm_min()},
  };
  for (const zavo::RawVector<double>& keys : cases) EXPECT_EQ(Seeds(keys), StableOrder(keys));
}

TEST(SeedPicker, ManyEqualAndSpreadKeysOrderAsAStableSortDoes) {
  zavo::RawVector<double> keys(5000);
  for (std::size_t i = 0; i < keys.size(); ++i) keys[i] = std::ldexp(static_cast<double>((i * 7919) % 37), static_cast<int>(i % 9) - 4);
  const zavo::SeedPicker picker(keys, keys.size());
  const std::vector<long> expected = StableOrder(keys);
  ASSERT_TRUE(picker.Ordered());
  for (std::size_t p = 0; p < keys.size(); ++p) ASSERT_EQ(static_cast<long>(picker.At(p)), expected[p]) << p;
}

TEST(SeedPicker, ManyKeysOfEverySignAndSizeOrderAsAStableSortDoes) {
  // Enough members that the order is made from the keys' digits, wide ones
  // on one thread and narrower ones on four: both zeros, both infinities,
  // the least numbers and keys that differ in their lowest bits only.
  constexpr double kInf = std::numeric_limits<double>::infinity();
  const double special[] = {0.0, -0.0, kInf, -kInf, std::numeric_limits<double>::denorm_min(),
                            -std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max(),
                            -std::numeric_limits<double>::max(), 1.0, std::nextafter(1.0, 2.0)};
  zavo::RawVector<double> keys(70001);
  std::uint64_t state = 12345;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    const double spread = std::ldexp(static_cast<double>(state >> 40), static_cast<int>(state % 61) - 30);
    keys[i] = i % 3 == 0 ? special[(state >> 20) % 10] : ((state >> 8) & 1) != 0 ? -spread : spread;
  }
  const std::vector<long> expected = StableOrder(keys);
  for (const int threads : {1, 4}) {
    const zavo::SeedPicker picker(keys, keys.size(), threads);
    std::size_t wrong = 0;
    for (std::size_t p = 0; p < keys.size(); ++p) wrong += static_cast<long>(picker.At(p)) != expected[p];
    EXPECT_EQ(wrong, 0u) << threads << " threads";
  }
}

TEST(SeedPicker, TheOrderOnSeveralThreadsIsTheStableSortsOne) {
  // Few distinct keys, so that equals meet across the runs sorted apart;
  // counts that the runs do not divide evenly.
  for (const std::size_t count : {std::size_t{4095}, std::size_t{5001}, std::size_t{40001}}) {
    zavo::RawVector<double> keys(count);
    for (std::size_t i = 0; i < count; ++i) keys[i] = static_cast<double>((i * 7919) % 13);
    const std::vector<long> expected = StableOrder(keys);
    for (const int threads : {1, 2, 3, 8}) {
      const zavo::SeedPicker picker(keys, count, threads);
      std::size_t wrong = 0;
      for (std::size_t p = 0; p < count; ++p) wrong += static_cast<long>(picker.At(p)) != expected[p];
      EXPECT_EQ(wrong, 0u) << count << " keys, " << threads << " threads";
    }
  }
}

TEST(SeedPicker, TakenMembersAreSkippedAndNoKeysGiveTheFirstFree) {
  zavo::SeedPicker byKey({2.0, 1.0, 3.0}, 3);
  EXPECT_EQ(byKey.Next([](std::size_t i) { return i == 1; }), 0);
  zavo::SeedPicker first({}, 3);
  EXPECT_EQ(first.Next([](std::size_t i) { return i == 0; }), 1);
  EXPECT_EQ(first.Next([](std::size_t) { return true; }), -1);
}

TEST(SeedPicker, KeysThatAreNotNumbersAreScanned) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  zavo::SeedPicker picker({2.0, nan, 1.0, 1.0}, 4);
  EXPECT_FALSE(picker.Ordered());
  std::vector<char> taken(4, 0);
  const auto isTaken = [&](std::size_t i) { return taken[i] != 0; };
  // The first free member, then a later one only for a strictly smaller key:
  // the NaN is never smaller, nor is anything smaller than it.
  std::vector<long> seeds;
  for (long s = picker.Next(isTaken); s >= 0; s = picker.Next(isTaken)) {
    seeds.push_back(s);
    taken[static_cast<std::size_t>(s)] = 1;
  }
  EXPECT_EQ(seeds, (std::vector<long>{2, 3, 0, 1}));
}

}  // namespace
