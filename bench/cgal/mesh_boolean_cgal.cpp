// The mesh booleans beside CGAL's corefinement (Polygon_mesh_processing::
// corefine_and_compute_union / _intersection / _difference on a
// Surface_mesh of the exact-predicates kernel) on the same two spheres, in
// one run: the spheres of div 200 and 400 (2 div (div - 1) triangles each)
// as the sphere object tessellates them. zavo runs on the loading threads
// (range 2: 0 one a core, else that many), CGAL on one thread. CGAL's input
// meshes are copied before each run (corefinement changes them), outside the
// time. Also a slab whose top is a grid of n x n squares (n 64 and 128,
// squares of 0.3) minus a box whose top lies in the slab's top: many
// coplanar triangles, each crossed by few of the box's sides. Built only
// where CGAL is installed; the product never links it.
#include <benchmark/benchmark.h>

#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_mesh_processing/corefinement.h>
#include <CGAL/Surface_mesh.h>

#include <memory>
#include <vector>

#include "foundation/parallel_for.h"
#include "geometry/mesh_boolean.h"
#include "geometry/solid_meshes.h"

namespace {

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using Mesh = CGAL::Surface_mesh<Kernel::Point_3>;
namespace PMP = CGAL::Polygon_mesh_processing;

// The same triangles, turned so that they run counter-clockwise seen from
// outside, as CGAL wants them.
Mesh ToCgal(const BRepModel3& m) {
  Mesh out;
  std::vector<Mesh::Vertex_index> v;
  for (std::uint32_t i = 0; i < m.vertices.Count(); ++i) {
    const Point3D& p = m.vertices[i];
    v.push_back(out.add_vertex(Kernel::Point_3(p.x, p.y, p.z)));
  }
  for (std::uint32_t f = 0; f < m.faces.Count(); ++f) {
    const ContourEntries& c = m.faces[f].contours.First()->vertices;
    out.add_face(v[ContourFace3::VertexIndex(c[0])], v[ContourFace3::VertexIndex(c[2])],
                 v[ContourFace3::VertexIndex(c[1])]);
  }
  return out;
}

struct Spheres {
  std::unique_ptr<BRepModel3> a, b;
  Mesh ca, cb;
  explicit Spheres(int div)
      : a(zavo::test::SphereMesh({0, 0, 0}, 1.0, div)), b(zavo::test::SphereMesh({0.71, 0.29, 0.13}, 0.83, div)),
        ca(ToCgal(*a)), cb(ToCgal(*b)) {}
};

struct Grid {
  std::unique_ptr<BRepModel3> a, b;
  Mesh ca, cb;
  explicit Grid(int n)
      : a(zavo::test::GridSlab(n, 0.3, 0.7)),
        b(zavo::test::TriangleBox({0.3 * n * 0.1234, 0.3 * n * 0.1234, 0.35}, {0.3 * n * 0.8765, 0.3 * n * 0.8765, 0.7})),
        ca(ToCgal(*a)),
        cb(ToCgal(*b)) {}
};

const Grid& GridOf(int n) {
  static const Grid g64(64), g128(128);
  return n == 64 ? g64 : g128;
}

const Spheres& SpheresOf(int div) {
  static const Spheres d200(200), d400(400);
  return div == 200 ? d200 : d400;
}

// The boolean op (0 union, 1 intersection, 2 difference) of zavo on the
// loading threads (0: one a core), and of CGAL on one thread.
void TimeZavo(benchmark::State& state, const BRepModel3& a, const BRepModel3& b, int op, int threads) {
  zavo::SetLoadingThreads(threads);
  const zavo::MeshBoolean ops[] = {MeshUnion, MeshIntersect, MeshSubtract};
  std::size_t faces = 0;
  for (auto _ : state) {
    const auto result = ops[op](a, b);
    if (!result) state.SkipWithError("no result");
    faces = result ? result->faces.Count() : 0;
    benchmark::DoNotOptimize(faces);
  }
  state.counters["threads"] = zavo::LoadingThreads();
  state.counters["result_faces"] = static_cast<double>(faces);
  zavo::SetLoadingThreads(0);
}

void TimeCgal(benchmark::State& state, const Mesh& ca, const Mesh& cb, int op) {
  std::size_t faces = 0;
  for (auto _ : state) {
    state.PauseTiming();
    Mesh a = ca, b = cb, out;
    state.ResumeTiming();
    bool done = false;
    if (op == 0) done = PMP::corefine_and_compute_union(a, b, out);
    if (op == 1) done = PMP::corefine_and_compute_intersection(a, b, out);
    if (op == 2) done = PMP::corefine_and_compute_difference(a, b, out);
    if (!done) state.SkipWithError("CGAL refused");
    faces = out.number_of_faces();
    benchmark::DoNotOptimize(faces);
  }
  state.counters["threads"] = 1;
  state.counters["result_faces"] = static_cast<double>(faces);
}

// range(0): div; range(1): 0 union, 1 intersection, 2 difference; range(2):
// threads.
void BM_Zavo(benchmark::State& state) {
  const Spheres& s = SpheresOf(static_cast<int>(state.range(0)));
  TimeZavo(state, *s.a, *s.b, static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
}
BENCHMARK(BM_Zavo)
    ->ArgsProduct({{200, 400}, {0, 1, 2}, {0, 4, 1}})
    ->ArgNames({"div", "op", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_Cgal(benchmark::State& state) {
  const Spheres& s = SpheresOf(static_cast<int>(state.range(0)));
  TimeCgal(state, s.ca, s.cb, static_cast<int>(state.range(1)));
}
BENCHMARK(BM_Cgal)
    ->ArgsProduct({{200, 400}, {0, 1, 2}})
    ->ArgNames({"div", "op"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// range(0): n; range(1): threads.
void BM_ZavoGrid(benchmark::State& state) {
  const Grid& g = GridOf(static_cast<int>(state.range(0)));
  TimeZavo(state, *g.a, *g.b, 2, static_cast<int>(state.range(1)));
}
BENCHMARK(BM_ZavoGrid)->ArgsProduct({{64, 128}, {4, 1}})->ArgNames({"n", "threads"})->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CgalGrid(benchmark::State& state) {
  const Grid& g = GridOf(static_cast<int>(state.range(0)));
  TimeCgal(state, g.ca, g.cb, 2);
}
BENCHMARK(BM_CgalGrid)->Arg(64)->Arg(128)->ArgNames({"n"})->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
