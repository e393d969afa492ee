// The build of the ray queries' own hierarchy (RayBvh) over 10k and 100k
// small random boxes on a huge ground box, as the B1 scenes give it: the cost
// RayHierarchy::Make adds to every load of a scene, on one thread and on one
// a core (threads 0).
#include <benchmark/benchmark.h>

#include <random>
#include <utility>

#include "foundation/parallel_for.h"
#include "scene/ray_bvh.h"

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

}  // namespace
