// The ray queries' own structures of the B1 scenes (K x K small spheres on a
// huge slab), on one thread and on one a core (threads 0):
// - RayBvh::Build over 10k and 100k small boxes on a huge ground box, as the
//   B1 scenes give them;
// - its nearest and shadow walks in wide nodes of four and of eight;
// - RayHierarchy::Make, the whole layout of the global hierarchy of B1 at
//   10k and 100k spheres with the hierarchies of its queries: the cost every
//   load of a scene adds before the first ray.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "foundation/parallel_for.h"
#include "models/registry.h"
#include "scene/ray_bvh.h"
#include "scene/registry.h"
#include "scene/scene.h"

namespace {

zavo::RawVector<zavo::RayBvh::Item> Items(int n) {
  std::mt19937 gen(5);
  std::uniform_real_distribution<double> pos(-1, 1);
  zavo::RawVector<zavo::RayBvh::Item> items;
  items.push_back({GEO_Box{-1000, 1000, -1, 0, -1000, 1000}, nullptr, 0});
  for (int i = 1; i < n; ++i) {
    const double x = pos(gen), z = pos(gen);
    items.push_back({GEO_Box{x, x + 0.02, 0, 0.02, z, z + 0.02}, nullptr, static_cast<std::uint32_t>(i)});
  }
  return items;
}

void BM_RayBvhBuild(benchmark::State& state) {
  const zavo::RawVector<zavo::RayBvh::Item> items = Items(static_cast<int>(state.range(0)));
  const int threads = zavo::ThreadsFor(static_cast<int>(state.range(1)));
  zavo::RayBvh bvh;
  for (auto _ : state) {
    // The build keeps the items it is given: a copy each time, not timed.
    state.PauseTiming();
    zavo::RawVector<zavo::RayBvh::Item> copy = items;
    state.ResumeTiming();
    bvh.Build(std::move(copy), threads);
    benchmark::DoNotOptimize(bvh.Size());
  }
  state.counters["threads"] = threads;
}
BENCHMARK(BM_RayBvhBuild)
    ->ArgNames({"items", "threads"})
    ->ArgsProduct({{10000, 100000}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Where the ray enters the box within [0, limit], or a number above limit.
double Entry(const Ray& ray, const GEO_Box& b, double limit) {
  const double o[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
  const double d[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
  const double lo[3] = {b.xmin, b.ymin, b.zmin}, hi[3] = {b.xmax, b.ymax, b.zmax};
  double tn = 0.0, tf = limit;
  for (int a = 0; a < 3; ++a) {
    double t0 = (lo[a] - o[a]) / d[a], t1 = (hi[a] - o[a]) / d[a];
    if (t0 > t1) std::swap(t0, t1);
    tn = std::max(tn, t0);
    tf = std::min(tf, t1);
  }
  return tn <= tf ? tn : limit + 1.0;
}

// The walks of the B1 boxes in wide nodes of 4 or 8 children (8 where the
// processor has AVX2): from a camera above the field, the nearest box of a
// ray a pixel, then whether a box lies between that hit and a lamp.
void BM_RayBvhWalks(benchmark::State& state) {
  const int width = static_cast<int>(state.range(1));
  if (width == 8 && !zavo::Avx2Available()) {
    state.SkipWithError("no AVX2 here");
    return;
  }
  // The boxes of B1's k x k spheres (centre +- sqrt(2) radius) on its ground.
  const int k = static_cast<int>(state.range(0));
  zavo::RawVector<zavo::RayBvh::Item> items;
  items.push_back({GEO_Box{-1000, 1000, -1, 0, -1000, 1000}, nullptr, 0});
  const double step = 2.0 / k, half = std::sqrt(2.0) * 0.4 * step;
  for (int i = 0; i < k; ++i) {
    for (int j = 0; j < k; ++j) {
      const double x = -1 + (i + 0.5) * step, y = 0.4 * step, z = -1 + (j + 0.5) * step;
      items.push_back({GEO_Box{x - half, x + half, y - half, y + half, z - half, z + half}, nullptr,
                       static_cast<std::uint32_t>(items.size())});
    }
  }
  zavo::RayBvh bvh;
  bvh.Build(std::move(items), 1, width);
  const Point3D eye{0.1, 1.3, -2.7}, lamp{2.3, 5.1, -1.9};
  constexpr int kSide = 160;
  std::vector<Ray> rays;
  for (int i = 0; i < kSide; ++i) {
    for (int j = 0; j < kSide; ++j) {
      const Point3D at{-1.2 + 2.4 * (i + 0.5) / kSide, 0.0, -1.2 + 2.4 * (j + 0.5) / kSide};
      rays.push_back(Ray::FromPoints(eye, at));
    }
  }
  std::size_t shadowed = 0;
  for (auto _ : state) {
    for (const Ray& ray : rays) {
      double limit = std::numeric_limits<double>::infinity();
      bvh.Nearest(zavo::WideRay(ray), limit, [&](std::uint32_t first, std::uint32_t end) {
        for (std::uint32_t i = first; i < end; ++i) limit = std::min(limit, Entry(ray, bvh.ItemBox(i), limit));
      });
      if (std::isinf(limit)) continue;
      const Point3D p = ray.PointAt(0.999 * limit);
      const Ray shadow = Ray::FromPoints(p, lamp);
      const double distance = Length(lamp - p);
      shadowed += bvh.Any(zavo::WideRay(shadow), distance, [&](std::uint32_t first, std::uint32_t end) {
        for (std::uint32_t i = first; i < end; ++i) {
          if (Entry(shadow, bvh.ItemBox(i), distance) > 1e-9 && Entry(shadow, bvh.ItemBox(i), distance) <= distance) {
            return true;
          }
        }
        return false;
      });
    }
  }
  benchmark::DoNotOptimize(shadowed);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * rays.size()));
}
BENCHMARK(BM_RayBvhWalks)
    ->ArgNames({"k", "width"})
    ->ArgsProduct({{100, 316}, {4, 8}})
    ->Unit(benchmark::kMillisecond);

// The text of B1 with k x k spheres, as gen_bench.py writes it (without the
// camera, materials and lamps, which the layout does not read).
std::string B1(int k) {
  std::ostringstream text;
  text << "{ object name ground; model { box xmin -1000; xmax 1000; ymin -1; ymax 0; zmin -1000; zmax 1000; } }\n";
  const double step = 2.0 / k, radius = 0.4 * step;
  for (int i = 0; i < k; ++i) {
    for (int j = 0; j < k; ++j) {
      text << "{ object name s" << i << '_' << j << "; model { sphere center ( " << -1 + (i + 0.5) * step << " , "
           << radius << " , " << -1 + (j + 0.5) * step << " ); radius " << radius << "; } }\n";
    }
  }
  return text.str() + ".\n";
}

void BM_RayHierarchyMake(benchmark::State& state) {
  CG_ModelRegistry registry;
  BuildRegistry(registry);
  CG_GraphicScene scene(registry);
  std::istringstream in(B1(static_cast<int>(state.range(0))));
  if (!scene.Load(in)) {
    state.SkipWithError("the scene does not load");
    return;
  }
  scene.PrepareTraceData();
  scene.BuildGlobalHierarchy();
  const int threads = zavo::ThreadsFor(static_cast<int>(state.range(1)));
  scene.SetThreadCount(threads);
  for (auto _ : state) {
    scene.LayOutHierarchy();
    benchmark::DoNotOptimize(scene.GetRayHierarchy());
  }
  state.counters["threads"] = threads;
  scene.ReleaseTraceData();
}
BENCHMARK(BM_RayHierarchyMake)
    ->ArgNames({"k", "threads"})
    ->ArgsProduct({{100, 316}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
