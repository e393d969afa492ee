#pragma once

// CGAL as the oracle of the mesh booleans, for the verification runs only:
// what CGAL finds wrong with a result (as a triangle soup), and the volume of
// CGAL's own corefinement of the same input meshes, computed on the exact
// kernel. The CGAL types stay in cgal_oracle.cpp, the one file that includes
// CGAL (its templates take gigabytes to compile).

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "geometry/brep_model3.h"
#include "geometry/point3d.h"

namespace zavo::cgal_test {

// Triangles that run counter-clockwise seen from outside (CGAL's way).
struct Soup {
  std::vector<Point3D> points;
  std::vector<std::array<std::uint32_t, 3>> triangles;
  // Triangles left out for two equal corners, and vertices of the mesh at
  // the place of an earlier one.
  int collapsed = 0;
  int doubled = 0;
};

// The soup with its points welded as the booleans weld their inputs'
// vertices: within 2^-40 of the power of two above the largest coordinate,
// on every axis (triangles that lose a corner go).
Soup Welded(const Soup& soup);

// The soup with every triangle turned when it bounds a negative volume:
// the booleans take a mesh wound either way.
Soup Outward(Soup soup);

// The volume the soup's triangles bound (counter-clockwise out: positive),
// summed in long double about its first point.
double SoupVolume(const Soup& soup);

// The mesh's faces as the booleans read them (the fan of each face's first
// contour from its first vertex), turned round: zavo's meshes run clockwise
// seen from outside. Vertices equal as doubles are one.
Soup SoupOf(const BRepModel3& mesh);

struct Verdict {
  bool polygonMesh = false;       // every edge between two triangles, no vertex pinched
  bool closed = false;            // CGAL::is_closed
  bool selfIntersecting = false;  // PMP::does_self_intersect
  bool oriented = false;          // each component bounds the volume the right way
  int degenerate = 0;             // PMP::is_degenerate_triangle_face
  int doubled = 0;                // points at the place of another
  double volume = 0.0;            // PMP::volume, when closed

  // Closed, not intersecting itself, oriented, no degenerate face.
  bool Clean() const { return polygonMesh && closed && !selfIntersecting && oriented && degenerate == 0 && doubled == 0; }
  std::string Text() const;
};

Verdict Inspect(const Soup& soup);

enum class Op { kUnion, kIntersection, kDifference };
const char* OpName(Op op);

// A solid on CGAL's exact kernel, to combine as the booleans do.
class ExactSolid {
public:
  ExactSolid();
  ~ExactSolid();
  ExactSolid(const ExactSolid&);
  ExactSolid& operator=(const ExactSolid&);

  // Null when CGAL does not take the soup as a closed solid without
  // self-intersections.
  static std::optional<ExactSolid> From(const Soup& soup);
  // CGAL's corefinement; nullopt when CGAL refuses (a result that is no
  // manifold, say).
  std::optional<ExactSolid> Combine(Op op, const ExactSolid& other) const;
  double Volume() const;
  std::size_t Faces() const;

private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// CGAL's corefinement on the exact kernel of the two soups, its volume;
// nullopt when CGAL refuses either input or the result.
std::optional<double> ReferenceVolume(Op op, const Soup& a, const Soup& b);

// CGAL's corefinement on the exact-predicates kernel with rounded points:
// its result (counter-clockwise out), nullopt when refused.
std::optional<Soup> CgalEpickResult(Op op, const Soup& a, const Soup& b);

// The same corefinement on the exact-predicates kernel with rounded points
// (CGAL's fast path), timed: seconds, nullopt when refused.
std::optional<double> TimeCgalEpick(Op op, const Soup& a, const Soup& b, std::size_t* faces = nullptr);

}  // namespace zavo::cgal_test
