#pragma once

// Orientation tests of points given by doubles, exact whatever the rounding:
// evaluated in double with an error bound first, and on expansions when the
// bound does not settle the sign (Shewchuk's scheme).

#include "geometry/point2d.h"
#include "geometry/point3d.h"

namespace zavo {

// The sign of (b - a) x (c - a): 1 when a, b, c turn counter-clockwise, -1
// clockwise, 0 on one line.
int Orient2D(double ax, double ay, double bx, double by, double cx, double cy);
inline int Orient2D(const Point2D& a, const Point2D& b, const Point2D& c) {
  return Orient2D(a.x, a.y, b.x, b.y, c.x, c.y);
}

// The sign of ((b - a) x (c - a)) . (d - a): 1 when d lies on the side the
// right-hand normal of a, b, c points to, -1 on the other side, 0 in the
// plane (or when a, b, c lie on one line).
int Orient3D(const Point3D& a, const Point3D& b, const Point3D& c, const Point3D& d);

// Orient2D of the three points projected along axis k (0 x, 1 y, 2 z) onto
// the two other coordinates, taken in the order (k + 1, k + 2) modulo 3.
int Orient2DAlong(int k, const Point3D& a, const Point3D& b, const Point3D& c);

// An axis along which the triangle has an area (the one of its normal's
// largest component, if that will do) and the sign of Orient2DAlong of its
// corners along it; false when its corners lie on one line.
bool TriangleView(const Point3D (&corners)[3], int& axis, int& turn);

}  // namespace zavo
