// The ray queries' own structures come out the same whatever the number of
// threads that builds them: RayBvh over item sets as the scenes give them and
// worse, and the whole layout of RayHierarchy with both hierarchies over
// trees of the builders and trees made by hand.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "render/ray_bvh_scenes.h"
#include "render/render_fixtures.h"
#include "scene/ray_bvh.h"
#include "scene/ray_hierarchy.h"

namespace zavo::test {
namespace {

// Everything a hierarchy of the queries holds, in a form that compares; its
// wide nodes through the leaves the walks reach, in their order, for rays
// through its box.
struct BvhContents {
  std::vector<std::vector<double>> nodes;  // box, index, count
  std::vector<CG_GraphicObjectQZData*> entries;
  std::vector<std::uint32_t> ranks;
  std::vector<std::vector<double>> boxes;
  int wideWidth = 0;
  std::vector<std::uint32_t> walked;  // each walk's first items, then its end
  bool operator==(const BvhContents&) const = default;
};

// The leaves both walks reach for rays from around the root's box to the
// centres of items.
std::vector<std::uint32_t> Walked(const RayBvh& bvh) {
  std::vector<std::uint32_t> walked;
  const float* b = bvh.Node(0).b;
  std::mt19937 gen(7);
  std::uniform_real_distribution<double> unit(-1, 1);
  for (int r = 0; r < 200; ++r) {
    Point3D from;
    double* v[3] = {&from.x, &from.y, &from.z};
    for (int a = 0; a < 3; ++a) *v[a] = 0.5 * (double(b[a]) + b[a + 3]) + 2 * (double(b[a + 3]) - b[a]) * unit(gen);
    const GEO_Box& item = bvh.ItemBox(static_cast<std::uint32_t>(gen() % bvh.Size()));
    const Ray ray = Ray::FromPoints(from, {0.5 * (item.xmin + item.xmax), 0.5 * (item.ymin + item.ymax),
                                           0.5 * (item.zmin + item.zmax)});
    const WideRay wide(ray);
    double limit = std::numeric_limits<double>::infinity();
    bvh.Nearest(wide, limit, [&](std::uint32_t first, std::uint32_t) { walked.push_back(first); });
    walked.push_back(~0u);
    bvh.Any(wide, limit, [&](std::uint32_t first, std::uint32_t) {
      walked.push_back(first);
      return false;
    });
    walked.push_back(~0u);
  }
  return walked;
}

BvhContents ContentsOf(const RayBvh* bvh) {
  BvhContents c;
  if (bvh == nullptr) return c;
  for (std::uint32_t i = 0; i < bvh->NodeCount(); ++i) {
    const RayBvhNode& n = bvh->Node(i);
    c.nodes.push_back({n.b[0], n.b[1], n.b[2], n.b[3], n.b[4], n.b[5], double(n.index), double(n.count)});
  }
  c.wideWidth = bvh->WideWidth();
  c.walked = Walked(*bvh);
  for (std::uint32_t i = 0; i < bvh->Size(); ++i) {
    c.entries.push_back(bvh->Entry(i));
    c.ranks.push_back(bvh->Rank(i));
    c.boxes.push_back(Values(bvh->ItemBox(i)));
  }
  return c;
}

// Item sets as the scenes give them, and worse, of about n items.
RawVector<RayBvh::Item> Items(int kind, int n, std::uint32_t seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> unit(0, 1);
  RawVector<RayBvh::Item> items;
  const auto add = [&](double x, double y, double z, double sx, double sy, double sz) {
    items.push_back({GEO_Box{x, x + sx, y, y + sy, z, z + sz}, nullptr, static_cast<std::uint32_t>(items.size())});
  };
  switch (kind) {
    case 0:  // small boxes at random
      for (int i = 0; i < n; ++i) add(unit(gen), unit(gen), unit(gen), 0.01, 0.02 * unit(gen), 0.01);
      break;
    case 1: {  // a huge ground under a grid of small spheres, in rows
      add(-1000, -1, -1000, 2000, 1, 2000);
      const int k = static_cast<int>(std::sqrt(n));
      for (int i = 0; i < k; ++i) {
        for (int j = 0; j < k; ++j) add(-1 + 0.02 * i, 0, -1 + 0.02 * j, 0.016, 0.016, 0.016);
      }
      break;
    }
    case 2:  // clusters of every size, some boxes flat, some equal
      for (int i = 0; i < n; ++i) {
        const double scale = std::pow(10.0, -4 * unit(gen));
        const double c = std::floor(unit(gen) * 5);
        if (unit(gen) < 0.1 && !items.empty()) {
          items.push_back({items.back().box, nullptr, static_cast<std::uint32_t>(items.size())});
          continue;
        }
        add(c + scale * unit(gen), c * c + scale * unit(gen), scale * unit(gen), scale, unit(gen) < 0.1 ? 0 : scale,
            scale);
      }
      break;
    default:  // every box the same: every centre at one point
      for (int i = 0; i < n; ++i) add(1, 2, 3, 0.5, 0.5, 0.5);
      break;
  }
  return items;
}

TEST(RayBvhBuild, IsTheSameOnAnyNumberOfThreads) {
  for (const int kind : {0, 1, 2, 3}) {
    for (const int n : {20000, 50000}) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << ", " << n << " items");
      const RawVector<RayBvh::Item> items = Items(kind, n, 11 + kind);
      ASSERT_GE(items.size(), 2 * RayBvh::kPerThread) << "too few for threads";
      for (const int width : {4, 8}) {
        RayBvh one;
        ASSERT_TRUE(one.Build(items, 1, width));
        const BvhContents expected = ContentsOf(&one);
        ASSERT_EQ(expected.entries.size(), items.size());
        ASSERT_GT(expected.walked.size(), 1000u) << "the walks reach too few leaves";
        for (const int threads : {2, 3, 8}) {
          RayBvh bvh;
          ASSERT_TRUE(bvh.Build(items, threads, width));
          EXPECT_TRUE(ContentsOf(&bvh) == expected) << threads << " threads, width " << width;
        }
      }
    }
  }
}

TEST(RayBvhBuild, RefusesABoxBeyondFloatsOnAnyNumberOfThreads) {
  RawVector<RayBvh::Item> items = Items(0, 30000, 3);
  items[25000].box.xmax = 1e39;
  for (const int threads : {1, 3, 8}) {
    RayBvh bvh;
    EXPECT_FALSE(bvh.Build(items, threads));
    EXPECT_TRUE(bvh.Empty());
    EXPECT_EQ(bvh.Size(), 0u);
  }
}

// Everything the layout holds, in a form that compares.
struct LayoutContents {
  std::vector<std::vector<double>> nodes;
  std::vector<const BoundingObject*> volumes;
  std::vector<CG_GraphicObjectQZData*> entries;
  BvhContents nearest, shadow;
  bool shadowShared = false;
  std::vector<std::pair<CG_GraphicObjectQZData*, std::uint32_t>> unboxed;
  bool operator==(const LayoutContents&) const = default;
};

LayoutContents ContentsOf(const RayHierarchy& tree) {
  LayoutContents c;
  for (std::uint32_t i = 0; i < tree.NodeCount(); ++i) {
    const RayHierNode& n = tree.Node(i);
    c.nodes.push_back(Values(n));
    c.volumes.push_back(n.volume);
  }
  for (std::uint32_t i = 0; i < tree.EntryCount(); ++i) c.entries.push_back(tree.Entry(i));
  c.nearest = ContentsOf(tree.NearestBvh());
  c.shadow = ContentsOf(tree.ShadowBvh());
  c.shadowShared = tree.ShadowBvh() != nullptr && tree.ShadowBvh() == tree.NearestBvh();
  for (const RayBvh::Item& item : tree.Unboxed()) c.unboxed.push_back({item.entry, item.rank});
  return c;
}

// The scene's layout made again on each number of threads, against the one
// of one thread.
void ExpectTheSameLayouts(CG_GraphicScene& scene) {
  scene.SetThreadCount(1);
  scene.LayOutHierarchy();
  ASSERT_NE(scene.GetRayHierarchy(), nullptr);
  const RayHierarchy& tree = *scene.GetRayHierarchy();
  ASSERT_GE(tree.NodeCount() + tree.EntryCount(), 2 * RayHierarchy::kPerThread) << "too small for threads";
  const LayoutContents expected = ContentsOf(tree);
  for (const int threads : {2, 3, 8}) {
    scene.SetThreadCount(threads);
    scene.LayOutHierarchy();
    ASSERT_NE(scene.GetRayHierarchy(), nullptr);
    EXPECT_TRUE(ContentsOf(*scene.GetRayHierarchy()) == expected) << threads << " threads";
  }
}

class LayoutThreads : public ::testing::Test {
protected:
  ~LayoutThreads() override { scene.ReleaseTraceData(); }

  RenderScene fixture;
  CG_GraphicScene& scene = fixture.scene;
};

TEST_F(LayoutThreads, AreTheSameForBuiltTrees) {
  ASSERT_EQ(fixture.Load(RandomScene(40000, 41)), 1);
  scene.PrepareTraceData();
  struct Method {
    const char* optimiz;
    int buildhier;
  };
  for (const Method method : {Method{"hier", 1}, Method{"median", 2}}) {
    SCOPED_TRACE(method.optimiz);
    scene.GetParam()._general_optimiz = method.optimiz;
    scene.GetParam().buildhier = method.buildhier;
    scene.BuildGlobalHierarchy();
    ASSERT_GT(scene.GetRayHierarchy()->EntryCount(), 40000u);
    ASSERT_NE(scene.GetRayHierarchy()->NearestBvh(), nullptr);
    ExpectTheSameLayouts(scene);
  }
}

TEST_F(LayoutThreads, AreTheSameForAHandMadeTree) {
  // Boxless nodes, entries in inner nodes, items of the shadows apart from
  // those of the nearest hit.
  ASSERT_EQ(fixture.Load(RandomScene(40000, 43)), 1);
  scene.PrepareTraceData();
  HandMadeTreeMaker maker;
  std::vector<CG_GraphicObjectQZData*> entries;
  for (CG_GraphicObjectQZData& entry : scene.GetTraceList()) entries.push_back(&entry);
  std::shuffle(entries.begin(), entries.end(), maker.gen);
  scene.SetHierarchyRoot(GlobalHierarchyPtr(maker.Make(entries, 0)));
  const RayHierarchy& tree = *scene.GetRayHierarchy();
  ASSERT_NE(tree.ShadowBvh(), nullptr);
  ASSERT_NE(tree.ShadowBvh(), tree.NearestBvh());
  ASSERT_FALSE(tree.Unboxed().empty());
  ExpectTheSameLayouts(scene);
}

}  // namespace
}  // namespace zavo::test
