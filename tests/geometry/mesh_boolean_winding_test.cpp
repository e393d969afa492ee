// The results of the mesh booleans are closed and wound outward: every
// directed edge once with its reverse once, and the volume the winding
// bounds is the solid's.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "geometry/mesh_boolean.h"
#include "geometry/mesh_builders.h"
#include "solid_meshes.h"

namespace {

using zavo::test::SignedVolume;
using zavo::test::UnpairedEdges;

struct Operation {
  const char* name;
  zavo::MeshBoolean run;
};
const Operation kOperations[] = {{"union", MeshUnion}, {"intersection", MeshIntersect}, {"difference", MeshSubtract}};

// The volumes of the union, the intersection and the difference of two
// solids of volumes a and b with the common volume c.
struct Volumes {
  double of[3];
  Volumes(double a, double b, double c) : of{a + b - c, c, a - c} {}
};

void ExpectClosedWithVolumes(const BRepModel3& a, const BRepModel3& b, const Volumes& expected, double tolerance,
                             const std::string& what) {
  for (int op = 0; op < 3; ++op) {
    SCOPED_TRACE(what + ", " + kOperations[op].name);
    const auto result = kOperations[op].run(a, b);
    EXPECT_GT(result->faces.Count(), 0u);
    EXPECT_EQ(UnpairedEdges(*result), 0);
    EXPECT_NEAR(SignedVolume(*result), expected.of[op], tolerance * expected.of[op]);
  }
}

TEST(MeshBooleanWinding, BoxesExactly) {
  struct Box3 {
    double lo[3], hi[3];
    double Volume() const { return (hi[0] - lo[0]) * (hi[1] - lo[1]) * (hi[2] - lo[2]); }
  };
  const struct {
    const char* what;
    Box3 a, b;
  } cases[] = {
      {"crossing", {{0, 0, 0}, {2, 2, 2}}, {{1.1, 0.4, -0.5}, {3.3, 1.7, 1.2}}},
      {"one through the other", {{0.3, -0.7, 0.1}, {2.3, 1.3, 1.9}}, {{0.9, -1.9, 0.6}, {1.7, 2.2, 1.4}}},
      {"sharing the y and z planes", {{0.3, -0.7, 0.1}, {2.3, 1.3, 1.9}}, {{1.1, -0.7, 0.1}, {3.7, 1.3, 1.9}}},
      {"sharing one plane", {{0, 0, 0}, {2, 2, 2}}, {{1.3, 0.6, 0}, {2.9, 1.1, 0.7}}},
      {"inside, sharing three planes", {{0.3, -0.7, 0.1}, {2.3, 1.3, 1.9}}, {{0.3, -0.7, 0.1}, {1.1, 0.6, 0.7}}},
      {"touching on part of a face", {{0.3, -0.7, 0.1}, {2.3, 1.3, 1.9}}, {{2.3, 0.6, 0.2}, {3.1, 1.2, 0.9}}},
      {"a box and its copy", {{0.3, -0.7, 0.1}, {2.3, 1.3, 1.9}}, {{0.3, -0.7, 0.1}, {2.3, 1.3, 1.9}}},
  };
  for (const auto& c : cases) {
    double common = 1;
    for (int k = 0; k < 3; ++k) common *= std::max(0.0, std::min(c.a.hi[k], c.b.hi[k]) - std::max(c.a.lo[k], c.b.lo[k]));
    const auto a = MakeBoxBRep("a", c.a.lo[0], c.a.hi[0], c.a.lo[1], c.a.hi[1], c.a.lo[2], c.a.hi[2]);
    const auto b = MakeBoxBRep("b", c.b.lo[0], c.b.hi[0], c.b.lo[1], c.b.hi[1], c.b.lo[2], c.b.hi[2]);
    for (int op = 0; op < 3; ++op) {
      const double expected = Volumes(c.a.Volume(), c.b.Volume(), common).of[op];
      SCOPED_TRACE(std::string(c.what) + ", " + kOperations[op].name);
      const auto result = kOperations[op].run(*a, *b);
      EXPECT_EQ(UnpairedEdges(*result), 0);
      EXPECT_NEAR(SignedVolume(*result), expected, 1e-9);
    }
  }
}

// The common volume of two balls of radii r and s whose centres lie d apart.
double Lens(double r, double s, double d) {
  return std::numbers::pi * (r + s - d) * (r + s - d) * (d * d + 2 * d * (r + s) - 3 * (r - s) * (r - s)) / (12 * d);
}

double Ball(double r) { return 4.0 / 3.0 * std::numbers::pi * r * r * r; }

TEST(MeshBooleanWinding, SpheresWithinOnePercent) {
  const struct {
    const char* what;
    Point3D c1;
    double r1;
    Point3D c2;
    double r2;
    int div;
  } cases[] = {
      {"the bite of a smaller sphere", {0, 0, -5}, 1.3, {0.9, 0.55, -4.1}, 0.95, 60},
      {"equal spheres, half over", {0.1, 0.2, 0.3}, 1.0, {0.81, 0.29, 0.13}, 1.0, 48},
      {"a sphere mostly inside the other", {0, 0, 0}, 2.0, {0.7, -0.4, 0.9}, 0.8, 40},
  };
  for (const auto& c : cases) {
    const auto a = zavo::test::SphereMesh(c.c1, c.r1, c.div);
    const auto b = zavo::test::SphereMesh(c.c2, c.r2, c.div);
    const double d = Length(c.c2 - c.c1);
    ExpectClosedWithVolumes(*a, *b, Volumes(Ball(c.r1), Ball(c.r2), Lens(c.r1, c.r2, d)), 0.01, c.what);
  }
}

// The area common to two discs of radii r and s whose centres lie d apart.
double DiscLens(double r, double s, double d) {
  const double a = r * r * std::acos((d * d + r * r - s * s) / (2 * d * r));
  const double b = s * s * std::acos((d * d + s * s - r * r) / (2 * d * s));
  return a + b - 0.5 * std::sqrt((-d + r + s) * (d + r - s) * (d - r + s) * (d + r + s));
}

TEST(MeshBooleanWinding, CylindersWithinOnePercent) {
  const double pi = std::numbers::pi;
  {
    // Parallel axes, the second cylinder reaching beyond the first's caps.
    const auto a = zavo::test::CylinderMesh(1.0, 1.0, 80, [](const Point3D& p) { return p; });
    const auto b = zavo::test::CylinderMesh(0.8, 1.1, 80, [](const Point3D& p) { return p + Point3D{0.9, 0.3, 0.6}; });
    const double common = DiscLens(1.0, 0.8, std::hypot(0.9, 0.3)) * (1.0 - (0.6 - 1.1));
    ExpectClosedWithVolumes(*a, *b, Volumes(pi * 2.0, pi * 0.64 * 2.2, common), 0.01, "parallel cylinders");
  }
  {
    // Crossing axes of equal radius: the common part is the bicylinder of
    // volume 16 r^3 / 3.
    const double r = 0.7;
    const auto a = zavo::test::CylinderMesh(r, 1.9, 90, [](const Point3D& p) { return p + Point3D{0.1, 0.2, 0.3}; });
    const auto b = zavo::test::CylinderMesh(r, 2.3, 90, [](const Point3D& p) { return Point3D{p.z, p.x, p.y} + Point3D{0.1, 0.2, 0.3}; });
    ExpectClosedWithVolumes(*a, *b, Volumes(pi * r * r * 3.8, pi * r * r * 4.6, 16.0 / 3.0 * r * r * r), 0.01,
                            "crossing cylinders");
  }
}

TEST(MeshBooleanWinding, TheSecondMeshsPiecesAreReversedOnlyInTheDifference) {
  // A small box inside a big one: the union is the big box, the
  // intersection the small one, the difference the big box with a hollow
  // whose walls face into it.
  const auto big = MakeBoxBRep("a", 0, 3, 0, 3, 0, 3);
  const auto small = MakeBoxBRep("b", 1, 2, 1.5, 2.5, 0.5, 1.25);
  EXPECT_NEAR(SignedVolume(*MeshUnion(*big, *small)), 27.0, 1e-12);
  EXPECT_NEAR(SignedVolume(*MeshIntersect(*big, *small)), 0.75, 1e-12);
  const auto hollow = MeshSubtract(*big, *small);
  EXPECT_EQ(hollow->faces.Count(), 24u);
  EXPECT_NEAR(SignedVolume(*hollow), 26.25, 1e-12);
  EXPECT_NEAR(SignedVolume(*MeshSubtract(*small, *big)), 0.0, 1e-12);
}

}  // namespace
