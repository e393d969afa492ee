#pragma once

// Closed meshes of solids as the model types hand them to the mesh booleans
// (seams and poles as they come, nothing merged), and measures of a result:
// its signed volume and the directed edges that do not pair up.

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <numbers>
#include <utility>

#include "foundation/table.h"
#include "geometry/brep_model3.h"
#include "geometry/mesh_builders.h"

namespace zavo::test {

// A sphere as the sphere object tessellates it: div + 1 points on each of
// div + 1 meridians, the last meridian on the first.
inline std::unique_ptr<BRepModel3> SphereMesh(const Point3D& centre, double radius, int div) {
  const int n = div + 1;
  const double step = 2.0 * std::numbers::pi / (n - 1);
  const auto size = static_cast<std::uint32_t>(n);
  Table<Point3D> table(size, size);
  for (std::uint32_t j = 0; j < size; ++j) {
    const double phi = j * step;
    for (std::uint32_t i = 0; i < size; ++i) {
      const double theta = i * step / 2.0;
      table(j, i) = centre + radius * Point3D{std::cos(phi) * std::sin(theta), std::sin(phi) * std::sin(theta),
                                              std::cos(theta)};
    }
  }
  return MakeGridBRep("sphere", table);
}

// A cylinder as the cylinder object tessellates it (radius r, from -h to h
// along z, div points around, the caps as fans of rows that meet in their
// centres), its points then put through place.
template <class Place>
std::unique_ptr<BRepModel3> CylinderMesh(double r, double h, int div, const Place& place) {
  const auto size = static_cast<std::uint32_t>(div);
  const double step = 2.0 * std::numbers::pi / (div - 1);
  Table<Point3D> table(size, size);
  for (std::uint32_t i = 0; i < size; ++i) {
    const double x = r * std::cos(i * step), y = r * std::sin(i * step);
    table(0, i) = place(Point3D{0.0, 0.0, h});
    table(1, i) = place(Point3D{x, y, h});
    table(2, i) = place(Point3D{x, y, -h});
    for (std::uint32_t row = 3; row < size; ++row) table(row, i) = place(Point3D{0.0, 0.0, -h});
  }
  return MakeGridBRep("cylinder", table);
}

inline Point3D Corner(const BRepModel3& m, std::uint32_t face, std::uint32_t k) {
  return m.vertices[ContourFace3::VertexIndex(m.faces[face].contours.First()->vertices[k])];
}

// The volume bounded by the faces as they are wound, positive when the
// faces' normals point out of it (a face's normal, Face3, is turned against
// the right-hand rule of its corner order: the sphere and the box objects
// are wound so).
inline double SignedVolume(const BRepModel3& m) {
  double v = 0.0;
  for (std::uint32_t f = 0; f < m.faces.Count(); ++f) {
    const std::uint32_t n = m.faces[f].contours.First()->vertices.Count();
    for (std::uint32_t k = 1; k + 1 < n; ++k) v += Dot(Corner(m, f, 0), Cross(Corner(m, f, k), Corner(m, f, k + 1)));
  }
  return -v / 6.0;
}

// The directed edges of the faces that are not there exactly once with their
// reverse there exactly once.
inline int UnpairedEdges(const BRepModel3& m) {
  std::map<std::pair<std::uint32_t, std::uint32_t>, int> uses;
  for (std::uint32_t f = 0; f < m.faces.Count(); ++f) {
    const ContourEntries& v = m.faces[f].contours.First()->vertices;
    for (std::uint32_t i = 0; i < v.Count(); ++i) {
      ++uses[{ContourFace3::VertexIndex(v[i]), ContourFace3::VertexIndex(v[(i + 1) % v.Count()])}];
    }
  }
  int bad = 0;
  for (const auto& [edge, n] : uses) {
    const auto back = uses.find({edge.second, edge.first});
    bad += n != 1 || back == uses.end() || back->second != 1;
  }
  return bad;
}

}  // namespace zavo::test
