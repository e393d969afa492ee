#pragma once

// What keeps a triangle mesh from being a clean solid, counted on its
// doubles with exact orientation tests: directed edges that are not there
// once with their reverse once, triangles without area, vertices at the
// place of another, and pairs of triangles that meet other than along the
// side or at the corner they share (zavo::TrianglesCross, found through a
// box tree over the triangles).

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "foundation/raw_vector.h"
#include "geometry/box_tree.h"
#include "geometry/brep_model3.h"
#include "geometry/exact_point_index.h"
#include "geometry/exact_predicates.h"
#include "geometry/triangle_contact.h"

namespace zavo::test {

struct SolidFaults {
  int unpaired = 0;      // directed edges not once with their reverse once
  int flat = 0;          // triangles whose corners lie on one line
  int doubled = 0;       // vertices at the place of an earlier one
  int intersecting = 0;  // pairs of triangles that meet where they should not

  bool Clean() const { return unpaired == 0 && flat == 0 && doubled == 0 && intersecting == 0; }
  std::string Text() const {
    return "unpaired " + std::to_string(unpaired) + ", flat " + std::to_string(flat) + ", doubled " +
           std::to_string(doubled) + ", intersecting " + std::to_string(intersecting);
  }
};

// The faults of the mesh read as triangles (the first three entries of each
// face's first contour).
inline SolidFaults CheckSolid(const BRepModel3& m) {
  using Corners = TriangleCorners;
  SolidFaults faults;
  // Vertices at one place count as one for the other tests.
  std::vector<Point3D> points(m.vertices.Count());
  std::vector<std::uint32_t> same(m.vertices.Count());
  ExactPointIndex places;
  for (std::uint32_t i = 0; i < m.vertices.Count(); ++i) {
    points[i] = m.vertices[i];
    const long at = places.Find(points[i]);
    if (at >= 0) {
      ++faults.doubled;
      same[i] = static_cast<std::uint32_t>(at);
    } else {
      same[i] = i;
      places.Add(points[i], i);
    }
  }
  std::vector<Corners> triangles;
  for (std::uint32_t f = 0; f < m.faces.Count(); ++f) {
    const ContourFace3* c = m.faces[f].contours.First();
    Corners t;
    for (std::uint32_t k = 0; k < 3; ++k) t[k] = same[ContourFace3::VertexIndex(c->vertices[k])];
    triangles.push_back(t);
  }
  std::map<std::pair<std::uint32_t, std::uint32_t>, int> uses;
  for (const Corners& t : triangles) {
    for (int k = 0; k < 3; ++k) ++uses[{t[k], t[(k + 1) % 3]}];
  }
  for (const auto& [edge, n] : uses) {
    const auto back = uses.find({edge.second, edge.first});
    faults.unpaired += n != 1 || back == uses.end() || back->second != 1;
  }
  RawVector<GEO_Box> boxes(triangles.size());
  for (std::size_t i = 0; i < triangles.size(); ++i) {
    const Corners& t = triangles[i];
    boxes[i].SetPoint(points[t[0]]);
    boxes[i].Extend(points[t[1]]);
    boxes[i].Extend(points[t[2]]);
    const Point3D& a = points[t[0]];
    const Point3D& b = points[t[1]];
    const Point3D& c = points[t[2]];
    if (t[0] == t[1] || t[1] == t[2] || t[2] == t[0] ||
        (Orient2DAlong(0, a, b, c) == 0 && Orient2DAlong(1, a, b, c) == 0 && Orient2DAlong(2, a, b, c) == 0)) {
      ++faults.flat;
    }
  }
  const BoxTree tree(boxes);
  for (std::uint32_t i = 0; i < triangles.size(); ++i) {
    const GEO_Box box = tree.BoxOf(i);
    tree.ForEach([&box](const GEO_Box& b) { return BoxTree::Overlap(b, box); },
                 [&](std::uint32_t j) {
                   if (j <= i) return;
                   if (TrianglesCross(points, triangles[i], triangles[j])) ++faults.intersecting;
                 });
  }
  return faults;
}

}  // namespace zavo::test
