// The gap repair against the plain repair it replaces: count every side's
// uses, list the boundary edges, search every pair of them, add the first
// triangle found, and start again from nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/table.h"
#include "geometry/mesh_builders.h"
#include "mesh_fixtures.h"

namespace {

bool TriangleOf(const Face3& face, std::int32_t (&v)[3]) {
  const ContourFace3* contour = face.contours.First();
  if (contour == nullptr || contour->vertices.Count() < 3) return false;
  for (std::uint32_t i = 0; i < 3; ++i) v[i] = static_cast<std::int32_t>(ContourFace3::VertexIndex(contour->vertices[i]));
  return true;
}

std::uint64_t Key(std::int32_t a, std::int32_t b) {
  if (b < a) std::swap(a, b);
  return (std::uint64_t{static_cast<std::uint32_t>(a)} << 32) | static_cast<std::uint32_t>(b);
}

void PlainRepair(BRepModel3& mesh) {
  const std::uint64_t limit = std::uint64_t{mesh.faces.Count()} * 10 + 10;
  for (std::uint64_t added = 0; added < limit; ++added) {
    std::unordered_map<std::uint64_t, int> uses;
    for (std::uint32_t f = 0; f < mesh.faces.Count(); ++f) {
      std::int32_t v[3];
      if (!TriangleOf(mesh.faces[f], v)) continue;
      for (int s = 0; s < 3; ++s) ++uses[Key(v[s], v[(s + 1) % 3])];
    }
    const auto usesOf = [&uses](std::int32_t a, std::int32_t b) {
      const auto it = uses.find(Key(a, b));
      return it == uses.end() ? 0 : it->second;
    };
    std::vector<ProtoEdge> edges;
    for (std::uint32_t f = 0; f < mesh.faces.Count(); ++f) {
      std::int32_t v[3];
      if (!TriangleOf(mesh.faces[f], v)) continue;
      for (int s = 0; s < 3; ++s) {
        const std::int32_t from = v[s], to = v[(s + 1) % 3];
        if (usesOf(from, to) % 2 != 0) edges.push_back({std::min(from, to), std::max(from, to), from, to});
      }
    }
    const auto freeSide = [&](std::int32_t a, std::int32_t b) { return usesOf(a, b) == 0 || usesOf(a, b) % 2 == 1; };
    bool found = false;
    for (std::size_t i = 0; i < edges.size() && !found; ++i) {
      const ProtoEdge& e = edges[i];
      if (e.smaller == e.larger) continue;
      for (std::size_t j = i + 1; j < edges.size(); ++j) {
        const ProtoEdge& f = edges[j];
        std::int32_t w;
        if (f.smaller == e.smaller || f.smaller == e.larger) {
          w = f.larger;
        } else if (f.larger == e.smaller || f.larger == e.larger) {
          w = f.smaller;
        } else {
          continue;
        }
        if (w == e.smaller || w == e.larger) continue;
        if (freeSide(w, e.smaller) && freeSide(w, e.larger)) {
          AddTriangleFace(mesh, e.to, e.from, w);
          found = true;
          break;
        }
      }
    }
    if (!found) break;
  }
  mesh.UpdateFaces();
}

using zavo::test::Contours;

// The mesh with the faces that keep(f) answers true for.
std::unique_ptr<BRepModel3> Some(const BRepModel3& mesh, const std::function<bool(std::uint32_t)>& keep) {
  std::vector<Point3D> points;
  for (std::uint32_t i = 0; i < mesh.vertices.Count(); ++i) points.push_back(mesh.vertices[i]);
  std::vector<zavo::test::FaceSpec> faces;
  for (std::uint32_t f = 0; f < mesh.faces.Count(); ++f) {
    if (!keep(f)) continue;
    const ContourEntries& v = mesh.faces[f].contours.First()->vertices;
    faces.push_back({std::vector<int>(v.Data(), v.Data() + v.Count())});
  }
  return zavo::test::MakeMesh(points, faces);
}

// A sphere as a grid of (div + 1) x (div + 1) points, the last meridian on
// the first and every point of a pole apart: open along its seam (the two
// sides differ by rounding) and at its poles.
std::unique_ptr<BRepModel3> GridSphere(const Point3D& centre, double radius, int div) {
  const auto n = static_cast<std::uint32_t>(div + 1);
  const double step = 2.0 * std::numbers::pi / div;
  Table<Point3D> table(n, n);
  for (std::uint32_t j = 0; j < n; ++j) {
    for (std::uint32_t i = 0; i < n; ++i) {
      const double phi = j * step, theta = i * step / 2.0;
      table(j, i) = centre + radius * Point3D{std::cos(phi) * std::sin(theta), std::sin(phi) * std::sin(theta),
                                              std::cos(theta)};
    }
  }
  return MakeGridBRep("sphere", table);
}

TEST(MeshGaps, TheRepairsOfThePlainSearch) {
  // Spheres open along their seam (its two sides are different vertices)
  // and at their poles, with faces taken away at random: single holes,
  // holes that meet, a few faces left of a sphere.
  std::mt19937 gen(5);
  int repaired = 0;
  for (int n = 0; n < 16; ++n) {
    const auto sphere = GridSphere({0.1 * n, -0.3, 0.2}, 1.0 + 0.1 * n, 4 + n);
    const double drop = n < 4 ? 0.0 : (n < 12 ? 0.05 : 0.7);
    std::uniform_real_distribution<double> u(0, 1);
    std::vector<bool> kept(sphere->faces.Count());
    for (std::uint32_t f = 0; f < kept.size(); ++f) kept[f] = u(gen) >= drop;
    const auto plain = Some(*sphere, [&kept](std::uint32_t f) { return kept[f]; });
    const auto fast = Some(*sphere, [&kept](std::uint32_t f) { return kept[f]; });
    PlainRepair(*plain);
    EXPECT_EQ(CloseMeshGaps(*fast), 1);
    EXPECT_EQ(Contours(*fast), Contours(*plain)) << n;
    repaired += fast->faces.Count() > sphere->faces.Count() * (1.0 - drop) + 8;
  }
  EXPECT_GT(repaired, 8);
}

TEST(MeshGaps, FaceDataAfterARepairAsAfterThePlainOne) {
  const auto sphere = GridSphere({0, 0, 0}, 1.0, 9);
  const auto open = [&sphere] { return Some(*sphere, [](std::uint32_t f) { return f % 17 != 3; }); };
  const auto plain = open(), fast = open();
  PlainRepair(*plain);
  CloseMeshGaps(*fast);
  EXPECT_EQ(zavo::test::WritePbrep(*fast, 1), zavo::test::WritePbrep(*plain, 1));
  for (std::uint32_t f = 0; f < fast->faces.Count(); ++f) {
    EXPECT_EQ(fast->faces[f].contours.First()->axis, plain->faces[f].contours.First()->axis);
  }
}

}  // namespace
