#pragma once

// Closed meshes of solids as the model types hand them to the mesh booleans
// (each point of a seam or a pole once), and measures of a result: its
// signed volume and the directed edges that do not pair up.

#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <numbers>
#include <utility>
#include <vector>

#include "geometry/brep_model3.h"
#include "geometry/mesh_builders.h"

namespace zavo::test {

// A sphere as the sphere object tessellates it: div meridians, div - 1
// rings between the poles.
inline std::unique_ptr<BRepModel3> SphereMesh(const Point3D& centre, double radius, int div) {
  const double step = 2.0 * std::numbers::pi / div;
  const auto at = [&](const Point3D& d) { return centre + radius * d; };
  std::vector<Point3D> rings;
  for (int i = 1; i < div; ++i) {
    const double theta = i * step / 2.0;
    for (int j = 0; j < div; ++j) {
      const double phi = j * step;
      rings.push_back(at({std::cos(phi) * std::sin(theta), std::sin(phi) * std::sin(theta), std::cos(theta)}));
    }
  }
  return MakeRevolutionBRep("sphere", at({0, 0, 1}), rings, static_cast<std::uint32_t>(div), at({0, 0, -1}));
}

// A cylinder as the cylinder object tessellates it (radius r, from -h to h
// along z, div - 1 points around), its points then put through place.
template <class Place>
std::unique_ptr<BRepModel3> CylinderMesh(double r, double h, int div, const Place& place) {
  const double step = 2.0 * std::numbers::pi / (div - 1);
  std::vector<Point3D> rings;
  for (const double z : {h, -h}) {
    for (int i = 0; i + 1 < div; ++i) rings.push_back(place(Point3D{r * std::cos(i * step), r * std::sin(i * step), z}));
  }
  return MakeRevolutionBRep("cylinder", place(Point3D{0.0, 0.0, h}), rings, static_cast<std::uint32_t>(div - 1),
                            place(Point3D{0.0, 0.0, -h}));
}

// A cone as the cone object tessellates it (apex at the origin, base of
// radius r at -h), its points put through place.
template <class Place>
std::unique_ptr<BRepModel3> ConeMesh(double r, double h, int div, const Place& place) {
  const double step = 2.0 * std::numbers::pi / (div - 1);
  std::vector<Point3D> ring;
  for (int i = 0; i + 1 < div; ++i) ring.push_back(place(Point3D{r * std::cos(i * step), r * std::sin(i * step), -h}));
  return MakeRevolutionBRep("cone", place(Point3D{0.0, 0.0, 0.0}), ring, static_cast<std::uint32_t>(div - 1),
                            place(Point3D{0.0, 0.0, -h}));
}

// A closed mesh of triangles, each given clockwise seen from outside by its
// corners' numbers.
inline std::unique_ptr<BRepModel3> TriangleMesh(const char* name, const std::vector<Point3D>& points,
                                                const std::vector<std::array<int, 3>>& triangles) {
  Seq<Point3D> vertices(static_cast<std::uint32_t>(points.size()));
  for (std::uint32_t i = 0; i < vertices.Count(); ++i) vertices[i] = points[i];
  Seq<Face3> faces(static_cast<std::uint32_t>(triangles.size()));
  for (std::uint32_t f = 0; f < faces.Count(); ++f) {
    auto* c = new ContourFace3;
    c->vertices.SetSize(3);
    for (std::uint32_t k = 0; k < 3; ++k) c->vertices[k] = triangles[f][k] + 1;
    faces[f].contours.Append(c);
  }
  return std::make_unique<BRepModel3>(name, vertices, faces);
}

// The slab [0, side n]^2 x [0, high], each of its faces a grid of squares
// of that side, each square two triangles.
inline std::unique_ptr<BRepModel3> GridSlab(int n, double side, double high) {
  std::vector<Point3D> points;
  const auto at = [n](int i, int j, int k) { return k * (n + 1) * (n + 1) + j * (n + 1) + i; };
  for (int k = 0; k < 2; ++k) {
    for (int j = 0; j <= n; ++j) {
      for (int i = 0; i <= n; ++i) points.push_back({side * i, side * j, k * high});
    }
  }
  std::vector<std::array<int, 3>> triangles;
  // A square given counter-clockwise seen from outside.
  const auto square = [&](int a, int b, int c, int d) {
    triangles.push_back({a, c, b});
    triangles.push_back({a, d, c});
  };
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      square(at(i, j, 1), at(i + 1, j, 1), at(i + 1, j + 1, 1), at(i, j + 1, 1));
      square(at(i, j, 0), at(i, j + 1, 0), at(i + 1, j + 1, 0), at(i + 1, j, 0));
    }
  }
  for (int i = 0; i < n; ++i) {
    square(at(i, 0, 0), at(i + 1, 0, 0), at(i + 1, 0, 1), at(i, 0, 1));
    square(at(i, n, 0), at(i, n, 1), at(i + 1, n, 1), at(i + 1, n, 0));
    square(at(0, i + 1, 0), at(0, i, 0), at(0, i, 1), at(0, i + 1, 1));
    square(at(n, i, 0), at(n, i + 1, 0), at(n, i + 1, 1), at(n, i, 1));
  }
  return TriangleMesh("slab", points, triangles);
}

// The box [lo, hi]^3 of twelve triangles.
inline std::unique_ptr<BRepModel3> TriangleBox(const Point3D& lo, const Point3D& hi) {
  const std::vector<Point3D> p = {{lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z},
                                  {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}};
  return TriangleMesh("box", p, {{0, 1, 2}, {0, 2, 3}, {4, 6, 5}, {4, 7, 6}, {0, 4, 5}, {0, 5, 1},
                                 {1, 5, 6}, {1, 6, 2}, {2, 6, 7}, {2, 7, 3}, {3, 7, 4}, {3, 4, 0}});
}

// A turn about a unit axis by an angle, then a shift.
struct Turn {
  double m[3][3];
  Point3D shift;

  Turn(Point3D axis, double angle, const Point3D& by) : shift(by) {
    axis *= 1.0 / Length(axis);
    const double c = std::cos(angle), s = std::sin(angle), k = 1 - c;
    const double x = axis.x, y = axis.y, z = axis.z;
    const double r[3][3] = {{c + x * x * k, x * y * k - z * s, x * z * k + y * s},
                            {y * x * k + z * s, c + y * y * k, y * z * k - x * s},
                            {z * x * k - y * s, z * y * k + x * s, c + z * z * k}};
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) m[i][j] = r[i][j];
    }
  }
  Point3D operator()(const Point3D& p) const {
    return Point3D{m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z, m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z,
                   m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z} +
           shift;
  }
  // The point before the turn and the shift.
  Point3D Local(const Point3D& p) const {
    const Point3D q = p - shift;
    return {m[0][0] * q.x + m[1][0] * q.y + m[2][0] * q.z, m[0][1] * q.x + m[1][1] * q.y + m[2][1] * q.z,
            m[0][2] * q.x + m[1][2] * q.y + m[2][2] * q.z};
  }
};

// The mesh with every vertex put through place.
template <class Place>
std::unique_ptr<BRepModel3> Placed(std::unique_ptr<BRepModel3> mesh, const Place& place) {
  for (std::uint32_t i = 0; i < mesh->vertices.Count(); ++i) mesh->vertices[i] = place(mesh->vertices[i]);
  mesh->UpdateFaces();
  return mesh;
}

inline Point3D Corner(const BRepModel3& m, std::uint32_t face, std::uint32_t k) {
  return m.vertices[ContourFace3::VertexIndex(m.faces[face].contours.First()->vertices[k])];
}

// The volume bounded by the faces as they are wound, positive when they run
// clockwise seen from outside (the right-hand rule of the corners points
// into the solid), as the primitives' meshes run.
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
