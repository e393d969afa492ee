// The brep's ray queries and shading normals, on small meshes made here.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/table.h"
#include "geometry/face3.h"
#include "geometry/mesh_builders.h"
#include "geometry/mesh_fixtures.h"
#include "hit_geometry_check.h"
#include "model_scene.h"
#include "models/core/brep.h"
#include "scene/material.h"

namespace {

using zavo::test::MakeMesh;
using zavo::test::ModelScene;

// Builds a GBRep from an inline mesh description. The mesh is handed over by move. The tests below
// pass costr 0 for a brep searched face by face, and 1.2 where they assert that a face hierarchy
// exists.
std::unique_ptr<GBRep> MakeBRep(std::unique_ptr<BRepModel3> mesh, double costr, int algorithm = 1, int interp = 0,
                                const char* kind = "hier") {
  CG_GraphicObjectCommData data;
  data.name = "b";
  CG_BRepDescription d;
  d.isInline = 1;
  d.mesh = std::move(mesh);
  d.costr = costr;
  d.algorithm = algorithm;
  d.interp = interp;
  d.hierKind = kind;
  return std::make_unique<GBRep>(data, d);
}

// A record of the wrong kind throws instead of giving a null, so a mismatched record fails the
// test at once rather than being dereferenced.
CG_BRepIntrInfo& Hits(std::unique_ptr<CG_GraphicObjectIntrInfo>& record) {
  auto* hits = dynamic_cast<CG_BRepIntrInfo*>(record.get());
  if (hits == nullptr) throw std::logic_error("not a brep record");
  return *hits;
}

// The faces of the hits in the record, in order.
std::vector<int> Faces(const CG_BRepIntrInfo& hits) {
  // Only the first count entries are read, the hits the last query recorded. The record in
  // BRepNormals fills hits and count by hand in the same way.
  std::vector<int> faces;
  for (int i = 0; i < hits.count; ++i) faces.push_back(hits.hits[static_cast<unsigned int>(i)].face);
  return faces;
}

// The triangle (0, 0), (2, 0), (0, 2) of the plane z = height.
std::vector<Point3D> Triangle(double height) { return {{0, 0, height}, {2, 0, height}, {0, 2, height}}; }

// A single triangle with costr 0. The three queries after the snapshot at 69 raise the global
// face-test counter FaceNIntr by exactly one. So the rays at (5, 5), outside the triangle's
// extent, are rejected without a face test, and only IntersectAny's hit tests the face.
TEST(BRepTrace, WithoutAHierarchyARayThatMissesTheBoxTestsNoFace) {
  auto brep = MakeBRep(MakeMesh(Triangle(0), {{{1, 2, 3}}}), 0);
  std::unique_ptr<CG_GraphicObjectIntrInfo> record = brep->NewIntrInfo();
  CG_BRepIntrInfo& hits = Hits(record);

  // (0.5, 0.5) lies inside the triangle since 0.5 + 0.5 <= 2. Starting at z = -1 with a unit
  // direction, the ray meets z = 0 at parameter 1.
  const Ray hit = Ray::FromDirection({0.5, 0.5, -1}, {0, 0, 1});
  ASSERT_EQ(brep->Intersect(hit, *record), 1);
  EXPECT_EQ(record->Count(), 1);
  EXPECT_NEAR(record->Value(0), 1, 1e-12);

  const Ray miss = Ray::FromDirection({5, 5, -1}, {0, 0, 1});
  const std::uint64_t faceTests = zavo::FaceNIntr;
  EXPECT_EQ(brep->Intersect(miss, *record), 0);
  // A miss resets the record's count to 0 instead of leaving the previous query's hit in it.
  EXPECT_EQ(hits.count, 0);
  ASSERT_EQ(brep->IntersectAny(hit, *record), 1);
  EXPECT_EQ(brep->IntersectAny(miss, *record), 0);
  EXPECT_EQ(hits.count, 0);
  EXPECT_EQ(zavo::FaceNIntr, faceTests + 1);  // only the hit of IntersectAny
}

// Each face is the triangle at its height. The ray starts at z = 0 going up with a unit direction,
// so a face's parameter equals its height. Trace of {3, 1, 1, 2} through selection: the first
// minimum, face 1, swaps into slot 0, giving 1 0 2 3. Face 2 swaps into slot 1, giving 1 2 0 3.
// Face 3 swaps into slot 2, giving 1 2 3 0. IntersectAny keeps the first face in face order with
// the smallest parameter, so face 1, not face 2.
TEST(BRepTrace, EqualParametersKeepTheOrderOfASelection) {
  struct Case {
    const char* what;
    std::vector<double> heights;  // one triangle per face, in face order
    std::vector<int> sorted;      // Intersect's faces
    int nearest;                  // IntersectAny's face
  };
  const std::vector<Case> cases = {
      {"two faces at the same place", {1, 1}, {0, 1}, 0},
      // Selection puts face 2 first by swapping it with face 0, which then
      // comes after face 1: not the order of a stable sort.
      {"a tie behind a nearer face", {2, 2, 1}, {2, 1, 0}, 2},
      {"a tie in front", {3, 1, 1, 2}, {1, 2, 3, 0}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Point3D> points;
    std::vector<zavo::test::FaceSpec> faces;
    for (double height : c.heights) {
      // k counts the points added so far. MakeMesh's face specs count points from 1, like the
      // single face {1, 2, 3}, so face n uses points 3n + 1 to 3n + 3.
      const int k = static_cast<int>(points.size());
      for (const Point3D& p : Triangle(height)) points.push_back(p);
      faces.push_back({{k + 1, k + 2, k + 3}});
    }
    const Ray ray = Ray::FromDirection({0.5, 0.5, 0}, {0, 0, 1});
    // All three search algorithms must give the same order and the same nearest face on every
    // case.
    for (int algorithm : {1, 2, 3}) {
      auto brep = MakeBRep(MakeMesh(points, faces), 0, algorithm);
      std::unique_ptr<CG_GraphicObjectIntrInfo> record = brep->NewIntrInfo();
      ASSERT_EQ(brep->Intersect(ray, *record), static_cast<int>(c.heights.size()));
      EXPECT_EQ(Faces(Hits(record)), c.sorted);
      // Whatever happens among ties, the parameters must come out nondecreasing.
      for (int i = 1; i < record->Count(); ++i) EXPECT_LE(record->Value(i - 1), record->Value(i));
      ASSERT_EQ(brep->IntersectAny(ray, *record), 1);
      EXPECT_EQ(record->Count(), 1);
      EXPECT_EQ(Faces(Hits(record)), std::vector<int>{c.nearest});
    }
  }
}

// The scene text holds two triangles at z = 1 and z = 2, with the algorithm keyword set to 4.
// Intersect still reports both hits. IntersectAny with an algorithm outside 1 to 3 reports none
// and leaves the record empty.
TEST(BRepTrace, AnUnknownAlgorithmFindsNoNearestHit) {
  ModelScene scene;
  ASSERT_EQ(scene.LoadObject("brep model { pbrep vertices 6 0 0 1 2 0 1 0 2 1 0 0 2 2 0 2 0 2 2 "
                             "faces 2 { 1 { 3 0 1 2 } } { 1 { 3 3 4 5 } } } costr 0; algoritm 4;",
                             "b"),
            1);
  auto* brep = dynamic_cast<GBRep*>(scene.Find("b"));
  ASSERT_NE(brep, nullptr);
  EXPECT_EQ(brep->Algorithm(), 4);
  std::unique_ptr<CG_GraphicObjectIntrInfo> record = brep->NewIntrInfo();
  const Ray ray = Ray::FromDirection({0.5, 0.5, 0}, {0, 0, 1});
  EXPECT_EQ(brep->Intersect(ray, *record), 2);
  EXPECT_EQ(brep->IntersectAny(ray, *record), 0);
  EXPECT_EQ(record->Count(), 0);
}

// A closed sphere of radius 1 from an n x n grid.
std::unique_ptr<BRepModel3> SphereMesh(int n) {
  // j sweeps phi from 0 to 2 pi inclusive and i sweeps theta from 0 to pi inclusive. The last row
  // therefore repeats the first, and every point with theta 0 or pi sits on a pole. For n = 30 the
  // steps are 2 pi / 29 and pi / 29. n must be at least 2, or the division by n - 1 fails.
  Table<Point3D> table(static_cast<std::uint32_t>(n), static_cast<std::uint32_t>(n));
  for (int j = 0; j < n; ++j) {
    const double phi = 2 * std::numbers::pi * j / (n - 1);
    for (int i = 0; i < n; ++i) {
      const double theta = std::numbers::pi * i / (n - 1);
      table(static_cast<std::uint32_t>(j), static_cast<std::uint32_t>(i)) = {
          std::cos(phi) * std::sin(theta), std::sin(phi) * std::sin(theta), std::cos(theta)};
    }
  }
  return MakeGridBRep("ball", table);
}

TEST(BRepTrace, EverySearchFindsTheNearestHitThroughAFaceHierarchy) {
  // A fixed seed makes the 200 rays the same on every run.
  std::mt19937 gen(7);
  std::uniform_real_distribution<double> unit(-1, 1);
  // Rejection-samples the unit ball and discards points within 0.01 of the centre, so normalising
  // a sample never divides by a length near zero. The result is then scaled by radius.
  const auto randomPoint = [&](double radius) {
    for (;;) {
      const Point3D p{unit(gen), unit(gen), unit(gen)};
      if (Length(p) <= 1 && Length(p) > 0.01) return p * radius;
    }
  };
  std::vector<Ray> rays;
  for (int k = 0; k < 200; ++k) {
    const Point3D direction = randomPoint(1);
    // Pushes the direction out to distance 3, outside the unit sphere.
    const Point3D from = direction * (3 / Length(direction));
    // Rays with k = 0, 4, 8 and so on start within radius 0.5, inside the mesh, so hits from
    // inside are tested too.
    const Point3D origin = k % 4 == 0 ? randomPoint(0.5) : from;  // some from inside
    // The ray aims at a point within radius 0.9, so it passes through the sphere's inside and must
    // meet the mesh at least once.
    rays.push_back(Ray::FromPoints(origin, randomPoint(0.9)));
  }

  // The reference brep, with costr 0 and no hierarchy. Every hierarchy search is compared against
  // its hits.
  auto plain = MakeBRep(SphereMesh(30), 0);
  std::unique_ptr<CG_GraphicObjectIntrInfo> plainRecord = plain->NewIntrInfo();
  for (const char* kind : {"hier", "fasthier", "auto", "median"}) {
    SCOPED_TRACE(kind);
    auto brep = MakeBRep(SphereMesh(30), 1.2, 1, 0, kind);
    ASSERT_NE(brep->Mesh().hierarchy, nullptr);
    std::unique_ptr<CG_GraphicObjectIntrInfo> all = brep->NewIntrInfo();
    std::unique_ptr<CG_GraphicObjectIntrInfo> nearest = brep->NewIntrInfo();
    for (int algorithm : {1, 2, 3}) {
      SCOPED_TRACE(algorithm);
      // The algorithm is switched through a description round trip, so one brep and its hierarchy
      // serve all three algorithms.
      CG_BRepDescription d;
      brep->GetDescription(d);
      d.algorithm = algorithm;
      ASSERT_EQ(brep->SetDescription(d), 1);
      ASSERT_EQ(brep->Algorithm(), algorithm);
      int hitRays = 0;
      for (const Ray& ray : rays) {
        const int n = brep->Intersect(ray, *all);
        ASSERT_EQ(n, plain->Intersect(ray, *plainRecord));
        ASSERT_GE(n, 1);  // every ray aims inside the sphere
        ASSERT_EQ(brep->IntersectAny(ray, *nearest), 1);
        // Exact equality: IntersectAny's one hit must be the very parameter and face that sorted
        // Intersect puts first.
        EXPECT_EQ(nearest->Value(0), all->Value(0));
        EXPECT_EQ(Hits(nearest).hits[0].face, Hits(all).hits[0].face);
        EXPECT_EQ(all->Value(0), plainRecord->Value(0));
        ++hitRays;
      }
      EXPECT_EQ(hitRays, 200);
    }
  }
}

// ---- Shading normals ----

struct Smooth {
  // The brep owns the mesh. corners and normals are copies kept so that tests can work out
  // expected points and blends without reading the mesh back.
  std::unique_ptr<GBRep> brep;
  Point3D corners[3];
  Point3D normals[3];
};

// One triangle with the given corner normals.
Smooth SmoothTriangle(const std::vector<Point3D>& corners, const std::vector<Point3D>& normals, int interp) {
  // The contour's normals get one entry per corner, in the contour's vertex order. They are set
  // before MakeBRep so the brep is built with them.
  auto mesh = MakeMesh(corners, {{{1, 2, 3}}});
  ContourFace3* contour = mesh->faces[0].contours.First();
  contour->normals.SetSize(3);
  for (std::uint32_t k = 0; k < 3; ++k) contour->normals[k] = fVector3<double>(normals[k]);
  Smooth s;
  s.brep = MakeBRep(std::move(mesh), 0, 1, interp);
  for (int k = 0; k < 3; ++k) {
    s.corners[k] = corners[static_cast<std::size_t>(k)];
    s.normals[k] = normals[static_cast<std::size_t>(k)];
  }
  return s;
}

// The normal HitDetails gives where a ray along -axis meets the triangle at
// the barycentric weights.
Point3D NormalAt(const Smooth& s, const Point3D& axis, const double w[3], Point3D* point = nullptr) {
  // target is the barycentric combination of the corners. The ray starts 5 units along axis from
  // it and travels along -axis, so for a unit axis the hit parameter is 5. A count other than one
  // hit throws.
  const Point3D target = w[0] * s.corners[0] + w[1] * s.corners[1] + w[2] * s.corners[2];
  const Ray ray = Ray::FromDirection(target + 5 * axis, -axis);
  std::unique_ptr<CG_GraphicObjectIntrInfo> record = s.brep->NewIntrInfo();
  if (s.brep->Intersect(ray, *record) != 1) throw std::logic_error("the ray misses the triangle");
  CG_MaterialPhong material;
  Point3D hit, normal;
  s.brep->HitDetails(ray, *record, 0, material, hit, normal);
  if (point != nullptr) *point = hit;
  return normal;
}

// None of these normals has unit length. The expectations normalise the blend, so the tests also
// check that HitDetails returns a unit vector.
const std::vector<Point3D> kCornerNormals = {{1, 0.2, 0.1}, {0.1, 2, 0.3}, {0.2, -0.1, 3}};

TEST(BRepNormals, HitGeometryIsHitDetailsWithoutTheCopy) {
  // Two triangles one above the other, with and without blended normals.
  for (const int interp : {0, 1}) {
    SCOPED_TRACE(interp);
    const auto make = [&](CG_GraphicObjectCommData& data) {
      // The upper triangle lies flat at z = 0.5. The lower one tilts between z = -1.5 and z =
      // -0.5. The three rays shoot down from above, up from below, and on a slant.
      auto mesh = MakeMesh({{0, 0, 0.5}, {4, 1, 0.5}, {1, 3, 0.5}, {0, 0, -1}, {4, 1, -1.5}, {1, 3, -0.5}},
                           {{{1, 2, 3}}, {{4, 5, 6}}});
      for (std::uint32_t f = 0; f < 2; ++f) {
        ContourFace3* contour = mesh->faces[f].contours.First();
        contour->normals.SetSize(3);
        for (std::uint32_t k = 0; k < 3; ++k) contour->normals[k] = fVector3<double>(kCornerNormals[k]);
      }
      CG_BRepDescription d;
      d.isInline = 1;
      d.mesh = std::move(mesh);
      d.algorithm = 1;
      d.interp = interp;
      d.hierKind = "hier";
      return std::make_unique<GBRep>(data, d);
    };
    zavo::test::ExpectHitGeometryIsHitDetails(
        make, {Ray::FromDirection({1.5, 1.25, 5}, {0, 0, -1}), Ray::FromDirection({1, 1, -4}, Point3D{0.02, 0.01, 1}),
               Ray::FromDirection({1.2, 0.8, 3}, Point3D{-0.05, 0.1, -1})});
  }
}

// With interp 0, the corner normals set on the contour are ignored. Every hit gets the face's unit
// plane normal, exactly, and the hit point is the barycentric target within 1e-12.
TEST(BRepNormals, WithoutInterpEveryHitGetsThePlaneNormal) {
  const Smooth s = SmoothTriangle({{0, 0, 0.5}, {4, 1, 0.5}, {1, 3, 0.5}}, kCornerNormals, 0);
  EXPECT_EQ(s.brep->Interp(), 0);
  const Point3D plane = s.brep->Mesh().faces[0].UnitNormal();
  // The triangle lies in z = 0.5, so its plane normal is exactly plus or minus z.
  EXPECT_EQ(std::abs(plane.z), 1.0);
  for (const auto& w : std::vector<std::vector<double>>{{1.0 / 3, 1.0 / 3, 1.0 / 3}, {0.2, 0.3, 0.5}, {0.8, 0.1, 0.1}}) {
    Point3D point;
    EXPECT_EQ(NormalAt(s, {0, 0, 1}, w.data(), &point), plane);
    EXPECT_NEAR(Distance3D(point, w[0] * s.corners[0] + w[1] * s.corners[1] + w[2] * s.corners[2]), 0, 1e-12);
  }
}

TEST(BRepNormals, InterpBlendsTheCornerNormalsByTheBarycentricWeights) {
  // The same triangle, (u, v) = (0, 0), (4, 1), (1, 3), in each projection plane.
  struct Case {
    const char* what;
    // The code is the index of the coordinate the face's normal runs along: 0 for x, 1 for y, 2
    // for z.
    int axis;  // the projection code the face gets
    Point3D normal;
    Point3D (*embed)(double u, double v);
  };
  const std::vector<Case> cases = {
      {"(y, z)", 0, {1, 0, 0}, [](double u, double v) { return Point3D{0.5, u, v}; }},
      {"(x, z)", 1, {0, 1, 0}, [](double u, double v) { return Point3D{u, 0.5, v}; }},
      {"(x, y)", 2, {0, 0, 1}, [](double u, double v) { return Point3D{u, v, 0.5}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Smooth s = SmoothTriangle({c.embed(0, 0), c.embed(4, 1), c.embed(1, 3)}, kCornerNormals, 1);
    ASSERT_EQ(s.brep->Interp(), 1);
    EXPECT_EQ(s.brep->Mesh().faces[0].contours.First()->axis, c.axis);
    for (const auto& w : std::vector<std::vector<double>>{{1.0 / 3, 1.0 / 3, 1.0 / 3}, {0.2, 0.3, 0.5}}) {
      // The expected normal is the weighted sum of the raw corner normals, normalised afterwards.
      const Point3D blend = w[0] * s.normals[0] + w[1] * s.normals[1] + w[2] * s.normals[2];
      const Point3D expected = blend * (1 / Length(blend));
      EXPECT_NEAR(Distance3D(NormalAt(s, c.normal, w.data()), expected), 0, 1e-12);
    }
  }
}

TEST(BRepNormals, ABlendThatCannotBeMadeGivesThePlaneNormal) {
  // A hit at the top corner: its scan line meets no other edge. The blend
  // there is the corner's own normal, as on the scan lines just below it (the
  // plane normal made a speck at every vertex of a smooth mesh).
  const Smooth corner = SmoothTriangle({{0, 0, 0}, {2, 0, 0}, {1, 2, 0}}, kCornerNormals, 1);
  // The corners (0, 0), (2, 0), (1, 2) put corner 2 at the top.
  const Point3D plane = corner.brep->Mesh().faces[0].UnitNormal();
  EXPECT_EQ(std::abs(plane.z), 1.0);
  // The record is filled by hand with parameter 5 on face 0. That matches the ray from (1, 2, 5)
  // straight down to (1, 2, 0).
  CG_BRepIntrInfo record;
  record.hits.SetSize(1);
  record.hits[0] = {5.0, 0};
  record.count = 1;
  CG_MaterialPhong material;
  Point3D point, normal;
  const Ray down = Ray::FromDirection({1, 2, 5}, {0, 0, -1});
  corner.brep->HitDetails(down, record, 0, material, point, normal);
  EXPECT_EQ(point, (Point3D{1, 2, 0}));
  const Point3D top = kCornerNormals[2] * (1.0 / Length(kCornerNormals[2]));
  EXPECT_NEAR(Distance3D(normal, top), 0, 1e-12);
  // On the left edge, halfway up: the mean of its two corners' normals.
  const Ray onEdge = Ray::FromDirection({0.5, 1, 5}, {0, 0, -1});
  corner.brep->HitDetails(onEdge, record, 0, material, point, normal);
  const Point3D half = (kCornerNormals[0] + kCornerNormals[2]) * 0.5;
  EXPECT_NEAR(Distance3D(normal, half * (1.0 / Length(half))), 0, 1e-12);

  // Corner normals that cancel at the point: a blend of length 0.
  const Smooth cancel = SmoothTriangle({{0, 0, 0}, {4, 0, 0}, {0, 4, 0}}, {{0, 0, 1}, {0, 0, 1}, {0, 0, -1}}, 1);
  const double w[3] = {0.25, 0.25, 0.5};
  EXPECT_EQ(NormalAt(cancel, {0, 0, 1}, w), cancel.brep->Mesh().faces[0].UnitNormal());

  // A face whose contour carries no corner normals.
  auto mesh = MakeMesh({{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {0, 0, 1}, {2, 0, 1}, {0, 2, 1}}, {{{1, 2, 3}}, {{4, 5, 6}}});
  ContourFace3* first = mesh->faces[0].contours.First();
  first->normals.SetSize(3);
  for (std::uint32_t k = 0; k < 3; ++k) first->normals[k] = fVector3<double>(0.6, 0, 0.8);
  auto brep = MakeBRep(std::move(mesh), 0, 1, 1);
  std::unique_ptr<CG_GraphicObjectIntrInfo> hits = brep->NewIntrInfo();
  const Ray up = Ray::FromDirection({0.5, 0.5, -1}, {0, 0, 1});
  ASSERT_EQ(brep->Intersect(up, *hits), 2);
  brep->HitDetails(up, *hits, 0, material, point, normal);
  EXPECT_NEAR(Distance3D(normal, {0.6, 0, 0.8}), 0, 1e-12);
  brep->HitDetails(up, *hits, 1, material, point, normal);
  EXPECT_EQ(normal, brep->Mesh().faces[1].UnitNormal());
}

}  // namespace
