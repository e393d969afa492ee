// The ray queries' own structures of the B1 scenes (K x K small spheres on a
// huge slab), on one thread and on one a core (threads 0):
// - RayBvh::Build over 10k and 100k small boxes on a huge ground box, as the
//   B1 scenes give them;
// - RayHierarchy::Make, the whole layout of the global hierarchy of B1 at
//   10k and 100k spheres with the hierarchies of its queries: the cost every
//   load of a scene adds before the first ray.
#include <benchmark/benchmark.h>

#include <random>
#include <sstream>
#include <string>
#include <utility>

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
