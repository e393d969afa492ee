// The queries of RayBvh walk its wide nodes with box tests in floats: they
// must never pass over an item whose box the ray truly crosses before the
// limit, and the nearest search must end at the brute-force nearest, on
// item sets near and far from the origin, with thin and huge boxes, and for
// rays of every kind (from inside boxes, almost along an axis, from afar).

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "foundation/raw_vector.h"
#include "scene/ray_bvh.h"

namespace zavo {
namespace {

using Real = long double;

// Where the ray enters the box within [0, limit], exactly enough: false when
// it misses it, or only grazes it (within a relative 1e-9, left out as
// either answer is right there).
bool Enters(const Ray& ray, const GEO_Box& b, double limit, Real& entry) {
  const Real o[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
  const Real d[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
  const Real lo[3] = {b.xmin, b.ymin, b.zmin}, hi[3] = {b.xmax, b.ymax, b.zmax};
  Real tn = 0, tf = std::numeric_limits<Real>::infinity();
  for (int a = 0; a < 3; ++a) {
    Real t0 = (lo[a] - o[a]) / d[a], t1 = (hi[a] - o[a]) / d[a];
    if (t0 > t1) std::swap(t0, t1);
    tn = std::max(tn, t0);
    tf = std::min(tf, t1);
  }
  const Real margin = 1e-9L * (1 + std::fabs(tn) + std::fabs(tf));
  if (!(tn + margin < tf) || tn > Real(limit) - margin) return false;
  entry = tn;
  return true;
}

struct ItemSet {
  const char* what;
  RawVector<RayBvh::Item> items;
};

std::vector<ItemSet> ItemSets() {
  std::mt19937 gen(91);
  std::uniform_real_distribution<double> unit(0, 1);
  std::vector<ItemSet> sets;
  const auto add = [](ItemSet& s, double x, double y, double z, double sx, double sy, double sz) {
    s.items.push_back({GEO_Box{x, x + sx, y, y + sy, z, z + sz}, nullptr, static_cast<std::uint32_t>(s.items.size())});
  };
  {
    ItemSet s{"small boxes", {}};
    for (int i = 0; i < 3000; ++i) add(s, unit(gen), unit(gen), unit(gen), 0.02 * unit(gen), 0.02 * unit(gen), 0.02);
    sets.push_back(std::move(s));
  }
  {
    ItemSet s{"spheres on a huge ground", {}};
    add(s, -1000, -1, -1000, 2000, 1, 2000);
    for (int i = 0; i < 60; ++i) {
      for (int j = 0; j < 60; ++j) add(s, -1 + i / 30.0, 0, -1 + j / 30.0, 0.0133, 0.0133, 0.0133);
    }
    sets.push_back(std::move(s));
  }
  {
    ItemSet s{"far from the origin", {}};
    for (int i = 0; i < 2000; ++i) {
      add(s, 123456.7 + unit(gen), -98765.4 + unit(gen), 5e5 + unit(gen), 1e-3 * unit(gen), 1e-3, 1e-3 * unit(gen));
    }
    sets.push_back(std::move(s));
  }
  {
    ItemSet s{"flat and coincident boxes", {}};
    for (int i = 0; i < 1500; ++i) add(s, unit(gen), 0.5, unit(gen), 0.05, 0, 0.05);
    for (int i = 0; i < 40; ++i) add(s, 0.3, 0.3, 0.3, 0.1, 0.1, 0.1);
    sets.push_back(std::move(s));
  }
  return sets;
}

// Rays of every kind near the items' box, half of them aimed at an item.
std::vector<Ray> Rays(const GEO_Box& all, const RawVector<RayBvh::Item>& items, std::uint32_t seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> unit(0, 1), sym(-1, 1);
  std::vector<Ray> rays;
  const auto inside = [&] {
    return Point3D{all.xmin + (all.xmax - all.xmin) * unit(gen), all.ymin + (all.ymax - all.ymin) * unit(gen),
                   all.zmin + (all.zmax - all.zmin) * unit(gen)};
  };
  const auto dir = [&](int kind) {
    Point3D d{sym(gen), sym(gen), sym(gen)};
    if (kind == 1) d = {1e-9 * sym(gen) + 1e-12, 1.0, 1e-7 * sym(gen) + 1e-12};  // almost along y
    for (double* v : {&d.x, &d.y, &d.z}) {
      if (*v == 0.0) *v = 1e-6;
    }
    return d * (1.0 / Length(d));
  };
  for (int i = 0; i < 600; ++i) {
    const int kind = i % 3;
    Point3D o = inside();
    if (kind == 2) o = o + Point3D{sym(gen), 1.0, sym(gen)} * (3 * (all.xmax - all.xmin) + 1);  // from afar
    Point3D d = dir(i % 5 == 1 ? 1 : 0);
    if (i % 2 == 0) {
      const GEO_Box& b = items[static_cast<std::size_t>(unit(gen) * (items.size() - 1))].box;
      const Point3D at{b.xmin + (b.xmax - b.xmin) * unit(gen), b.ymin + (b.ymax - b.ymin) * unit(gen),
                       b.zmin + (b.zmax - b.zmin) * unit(gen)};
      if (!(at == o)) d = (at - o) * (1.0 / Length(at - o));
    }
    rays.push_back(Ray{o, d});
  }
  return rays;
}

// The widths of wide nodes this processor walks: four, and eight where it
// has AVX2.
std::vector<int> Widths() {
  std::vector<int> widths{4};
  if (Avx2Available()) widths.push_back(8);
  return widths;
}

TEST(RayBvhWide, NoItemCrossedBeforeTheLimitIsPassedOver) {
  for (const int width : Widths()) {
    for (const ItemSet& set : ItemSets()) {
      SCOPED_TRACE(width);
      RayBvh bvh;
      ASSERT_TRUE(bvh.Build(set.items, 3, width));
      ASSERT_GT(bvh.WideNodeCount(), 0u);
      ASSERT_EQ(bvh.WideWidth(), width);
      GEO_Box all = set.items[0].box;
      for (const RayBvh::Item& item : set.items) all.ExtendBox(item.box);
      int crossed = 0;
      for (const Ray& ray : Rays(all, set.items, 5)) {
        for (const double limit : {std::numeric_limits<double>::infinity(), 0.37 * (all.xmax - all.xmin)}) {
          std::vector<char> seenAny(bvh.Size()), seenNearest(bvh.Size());
          const WideRay prepared(ray);
          bvh.Any(prepared, limit, [&](std::uint32_t first, std::uint32_t end) {
            for (std::uint32_t i = first; i < end; ++i) seenAny[i] = 1;
            return false;
          });
          double kept = limit;
          bvh.Nearest(prepared, kept, [&](std::uint32_t first, std::uint32_t end) {
            for (std::uint32_t i = first; i < end; ++i) seenNearest[i] = 1;
          });
          for (std::uint32_t i = 0; i < bvh.Size(); ++i) {
            Real entry;
            if (!Enters(ray, bvh.ItemBox(i), limit, entry)) continue;
            ++crossed;
            ASSERT_TRUE(seenAny[i]) << set.what << ": item " << bvh.Rank(i) << " passed over by Any";
            ASSERT_TRUE(seenNearest[i]) << set.what << ": item " << bvh.Rank(i) << " passed over by Nearest";
          }
        }
      }
      EXPECT_GT(crossed, 100) << set.what;
    }
  }
}

// Items hit where the ray enters their boxes: the search that lowers its
// limit at each hit ends at the nearest one.
TEST(RayBvhWide, NearestSearchEndsAtTheNearest) {
  for (const int width : Widths()) {
    for (const ItemSet& set : ItemSets()) {
      SCOPED_TRACE(width);
      RayBvh bvh;
      ASSERT_TRUE(bvh.Build(set.items, 1, width));
      ASSERT_EQ(bvh.WideWidth(), width);
      GEO_Box all = set.items[0].box;
      for (const RayBvh::Item& item : set.items) all.ExtendBox(item.box);
      for (const Ray& ray : Rays(all, set.items, 6)) {
        Real best = std::numeric_limits<Real>::infinity();
        for (std::uint32_t i = 0; i < bvh.Size(); ++i) {
          Real entry;
          if (Enters(ray, bvh.ItemBox(i), std::numeric_limits<double>::infinity(), entry)) best = std::min(best, entry);
        }
        double limit = std::numeric_limits<double>::infinity();
        Real found = std::numeric_limits<Real>::infinity();
        bvh.Nearest(WideRay(ray), limit, [&](std::uint32_t first, std::uint32_t end) {
          for (std::uint32_t i = first; i < end; ++i) {
            Real entry;
            if (Enters(ray, bvh.ItemBox(i), limit, entry) && entry < found) {
              found = entry;
              limit = static_cast<double>(entry);
            }
          }
        });
        if (std::isinf(best)) {
          EXPECT_TRUE(std::isinf(found)) << set.what;
        } else {
          EXPECT_LE(std::fabs(found - best), 1e-12L * (1 + std::fabs(best))) << set.what;
        }
      }
    }
  }
}

// The width asked for where the processor can walk it; the width that suits
// it otherwise.
TEST(RayBvhWide, WidthChosenForTheProcessor) {
  const RawVector<RayBvh::Item> items = ItemSets()[0].items;
  RayBvh bvh;
  ASSERT_TRUE(bvh.Build(items, 1, 8));
  EXPECT_EQ(bvh.WideWidth(), Avx2Available() ? 8 : 4);
  ASSERT_TRUE(bvh.Build(items, 1));
  EXPECT_EQ(bvh.WideWidth(), Avx2Available() ? 8 : 4);
  ASSERT_TRUE(bvh.Build(items, 1, 4));
  EXPECT_EQ(bvh.WideWidth(), 4);
}

}  // namespace
}  // namespace zavo
