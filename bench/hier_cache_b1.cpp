// Time of reading the global hierarchy's cache "<scene>.qz_" of the B1 scene
// (b1_scene.h) for 10k and 100k spheres, from a file as a cached run reads
// it: the tree of the scene's default build ("auto": grid 30, seed order 1,
// ratio 1.1) written by SaveGlobalHierarchy, read back by
// LoadGlobalHierarchy and, beside it, by the scanner's reader of any text
// alone (what a text of another layout costs) and by the reader as it was
// before (tests/render/reference_hier_cache_reader.h).
// Beside it, the time of writing that cache as a first run does, through the
// atomic writer, on 1 to 8 threads.
// The grid build writes "hierbl2.log" in the working directory.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

#include "foundation/atomic_file.h"
#include "geometry/bounding_module.h"
#include "render/bound_hier_builder2.h"
#include "render/global_hier_file.h"
#include "render/hier_cache_readers.h"
#include "render/reference_hier_cache_reader.h"

#include "b1_scene.h"

namespace {

namespace fs = std::filesystem;
using Builder2 = BoundHierBuilder2<CG_GraphicObjectQZData*, SeqGraphicObject>;

// The scene of K x K spheres, its tree and its cache file, made once per K.
struct Cached {
  explicit Cached(int k) : scene(k) {
    Builder2 builder(&scene.seq);
    builder.SetSeedOrder(1);
    builder.SetGridDimension(30);
    root = builder.Build(1.1);
    std::ostringstream text;
    zavo::SaveGlobalHierarchy(text, root.get());
    path = fs::temp_directory_path() / ("zavo-bench-b1-" + std::to_string(k) + "-" + std::to_string(getpid()) + ".qz_");
    std::ofstream(path, std::ios::binary) << text.str();
    BoundingObjectModule::CreateDefaultList(modules);
  }
  ~Cached() {
    std::error_code error;
    fs::remove(path, error);
  }
  zavo::bench::B1Scene scene;
  zavo::GlobalHierarchyPtr root;
  fs::path path;
  List<BoundingObjectModule> modules;
};

Cached& CacheOf(int k) {
  static std::map<int, std::unique_ptr<Cached>> made;
  std::unique_ptr<Cached>& cached = made[k];
  if (!cached) cached = std::make_unique<Cached>(k);
  return *cached;
}

void BM_B1CacheLoad(benchmark::State& state) {
  Cached& cached = CacheOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::ifstream in(cached.path, std::ios::binary);
    zavo::GlobalHierarchyPtr root = zavo::LoadGlobalHierarchy(in, cached.scene.seq, cached.modules);
    if (!root) state.SkipWithError("the cache was refused");
    benchmark::DoNotOptimize(root.get());
  }
  state.counters["objects"] = static_cast<double>(cached.scene.seq.Count());
}
BENCHMARK(BM_B1CacheLoad)->Arg(100)->Arg(316)->Unit(benchmark::kMillisecond);

void BM_B1CacheLoadScanned(benchmark::State& state) {
  Cached& cached = CacheOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::ifstream in(cached.path, std::ios::binary);
    zavo::GlobalHierarchyPtr root = zavo::LoadScannedCache(in, cached.scene.seq, cached.modules);
    if (!root) state.SkipWithError("the cache was refused");
    benchmark::DoNotOptimize(root.get());
  }
}
BENCHMARK(BM_B1CacheLoadScanned)->Arg(100)->Arg(316)->Unit(benchmark::kMillisecond);

void BM_B1CacheLoadBefore(benchmark::State& state) {
  Cached& cached = CacheOf(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::ifstream in(cached.path, std::ios::binary);
    zavo::GlobalHierarchyPtr root =
        zavo::reference::ReferenceLoadGlobalHierarchy(in, cached.scene.seq, cached.modules);
    if (!root) state.SkipWithError("the cache was refused");
    benchmark::DoNotOptimize(root.get());
  }
}
BENCHMARK(BM_B1CacheLoadBefore)->Arg(100)->Arg(316)->Unit(benchmark::kMillisecond);

// The cache written as a first run writes it (range 1: threads).
void BM_B1CacheSave(benchmark::State& state) {
  Cached& cached = CacheOf(static_cast<int>(state.range(0)));
  const fs::path target = cached.path.string() + ".saved";
  const int threads = static_cast<int>(state.range(1));
  for (auto _ : state) {
    const bool saved = zavo::WriteFileAtomically(target, [&](std::ostream& os) {
      zavo::SaveGlobalHierarchy(os, cached.root.get(), threads);
      return true;
    });
    if (!saved) state.SkipWithError("the cache was not written");
  }
  std::error_code error;
  fs::remove(target, error);
}
BENCHMARK(BM_B1CacheSave)->ArgsProduct({{100, 316}, {1, 2, 4, 8}})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
