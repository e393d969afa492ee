// Time of the RAW triangle import of a grid mesh of 200 000 triangles (100 by
// 1000 cells of two triangles): reading, merging the corners, writing the
// mesh and loading it as an object. The status texts go to a sink that only
// records them. BM_ImportRawFile imports the file that ZAVO_RAW_FILE names
// (a user's large scan; skipped without it) once, in a fresh working
// directory, for its time and, run under /usr/bin/time -v, its peak memory.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <locale>
#include <memory>
#include <string>
#include <vector>

#include "editor/requests/graphic_editor.h"
#include "editor/import/raw_import.h"
#include "import_bench_support.h"

namespace {

class RecordingStatus : public CG_GraphicSystemInterface {
public:
  void Status(const char* text) override { texts.emplace_back(text); }
  void Message(const char* text) override { texts.emplace_back(text); }
  std::int32_t UserBreak() override { return 0; }
  void PlotPixel(int, int, double, double, double) override {}
  std::vector<std::string> texts;
};

void WriteGrid(const std::filesystem::path& file, int columns, int rows) {
  std::ofstream out(file);
  out.imbue(std::locale::classic());
  const auto corner = [&](int c, int r) { out << c * 0.1 << ' ' << r * 0.07 << ' ' << ((c * r) % 7) * 0.01 << ' '; };
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      corner(c, r), corner(c + 1, r), corner(c, r + 1), out << '\n';
      corner(c + 1, r), corner(c + 1, r + 1), corner(c, r + 1), out << '\n';
    }
  }
}

void BM_ImportRawGrid(benchmark::State& state) {
  // The mesh is written into the working directory: a fresh one.
  const zavo::bench::WorkFolder dir("zavo-raw");
  if (dir.Path().empty()) {
    state.SkipWithError("no temporary directory");
    return;
  }
  WriteGrid(dir.Path() / "grid.raw", 100, 1000);
  for (auto _ : state) {
    state.PauseTiming();
    auto editor = CG_GraphicEditor::Create(0);
    RecordingStatus sink;
    editor->SetGraphicSystem(&sink);
    state.ResumeTiming();
    benchmark::DoNotOptimize(zavo::ImportRaw(*editor, "grid"));
    state.PauseTiming();
    editor.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ImportRawGrid)->Unit(benchmark::kSecond)->Iterations(3);

void BM_ImportRawFile(benchmark::State& state) {
  namespace fs = std::filesystem;
  const char* named = std::getenv("ZAVO_RAW_FILE");
  if (named == nullptr || *named == '\0') {
    state.SkipWithError("ZAVO_RAW_FILE names no file");
    return;
  }
  const fs::path file = fs::absolute(named);
  const zavo::bench::WorkFolder dir("zavo-raw");
  if (dir.Path().empty()) {
    state.SkipWithError("no temporary directory");
    return;
  }
  for (auto _ : state) {
    auto editor = CG_GraphicEditor::Create(0);
    zavo::bench::LastMessage sink;
    editor->SetGraphicSystem(&sink);
    if (zavo::ImportRaw(*editor, (file.parent_path() / file.stem()).c_str()) != 1) state.SkipWithError(sink.last.c_str());
  }
}
BENCHMARK(BM_ImportRawFile)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
