// The exact orientation tests against integer arithmetic (coordinates that
// are integers times a power of two, products in 128 bits), on points so
// near a line or a plane that the plain double formula gets the sign wrong;
// the expansions' sums and products; and the cut points of the booleans:
// their tests and their rounding against quadruple precision.

#include "geometry/exact_predicates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

#include "geometry/cut_points.h"
#include "geometry/expansion.h"

namespace {

using Int = __int128;

int SignOf(Int v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// Orient2D of integer points.
int Orient2DInt(Int ax, Int ay, Int bx, Int by, Int cx, Int cy) {
  return SignOf((bx - ax) * (cy - ay) - (by - ay) * (cx - ax));
}

int Orient3DInt(const Int (&a)[3], const Int (&b)[3], const Int (&c)[3], const Int (&d)[3]) {
  const Int u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const Int v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
  const Int w[3] = {d[0] - a[0], d[1] - a[1], d[2] - a[2]};
  return SignOf(u[0] * (v[1] * w[2] - v[2] * w[1]) + u[1] * (v[2] * w[0] - v[0] * w[2]) +
                u[2] * (v[0] * w[1] - v[1] * w[0]));
}

TEST(ExactPredicates, Orient2DNearALineAsIntegersSay) {
  // Points a few units in the last place around (0.5, 0.5) against the line
  // through (12, 12) and (24, 24): as integers, times 2^53.
  const double ulp = std::ldexp(1.0, -53);
  int wrong = 0;
  for (int i = 0; i < 64; ++i) {
    for (int j = 0; j < 64; ++j) {
      const double px = 0.5 + i * ulp, py = 0.5 + j * ulp;
      const int expected = Orient2DInt((Int{1} << 52) + i, (Int{1} << 52) + j, Int{12} << 53, Int{12} << 53,
                                       Int{24} << 53, Int{24} << 53);
      EXPECT_EQ(zavo::Orient2D(px, py, 12, 12, 24, 24), expected) << i << " " << j;
      const double naive = (12 - px) * (24 - py) - (12 - py) * (24 - px);
      wrong += (naive > 0 ? 1 : (naive < 0 ? -1 : 0)) != expected;
    }
  }
  EXPECT_GT(wrong, 100);  // the plain formula fails here
}

TEST(ExactPredicates, RandomOrientationsAsIntegersSay) {
  std::mt19937_64 gen(7);
  // Coordinates of 20 bits times 2^-7, and points put on or beside planes
  // through the others.
  std::uniform_int_distribution<std::int64_t> c(-(1 << 19), 1 << 19);
  for (int n = 0; n < 2000; ++n) {
    Int p[4][3];
    for (auto& q : p) {
      for (Int& v : q) v = c(gen);
    }
    if (n % 2 == 0) {
      // d = a + s (b - a) + t (c - a) + a nudge of at most one unit.
      const Int s = c(gen) % 8, t = c(gen) % 8;
      for (int k = 0; k < 3; ++k) p[3][k] = p[0][k] + s * (p[1][k] - p[0][k]) + t * (p[2][k] - p[0][k]) + c(gen) % 2;
    }
    bool fits = true;
    Point3D d[4];
    for (int i = 0; i < 4; ++i) {
      for (int k = 0; k < 3; ++k) fits = fits && p[i][k] > -(Int{1} << 52) && p[i][k] < (Int{1} << 52);
      d[i] = {std::ldexp(static_cast<double>(p[i][0]), -7), std::ldexp(static_cast<double>(p[i][1]), -7),
              std::ldexp(static_cast<double>(p[i][2]), -7)};
    }
    if (!fits) continue;
    EXPECT_EQ(zavo::Orient3D(d[0], d[1], d[2], d[3]), Orient3DInt(p[0], p[1], p[2], p[3])) << n;
    EXPECT_EQ(zavo::Orient2D(d[0].x, d[0].y, d[1].x, d[1].y, d[3].x, d[3].y),
              Orient2DInt(p[0][0], p[0][1], p[1][0], p[1][1], p[3][0], p[3][1]))
        << n;
  }
}

TEST(ExactPredicates, ExpansionsSumAndMultiplyExactly) {
  // (1 + 2^-60) (1 - 2^-60) - 1 = -2^-120, which no double sum keeps.
  const double e = std::ldexp(1.0, -60);
  const zavo::Expansion a = zavo::Expansion(1.0) + zavo::Expansion(e);
  const zavo::Expansion b = zavo::Expansion(1.0) - zavo::Expansion(e);
  const zavo::Expansion r = a * b - zavo::Expansion(1.0);
  EXPECT_EQ(r.Sign(), -1);
  EXPECT_EQ(r.Estimate(), -std::ldexp(1.0, -120));
  EXPECT_EQ((a - a).Sign(), 0);
  EXPECT_EQ((a * b).Scaled(0.0).Sign(), 0);
  EXPECT_EQ((-r).Sign(), 1);
  // Long expansions go to the heap and come back whole.
  zavo::Expansion sum;
  for (int k = 0; k < 40; ++k) sum = sum + zavo::Expansion(std::ldexp(1.0, -60 * k));
  EXPECT_GT(sum.Size(), 12);
  zavo::Expansion copy = sum;
  EXPECT_EQ((copy - sum).Sign(), 0);
  zavo::Expansion moved = std::move(copy);
  EXPECT_EQ((moved - sum).Sign(), 0);
}

// The double nearest to p + t (q - p), t = wp / (wp - wq), in quadruple
// precision.
double Reference(double p, double q, __float128 wp, __float128 wq) {
  const __float128 t = wp / (wp - wq);
  return static_cast<double>(static_cast<__float128>(p) + t * (static_cast<__float128>(q) - p));
}

TEST(CutPoints, RoundedToTheNearestDoubleAndExactWhereADouble) {
  // An edge across the plane z = 0.3 (the double): the point's z is 0.3
  // exactly; its x and y the nearest doubles.
  const Point3D a{-1, -1, 0.3}, b{2, -1, 0.3}, c{-1, 2, 0.3};
  std::mt19937 gen(5);
  std::uniform_real_distribution<double> u(-0.9, 0.9);
  for (int n = 0; n < 200; ++n) {
    const Point3D p{u(gen), u(gen), -0.7 + 0.1 * u(gen)}, q{u(gen), u(gen), 1.1 + 0.1 * u(gen)};
    const zavo::CutPoint cut = zavo::CutPoint::PlaneCut(p, q, a, b, c, zavo::Orient3D(a, b, c, p));
    const Point3D r = zavo::Rounded(cut);
    EXPECT_EQ(r.z, 0.3) << n;
    const __float128 wp = static_cast<__float128>(p.z) - static_cast<__float128>(0.3);
    const __float128 wq = static_cast<__float128>(q.z) - static_cast<__float128>(0.3);
    EXPECT_EQ(r.x, Reference(p.x, q.x, wp, wq)) << n;
    EXPECT_EQ(r.y, Reference(p.y, q.y, wp, wq)) << n;
    // It lies in the plane, on the edge's line, and between the ends.
    const zavo::CutPoint pv = zavo::CutPoint::Vertex(p), qv = zavo::CutPoint::Vertex(q);
    EXPECT_EQ(zavo::Orient3Of(a, b, c, cut), 0);
    EXPECT_EQ(zavo::Orient2Along(0, pv, qv, cut), 0);
    EXPECT_EQ(zavo::Orient2Along(2, pv, qv, cut), 0);
    EXPECT_EQ(zavo::CompareCoordinate(2, pv, cut), -1);
    EXPECT_EQ(zavo::CompareCoordinate(2, cut, qv), -1);
  }
}

TEST(CutPoints, TwoNamesOfOnePointAreOnePlace) {
  // The crossing of two edges in the plane z = 0.1, once as the first edge
  // across the line of the second (seen along z) and once as the second
  // edge across a plane through the first: the same exact point.
  const Point3D p{0.1, 0.3, 0.1}, q{0.7, 0.9, 0.1}, r{0.2, 0.8, 0.1}, s{0.9, 0.2, 0.1};
  const zavo::CutPoint line = zavo::CutPoint::LineCut(p, q, r, s, 2, zavo::Orient2DAlong(2, r, s, p));
  const Point3D up{0.4, 0.6, 1.3};
  const zavo::CutPoint plane = zavo::CutPoint::PlaneCut(r, s, p, q, up, zavo::Orient3D(p, q, up, r));
  for (int k = 0; k < 3; ++k) EXPECT_EQ(zavo::CompareCoordinate(k, line, plane), 0) << k;
  EXPECT_EQ(zavo::Rounded(line), zavo::Rounded(plane));
  // A third point on the line through both: no turn, whatever the axis.
  const zavo::CutPoint pv = zavo::CutPoint::Vertex(p);
  const zavo::CutPoint qv = zavo::CutPoint::Vertex(q);
  EXPECT_EQ(zavo::Orient2Along(2, pv, line, qv), 0);
  EXPECT_EQ(zavo::Orient2Along(2, pv, plane, qv), 0);
  EXPECT_EQ(zavo::Orient2Along(2, line, plane, qv), 0);
  EXPECT_NE(zavo::Orient2Along(2, pv, line, zavo::CutPoint::Vertex(r)), 0);
}

}  // namespace
