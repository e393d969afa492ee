/*
 * Gives the orientation sign of points given by doubles. Each test first works out its determinant
 * in double and returns that sign when the value lies beyond Shewchuk's error bound; otherwise it
 * works out the same determinant again on expansions, whose sign is exact. Orient2DAlong passes
 * projected coordinates to Orient2D, and TriangleView uses it to choose a projection axis in which
 * a triangle keeps a nonzero area.
 */
#include "geometry/exact_predicates.h"

#include <cmath>

#include "geometry/expansion.h"

namespace zavo {

namespace {

constexpr double kEpsilon = 1.1102230246251565e-16;  // 2^-53
// Shewchuk's bounds of the first, all-double evaluation.
constexpr double kOrient2Bound = (3.0 + 16.0 * kEpsilon) * kEpsilon;
constexpr double kOrient3Bound = (7.0 + 56.0 * kEpsilon) * kEpsilon;

// Coordinate k of p: 0 gives x, 1 gives y, any other value gives z.
double Coordinate(const Point3D& p, int k) { return k == 0 ? p.x : (k == 1 ? p.y : p.z); }

// Each difference and product is held exactly as an expansion, so the sign is the true one. It is
// only reached when the double filter cannot decide.
int Orient2DExact(double ax, double ay, double bx, double by, double cx, double cy) {
  const Expansion acx = Expansion(ax) - Expansion(cx);
  const Expansion bcx = Expansion(bx) - Expansion(cx);
  const Expansion acy = Expansion(ay) - Expansion(cy);
  const Expansion bcy = Expansion(by) - Expansion(cy);
  return (acx * bcy - acy * bcx).Sign();
}

int Orient3DExact(const Point3D& a, const Point3D& b, const Point3D& c, const Point3D& d) {
  const Expansion ux = Expansion(b.x) - Expansion(a.x), uy = Expansion(b.y) - Expansion(a.y),
                  uz = Expansion(b.z) - Expansion(a.z);
  const Expansion vx = Expansion(c.x) - Expansion(a.x), vy = Expansion(c.y) - Expansion(a.y),
                  vz = Expansion(c.z) - Expansion(a.z);
  const Expansion wx = Expansion(d.x) - Expansion(a.x), wy = Expansion(d.y) - Expansion(a.y),
                  wz = Expansion(d.z) - Expansion(a.z);
  const Expansion det = ux * (vy * wz - vz * wy) + uy * (vz * wx - vx * wz) + uz * (vx * wy - vy * wx);
  return det.Sign();
}

}  // namespace

int Orient2D(double ax, double ay, double bx, double by, double cx, double cy) {
  const double left = (ax - cx) * (by - cy);
  const double right = (ay - cy) * (bx - cx);
  const double det = left - right;
  double sum;
  // When left and right have opposite signs, or left is zero, det is a sum of two terms of one
  // sign (or a single product), so its rounded sign is already right and no bound is needed.
  // Example: a (0,0), b (1,0), c (0,1) gives left 0 and right -1, so det is 1: counter-clockwise
  // at once.
  if (left > 0.0) {
    if (right <= 0.0) return det > 0.0 ? 1 : (det < 0.0 ? -1 : 0);
    sum = left + right;
  } else if (left < 0.0) {
    if (right >= 0.0) return det > 0.0 ? 1 : (det < 0.0 ? -1 : 0);
    sum = -left - right;
  } else {
    return det > 0.0 ? 1 : (det < 0.0 ? -1 : 0);
  }
  // Only when both products share a sign can cancellation hide the sign; the error of det is below
  // kOrient2Bound times |left| + |right|.
  const double bound = kOrient2Bound * sum;
  if (det > bound) return 1;
  if (-det > bound) return -1;
  return Orient2DExact(ax, ay, bx, by, cx, cy);
}

int Orient3D(const Point3D& a, const Point3D& b, const Point3D& c, const Point3D& d) {
  const double ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
  const double vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
  const double wx = d.x - a.x, wy = d.y - a.y, wz = d.z - a.z;
  const double vywz = vy * wz, vzwy = vz * wy;
  const double vzwx = vz * wx, vxwz = vx * wz;
  const double vxwy = vx * wy, vywx = vy * wx;
  const double det = ux * (vywz - vzwy) + uy * (vzwx - vxwz) + uz * (vxwy - vywx);
  // The permanent sums the magnitudes of the terms of det. The double error stays below
  // kOrient3Bound times it, so a det beyond that bound has the right sign.
  const double permanent = (std::fabs(vywz) + std::fabs(vzwy)) * std::fabs(ux) +
                           (std::fabs(vzwx) + std::fabs(vxwz)) * std::fabs(uy) +
                           (std::fabs(vxwy) + std::fabs(vywx)) * std::fabs(uz);
  const double bound = kOrient3Bound * permanent;
  if (det > bound) return 1;
  if (-det > bound) return -1;
  return Orient3DExact(a, b, c, d);
}

int Orient2DAlong(int k, const Point3D& a, const Point3D& b, const Point3D& c) {
  // The pair stays in cyclic order: k 0 reads (y, z), k 1 reads (z, x) and k 2 reads (x, y).
  const int i = (k + 1) % 3, j = (k + 2) % 3;
  return Orient2D(Coordinate(a, i), Coordinate(a, j), Coordinate(b, i), Coordinate(b, j), Coordinate(c, i),
                  Coordinate(c, j));
}

bool TriangleView(const Point3D (&c)[3], int& axis, int& turn) {
  const Point3D n = Cross(c[1] - c[0], c[2] - c[0]);
  const double m[3] = {std::fabs(n.x), std::fabs(n.y), std::fabs(n.z)};
  // The normal is rounded, so its largest component only chooses which axis to try first; the
  // exact Orient2DAlong decides, and the other two axes follow in cyclic order. Only corners on
  // one line fail all three, which returns false.
  const int first = m[0] >= m[1] ? (m[0] >= m[2] ? 0 : 2) : (m[1] >= m[2] ? 1 : 2);
  for (int k = 0; k < 3; ++k) {
    const int a = (first + k) % 3;
    turn = Orient2DAlong(a, c[0], c[1], c[2]);
    if (turn != 0) {
      axis = a;
      return true;
    }
  }
  return false;
}

}  // namespace zavo
