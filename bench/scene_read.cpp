// Reading the scene text of benchmark B1 (k x k spheres on a slab; k = 100
// gives 10 000 spheres, k = 316 about 100 000) with the full model registry,
// preparing its trace entries, and dropping the scene. Each measures its own
// step only.
#include <benchmark/benchmark.h>

#include <istream>
#include <memory>
#include <sstream>
#include <streambuf>
#include <string>

#include "bench_scenes.h"
#include "models/registry.h"
#include "scene/registry.h"
#include "scene/scene.h"

namespace {

using zavo::bench::StringReader;

struct B1 {
  explicit B1(int k) : text(zavo::bench::B1Spheres(k)) { BuildRegistry(registry); }
  std::unique_ptr<CG_GraphicScene> Read() const {
    StringReader reader(text);
    std::istream in(&reader);
    return Read(in);
  }
  std::unique_ptr<CG_GraphicScene> Read(std::istream& in) const {
    auto scene = std::make_unique<CG_GraphicScene>(const_cast<CG_ModelRegistry&>(registry));
    if (!scene->Load(in)) return nullptr;
    return scene;
  }
  std::string text;
  CG_ModelRegistry registry;
};

void BM_ReadB1(benchmark::State& state) {
  const B1 b1(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::unique_ptr<CG_GraphicScene> scene = b1.Read();
    if (!scene) state.SkipWithError("the scene did not read");
    state.PauseTiming();
    scene.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(b1.text.size()) * state.iterations());
}
BENCHMARK(BM_ReadB1)->Arg(100)->Arg(316)->Unit(benchmark::kMillisecond);

// The same text from a stream that can tell its length, as a scene file is:
// a large one is read ahead on the loading threads (one a core).
void BM_ReadB1FromFile(benchmark::State& state) {
  const B1 b1(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    std::istringstream in(b1.text);
    state.ResumeTiming();
    std::unique_ptr<CG_GraphicScene> scene = b1.Read(in);
    if (!scene) state.SkipWithError("the scene did not read");
    state.PauseTiming();
    scene.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(b1.text.size()) * state.iterations());
}
BENCHMARK(BM_ReadB1FromFile)->Arg(100)->Arg(316)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PrepareTraceDataB1(benchmark::State& state) {
  const B1 b1(static_cast<int>(state.range(0)));
  std::unique_ptr<CG_GraphicScene> scene = b1.Read();
  if (!scene) state.SkipWithError("the scene did not read");
  for (auto _ : state) {
    scene->PrepareTraceData();
    state.PauseTiming();
    scene->ReleaseTraceData();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PrepareTraceDataB1)->Arg(100)->Arg(316)->Unit(benchmark::kMillisecond);

// The scene's teardown, trace entries included.
void BM_DropB1(benchmark::State& state) {
  const B1 b1(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<CG_GraphicScene> scene = b1.Read();
    if (!scene) state.SkipWithError("the scene did not read");
    scene->PrepareTraceData();
    state.ResumeTiming();
    scene.reset();
  }
}
BENCHMARK(BM_DropB1)->Arg(100)->Arg(316)->Unit(benchmark::kMillisecond);

}  // namespace
