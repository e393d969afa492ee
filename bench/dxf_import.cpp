// Time of the DXF polyface import of a fence of n posts on one layer, each
// post a closed polyface box written as an R2000 program writes it (handles,
// owners, subclass markers): the conversion alone (reading, meshes, names)
// and the whole request 70 (the options dialog answered OK, every mesh file
// and the scene text written into a fresh working directory each time). The names
// "Fence_posts", "Fence_posts_2", ... are found in time linear in n, so 20 000
// posts take about twice as long as 10 000.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <locale>
#include <sstream>
#include <string>

#include "editor/document/dialog_controls.h"
#include "editor/requests/graphic_editor.h"
#include "editor/import/dxf_import.h"
#include "import_bench_support.h"

namespace {

namespace fs = std::filesystem;

// One entity's common pairs: type, handle, owner, subclass, layer.
void Entity(std::ostream& os, const char* type, long& handle, const char* subclass) {
  os << "  0\n" << type << "\n  5\n" << std::hex << std::uppercase << handle++ << std::dec
     << "\n330\n17\n100\nAcDbEntity\n  8\nFence posts\n"
     << subclass;
}

std::string Fence(int posts) {
  std::ostringstream os;
  os.imbue(std::locale::classic());
  os.precision(17);
  os << "  0\nSECTION\n  2\nENTITIES\n";
  long handle = 0x30;
  const int faces[6][4] = {{1, 3, 4, 2}, {5, 6, 8, 7}, {1, 2, 6, 5}, {3, 7, 8, 4}, {1, 5, 7, 3}, {2, 4, 8, 6}};
  for (int k = 0; k < posts; ++k) {
    const double x = 1520.35 + 2.4 * k, y = -310.8;
    Entity(os, "POLYLINE", handle, "100\nAcDbPolyFaceMesh\n 66\n1\n 10\n0.0\n 20\n0.0\n 30\n0.0\n 70\n64\n 71\n8\n 72\n6\n");
    for (int c = 0; c < 8; ++c) {
      Entity(os, "VERTEX", handle, "100\nAcDbVertex\n100\nAcDbPolyFaceMeshVertex\n");
      os << " 10\n" << x + 0.12 * (c & 1) << "\n 20\n" << y + 0.12 * ((c >> 1) & 1) << "\n 30\n"
         << 1.35 * (c >> 2) << "\n 70\n192\n";
    }
    for (const auto& f : faces) {
      Entity(os, "VERTEX", handle, "100\nAcDbFaceRecord\n");
      os << " 10\n0.0\n 20\n0.0\n 30\n0.0\n 70\n128\n 71\n"
         << f[0] << "\n 72\n" << f[1] << "\n 73\n" << f[2] << "\n 74\n" << f[3] << "\n";
    }
    Entity(os, "SEQEND", handle, "");
  }
  os << "  0\nENDSEC\n  0\nEOF\n";
  return os.str();
}

void BM_ConvertDxfFence(benchmark::State& state) {
  const std::string text = Fence(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::istringstream in(text);
    const zavo::DxfConversion result = zavo::ConvertDxf(in, zavo::DxfOptions{}, "fence");
    if (static_cast<long>(result.meshes.size()) != state.range(0)) state.SkipWithError("meshes lost");
  }
}
BENCHMARK(BM_ConvertDxfFence)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The options dialog answered OK as shown.
class Confirm : public Dialog_obj {
public:
  int Show(const char*, gcg_list&) override { return 1; }
};

void BM_ImportDxfFence(benchmark::State& state) {
  const zavo::bench::WorkFolder dir("zavo-dxf");
  if (dir.Path().empty()) {
    state.SkipWithError("no temporary directory");
    return;
  }
  std::ofstream(dir.Path() / "fence.dxf", std::ios::binary) << Fence(static_cast<int>(state.range(0)));
  Confirm dialog;
  zavo::bench::LastMessage sink;
  int run = 0;
  for (auto _ : state) {
    // Each import into a folder of its own, as a user imports a drawing once.
    state.PauseTiming();
    const fs::path folder = dir.Path() / std::to_string(run++);
    fs::create_directory(folder);
    fs::current_path(folder);
    auto editor = CG_GraphicEditor::Create(0);
    editor->SetGraphicSystem(&sink);
    editor->SetDialog(&dialog);
    state.ResumeTiming();
    if (zavo::CaricaFlagPolyline(*editor, "../fence") != 1) state.SkipWithError("import failed");
    state.PauseTiming();
    editor.reset();
    fs::current_path(dir.Path());
    fs::remove_all(folder);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ImportDxfFence)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
