// The builder of RayBvh keeps its choices: the same items give the same nodes,
// the same order of the items and the same wide nodes as they always did (the
// images and the walk counts depend on them). Each hierarchy is summed up in a
// hash of everything it holds, compared with the one it had when written.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

#include "scene/ray_bvh.h"

namespace zavo::test {
namespace {

struct Hash {
  std::uint64_t h = 14695981039346656037ull;
  void Add(std::uint64_t v) {
    for (int k = 0; k < 8; ++k) {
      h ^= (v >> (8 * k)) & 0xff;
      h *= 1099511628211ull;
    }
  }
  void Add(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    Add(std::uint64_t{bits});
  }
};

// Boxes of every size at random, some flat, some equal, and some on a grid
// (ties of centres along every axis). The generator is a plain linear
// congruential one, the same on every library.
RawVector<RayBvh::Item> Items(int n, std::uint64_t seed) {
  std::uint64_t state = seed;
  const auto unit = [&] {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return double(state >> 11) / double(1ull << 53);
  };
  RawVector<RayBvh::Item> items;
  for (int i = 0; i < n; ++i) {
    const auto rank = static_cast<std::uint32_t>(items.size());
    const double kind = unit();
    if (kind < 0.1 && !items.empty()) {
      items.push_back({items.back().box, nullptr, rank});
    } else if (kind < 0.4) {
      const double x = std::floor(unit() * 20), y = std::floor(unit() * 20), z = std::floor(unit() * 3);
      items.push_back({GEO_Box{x, x + 0.5, y, y + 0.5, z, z + 0.5}, nullptr, rank});
    } else {
      const double scale = std::pow(10.0, -3 * unit());
      const double x = 20 * unit(), y = 20 * unit(), z = unit();
      const double flat = unit() < 0.1 ? 0.0 : scale;
      items.push_back({GEO_Box{x, x + scale, y, y + flat, z, z + scale * unit()}, nullptr, rank});
    }
  }
  return items;
}

std::uint64_t HashOf(const RayBvh& bvh) {
  Hash hash;
  hash.Add(std::uint64_t{bvh.NodeCount()});
  for (std::uint32_t i = 0; i < bvh.NodeCount(); ++i) {
    const RayBvhNode& node = bvh.Node(i);
    for (const float f : node.b) hash.Add(f);
    hash.Add(std::uint64_t{node.index} << 32 | node.count);
  }
  for (std::uint32_t i = 0; i < bvh.Size(); ++i) hash.Add(std::uint64_t{bvh.Rank(i)});
  hash.Add(std::uint64_t{bvh.WideNodeCount()});
  return hash.h;
}

TEST(RayBvhChoice, IsAsItWas) {
  struct Case {
    int items;
    std::uint64_t seed;
    std::uint64_t hash;
  };
  const Case cases[] = {
      {3, 1, 17035972502631958637ull},
      {40, 2, 3278861548031909657ull},
      {1000, 3, 1576894828397630898ull},
      {30000, 4, 10551597466244956597ull},
  };
  for (const Case& c : cases) {
    RayBvh bvh;
    ASSERT_TRUE(bvh.Build(Items(c.items, c.seed), 3, 4));
    EXPECT_EQ(HashOf(bvh), c.hash) << c.items << " items";
  }
}

// Enough items that the nodes at the top are made on several threads, each
// of many items: the same hierarchy as on one.
TEST(RayBvhChoice, IsAsItWasOnManyThreads) {
  constexpr std::uint64_t kHash = 17711385902101021493ull;
  for (const int threads : {1, 8}) {
    RayBvh bvh;
    ASSERT_TRUE(bvh.Build(Items(150000, 6), threads, 4));
    EXPECT_EQ(HashOf(bvh), kHash) << threads << " threads";
  }
}

// The wide nodes take the memory they fill, and no room beyond: a large
// scene's hierarchy once held room for a node for every inner binary node.
TEST(RayBvhChoice, HoldsNoRoomBeyondItsWideNodes) {
  for (const int width : {4, 8}) {
    for (const int threads : {1, 8}) {
      RayBvh bvh;
      ASSERT_TRUE(bvh.Build(Items(150000, 7), threads, width));
      ASSERT_GT(bvh.WideNodeCount(), 0u);
      EXPECT_EQ(bvh.WideNodeRoom(), bvh.WideNodeCount()) << width << " wide, " << threads << " threads";
    }
  }
}

}  // namespace
}  // namespace zavo::test
