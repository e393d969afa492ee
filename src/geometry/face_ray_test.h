#pragma once

// The pieces of a face's ray test, shared by Face3 and the mesh's wide tree
// so that both compute the very same numbers: where the ray meets the face's
// plane, and whether it passes inside a contour, decided in the ray's own
// projection from the vertices alone.

#include "geometry/plane.h"
#include "geometry/point2d.h"
#include "geometry/point3d.h"
#include "geometry/ray.h"

namespace zavo::face_ray {

template <int I>
inline double Coord(const Point3D& p) {
  if constexpr (I == 0) {
    return p.x;
  } else if constexpr (I == 1) {
    return p.y;
  } else {
    return p.z;
  }
}

// The ray parameter where the ray meets the plane: false when it runs
// parallel to it (q, the plane's normal times the direction, is 0).
inline bool PlaneCrossing(const Plane& plane, const Ray& ray, double& t) {
  const Point3D& o = ray.origin;
  const Point3D& r = ray.direction;
  const double q = plane.a * r.x + plane.b * r.y + plane.c * r.z;
  if (q == 0.0) return false;
  t = -(plane.a * o.x + plane.b * o.y + plane.c * o.z + plane.d) / q;
  return true;
}

// The projection of a ray's test: K3 the axis of the direction's largest
// component (the first of equal ones), K1 and K2 the others in order.
// 0: (1, 2, 0), 1: (0, 2, 1), 2: (0, 1, 2).
inline int Projection(const Point3D& r) {
  const double ax = r.x < 0.0 ? -r.x : r.x, ay = r.y < 0.0 ? -r.y : r.y, az = r.z < 0.0 ? -r.z : r.z;
  if (ax >= ay && ax >= az) return 0;
  if (ay >= az) return 1;
  return 2;
}

// A vertex seen from the ray: its offset from the origin projected along the
// ray onto the plane across the ray's largest direction component K3, as the
// two components of (vertex - origin) x direction on the other two axes. It
// depends on the ray and the vertex only, so every face that holds the vertex
// sees it at the very same place.
template <int K1, int K2, int K3>
inline Point2D SeenFromRay(const Point3D& p, const Point3D& o, const Point3D& r) {
  const double a1 = Coord<K1>(p) - Coord<K1>(o), a2 = Coord<K2>(p) - Coord<K2>(o), a3 = Coord<K3>(p) - Coord<K3>(o);
  return {a1 * Coord<K3>(r) - a3 * Coord<K1>(r), a2 * Coord<K3>(r) - a3 * Coord<K2>(r)};
}

// Whether the edge a-b crosses the half-line from the ray's point (0, 0)
// towards -y, the point taken as (e, e^2) for an infinitely small e > 0 so
// that it lies on no edge and on no vertex. The test gives the opposite
// orientation the opposite answer bit for bit (the cross product of b, a is
// the exact negation of that of a, b), so of two faces on either side of a
// shared edge the ray point lies in exactly one, whatever the rounding.
inline bool CrossesBelowRay(const Point2D& a, const Point2D& b) {
  const bool aRight = a.x > 0.0, bRight = b.x > 0.0;
  if (aRight == bRight) return false;
  // Orientation of (a, b, point): a.x b.y - a.y b.x, then the e and e^2 terms.
  const double cross = a.x * b.y - a.y * b.x;
  bool left;  // the point lies to the left of a -> b
  if (cross != 0.0) {
    left = cross > 0.0;
  } else if (b.y != a.y) {
    left = b.y < a.y;
  } else {
    left = b.x > a.x;
  }
  // Going right (b to the right), the point above the edge has it on its left.
  return left == bRight;
}

// Whether the ray passes inside the triangle p0 p1 p2 (by the crossings of
// its edges p0-p1, p1-p2, p2-p0 with the half-line of CrossesBelowRay).
template <int K1, int K2, int K3>
inline bool InsideTriangle(const Point3D& p0, const Point3D& p1, const Point3D& p2, const Ray& ray) {
  const Point2D a = SeenFromRay<K1, K2, K3>(p0, ray.origin, ray.direction);
  const Point2D b = SeenFromRay<K1, K2, K3>(p1, ray.origin, ray.direction);
  const Point2D c = SeenFromRay<K1, K2, K3>(p2, ray.origin, ray.direction);
  return (CrossesBelowRay(a, b) + CrossesBelowRay(b, c) + CrossesBelowRay(c, a)) & 1;
}

}  // namespace zavo::face_ray
