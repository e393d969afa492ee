// Booleans of booleans: each result taken again as an input stays a clean
// solid (clean_solid.h) of the right volume. A box with three cylinders
// taken out along x, y and z; a box minus a sphere, then united with a
// cylinder; and a box minus a cylinder read from pbrep files as an older
// zavo wrote them (six digits, the seam's two sides a rounding apart, the
// bottom's centre repeated).

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "clean_solid.h"
#include "geometry/mesh_boolean.h"
#include "geometry/mesh_builders.h"
#include "mesh_fixtures.h"
#include "solid_meshes.h"

namespace {

using zavo::test::SignedVolume;

std::unique_ptr<BRepModel3> Checked(std::unique_ptr<BRepModel3> result, const std::string& what) {
  EXPECT_NE(result, nullptr) << what;
  if (!result) return result;
  const zavo::test::SolidFaults faults = zavo::test::CheckSolid(*result);
  EXPECT_TRUE(faults.Clean()) << what << ": " << faults.Text();
  return result;
}

std::unique_ptr<BRepModel3> ReadData(const std::string& name) {
  std::ifstream in(std::string(ZAVO_TEST_DATA_DIR) + "/geometry/" + name);
  std::stringstream text;
  text << in.rdbuf();
  auto mesh = std::make_unique<BRepModel3>("m");
  EXPECT_EQ(zavo::test::ReadPbrep(text.str(), *mesh), 1) << name;
  return mesh;
}

bool InsideByRay(const BRepModel3& mesh, const Point3D& p) {
  BRepModel3::Hits hits;
  return (mesh.Intersect(Ray{p, {1, 0, 0}}, hits, 0.0) & 1) != 0;
}

// The area of the faces that stand upright within radius of the z axis: the
// wall of a hole along z.
double WallArea(const BRepModel3& m, double radius) {
  double area = 0;
  for (std::uint32_t f = 0; f < m.faces.Count(); ++f) {
    const ContourEntries& c = m.faces[f].contours.First()->vertices;
    const Point3D p[3] = {m.vertices[ContourFace3::VertexIndex(c[0])], m.vertices[ContourFace3::VertexIndex(c[1])],
                          m.vertices[ContourFace3::VertexIndex(c[2])]};
    const Point3D n = Cross(p[1] - p[0], p[2] - p[0]);
    bool near = std::fabs(n.z) < 1e-12 * Length(n);
    for (const Point3D& q : p) near = near && std::hypot(q.x, q.y) < radius + 1e-5;
    if (near) area += Length(n) / 2;
  }
  return area;
}

// The upper boundary v = g(u) of a regular polygon of radius r with a corner
// at angle 0 and 4k corners (symmetric about both axes and the diagonals),
// and C(t), the integral of g from 0 to t, both exact on its corners.
class Polygon {
public:
  Polygon(double r, int corners) {
    const double step = 2.0 * std::numbers::pi / corners;
    for (int i = corners / 4; i >= 0; --i) u_.push_back(r * std::cos(i * step)), v_.push_back(r * std::sin(i * step));
    u_.front() = 0.0;
    cumulative_.push_back(0.0);
    for (std::size_t k = 1; k < u_.size(); ++k) {
      cumulative_.push_back(cumulative_.back() + (u_[k] - u_[k - 1]) * (v_[k] + v_[k - 1]) / 2);
    }
  }
  double G(double u) const {
    u = std::fabs(u);
    for (std::size_t k = 1; k < u_.size(); ++k) {
      if (u <= u_[k]) return v_[k - 1] + (v_[k] - v_[k - 1]) * (u - u_[k - 1]) / (u_[k] - u_[k - 1]);
    }
    return 0.0;
  }
  double C(double t) const {
    for (std::size_t k = 1; k < u_.size(); ++k) {
      if (t <= u_[k]) return cumulative_[k - 1] + (t - u_[k - 1]) * (v_[k - 1] + G(t)) / 2;
    }
    return cumulative_.back();
  }
  double Radius() const { return u_.back(); }

private:
  std::vector<double> u_, v_, cumulative_;
};

TEST(MeshBooleanChains, ABoxWithThreeCylindersTakenOutAlongXYAndZ) {
  const double r = 0.5;
  const auto box = MakeBoxBRep("box", -1, 1, -1, 1, -1, 1);
  const auto along = [r](auto place) { return zavo::test::CylinderMesh(r, 1.5, 33, place); };
  const auto z = along([](const Point3D& p) { return p; });
  const auto x = along([](const Point3D& p) { return Point3D{p.z, p.x, p.y}; });
  const auto y = along([](const Point3D& p) { return Point3D{p.y, p.z, p.x}; });
  const auto one = Checked(MeshSubtract(*box, *z), "box - z");
  const auto two = Checked(MeshSubtract(*one, *x), "(box - z) - x");
  const auto three = Checked(MeshSubtract(*two, *y), "((box - z) - x) - y");
  ASSERT_TRUE(one && two && three);
  // The prisms' union in the box by inclusion and exclusion: each 2 A, each
  // two the integral over the polygon in (x, y) of the z extent 2 g(y), all
  // three of 2 min(g(x), g(y)) (g is its own inverse: the polygon is
  // symmetric about the diagonal).
  const Polygon polygon(r, 32);
  const double area = 4 * polygon.C(r);
  double two_ = 0, three_ = 0;
  const int n = 20000;
  for (int i = 0; i < n; ++i) {
    const double u = -r + (i + 0.5) * 2 * r / n;
    const double t = polygon.G(u), m = std::min(polygon.G(t), t);
    two_ += 4 * polygon.C(t) * 2 * r / n;
    three_ += 4 * (t * m + polygon.C(t) - polygon.C(m)) * 2 * r / n;
  }
  EXPECT_NEAR(SignedVolume(*one), 8 - 2 * area, 1e-12);
  EXPECT_NEAR(SignedVolume(*two), 8 - 4 * area + two_, 1e-6);
  EXPECT_NEAR(SignedVolume(*three), 8 - (6 * area - 3 * two_ + three_), 1e-6);
  EXPECT_NEAR(SignedVolume(*three), 8 - (6 * area - 3 * two_ + three_), 0.005 * SignedVolume(*three));
}

TEST(MeshBooleanChains, ABoxMinusASphereThenWithACylinder) {
  const auto box = MakeBoxBRep("box", -1, 1, -1, 1, -1, 1);
  const Point3D centre{0.1, -0.05, 0.07};
  const auto ball = zavo::test::SphereMesh(centre, 0.7, 24);
  const auto rod = zavo::test::CylinderMesh(0.3, 1.4, 33, [](const Point3D& p) { return p + Point3D{0.35, 0.1, 0}; });
  const auto hollow = Checked(MeshSubtract(*box, *ball), "box - sphere");
  ASSERT_TRUE(hollow);
  EXPECT_NEAR(SignedVolume(*hollow), 8 - SignedVolume(*ball), 1e-12);
  const auto result = Checked(MeshUnion(*hollow, *rod), "(box - sphere) + cylinder");
  ASSERT_TRUE(result);
  // Points away from every surface (farther than the meshes' chords stray
  // from the round shapes) lie inside the result as the solids say.
  std::mt19937 gen(3);
  std::uniform_real_distribution<double> u(-1.6, 1.6);
  int checked = 0;
  for (int k = 0; k < 3000; ++k) {
    const Point3D p{u(gen), u(gen), u(gen)};
    const double toBox = std::max({std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
    const double toBall = Length(p - centre);
    const double toAxis = std::hypot(p.x - 0.35, p.y - 0.1);
    if (std::fabs(toBox - 1) < 0.03 || std::fabs(toBall - 0.7) < 0.03 || std::fabs(toAxis - 0.3) < 0.03 ||
        std::fabs(std::fabs(p.z) - 1.4) < 0.03) {
      continue;
    }
    ++checked;
    const bool inside = (toBox < 1 && toBall > 0.7) || (toAxis < 0.3 && std::fabs(p.z) < 1.4);
    EXPECT_EQ(InsideByRay(*result, p), inside) << p.x << " " << p.y << " " << p.z;
  }
  EXPECT_GT(checked, 1500);
}

TEST(MeshBooleanChains, ABrepBoxMinusABrepCylinderWrittenBySixDigits) {
  const auto box = ReadData("box.brp");
  const auto cylinder = ReadData("old_cylinder32.brp");
  const auto result = Checked(MeshSubtract(*box, *cylinder), "box - cylinder");
  ASSERT_TRUE(result);
  // The 32-gon as the file gives its corners (row 1 of its grid: vertex
  // 33 c + 1): the hole's wall is its perimeter times 2, the solid the box
  // less its area times 2.
  double area = 0, perimeter = 0;
  for (std::uint32_t c = 0; c < 32; ++c) {
    const Point3D& p = cylinder->vertices[33 * c + 1];
    const Point3D& q = cylinder->vertices[33 * ((c + 1) % 32) + 1];
    area += (p.x * q.y - q.x * p.y) / 2;
    perimeter += std::hypot(q.x - p.x, q.y - p.y);
  }
  EXPECT_NEAR(SignedVolume(*result), 8 - 2 * area, 1e-12);
  EXPECT_NEAR(WallArea(*result, 0.5), 2 * perimeter, 1e-12);
  // The figures of the exact 32-gon of radius 0.5: a wall of 64 sin(pi / 32)
  // (6.27310) and a solid of 8 - 8 sin(pi / 16) (6.43928).
  EXPECT_NEAR(SignedVolume(*result), 8 - 8 * std::sin(std::numbers::pi / 16), 5e-6);
  EXPECT_NEAR(WallArea(*result, 0.5), 64 * std::sin(std::numbers::pi / 32), 5e-6);
}

TEST(MeshBooleanChains, ASphereLessBoxesOnCommonPlanes) {
  // Each box's sides lie in the planes of the walls the boxes before it
  // left (y = +-0.45, the floor z = -0.3) and overlap them: pieces of many
  // triangles in one plane, cut along each other, level after level.
  std::unique_ptr<BRepModel3> solid = zavo::test::SphereMesh({0, 0, 0}, 1.0, 16);
  double before = SignedVolume(*solid);
  for (int k = 0; k < 8; ++k) {
    const auto box = MakeBoxBRep("box", -0.95 + 0.06 * k, -0.35 + 0.065 * k, -0.45, 0.45, -0.3, 1.3);
    solid = Checked(MeshSubtract(*solid, *box), "level " + std::to_string(k + 1));
    ASSERT_TRUE(solid);
    const double volume = SignedVolume(*solid);
    EXPECT_LT(volume, before) << k;
    EXPECT_GT(volume, 0.5) << k;
    before = volume;
  }
}

TEST(MeshBooleanChains, RandomChainsOfThree) {
  // (a op b) op c of spheres, boxes and cylinders at random turns and
  // places: the first result is an input of the second.
  std::mt19937 gen(11);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  const zavo::MeshBoolean ops[] = {MeshUnion, MeshIntersect, MeshSubtract};
  for (int n = 0; n < 12; ++n) {
    const auto a = zavo::test::SphereMesh({0.3 * u(gen), 0.3 * u(gen), 0.3 * u(gen)}, 0.8 + 0.2 * u(gen), 13 + n);
    const zavo::test::Turn turn({u(gen), u(gen), u(gen)}, 3 * u(gen), {0.2 * u(gen), 0.2 * u(gen), 0.2 * u(gen)});
    const auto b = zavo::test::CylinderMesh(0.4 + 0.1 * u(gen), 1.3, 15 + n, turn);
    const double s = 0.5 + 0.2 * std::fabs(u(gen));
    const Point3D c0{0.4 * u(gen), 0.4 * u(gen), 0.4 * u(gen)};
    const auto c = MakeBoxBRep("c", c0.x - s, c0.x + s, c0.y - s, c0.y + s, c0.z - s, c0.z + s);
    const auto first = Checked(ops[n % 3](*a, *b), "first of " + std::to_string(n));
    ASSERT_TRUE(first);
    if (first->faces.Count() == 0) continue;
    Checked(ops[(n / 3) % 3](*first, *c), "second of " + std::to_string(n));
  }
}

}  // namespace
