#pragma once

// Step 2 of the mesh booleans: every triangle of the first solid meets every
// triangle of the second whose box touches its box (a box tree over the
// second's triangles), and each pair notes what the two share: its points
// (with where each lies on each triangle), the segment between two of them,
// and whether the two lie in one plane. Every decision is exact
// (Orient3D and Orient2D on the input doubles), and a point is named by
// what it is (a vertex, an edge across a triangle, an edge across an edge),
// so that every pair that meets it names it alike: the splits of
// neighbouring triangles agree without any tolerance.
//
// Triangles are numbered across both solids: the first's 0 .. n - 1, then
// the second's.

#include <compare>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "geometry/cut_points.h"
#include "geometry/solid_mesh.h"

namespace zavo {

// The name of a point: kind 0 a vertex (k[0]); 1 an edge of the first solid
// (its vertices k[0] < k[1]) across the inside of a triangle of the second
// (k[2]); 2 an edge of the second across a triangle of the first; 3 an edge
// of the first (k[0], k[1]) across an edge of the second (k[2], k[3]).
struct PointKey {
  std::uint32_t kind = 0;
  std::uint32_t k[4] = {0, 0, 0, 0};

  auto operator<=>(const PointKey&) const = default;
  bool operator==(const PointKey&) const = default;
};

// A point on a triangle (where: see cut_triangulation.h).
struct PointNote {
  PointKey key;
  std::uint32_t triangle;
  std::int8_t where;
};

// A segment on a triangle, left by the other solid's triangle label.
struct SegmentNote {
  PointKey from;
  PointKey to;
  std::uint32_t triangle;
  std::uint32_t label;
};

// A point other than a vertex, as first found.
struct CutNote {
  PointKey key;
  CutPoint point;
};

struct CrossNotes {
  std::vector<CutNote> cuts;
  std::vector<PointNote> points;
  std::vector<SegmentNote> segments;
  // Pairs of triangles (first, second) in one plane that share a point.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> coplanar;
  // A pair whose notes cannot be those of clean solids (they intersect
  // themselves).
  bool inconsistent = false;
};

// The notes of triangle a of the first solid and triangle b of the second.
void CrossTriangles(const SolidPair& solids, std::uint32_t a, std::uint32_t b, CrossNotes& out);

// The notes of every pair, in the order of the first solid's triangles and,
// for each, of the second's. done(i) is called on the calling thread, for i
// = 0 .. n - 1 in order, once triangle i of the first solid has met its
// partners. False when a user break stopped the work.
bool CrossSolids(const SolidPair& solids, int threads, const std::function<void(std::uint32_t)>& done,
                 CrossNotes& out);

}  // namespace zavo
