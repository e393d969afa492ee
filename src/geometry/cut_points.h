#pragma once

// The points where the mesh booleans cut triangles, held exactly: an input
// vertex, or the point where an edge (p, q) of one mesh crosses the plane of
// a triangle (a, b, c) of the other, or, for two triangles in one plane, the
// point where the edge crosses the line through a and b seen along an axis.
// A crossing is kept as its homogeneous coordinates (x, y, z, w), w > 0,
// polynomials in the input doubles: with the weights wp and wq of p and q
// (the orientation of each against the plane or the line, of opposite
// signs), x = q wp - p wq and w = wp - wq. Every test on such points is
// exact: taken on Filtered values first, on expansions where they do not
// settle it. Only the output rounds them to doubles.

#include <cstdint>

#include "geometry/expansion.h"
#include "geometry/point3d.h"

namespace zavo {

template <class T>
struct Homogeneous {
  T x[3];
  T w;
};

struct CutPoint {
  enum Kind : std::uint8_t { kVertex, kPlane, kLine };

  // An input vertex.
  static CutPoint Vertex(const Point3D& p);
  // Where the edge p-q crosses the plane of a, b, c; sideOfP is
  // Orient3D(a, b, c, p), not 0, and q lies strictly on the other side.
  static CutPoint PlaneCut(const Point3D& p, const Point3D& q, const Point3D& a, const Point3D& b,
                           const Point3D& c, int sideOfP);
  // Where the edge p-q crosses the line a-b, all four in one plane, seen
  // along axis; sideOfP is Orient2DAlong(axis, a, b, p), not 0, and q lies
  // strictly on the other side.
  static CutPoint LineCut(const Point3D& p, const Point3D& q, const Point3D& a, const Point3D& b, int axis,
                          int sideOfP);

  bool IsVertex() const { return kind == kVertex; }
  // The exact homogeneous coordinates.
  Homogeneous<Expansion> Exact() const;
  // The point in doubles, close to it (not rounded correctly).
  Point3D Approximate() const;

  Kind kind = kVertex;
  std::uint8_t axis = 0;
  // The weights' difference is negative: every coordinate is negated.
  bool negate = false;
  Point3D p, q, a, b, c;
  Homogeneous<Filtered> filtered;
};

// Orient2DAlong of the three points (see exact_predicates.h).
int Orient2Along(int axis, const CutPoint& a, const CutPoint& b, const CutPoint& c);
// Orient3D(a, b, c, p).
int Orient3Of(const Point3D& a, const Point3D& b, const Point3D& c, const CutPoint& p);
// The sign of p's coordinate k minus q's.
int CompareCoordinate(int k, const CutPoint& p, const CutPoint& q);
// Each coordinate the double nearest to the exact one (ties to the even):
// a coordinate that is a double comes out exactly.
Point3D Rounded(const CutPoint& p);

}  // namespace zavo
