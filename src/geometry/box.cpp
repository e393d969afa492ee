#include "geometry/box.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>
#include <utility>

#include "foundation/runtime_error_box.h"

namespace {

// A ray and a box read by axis, for the face-by-face tests (read in place:
// most tests read only a few of the numbers).
struct FaceTester {
  const Ray& ray;
  const GEO_Box& box;

  FaceTester(const GEO_Box& b, const Ray& rr) : ray(rr), box(b) {}

  double o(int a) const { return a == 0 ? ray.origin.x : a == 1 ? ray.origin.y : ray.origin.z; }
  double r(int a) const { return a == 0 ? ray.direction.x : a == 1 ? ray.direction.y : ray.direction.z; }
  double lo(int a) const { return a == 0 ? box.xmin : a == 1 ? box.ymin : box.zmin; }
  double hi(int a) const { return a == 0 ? box.xmax : a == 1 ? box.ymax : box.zmax; }

  // Whether the ray crosses the face of side kSide beyond tmin (and nearer
  // than *before, when given) within the box's inclusive bounds; sets t and
  // the crossing point (the face value on the face's own axis).
  template <int kSide>
  bool Crosses(double tmin, const double* before, double& t, double (&at)[3]) const {
    constexpr int kAxis = kSide >> 1;
    if (r(kAxis) == 0.0) return false;
    const double face = (kSide & 1) ? hi(kAxis) : lo(kAxis);
    t = (face - o(kAxis)) / r(kAxis);
    if (!(t > tmin) || (before != nullptr && !(t < *before))) return false;
    at[kAxis] = face;
    return Within<(kAxis + 1) % 3>(t, at) && Within<(kAxis + 2) % 3>(t, at);
  }

private:
  template <int kAxis>
  bool Within(double t, double (&at)[3]) const {
    at[kAxis] = o(kAxis) + t * r(kAxis);
    return lo(kAxis) <= at[kAxis] && at[kAxis] <= hi(kAxis);
  }
};

// Calls f with the sides 0 to 5 in order (as integral constants) until it
// answers true; whether it did.
template <class F>
bool AnySide(F&& f) {
  return [&]<int... kSides>(std::integer_sequence<int, kSides...>) {
    return (f(std::integral_constant<int, kSides>{}) || ...);
  }(std::make_integer_sequence<int, 6>{});
}

// Calls f with the two sides of the axis, the lower first (as integral
// constants), until it answers true; whether it did.
template <class F>
bool SidesOfAxis(int axis, F&& f) {
  switch (axis) {
    case 0: return f(std::integral_constant<int, 0>{}) || f(std::integral_constant<int, 1>{});
    case 1: return f(std::integral_constant<int, 2>{}) || f(std::integral_constant<int, 3>{});
    default: return f(std::integral_constant<int, 4>{}) || f(std::integral_constant<int, 5>{});
  }
}

// An axis on which the ray, beyond tmin, is already past the box and moves
// away from it (-1: none): no face of the other axes can then be crossed
// beyond tmin, and only the two faces of this axis need their tests. A
// crossing of another face at t > tmin lies at o + t r on this axis, which,
// computed as the face test computes it, is never nearer the box than
// o + tmin r (the roundings keep the order), and that lies beyond it.
inline int PastOnAxis(const FaceTester& f, double tmin) {
  #pragma GCC unroll 3
  for (int a = 0; a < 3; ++a) {
    if (f.r(a) > 0.0) {
      if (f.o(a) + tmin * f.r(a) > f.hi(a)) return a;
    } else if (f.r(a) < 0.0) {
      if (f.o(a) + tmin * f.r(a) < f.lo(a)) return a;
    }
  }
  return -1;
}
// Whether the ray surely crosses no face of the box beyond tmin: a slab test
// over the box widened on every side by a margin far above the rounding of
// either test (1e-9 of the largest coordinate in play). It only rejects; a
// box it keeps goes through the face tests, which decide. NaN never rejects.
bool SurelyMissed(const FaceTester& f, double tmin) {
  double m = 1.0;
  // The first largest, as std::max over the list would take it.
  const auto widen = [&m](double v) {
    v = std::fabs(v);
    if (m < v) m = v;
  };
  #pragma GCC unroll 3
  for (int a = 0; a < 3; ++a) {
    widen(f.o(a));
    widen(f.lo(a));
    widen(f.hi(a));
  }
  const double pad = 1e-9 * m;
  double nearest = -std::numeric_limits<double>::infinity();
  double farthest = std::numeric_limits<double>::infinity();
  #pragma GCC unroll 3
  for (int a = 0; a < 3; ++a) {
    const double lo = f.lo(a) - pad, hi = f.hi(a) + pad;
    if (f.r(a) == 0.0) {
      if (f.o(a) < lo || f.o(a) > hi) return true;
      continue;
    }
    double t1 = (lo - f.o(a)) / f.r(a), t2 = (hi - f.o(a)) / f.r(a);
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > nearest) nearest = t1;
    if (t2 < farthest) farthest = t2;
  }
  return farthest < nearest || farthest < tmin;
}

// Two crossings closer than this (squared) are one point: an edge or a corner.
constexpr double kSamePointSquared = 9.999999999999998e-15;

// Whether the ray runs inside the closed box over a stretch of positive
// length that ends at t: the entry of the slab test lies before t by more
// than the distance at which two crossings count as one point.
bool InsideBefore(const FaceTester& f, double t) {
  double entry = -std::numeric_limits<double>::infinity();
  double rr = 0.0;
  #pragma GCC unroll 3
  for (int a = 0; a < 3; ++a) {
    rr += f.r(a) * f.r(a);
    if (f.r(a) == 0.0) continue;
    const double t1 = (f.lo(a) - f.o(a)) / f.r(a), t2 = (f.hi(a) - f.o(a)) / f.r(a);
    entry = std::max(entry, std::min(t1, t2));
  }
  const double gap = t - entry;
  return gap > 0.0 && gap * gap * rr > kSamePointSquared;
}

}  // namespace

int GEO_Box::Union(const GEO_Box& a, GEO_Box& out, const GEO_Box& b) {
  out = a;
  out.ExtendBox(b);
  return 1;
}

int GEO_Box::Intersection(const GEO_Box& a, GEO_Box& out, const GEO_Box& b) {
  const double xlo = a.xmin > b.xmin ? a.xmin : b.xmin;
  const double xhi = a.xmax < b.xmax ? a.xmax : b.xmax;
  if (xlo > xhi) return 0;
  const double ylo = a.ymin > b.ymin ? a.ymin : b.ymin;
  const double yhi = a.ymax < b.ymax ? a.ymax : b.ymax;
  if (ylo > yhi) return 0;
  const double zlo = a.zmin > b.zmin ? a.zmin : b.zmin;
  const double zhi = a.zmax < b.zmax ? a.zmax : b.zmax;
  if (zlo > zhi) return 0;
  out.SetPoint({xlo, ylo, zlo});
  out.Extend({xhi, yhi, zhi});
  return 1;
}

int GEO_Box::RayRange(const Ray& ray, BoxHitRecord records[2], double tmin) const {
  ++zavo::BoxNIntr;
  const FaceTester faces(*this, ray);
  if (SurelyMissed(faces, tmin)) return 0;
  int found = 0;
  bool again = false;  // a further face crossed at the first point
  double first[3] = {0.0, 0.0, 0.0};
  const bool two = AnySide([&](auto side) {
    double t, at[3];
    if (!faces.Crosses<side()>(tmin, nullptr, t, at)) return false;
    if (found == 0) {
      records[0] = {t, side()};
      first[0] = at[0];
      first[1] = at[1];
      first[2] = at[2];
      found = 1;
      return false;
    }
    records[1] = {t, side()};
    again = true;
    const double dx = at[0] - first[0], dy = at[1] - first[1], dz = at[2] - first[2];
    return dx * dx + dy * dy + dz * dz > kSamePointSquared;
  });
  if (two) return 2;
  // One point is an exit only when the ray ran inside the box before it. A
  // ray that only touches an edge or a corner, or crosses a flat box, enters
  // and leaves at that point: two crossings, so that the parity of the hits
  // still tells inside from outside.
  if (found == 1 && !InsideBefore(faces, records[0].t)) {
    if (!again) records[1] = records[0];
    return 2;
  }
  return found;
}

int GEO_Box::IntersectRay(const Ray& ray, BoxHitRecord& record, double tmin) const {
  const FaceTester faces(*this, ray);
  int found = 0;
  const auto side = [&](auto side) {
    double t, at[3];
    // A face crossed no nearer than the one found changes nothing.
    if (faces.Crosses<side()>(tmin, found ? &record.t : nullptr, t, at)) {
      record = {t, side()};
      found = 1;
    }
    return false;
  };
  if (const int axis = PastOnAxis(faces, tmin); axis >= 0) {
    SidesOfAxis(axis, side);
    return found;
  }
  AnySide(side);
  return found;
}

bool GEO_Box::CrossedBefore(const Ray& ray, double tmin, double limit) const {
  // The nearest crossing lies before limit when any crossing does.
  const FaceTester faces(*this, ray);
  const auto side = [&](auto side) {
    double t, at[3];
    return faces.Crosses<side()>(tmin, &limit, t, at);
  };
  if (const int axis = PastOnAxis(faces, tmin); axis >= 0) return SidesOfAxis(axis, side);
  return AnySide(side);
}

Point3D GEO_Box::SideNormal(const BoxHitRecord& record) const {
  switch (record.side) {
    case 0: return {-1.0, 0.0, 0.0};
    case 1: return {1.0, 0.0, 0.0};
    case 2: return {0.0, -1.0, 0.0};
    case 3: return {0.0, 1.0, 0.0};
    case 4: return {0.0, 0.0, -1.0};
    case 5: return {0.0, 0.0, 1.0};
    default: RuntimeErrorBox("GEO_Box::SideNormal");
  }
}
