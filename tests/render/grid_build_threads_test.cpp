// The grid-first build on several threads gives what it gives on one (which
// hier_equivalence_test holds to the plain scans): the same tree, cache
// text, progress texts and "hierbl2.log", on random scenes large enough for
// the index's tree to be built on the threads.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "common/hier_comparison.h"
#include "common/random_boxes.h"
#include "render/bound_hier_builder2.h"
#include "render/global_hier_file.h"
#include "render/hier_fixtures.h"

namespace {

using zavo::test::Elements;
using Builder2 = BoundHierBuilder2<CG_GraphicObjectQZData*, SeqGraphicObject>;

zavo::test::BuildOutcome GridBuild(SeqGraphicObject& seq, int order, int dimension, double factor, int threads) {
  return zavo::test::RunBuild([&](GeoInterface& texts) {
    Builder2 builder(&seq);
    builder.SetInterface(&texts);
    builder.SetName("Global hierarchy");
    builder.SetSeedOrder(order);
    builder.SetGridDimension(dimension);
    builder.SetThreads(threads);
    zavo::GlobalHierarchyPtr root = builder.Build(factor);
    std::ostringstream cache;
    zavo::SaveGlobalHierarchy(cache, root.get(), threads);
    return cache.str();
  });
}

std::size_t FirstDifference(const std::string& a, const std::string& b) {
  const auto parted = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  if (parted.first == a.end() && parted.second == b.end()) return std::string::npos;
  return static_cast<std::size_t>(parted.first - a.begin());
}

class GridBuildThreads : public zavo::test::SameAsTheScansTest {};

TEST_F(GridBuildThreads, SameAsOneThread) {
  struct Case {
    std::uint32_t n;
    std::uint32_t seed;
    int order;
    int dimension;
    double factor;
  };
  const Case cases[] = {{20000, 1, 1, 30, 1.1}, {20000, 2, 1, 30, 1.1}, {20000, 3, 1, 30, 1.1},
                        {17000, 4, 0, 30, 1.1}, {17000, 5, 2, 30, 1.3}, {17000, 6, 1, 8, 1.6}};
  for (const Case& c : cases) {
    Elements e(zavo::test::RandomBoxes(c.n, c.seed));
    const zavo::test::BuildOutcome one = GridBuild(e.seq, c.order, c.dimension, c.factor, 1);
    for (const int threads : {2, 3, 8}) {
      const zavo::test::BuildOutcome many = GridBuild(e.seq, c.order, c.dimension, c.factor, threads);
      const std::string what = std::to_string(c.n) + " boxes, seed " + std::to_string(c.seed) + ", " +
                               std::to_string(threads) + " threads";
      // Where they part (whole texts of this size are not shown).
      ASSERT_EQ(FirstDifference(many.file, one.file), std::string::npos) << what << ": cache";
      ASSERT_TRUE(many.texts == one.texts) << what << ": progress texts";
      ASSERT_EQ(FirstDifference(many.log, one.log), std::string::npos) << what << ": log";
    }
  }
}

// Volumes of another class (which the searches scan, and the nodes keep as
// the volumes their unions make) on enough members for their volumes and the
// levels' bounds to be taken on the threads.
TEST_F(GridBuildThreads, SameAsOneThreadWithVolumesOfAnotherClass) {
  Elements e(zavo::test::RandomBoxes(2100, 9), true);
  const zavo::test::BuildOutcome one = GridBuild(e.seq, 1, 30, 1.1, 1);
  for (const int threads : {3, 8}) {
    const zavo::test::BuildOutcome many = GridBuild(e.seq, 1, 30, 1.1, threads);
    const std::string what = std::to_string(threads) + " threads";
    ASSERT_EQ(FirstDifference(many.file, one.file), std::string::npos) << what << ": cache";
    ASSERT_TRUE(many.texts == one.texts) << what << ": progress texts";
    ASSERT_EQ(FirstDifference(many.log, one.log), std::string::npos) << what << ": log";
  }
}

// A field of equal spheres' boxes on a ground plane, as a generated scene
// lays them out: every seed meets many partners of the same union volume,
// so the ties are settled by the keys alone, and the groups of the seeds
// before it take most of a seed's best partners.
std::vector<GEO_Box> SphereField(int side, double spacing, double radius) {
  std::vector<GEO_Box> boxes;
  for (int i = 0; i < side; ++i) {
    for (int j = 0; j < side; ++j) {
      const double x = -0.99 + spacing * i;
      const double z = -0.99 + spacing * j;
      boxes.push_back({x - radius, x + radius, 0.0, 2 * radius, z - radius, z + radius});
    }
  }
  return boxes;
}

TEST_F(GridBuildThreads, SameAsOneThreadOnAFieldOfEqualSpheres) {
  struct Case {
    int order;
    double factor;  // 2.5: many joiners to a pair; 0.9: none
  };
  const Case cases[] = {{1, 1.1}, {0, 1.1}, {2, 2.5}, {1, 0.9}};
  Elements e(SphereField(90, 0.02, 0.008));
  for (const Case& c : cases) {
    const zavo::test::BuildOutcome one = GridBuild(e.seq, c.order, 30, c.factor, 1);
    for (const int threads : {2, 8}) {
      const zavo::test::BuildOutcome many = GridBuild(e.seq, c.order, 30, c.factor, threads);
      const std::string what = "order " + std::to_string(c.order) + ", factor " + std::to_string(c.factor) + ", " +
                               std::to_string(threads) + " threads";
      ASSERT_EQ(FirstDifference(many.file, one.file), std::string::npos) << what << ": cache";
      ASSERT_TRUE(many.texts == one.texts) << what << ": progress texts";
      ASSERT_EQ(FirstDifference(many.log, one.log), std::string::npos) << what << ": log";
    }
  }
}

}  // namespace
