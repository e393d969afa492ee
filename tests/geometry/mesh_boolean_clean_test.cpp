// The results of the mesh booleans are clean solids (clean_solid.h):
// closed, no triangles without area, no vertex twice, no two triangles that
// meet where they share nothing, wound as the primitives' meshes (the volume
// of their winding positive), and of the volume of the solid where it is
// known exactly. On random pairs of spheres, boxes, cylinders and cones at
// random turns and places, and on chains of booleans whose results are
// combined again.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <utility>

#include "clean_solid.h"
#include "geometry/mesh_boolean.h"
#include "geometry/mesh_builders.h"
#include "geometry/solid_mesh.h"
#include "foundation/parallel_for.h"
#include "mesh_fixtures.h"
#include "solid_meshes.h"

namespace {

using zavo::test::SignedVolume;

struct Operation {
  const char* name;
  zavo::MeshBoolean run;
};
const Operation kOperations[] = {{"union", MeshUnion}, {"intersection", MeshIntersect}, {"difference", MeshSubtract}};

// The result, checked clean; null when the boolean gave none.
std::unique_ptr<BRepModel3> Clean(zavo::MeshBoolean op, const BRepModel3& a, const BRepModel3& b,
                                  const std::string& what) {
  auto result = op(a, b);
  EXPECT_NE(result, nullptr) << what;
  if (!result) return result;
  const zavo::test::SolidFaults faults = zavo::test::CheckSolid(*result);
  EXPECT_TRUE(faults.Clean()) << what << ": " << faults.Text();
  EXPECT_GE(SignedVolume(*result), -1e-12) << what;
  return result;
}

// A turn about a random axis and a shift.
template <class Random>
zavo::test::Turn RandomTurn(Random& r) {
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  const Point3D axis{u(r), u(r), u(r)};
  const double angle = 3.0 * u(r);
  return zavo::test::Turn(axis, angle, {0.6 * u(r), 0.6 * u(r), 0.6 * u(r)});
}

// A sphere, a box, a cylinder or a cone of random size, turned and placed
// at random (non-dyadic numbers throughout).
template <class Random>
std::unique_ptr<BRepModel3> RandomSolid(Random& r, int kind) {
  std::uniform_real_distribution<double> size(0.35, 1.1);
  std::uniform_int_distribution<int> div(5, 17);
  const zavo::test::Turn place = RandomTurn(r);
  switch (kind) {
    case 0:
      return zavo::test::Placed(zavo::test::SphereMesh({0, 0, 0}, size(r), div(r)), place);
    case 1: {
      const double x = size(r), y = size(r), z = size(r);
      return zavo::test::Placed(MakeBoxBRep("box", -x, x, -y, y, -z, z), place);
    }
    case 2:
      return zavo::test::CylinderMesh(size(r), size(r), div(r), place);
    default:
      return zavo::test::ConeMesh(size(r), 2 * size(r), div(r), place);
  }
}

TEST(MeshBooleanClean, RandomPairsGiveCleanSolids) {
  std::mt19937 r(20240611);
  for (int n = 0; n < 40; ++n) {
    const int kindA = n % 4, kindB = (n / 4) % 4;
    const auto a = RandomSolid(r, kindA);
    const auto b = RandomSolid(r, kindB);
    for (const Operation& op : kOperations) {
      Clean(op.run, *a, *b, "pair " + std::to_string(n) + " " + op.name);
    }
  }
}

// The volumes of the union, the intersection and the difference of two
// solids of volumes a and b with the common volume c.
double VolumeOf(int op, double a, double b, double c) { return op == 0 ? a + b - c : (op == 1 ? c : a - c); }

TEST(MeshBooleanClean, BoxesGiveTheirVolumesExactly) {
  // Boxes of non-dyadic sides that cross, share planes, touch on a face, or
  // hold one another. (Boxes that touch only along an edge or at a corner
  // have no clean union: four faces meet at that edge.)
  std::mt19937 r(77);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  for (int n = 0; n < 30; ++n) {
    double a[6], b[6];
    const int touching = n % 4 == 3 ? n % 3 : -1;
    for (int k = 0; k < 6; k += 2) {
      a[k] = u(r);
      a[k + 1] = a[k] + 0.6 + std::fabs(u(r));
      b[k] = a[k] + 0.5 * u(r);
      b[k + 1] = b[k] + 0.6 + std::fabs(u(r));
      const int pick = static_cast<int>(3 * std::fabs(u(r)));
      if (pick == 0) b[k] = a[k];
      if (pick == 1) b[k + 1] = a[k + 1];
      if (2 * touching == k) b[k] = a[k + 1];
      if (2 * touching == k) b[k + 1] = b[k] + 0.7;
    }
    const auto boxA = MakeBoxBRep("a", a[0], a[1], a[2], a[3], a[4], a[5]);
    const auto boxB = MakeBoxBRep("b", b[0], b[1], b[2], b[3], b[4], b[5]);
    double va = 1, vb = 1, common = 1;
    for (int k = 0; k < 6; k += 2) {
      va *= a[k + 1] - a[k];
      vb *= b[k + 1] - b[k];
      common *= std::max(0.0, std::min(a[k + 1], b[k + 1]) - std::max(a[k], b[k]));
    }
    for (int op = 0; op < 3; ++op) {
      const auto result = Clean(kOperations[op].run, *boxA, *boxB, "boxes " + std::to_string(n) + " " + kOperations[op].name);
      if (result) {
        EXPECT_NEAR(SignedVolume(*result), VolumeOf(op, va, vb, common), 1e-12) << n << " " << op;
      }
    }
  }
}

TEST(MeshBooleanClean, SolidsThatTouchOrShareFacePlanes) {
  // A cylinder standing on a box, its lower cap in the box's top; a sphere
  // whose pole rests on a box; a cylinder through a box whose caps lie in
  // the box's faces; a box and a cone sharing a face's plane and more.
  const auto box = MakeBoxBRep("box", -0.7, 0.9, -0.8, 0.6, -1.3, 0.4);
  const auto standing = zavo::test::CylinderMesh(0.5, 0.6, 12, [](const Point3D& p) { return p + Point3D{0.1, -0.2, 1.0}; });
  const auto resting = zavo::test::SphereMesh({0, 0, 0}, 0.9, 13);
  const auto under = MakeBoxBRep("under", -0.8, 0.7, -0.6, 0.9, -1.7, -0.9);
  const auto through = zavo::test::CylinderMesh(0.3, 0.85, 17, [](const Point3D& p) { return p + Point3D{0.1, -0.1, -0.45}; });
  const auto cone = zavo::test::ConeMesh(0.6, 1.7, 14, [](const Point3D& p) { return p + Point3D{0.2, -0.1, 0.4}; });
  const struct {
    const char* what;
    const BRepModel3& a;
    const BRepModel3& b;
  } cases[] = {{"cylinder on a box", *box, *standing}, {"box under a cylinder", *standing, *box},
               {"sphere resting on a box", *resting, *under}, {"box under a sphere", *under, *resting},
               {"cylinder through a box, caps in its faces", *box, *through}, {"cone on a box's top", *box, *cone}};
  for (const auto& c : cases) {
    for (const Operation& op : kOperations) Clean(op.run, c.a, c.b, std::string(c.what) + " " + op.name);
  }
}

TEST(MeshBooleanClean, SolidsThatTouchAlongAnEdgeTakePartAgain) {
  // Two boxes that touch along an edge: their union has four faces about
  // that edge, which no clean solid has, but it bounds its volume, and
  // booleans of it with a box across the edge give the volumes of the
  // solids (whose parts still touch along the edge).
  const auto a = MakeBoxBRep("a", 0, 1.1, 0, 1.1, 0, 1.3);
  const auto b = MakeBoxBRep("b", 1.1, 2.3, 1.1, 2.2, 0, 1.3);
  const auto both = MeshUnion(*a, *b);
  ASSERT_NE(both, nullptr);
  const zavo::test::SolidFaults faults = zavo::test::CheckSolid(*both);
  EXPECT_EQ(faults.intersecting + faults.flat + faults.doubled, 0);
  EXPECT_GT(faults.unpaired, 0);
  EXPECT_TRUE(zavo::IsClosedSolid(*both));
  const double va = 1.1 * 1.1 * 1.3, vb = 1.2 * 1.1 * 1.3;
  EXPECT_NEAR(SignedVolume(*both), va + vb, 1e-12);
  const auto c = MakeBoxBRep("c", 0.6, 1.7, 0.5, 1.6, 0.3, 0.9);
  // The part of c in a and in b, and c's own volume.
  const double inA = 0.5 * 0.6 * 0.6, inB = 0.6 * 0.5 * 0.6, vc = 1.1 * 1.1 * 0.6;
  const double expected[2][3] = {{va + vb + vc - inA - inB, inA + inB, va + vb - inA - inB},
                                  {va + vb + vc - inA - inB, inA + inB, vc - inA - inB}};
  for (int first = 0; first < 2; ++first) {
    for (int op = 0; op < 3; ++op) {
      SCOPED_TRACE(std::string(kOperations[op].name) + (first == 0 ? ", the boxes first" : ", the boxes second"));
      const auto r = first == 0 ? kOperations[op].run(*both, *c) : kOperations[op].run(*c, *both);
      ASSERT_NE(r, nullptr);
      const zavo::test::SolidFaults f = zavo::test::CheckSolid(*r);
      EXPECT_EQ(f.intersecting + f.flat + f.doubled, 0) << f.Text();
      EXPECT_NEAR(SignedVolume(*r), expected[first][op], 1e-12);
    }
  }
}

TEST(MeshBooleanClean, CutPointsThatRoundOntoAnEdgeLeaveNoFlatFace) {
  // A tetrahedron's edge pierces the box's top 2e-17 inside its back edge:
  // the point rounds onto that edge, and a sliver of the top beside it would
  // keep no area. Such faces go (the neighbour across is split instead).
  const auto box = MakeBoxBRep("box", 0, 1, 0, 1, 0, 1);
  const double below = std::nextafter(1.0, 0.0), above = std::nextafter(1.0, 2.0);
  const std::vector<Point3D> points = {{0.3, std::nextafter(below, 0.0), 0.5}, {0.3, above, 1.6}, {0.8, 0.2, 1.4}, {0.1, 0.4, 1.5}};
  for (const auto& faces : {std::vector<zavo::test::FaceSpec>{{{1, 2, 3}}, {{1, 4, 2}}, {{1, 3, 4}}, {{2, 4, 3}}}}) {
    const auto tetra = zavo::test::MakeMesh(points, faces, "t");
    for (const Operation& op : kOperations) {
      Clean(op.run, *box, *tetra, std::string("box and tetrahedron ") + op.name);
      Clean(op.run, *tetra, *box, std::string("tetrahedron and box ") + op.name);
    }
  }
}

TEST(MeshBooleanClean, AFaceInThePlaneOfAFineGrid) {
  // The pocket's top lies in the slab's top, a grid of 24 x 24 squares: each
  // piece of it lies on one of some 650 triangles in its plane.
  const int n = 24;
  const double side = 0.3, high = 0.7, lo = side * n * 0.1234, hi = side * n * 0.8765;
  const auto slab = zavo::test::GridSlab(n, side, high);
  const auto pocket = zavo::test::TriangleBox({lo, lo, 0.35}, {hi, hi, high});
  const double whole = (side * n) * (side * n) * high, hollow = (hi - lo) * (hi - lo) * (high - 0.35);
  const double expected[] = {whole, hollow, whole - hollow};
  for (int op = 0; op < 3; ++op) {
    const auto r = Clean(kOperations[op].run, *slab, *pocket, std::string("grid and pocket ") + kOperations[op].name);
    if (r) {
      EXPECT_NEAR(SignedVolume(*r), expected[op], 1e-9 * whole) << kOperations[op].name;
    }
  }
}

TEST(MeshBooleanClean, PiecesThinnerThanARoundingLeaveNoTrianglesThatCross) {
  // Two spheres of one tessellation, the second moved a little along x:
  // the exact cut leaves slivers where their triangles cross at a small
  // angle, and rounding the cut points turned some through their
  // neighbours.
  const struct {
    double shift;
    int div;
  } cases[] = {{1e-3, 40}, {1e-6, 40}, {3.7e-4, 24}};
  for (const auto& c : cases) {
    const auto a = zavo::test::SphereMesh({0.01, 0.02, 0.03}, 0.93, c.div);
    const auto b = zavo::test::SphereMesh({0.01 + c.shift, 0.02, 0.03}, 0.93, c.div);
    for (const Operation& op : kOperations) {
      Clean(op.run, *a, *b, "spheres div " + std::to_string(c.div) + " moved by " + std::to_string(c.shift) + " " + op.name);
    }
  }
}

TEST(MeshBooleanClean, APocketTouchingAFaceFromInsideBothTurned) {
  // A box and a smaller one inside it against one of its faces, both turned
  // and moved alike: the shared face plane is no longer one plane but for a
  // rounding, the exact cut leaves pieces thinner than that, and their
  // rounded corners went through the neighbouring triangles.
  const Point3D lo{-0.37, -0.41, -0.29}, hi{0.83, 0.67, 0.71};
  const Point3D pocketLo{0.1, -0.41, -0.1}, pocketHi{0.5, 0.3, 0.5};
  const zavo::test::Turn turns[] = {
      {{0.3, -1.1, 2.2}, 1.3, {0.123, -0.456, 0.789}},
      {{1.0, 0.2, -0.7}, 2.1, {-0.31, 0.17, 0.05}},
      {{-0.4, 0.9, 0.1}, 0.7, {0.01, 0.02, 0.03}},
      {{0.2, 0.3, 0.9}, -2.6, {1.7, -2.3, 0.9}},
  };
  int k = 0;
  for (const zavo::test::Turn& turn : turns) {
    const auto box = zavo::test::Placed(zavo::test::TriangleBox(lo, hi), turn);
    const auto pocket = zavo::test::Placed(zavo::test::TriangleBox(pocketLo, pocketHi), turn);
    for (const Operation& op : kOperations) Clean(op.run, *box, *pocket, "turn " + std::to_string(k) + " " + op.name);
    ++k;
  }
}

TEST(MeshBooleanClean, TheSameResultOnOneAndEightThreads) {
  const auto a = zavo::test::SphereMesh({0, 0, -5}, 1.3, 60);
  const auto b = zavo::test::SphereMesh({0.9, 0.55, -4.1}, 0.95, 50);
  const auto c = MakeBoxBRep("box", -0.4, 1.7, -0.3, 0.8, -5.0, -3.3);
  for (const auto& [x, y] : {std::pair{a.get(), b.get()}, std::pair{b.get(), c.get()}}) {
    for (const Operation& op : kOperations) {
      zavo::SetLoadingThreads(1);
      const std::string one = zavo::test::WritePbrep(*op.run(*x, *y), 1);
      zavo::SetLoadingThreads(8);
      const std::string eight = zavo::test::WritePbrep(*op.run(*x, *y), 1);
      zavo::SetLoadingThreads(0);
      EXPECT_EQ(one, eight) << op.name;
    }
  }
}

}  // namespace
