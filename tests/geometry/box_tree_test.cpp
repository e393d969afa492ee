/*
 * Checks a box tree's overlap queries against a brute-force scan over random boxes, some of them
 * odd in shape. Each box set is built into three trees: one thread, eight threads, and one built
 * with the third argument false. Once sorted, every tree's hits must equal the scan's. The one-
 * and eight-thread trees must also list hits in the same order.
 */
#include "geometry/box_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {

using zavo::BoxTree;

// Boxes start in [-5, 5] with sides up to 0.7. A few indices get odd shapes: index 5 a NaN ymax, 7
// a point, 3 an infinite xmax, 2 a huge line. Later rules overwrite earlier ones.
zavo::RawVector<GEO_Box> RandomBoxes(int n, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> pos(-5, 5), size(0, 0.7);
  zavo::RawVector<GEO_Box> boxes;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (int i = 0; i < n; ++i) {
    const double x = pos(gen), y = pos(gen), z = pos(gen);
    GEO_Box b{x, x + size(gen), y, y + size(gen), z, z + size(gen)};
    if (i % 97 == 5) b.ymax = nan;                            // holds nothing
    if (i % 89 == 7) b = {x, x, y, y, z, z};                  // a point
    if (i % 83 == 3) b.xmax = std::numeric_limits<double>::infinity();
    if (i % 61 == 2) b = {0.3, 0.3, -1e300, 1e300, 2.1, 2.1};  // a line through everything
    boxes.push_back(b);
  }
  return boxes;
}

// Hits come in the tree's own walk order. The first callback decides by overlap with q, and the
// second receives each hit index.
std::vector<std::uint32_t> Found(const BoxTree& tree, const GEO_Box& q) {
  std::vector<std::uint32_t> out;
  tree.ForEach([&q](const GEO_Box& b) { return BoxTree::Overlap(b, q); }, [&out](std::uint32_t i) { out.push_back(i); });
  return out;
}

TEST(BoxTree, FindsWhatAScanFinds) {
  for (const int n : {0, 1, 3, 4, 5, 17, 1000, 20000}) {
    // The seed depends on n, so each size gets different boxes.
    const zavo::RawVector<GEO_Box> boxes = RandomBoxes(n, 3u + static_cast<unsigned>(n));
    const BoxTree tree(boxes, 1);
    const BoxTree threaded(boxes, 8);
    const BoxTree flat(boxes, 3, false);
    EXPECT_EQ(tree.Size(), static_cast<std::uint32_t>(n));
    std::mt19937 gen(11);
    std::uniform_real_distribution<double> pos(-6, 6), size(0, 2);
    for (int k = 0; k < 300; ++k) {
      const double x = pos(gen), y = pos(gen), z = pos(gen);
      // Every tenth query is a single point.
      const GEO_Box q = k % 10 == 0 ? GEO_Box{x, x, y, y, z, z} : GEO_Box{x, x + size(gen), y, y + size(gen), z, z + size(gen)};
      std::vector<std::uint32_t> expected;
      for (std::uint32_t i = 0; i < boxes.size(); ++i) {
        if (BoxTree::Overlap(boxes[i], q)) expected.push_back(i);
      }
      std::vector<std::uint32_t> found = Found(tree, q);
      // The same tree on any number of threads: the same walk.
      EXPECT_EQ(Found(threaded, q), found);
      // Sorting comes only after the thread comparison, because the scan lists indices in
      // ascending order.
      std::sort(found.begin(), found.end());
      EXPECT_EQ(found, expected) << n << " " << k;
      // Ordered without x, the tree finds the same.
      std::vector<std::uint32_t> alongYZ = Found(flat, q);
      std::sort(alongYZ.begin(), alongYZ.end());
      EXPECT_EQ(alongYZ, expected) << n << " " << k;
    }
  }
}

TEST(BoxTree, TouchingBoxesOverlap) {
  const BoxTree tree({{0, 1, 0, 1, 0, 1}, {2, 3, 0, 1, 0, 1}}, 1);
  // The query spans x from 1 to 2, so it touches box 0 at x = 1 and box 1 at x = 2.
  EXPECT_EQ(Found(tree, {1, 2, 0.5, 0.5, 1, 4}), (std::vector<std::uint32_t>{0, 1}));
  EXPECT_TRUE(Found(tree, {1.5, 1.75, 0, 1, 0, 1}).empty());
}

}  // namespace
