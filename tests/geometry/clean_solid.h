#pragma once

// What keeps a triangle mesh from being a clean solid, counted on its
// doubles with exact orientation tests: directed edges that are not there
// once with their reverse once, triangles without area, vertices at the
// place of another, and pairs of triangles that meet other than along the
// side or at the corner they share (found through a box tree over the
// triangles).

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

namespace clean_detail {

using Corners = std::array<std::uint32_t, 3>;

inline bool Between(const Point3D& p, const Point3D& q, const Point3D& r, int axis) {
  // r on the line of p, q (seen along axis): within the segment's box.
  const auto c = [axis](const Point3D& x, int k) {
    const int a = (axis + 1 + k) % 3;
    return a == 0 ? x.x : (a == 1 ? x.y : x.z);
  };
  for (int k = 0; k < 2; ++k) {
    if (c(r, k) < std::min(c(p, k), c(q, k)) || c(r, k) > std::max(c(p, k), c(q, k))) return false;
  }
  return true;
}

// Whether the closed segments p-q and r-s, in one plane, meet, seen along
// axis (the plane's projection along it has area).
inline bool SegmentsMeet2D(int axis, const Point3D& p, const Point3D& q, const Point3D& r, const Point3D& s) {
  const int o1 = Orient2DAlong(axis, p, q, r), o2 = Orient2DAlong(axis, p, q, s);
  const int o3 = Orient2DAlong(axis, r, s, p), o4 = Orient2DAlong(axis, r, s, q);
  if (o1 * o2 < 0 && o3 * o4 < 0) return true;
  return (o1 == 0 && Between(p, q, r, axis)) || (o2 == 0 && Between(p, q, s, axis)) ||
         (o3 == 0 && Between(r, s, p, axis)) || (o4 == 0 && Between(r, s, q, axis));
}

// Whether the closed segment p-q meets the closed triangle t.
inline bool SegmentMeetsTriangle(const Point3D& p, const Point3D& q, const Point3D (&t)[3]) {
  const int sp = Orient3D(t[0], t[1], t[2], p), sq = Orient3D(t[0], t[1], t[2], q);
  if (sp * sq > 0) return false;
  if (sp == 0 && sq == 0) {
    int axis = 0, turn = 0;
    if (!TriangleView(t, axis, turn)) return false;
    const auto inside = [&](const Point3D& x) {
      for (int k = 0; k < 3; ++k) {
        if (turn * Orient2DAlong(axis, t[k], t[(k + 1) % 3], x) < 0) return false;
      }
      return true;
    };
    if (inside(p) || inside(q)) return true;
    for (int k = 0; k < 3; ++k) {
      if (SegmentsMeet2D(axis, p, q, t[k], t[(k + 1) % 3])) return true;
    }
    return false;
  }
  // The segment meets the plane at one point: inside the triangle when the
  // segment's line passes its three sides the same way.
  const int e0 = Orient3D(p, q, t[0], t[1]), e1 = Orient3D(p, q, t[1], t[2]), e2 = Orient3D(p, q, t[2], t[0]);
  return !((e0 > 0 || e1 > 0 || e2 > 0) && (e0 < 0 || e1 < 0 || e2 < 0));
}

// Whether the two triangles meet other than along what they share.
inline bool Improper(const std::vector<Point3D>& v, const Corners& a, const Corners& b) {
  int shared = 0;
  for (const std::uint32_t x : a) shared += x == b[0] || x == b[1] || x == b[2];
  const Point3D ta[3] = {v[a[0]], v[a[1]], v[a[2]]};
  const Point3D tb[3] = {v[b[0]], v[b[1]], v[b[2]]};
  if (shared == 3) return true;
  if (shared == 2) {
    // Along a common side: wrong only where they fold onto each other.
    std::uint32_t u = 0, w = 0, x = 0, y = 0;
    int found = 0;
    for (const std::uint32_t k : a) {
      if (k == b[0] || k == b[1] || k == b[2]) {
        (found++ == 0 ? u : w) = k;
      } else {
        x = k;
      }
    }
    for (const std::uint32_t k : b) {
      if (k != u && k != w) y = k;
    }
    if (Orient3D(v[u], v[w], v[x], v[y]) != 0) return false;
    int axis = 0, turn = 0;
    if (!TriangleView(ta, axis, turn)) return true;
    return Orient2DAlong(axis, v[u], v[w], v[x]) * Orient2DAlong(axis, v[u], v[w], v[y]) > 0;
  }
  if (shared == 1) {
    // At a common corner: wrong when either side opposite it meets the other.
    const auto opposite = [](const Corners& t, const Corners& o) {
      for (int k = 0; k < 3; ++k) {
        if (t[k] == o[0] || t[k] == o[1] || t[k] == o[2]) return k;
      }
      return 0;
    };
    const int ka = opposite(a, b), kb = opposite(b, a);
    return SegmentMeetsTriangle(ta[(ka + 1) % 3], ta[(ka + 2) % 3], tb) ||
           SegmentMeetsTriangle(tb[(kb + 1) % 3], tb[(kb + 2) % 3], ta);
  }
  for (int k = 0; k < 3; ++k) {
    if (SegmentMeetsTriangle(ta[k], ta[(k + 1) % 3], tb) || SegmentMeetsTriangle(tb[k], tb[(k + 1) % 3], ta)) {
      return true;
    }
  }
  return false;
}

}  // namespace clean_detail

// The faults of the mesh read as triangles (the first three entries of each
// face's first contour).
inline SolidFaults CheckSolid(const BRepModel3& m) {
  using clean_detail::Corners;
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
                   if (clean_detail::Improper(points, triangles[i], triangles[j])) ++faults.intersecting;
                 });
  }
  return faults;
}

}  // namespace zavo::test
