#include "geometry/cut_points.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "geometry/exact_predicates.h"

namespace zavo {

namespace {

double Coordinate(const Point3D& p, int k) { return k == 0 ? p.x : (k == 1 ? p.y : p.z); }

// The homogeneous coordinates of the point in the arithmetic T (Filtered or
// Expansion), by the formulas of the header.
template <class T>
Homogeneous<T> HomogeneousOf(const CutPoint& pt) {
  Homogeneous<T> h;
  if (pt.kind == CutPoint::kVertex) {
    for (int k = 0; k < 3; ++k) h.x[k] = T(Coordinate(pt.p, k));
    h.w = T(1.0);
    return h;
  }
  T wp, wq;
  if (pt.kind == CutPoint::kPlane) {
    const T ux = T(pt.b.x) - T(pt.a.x), uy = T(pt.b.y) - T(pt.a.y), uz = T(pt.b.z) - T(pt.a.z);
    const T vx = T(pt.c.x) - T(pt.a.x), vy = T(pt.c.y) - T(pt.a.y), vz = T(pt.c.z) - T(pt.a.z);
    const T nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    const auto weight = [&](const Point3D& x) {
      return nx * (T(x.x) - T(pt.a.x)) + ny * (T(x.y) - T(pt.a.y)) + nz * (T(x.z) - T(pt.a.z));
    };
    wp = weight(pt.p);
    wq = weight(pt.q);
  } else {
    const int i = (pt.axis + 1) % 3, j = (pt.axis + 2) % 3;
    const T di = T(Coordinate(pt.b, i)) - T(Coordinate(pt.a, i));
    const T dj = T(Coordinate(pt.b, j)) - T(Coordinate(pt.a, j));
    const auto weight = [&](const Point3D& x) {
      return di * (T(Coordinate(x, j)) - T(Coordinate(pt.a, j))) - dj * (T(Coordinate(x, i)) - T(Coordinate(pt.a, i)));
    };
    wp = weight(pt.p);
    wq = weight(pt.q);
  }
  for (int k = 0; k < 3; ++k) h.x[k] = T(Coordinate(pt.q, k)) * wp - T(Coordinate(pt.p, k)) * wq;
  h.w = wp - wq;
  if (pt.negate) {
    for (T& x : h.x) x = -x;
    h.w = -h.w;
  }
  return h;
}

const Homogeneous<Filtered>& FilteredOf(const CutPoint& p) { return p.filtered; }

// The determinant of the rows (a_i, a_j, a_w), (b_...), (c_...): the sign of
// the turn of the three points seen along the axis with kept axes i, j.
// When a is a vertex (w = 1) the rows of b and c are taken relative to it,
// which keeps the Filtered bounds small.
template <class T>
T TurnDeterminant(int i, int j, bool aIsVertex, const Homogeneous<T>& a, const Homogeneous<T>& b,
                  const Homogeneous<T>& c) {
  if (aIsVertex) {
    const T bi = b.x[i] - a.x[i] * b.w, bj = b.x[j] - a.x[j] * b.w;
    const T ci = c.x[i] - a.x[i] * c.w, cj = c.x[j] - a.x[j] * c.w;
    return bi * cj - bj * ci;
  }
  return a.x[i] * (b.x[j] * c.w - c.x[j] * b.w) - a.x[j] * (b.x[i] * c.w - c.x[i] * b.w) +
         a.w * (b.x[i] * c.x[j] - c.x[i] * b.x[j]);
}

template <class T>
T PlaneDeterminant(const Point3D& a, const Point3D& b, const Point3D& c, const Homogeneous<T>& p) {
  const T ux = T(b.x) - T(a.x), uy = T(b.y) - T(a.y), uz = T(b.z) - T(a.z);
  const T vx = T(c.x) - T(a.x), vy = T(c.y) - T(a.y), vz = T(c.z) - T(a.z);
  const T nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
  return nx * (p.x[0] - T(a.x) * p.w) + ny * (p.x[1] - T(a.y) * p.w) + nz * (p.x[2] - T(a.z) * p.w);
}

// The sign of value - d for value = x / w (w > 0).
int SignAgainst(const Expansion& x, const Expansion& w, double d) { return (x - w.Scaled(d)).Sign(); }

// The double nearest x / w, found from a guess by steps of one unit of the
// last place; nothing when the guess lies too far from it.
std::optional<double> RoundedFrom(const Expansion& x, const Expansion& w, double guess) {
  double d = guess;
  const int s = SignAgainst(x, w, d);
  if (s == 0) return d;
  const double toward = s > 0 ? std::numeric_limits<double>::infinity() : -std::numeric_limits<double>::infinity();
  // Step past the value: it then lies between d and next.
  double next = std::nextafter(d, toward);
  int t = SignAgainst(x, w, next);
  for (int steps = 0; t == s && steps < 4096; ++steps) {
    d = next;
    next = std::nextafter(d, toward);
    t = SignAgainst(x, w, next);
  }
  if (t == s) return std::nullopt;
  if (t == 0) return next;
  // The nearer of d and next: the side of their midpoint (exact as an
  // expansion) the value lies on.
  const Expansion middle = (Expansion(d) + Expansion(next)).Scaled(0.5);
  const int m = (x - w * middle).Sign();
  if (m == 0) {
    // A tie: the double with the even last digit.
    return (std::bit_cast<std::uint64_t>(d) & 1) == 0 ? d : next;
  }
  return m == s ? next : d;
}

// The guess is the filtered value, close but for cuts of an edge that lies
// nearly in the plane, where it may be far off along the edge: then the
// estimate of the exact value.
double RoundedCoordinate(const Expansion& x, const Expansion& w, double guess) {
  if (std::isfinite(guess)) {
    if (const std::optional<double> r = RoundedFrom(x, w, guess)) return *r;
  }
  double estimate = x.Estimate() / w.Estimate();
  if (!std::isfinite(estimate)) estimate = 0.0;
  if (const std::optional<double> r = RoundedFrom(x, w, estimate)) return *r;
  return estimate;
}

}  // namespace

CutPoint CutPoint::Vertex(const Point3D& p) {
  CutPoint out;
  out.p = p;
  out.filtered = HomogeneousOf<Filtered>(out);
  return out;
}

namespace {

// A crossing of the edge p-q of the kind, with the plane or line through
// a, b (and c).
CutPoint Crossing(CutPoint::Kind kind, int axis, const Point3D& p, const Point3D& q, const Point3D& a,
                  const Point3D& b, const Point3D& c, int sideOfP) {
  CutPoint out;
  out.kind = kind;
  out.axis = static_cast<std::uint8_t>(axis);
  out.p = p;
  out.q = q;
  out.a = a;
  out.b = b;
  out.c = c;
  out.negate = sideOfP < 0;
  out.filtered = HomogeneousOf<Filtered>(out);
  return out;
}

}  // namespace

CutPoint CutPoint::PlaneCut(const Point3D& p, const Point3D& q, const Point3D& a, const Point3D& b,
                            const Point3D& c, int sideOfP) {
  return Crossing(kPlane, 0, p, q, a, b, c, sideOfP);
}

CutPoint CutPoint::LineCut(const Point3D& p, const Point3D& q, const Point3D& a, const Point3D& b, int axis,
                           int sideOfP) {
  return Crossing(kLine, axis, p, q, a, b, Point3D{}, sideOfP);
}

Homogeneous<Expansion> CutPoint::Exact() const { return HomogeneousOf<Expansion>(*this); }

Point3D CutPoint::Approximate() const {
  if (kind == kVertex) return p;
  const double w = filtered.w.v;
  return {filtered.x[0].v / w, filtered.x[1].v / w, filtered.x[2].v / w};
}

int Orient2Along(int axis, const CutPoint& a, const CutPoint& b, const CutPoint& c) {
  if (a.IsVertex() && b.IsVertex() && c.IsVertex()) return Orient2DAlong(axis, a.p, b.p, c.p);
  const int i = (axis + 1) % 3, j = (axis + 2) % 3;
  // A vertex first, if there is one: a cyclic turn keeps the sign.
  const CutPoint* order[3] = {&a, &b, &c};
  if (!a.IsVertex()) {
    if (b.IsVertex()) {
      order[0] = &b;
      order[1] = &c;
      order[2] = &a;
    } else if (c.IsVertex()) {
      order[0] = &c;
      order[1] = &a;
      order[2] = &b;
    }
  }
  const bool first = order[0]->IsVertex();
  const int sure = SureSign(TurnDeterminant(i, j, first, FilteredOf(*order[0]), FilteredOf(*order[1]),
                                            FilteredOf(*order[2])));
  if (sure != 0) return sure;
  return TurnDeterminant(i, j, first, order[0]->Exact(), order[1]->Exact(), order[2]->Exact()).Sign();
}

int Orient3Of(const Point3D& a, const Point3D& b, const Point3D& c, const CutPoint& p) {
  if (p.IsVertex()) return Orient3D(a, b, c, p.p);
  const int sure = SureSign(PlaneDeterminant(a, b, c, p.filtered));
  if (sure != 0) return sure;
  return PlaneDeterminant(a, b, c, p.Exact()).Sign();
}

int CompareCoordinate(int k, const CutPoint& p, const CutPoint& q) {
  if (p.IsVertex() && q.IsVertex()) {
    const double u = Coordinate(p.p, k), v = Coordinate(q.p, k);
    return u > v ? 1 : (u < v ? -1 : 0);
  }
  const int sure = SureSign(p.filtered.x[k] * q.filtered.w - q.filtered.x[k] * p.filtered.w);
  if (sure != 0) return sure;
  const Homogeneous<Expansion> hp = p.Exact(), hq = q.Exact();
  return (hp.x[k] * hq.w - hq.x[k] * hp.w).Sign();
}

Point3D Rounded(const CutPoint& p) {
  if (p.IsVertex()) return p.p;
  const Homogeneous<Expansion> h = p.Exact();
  const Point3D guess = p.Approximate();
  return {RoundedCoordinate(h.x[0], h.w, guess.x), RoundedCoordinate(h.x[1], h.w, guess.y),
          RoundedCoordinate(h.x[2], h.w, guess.z)};
}

}  // namespace zavo
