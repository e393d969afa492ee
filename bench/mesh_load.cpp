// Loading a large mesh with its hierarchy cache, as a scene's brep object
// loads it: the pbrep file read and parsed, the edge table, the box, and the
// face hierarchy loaded from its file, checked, fitted and laid out. The mesh
// is the bumpy sphere of the B2 benchmark scene: 2 n^2 triangles, n = 224
// (100 000 triangles) and n = 707 (1 000 000), written to a temporary
// directory once; the first load writes the cache. Arguments: n, loading
// threads.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <locale>
#include <map>
#include <numbers>
#include <sstream>
#include <string>

#include "foundation/parallel_for.h"
#include "foundation/plain_tokens.h"
#include "geometry/brep_model3.h"
#include "geometry/pbrep_plain.h"

namespace {

namespace fs = std::filesystem;

// The mesh text as the benchmark scene generator writes it.
std::string BumpySphere(int n) {
  std::ostringstream os;
  os.imbue(std::locale::classic());
  os << std::fixed << std::setprecision(6);
  os << "{ pbrep\n\nvertices\n\n" << (n + 1) * (n + 1) << "\n\n";
  for (int a = 0; a <= n; ++a) {
    const double th = std::numbers::pi * a / n;
    for (int b = 0; b <= n; ++b) {
      const double ph = 2 * std::numbers::pi * b / n;
      const double rr = 0.5 * (1 + 0.05 * std::sin(7 * th) * std::sin(9 * ph));
      os << rr * std::sin(th) * std::cos(ph) << ' ' << 0.5 + rr * std::cos(th) << ' '
         << rr * std::sin(th) * std::sin(ph) << '\n';
    }
  }
  os << "\nfaces\n\n" << 2 * n * n << "\n\n";
  for (int a = 0; a < n; ++a) {
    for (int b = 0; b < n; ++b) {
      const int v0 = a * (n + 1) + b, v1 = v0 + 1, v2 = v0 + n + 1, v3 = v2 + 1;
      os << "\t{\t1\n\t\t{ 3    " << v0 << ' ' << v2 << ' ' << v1 << " }\n\t}\n\n";
      os << "\t{\t1\n\t\t{ 3    " << v1 << ' ' << v2 << ' ' << v3 << " }\n\t}\n\n";
    }
  }
  os << " }\n";
  return os.str();
}

// A directory of its own for the files, removed at the end.
class Files {
public:
  Files() : dir_(fs::temp_directory_path() / ("zavo_mesh_load_" + std::to_string(::getpid()))) {
    fs::create_directories(dir_);
  }
  ~Files() {
    std::error_code error;
    fs::remove_all(dir_, error);
  }
  // The mesh file of the sphere of size n, written when first asked for.
  fs::path Mesh(int n) {
    const fs::path file = dir_ / ("b2_" + std::to_string(n) + "_mesh.brp");
    if (!fs::exists(file)) std::ofstream(file, std::ios::binary) << BumpySphere(n);
    return file;
  }

private:
  fs::path dir_;
};

Files& TheFiles() {
  static Files files;
  return files;
}

// The load of GBRep for a brep object with the median hierarchy.
void Load(const fs::path& meshFile, const std::string& cache, BRepModel3& mesh) {
  std::ifstream in(meshFile, std::ios::binary);
  const std::string text = zavo::ReadWholeStream(in);
  if (!zavo::ReadPlainPbrep(text, mesh)) return;
  mesh.BuildEdges();
  benchmark::DoNotOptimize(mesh.GetBox());
  mesh.BuildHierarchy2Default(cache.c_str(), nullptr);
}

void BM_MeshLoad(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int before = zavo::LoadingThreads();
  zavo::SetLoadingThreads(static_cast<int>(state.range(1)));
  const fs::path meshFile = TheFiles().Mesh(n);
  const std::string cache = (meshFile.parent_path() / ("b2_" + std::to_string(n) + "_mesh.br_")).string();
  if (!fs::exists(cache)) {
    BRepModel3 first("b2");
    Load(meshFile, cache, first);
  }
  for (auto _ : state) {
    BRepModel3 mesh("b2");
    Load(meshFile, cache, mesh);
    if (mesh.hierarchy == nullptr) state.SkipWithError("the mesh did not load");
    benchmark::DoNotOptimize(mesh.hierarchy);
  }
  state.counters["faces"] = 2.0 * n * n;
  zavo::SetLoadingThreads(before);
}
BENCHMARK(BM_MeshLoad)
    ->Args({224, 1})
    ->Args({224, 8})
    ->Args({707, 1})
    ->Args({707, 8})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
