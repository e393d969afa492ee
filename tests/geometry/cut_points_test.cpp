// The doubles a cut point rounds to are the nearest to the exact point,
// also where the filtered value the rounding starts from is far off.

#include "geometry/cut_points.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "geometry/exact_predicates.h"

namespace {

TEST(CutPoints, AnEdgeNearlyInThePlaneRoundsOntoItself) {
  // A diagonal of a box's face crossing the plane of a face of a box inside
  // it that lies against that face, both turned alike (the mesh booleans'
  // scaled coordinates): the two ends lie within a rounding of the plane,
  // and the filtered crossing lay beyond the edge's end, where the rounding
  // stayed (a spike 0.5 long out of the difference of the boxes).
  const Point3D p{-0.19608135202106058, -0.2235708028699189, 0.062811817745028073};
  const Point3D q{0.57390184988658433, -0.09540632625699777, 0.08926433585931777};
  const Point3D a{0.047406927588705162, -0.20179790368601142, -0.0041911564710761968};
  const Point3D b{0.38087920080296056, -0.1214898274735678, 0.10692525047395286};
  const Point3D c{0.22023214089004622, -0.11722808966770411, 0.22598137056952189};
  const int sideOfP = zavo::Orient3D(a, b, c, p);
  ASSERT_NE(sideOfP, 0);
  ASSERT_EQ(zavo::Orient3D(a, b, c, q), -sideOfP);
  const zavo::CutPoint cut = zavo::CutPoint::PlaneCut(p, q, a, b, c, sideOfP);
  const Point3D r = zavo::Rounded(cut);
  EXPECT_GE(r.x, std::min(p.x, q.x));
  EXPECT_LE(r.x, std::max(p.x, q.x));
  EXPECT_GE(r.y, std::min(p.y, q.y));
  EXPECT_LE(r.y, std::max(p.y, q.y));
  EXPECT_GE(r.z, std::min(p.z, q.z));
  EXPECT_LE(r.z, std::max(p.z, q.z));
  // Each coordinate the double nearest the exact one: the next double
  // either way is no nearer.
  const zavo::Homogeneous<zavo::Expansion> h = cut.Exact();
  const double coordinates[3] = {r.x, r.y, r.z};
  for (int k = 0; k < 3; ++k) {
    const double d = coordinates[k];
    const zavo::Expansion off = h.x[k] - h.w.Scaled(d);  // w (value - d)
    for (const double n : {std::nextafter(d, -1.0), std::nextafter(d, 1.0)}) {
      const zavo::Expansion offN = h.x[k] - h.w.Scaled(n);
      // |value - d| <= |value - n|, compared as w times each.
      const zavo::Expansion a1 = off.Sign() < 0 ? -off : off;
      const zavo::Expansion a2 = offN.Sign() < 0 ? -offN : offN;
      EXPECT_LE((a1 - a2).Sign(), 0) << "coordinate " << k;
    }
  }
}

}  // namespace
