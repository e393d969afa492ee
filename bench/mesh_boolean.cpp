// Time of the mesh booleans, as a CSG object's conversion runs them:
// - union, intersection and difference of two overlapping spheres tessellated
//   as a sphere object does it (div d: a table of (d + 1) x (d + 1) points,
//   2 d^2 triangles, seam and poles as they come), for d = 25 to 400;
// - the same of two B2 bumpy spheres (2 n^2 triangles each, the vertices
//   rounded to six decimals as the B2 generator writes them), n = 100 and 224;
// - a slab whose faces are grids of n x n squares minus a box whose top lies
//   in the slab's top (many triangles in one plane, each crossed by few of
//   the box's sides), n = 32 to 128: the time grows with the squares.
// The work runs on every core (the machine's loading threads); the /threads:1
// variants run on one.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>

#include "foundation/parallel_for.h"
#include "foundation/table.h"
#include "geometry/mesh_boolean.h"
#include "geometry/mesh_builders.h"
#include "geometry/solid_meshes.h"

namespace {

double SixDecimals(double v) { return std::round(v * 1e6) / 1e6; }

// The bumpy sphere of benchmark scene B2, moved by shift.
std::unique_ptr<BRepModel3> Bumpy(int n, const Point3D& shift) {
  const auto size = static_cast<std::uint32_t>(n + 1);
  Table<Point3D> table(size, size);
  for (int a = 0; a <= n; ++a) {
    const double th = std::numbers::pi * a / n;
    for (int b = 0; b <= n; ++b) {
      const double ph = 2 * std::numbers::pi * b / n;
      const double rr = 0.5 * (1 + 0.05 * std::sin(7 * th) * std::sin(9 * ph));
      const Point3D p{rr * std::sin(th) * std::cos(ph), 0.5 + rr * std::cos(th), rr * std::sin(th) * std::sin(ph)};
      table(static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(a)) =
          Point3D{SixDecimals(p.x), SixDecimals(p.y), SixDecimals(p.z)} + shift;
    }
  }
  return MakeGridBRep("bumpy", table);
}

void Run(benchmark::State& state, const BRepModel3& a, const BRepModel3& b, zavo::MeshBoolean op) {
  std::uint32_t faces = 0;
  for (auto _ : state) {
    const auto result = op(a, b);
    faces = result->faces.Count();
    benchmark::DoNotOptimize(faces);
  }
  state.counters["triangles_each"] = a.faces.Count();
  state.counters["result_faces"] = faces;
}

// range(0): div; range(1): 0 union, 1 intersection, 2 difference; range(2):
// threads (0: one a core).
const zavo::MeshBoolean kOperations[] = {MeshUnion, MeshIntersect, MeshSubtract};

void BM_TwoSpheres(benchmark::State& state) {
  const auto div = static_cast<int>(state.range(0));
  zavo::SetLoadingThreads(static_cast<int>(state.range(2)));
  const auto a = zavo::test::SphereMesh({0, 0, 0}, 1.0, div);
  const auto b = zavo::test::SphereMesh({0.71, 0.29, 0.13}, 0.83, div);
  Run(state, *a, *b, kOperations[state.range(1)]);
  zavo::SetLoadingThreads(0);
}
BENCHMARK(BM_TwoSpheres)
    ->ArgsProduct({{25, 50, 100, 200, 400}, {0, 1, 2}, {0}})
    ->ArgsProduct({{100, 400}, {2}, {1}})
    ->ArgNames({"div", "op", "threads"})
    ->Unit(benchmark::kMillisecond);

void BM_TwoBumpy(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  zavo::SetLoadingThreads(static_cast<int>(state.range(2)));
  const auto a = Bumpy(n, {0, 0, 0});
  const auto b = Bumpy(n, {0.31, 0.17, 0.23});
  Run(state, *a, *b, kOperations[state.range(1)]);
  zavo::SetLoadingThreads(0);
}
BENCHMARK(BM_TwoBumpy)
    ->ArgsProduct({{100, 224}, {0, 1, 2}, {0}})
    ->ArgsProduct({{224}, {2}, {1}})
    ->ArgNames({"n", "op", "threads"})
    ->Unit(benchmark::kMillisecond);

void BM_GridMinusPocket(benchmark::State& state) {
  const auto n = static_cast<int>(state.range(0));
  const auto slab = zavo::test::GridSlab(n, 0.3, 0.7);
  const double lo = 0.3 * n * 0.1234, hi = 0.3 * n * 0.8765;
  const auto pocket = zavo::test::TriangleBox({lo, lo, 0.35}, {hi, hi, 0.7});
  Run(state, *slab, *pocket, MeshSubtract);
}
BENCHMARK(BM_GridMinusPocket)->Arg(32)->Arg(64)->Arg(128)->ArgNames({"n"})->Unit(benchmark::kMillisecond);

}  // namespace
