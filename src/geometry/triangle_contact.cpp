#include "geometry/triangle_contact.h"

#include <algorithm>

#include "geometry/exact_predicates.h"

namespace zavo {

namespace {

double Coordinate(const Point3D& p, int k) { return k == 0 ? p.x : (k == 1 ? p.y : p.z); }

// r, on the line of p and q seen along axis, lies within the segment.
bool Between(int axis, const Point3D& p, const Point3D& q, const Point3D& r) {
  for (const int k : {(axis + 1) % 3, (axis + 2) % 3}) {
    const double c = Coordinate(r, k);
    if (c < std::min(Coordinate(p, k), Coordinate(q, k)) || c > std::max(Coordinate(p, k), Coordinate(q, k))) {
      return false;
    }
  }
  return true;
}

// The closed segments p-q and r-s, in one plane seen along axis, meet.
bool SegmentsMeet(int axis, const Point3D& p, const Point3D& q, const Point3D& r, const Point3D& s) {
  const int o1 = Orient2DAlong(axis, p, q, r), o2 = Orient2DAlong(axis, p, q, s);
  const int o3 = Orient2DAlong(axis, r, s, p), o4 = Orient2DAlong(axis, r, s, q);
  if (o1 * o2 < 0 && o3 * o4 < 0) return true;
  return (o1 == 0 && Between(axis, p, q, r)) || (o2 == 0 && Between(axis, p, q, s)) ||
         (o3 == 0 && Between(axis, r, s, p)) || (o4 == 0 && Between(axis, r, s, q));
}

// The closed segment p-q meets the closed triangle t.
bool SegmentMeetsTriangle(const Point3D& p, const Point3D& q, const Point3D (&t)[3]) {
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
      if (SegmentsMeet(axis, p, q, t[k], t[(k + 1) % 3])) return true;
    }
    return false;
  }
  // The segment crosses the plane at one point: inside the triangle when
  // the segment's line passes its three sides the same way.
  const int e0 = Orient3D(p, q, t[0], t[1]), e1 = Orient3D(p, q, t[1], t[2]), e2 = Orient3D(p, q, t[2], t[0]);
  return !((e0 > 0 || e1 > 0 || e2 > 0) && (e0 < 0 || e1 < 0 || e2 < 0));
}

bool Holds(const TriangleCorners& t, std::uint32_t v) { return t[0] == v || t[1] == v || t[2] == v; }

}  // namespace

bool TrianglesCross(const std::vector<Point3D>& points, const TriangleCorners& a, const TriangleCorners& b) {
  int shared = 0;
  for (const std::uint32_t x : a) shared += Holds(b, x) ? 1 : 0;
  if (shared == 3) return true;
  const Point3D ta[3] = {points[a[0]], points[a[1]], points[a[2]]};
  const Point3D tb[3] = {points[b[0]], points[b[1]], points[b[2]]};
  if (shared == 2) {
    // Along the common side u-w: wrong only where they fold onto each other.
    std::uint32_t u = 0, w = 0, x = 0, y = 0;
    bool first = true;
    for (const std::uint32_t k : a) {
      if (!Holds(b, k)) {
        x = k;
      } else if (first) {
        u = k;
        first = false;
      } else {
        w = k;
      }
    }
    for (const std::uint32_t k : b) {
      if (k != u && k != w) y = k;
    }
    if (Orient3D(points[u], points[w], points[x], points[y]) != 0) return false;
    int axis = 0, turn = 0;
    if (!TriangleView(ta, axis, turn)) return false;
    return Orient2DAlong(axis, points[u], points[w], points[x]) * Orient2DAlong(axis, points[u], points[w], points[y]) > 0;
  }
  if (shared == 1) {
    // At the common corner: wrong when the side across it of either meets
    // the other.
    int ka = 0, kb = 0;
    for (int k = 0; k < 3; ++k) {
      if (Holds(b, a[static_cast<std::size_t>(k)])) ka = k;
      if (Holds(a, b[static_cast<std::size_t>(k)])) kb = k;
    }
    return SegmentMeetsTriangle(ta[(ka + 1) % 3], ta[(ka + 2) % 3], tb) ||
           SegmentMeetsTriangle(tb[(kb + 1) % 3], tb[(kb + 2) % 3], ta);
  }
  for (int k = 0; k < 3; ++k) {
    if (SegmentMeetsTriangle(ta[k], ta[(k + 1) % 3], tb) || SegmentMeetsTriangle(tb[k], tb[(k + 1) % 3], ta)) return true;
  }
  return false;
}

}  // namespace zavo
