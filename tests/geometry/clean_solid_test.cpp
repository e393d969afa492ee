// The clean-solid check of the mesh boolean tests finds each fault it
// counts, and nothing in clean solids.

#include "clean_solid.h"

#include <gtest/gtest.h>

#include <vector>

#include "geometry/mesh_builders.h"
#include "mesh_fixtures.h"
#include "solid_meshes.h"

namespace {

using zavo::test::CheckSolid;
using zavo::test::FaceSpec;
using zavo::test::MakeMesh;

// The tetrahedron with corner o and edges of length s along the axes, faces
// as given.
std::vector<Point3D> Tetra(const Point3D& o, double s) {
  return {o, o + Point3D{s, 0, 0}, o + Point3D{0, s, 0}, o + Point3D{0, 0, s}};
}
const std::vector<FaceSpec> kTetraFaces = {{{1, 3, 2}}, {{1, 2, 4}}, {{1, 4, 3}}, {{2, 3, 4}}};

// Two tetrahedra in one mesh, the second's vertex numbers after the first's.
std::unique_ptr<BRepModel3> Two(const std::vector<Point3D>& a, const std::vector<Point3D>& b) {
  std::vector<Point3D> points = a;
  points.insert(points.end(), b.begin(), b.end());
  std::vector<FaceSpec> faces = kTetraFaces;
  for (const FaceSpec& f : kTetraFaces) faces.push_back({{f[0][0] + 4, f[0][1] + 4, f[0][2] + 4}});
  return MakeMesh(points, faces);
}

TEST(CleanSolid, CleanSolidsHaveNoFault) {
  EXPECT_TRUE(CheckSolid(*zavo::test::SphereMesh({0.1, 0.2, 0.3}, 1.3, 17)).Clean());
  EXPECT_TRUE(CheckSolid(*zavo::test::CylinderMesh(0.4, 0.9, 21, [](const Point3D& p) { return p; })).Clean());
  EXPECT_TRUE(CheckSolid(*MakeMesh(Tetra({0, 0, 0}, 1), kTetraFaces)).Clean());
  // Apart, and meeting at a corner only.
  EXPECT_TRUE(CheckSolid(*Two(Tetra({0, 0, 0}, 1), Tetra({3, 3, 3}, 1))).Clean());
  EXPECT_TRUE(CheckSolid(*Two(Tetra({0, 0, 0}, 1), Tetra({1, 0, 0}, 1))).Text().find("intersecting 0") !=
              std::string::npos);
}

TEST(CleanSolid, EachFaultIsCounted) {
  // Crossing each other.
  EXPECT_GT(CheckSolid(*Two(Tetra({0, 0, 0}, 1), Tetra({0.2, 0.2, 0.2}, 1))).intersecting, 0);
  // One inside the other touches nothing, but a face of one lying on a
  // face of the other does.
  EXPECT_EQ(CheckSolid(*Two(Tetra({0, 0, 0}, 3), Tetra({0.5, 0.5, 0.5}, 0.5))).intersecting, 0);
  EXPECT_GT(CheckSolid(*Two(Tetra({0, 0, 0}, 3), Tetra({0.5, 0.5, 0}, 0.5))).intersecting, 0);
  // Sharing a corner, a side of one through the other.
  std::vector<Point3D> points = Tetra({0, 0, 0}, 1);
  points.insert(points.end(), {{0.9, 0.3, 0.3}, {0.3, 0.9, 0.3}, {-0.5, -0.5, 2}});
  EXPECT_GT(CheckSolid(*MakeMesh(points, {{{1, 3, 2}}, {{1, 2, 4}}, {{1, 4, 3}}, {{2, 3, 4}}, {{1, 5, 6}}})).intersecting,
            0);
  // Folded onto its neighbour along a common side.
  EXPECT_GT(CheckSolid(*MakeMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.2, 0.3, 0}}, {{{1, 2, 3}}, {{2, 1, 4}}})).intersecting,
            0);
  // A corner of its own at the place of another, which opens the solid.
  points = Tetra({0, 0, 0}, 1);
  points.push_back(points[3]);
  const auto doubled = CheckSolid(*MakeMesh(points, {{{1, 3, 2}}, {{1, 2, 4}}, {{1, 5, 3}}, {{2, 3, 4}}}));
  EXPECT_EQ(doubled.doubled, 1);
  EXPECT_EQ(doubled.unpaired, 0);  // the check joins the two
  // A face without area, a face missing, a face twice.
  points = Tetra({0, 0, 0}, 1);
  points.push_back({0.5, 0.5, 0});
  EXPECT_EQ(CheckSolid(*MakeMesh(points, {{{1, 3, 2}}, {{1, 2, 4}}, {{1, 4, 3}}, {{2, 3, 4}}, {{2, 3, 5}}})).flat, 1);
  EXPECT_EQ(CheckSolid(*MakeMesh(Tetra({0, 0, 0}, 1), {{{1, 3, 2}}, {{1, 2, 4}}, {{1, 4, 3}}})).unpaired, 3);
  const auto twice = CheckSolid(*MakeMesh(Tetra({0, 0, 0}, 1), {{{1, 3, 2}}, {{1, 2, 4}}, {{1, 4, 3}}, {{2, 3, 4}}, {{2, 3, 4}}}));
  EXPECT_GT(twice.unpaired, 0);
  EXPECT_EQ(twice.intersecting, 1);
}

}  // namespace
