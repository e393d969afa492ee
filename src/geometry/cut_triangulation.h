#pragma once

// The split of one triangle of the mesh booleans along what the other mesh
// leaves on it: points (on its sides or inside) and segments between them.
// The triangle is seen along an axis in which it has an area; its points are
// put in one by one (a point on a side splits that side, one inside is
// found by a walk from the last triangle made and splits the triangle or the
// edge it lies on), each followed by the flips that keep the triangulation
// Delaunay; then each segment is made an edge by flipping the edges it
// crosses (a segment through a point becomes two), and the triangulation is
// made Delaunay again away from the segments. Every decision of position is
// exact (cut_points.h); the Delaunay flips, which only shape the pieces,
// compare circles in doubles and are bounded in number. The work grows with
// n log n in the number of points for points spread over the triangle.

#include <cstdint>
#include <vector>

#include "geometry/cut_points.h"

namespace zavo {

// Where a point lies on the triangle: a corner (0 to 2), a side (kOnSide +
// s, the side from corner s to corner s + 1) or inside.
inline constexpr std::int8_t kOnSide = 3;
inline constexpr std::int8_t kInside = 6;

struct CutNotePoint {
  std::uint32_t id;
  std::int8_t where;
};

// A segment between two points, the number of the other mesh's triangle
// that left it.
struct CutNoteSegment {
  std::uint32_t from;
  std::uint32_t to;
  std::uint32_t label;
};

// One piece: its corners turned as the triangle is, for each of its sides
// (corner k to k + 1) whether a segment runs along it (bit k of constrained)
// and the side of the triangle it lies on (-1: none).
struct CutPiece {
  std::uint32_t v[3];
  std::uint8_t constrained;
  std::int8_t side[3];
};

// A side of a piece that lies on segments: its ends (from < to) and the
// label of one of the segments.
struct CutLabel {
  std::uint32_t from;
  std::uint32_t to;
  std::uint32_t label;
};

// The points of the ids.
class CutPointTable {
public:
  CutPointTable(const std::vector<Point3D>& vertices, const std::vector<CutPoint>& cuts)
      : vertices_(vertices), cuts_(cuts) {}
  CutPoint operator()(std::uint32_t id) const {
    return id < vertices_.size() ? CutPoint::Vertex(vertices_[id]) : cuts_[id - vertices_.size()];
  }
  bool IsVertex(std::uint32_t id) const { return id < vertices_.size(); }
  const Point3D& VertexAt(std::uint32_t id) const { return vertices_[id]; }

private:
  const std::vector<Point3D>& vertices_;
  const std::vector<CutPoint>& cuts_;
};

// Splits the triangle of the corner ids along the points and segments (the
// corners themselves may be among the points). Appends the pieces and the
// labels of their sides that lie on segments. False when the notes are not
// those of a clean pair of meshes (a point outside the triangle, segments
// that cross): nothing is appended then.
bool TriangulateCut(const std::uint32_t (&corners)[3], const std::vector<CutNotePoint>& points,
                    const std::vector<CutNoteSegment>& segments, const CutPointTable& table,
                    std::vector<CutPiece>& pieces, std::vector<CutLabel>& labels);

}  // namespace zavo
