#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/parallel_for.h"
#include "foundation/seq.h"
#include "geometry/face3.h"
#include "geometry/polygon2d.h"
#include "geometry/ray.h"

namespace {

Seq<Point3D> Points(std::initializer_list<Point3D> list) {
  Seq<Point3D> points(static_cast<std::uint32_t>(list.size()));
  std::uint32_t i = 0;
  for (const Point3D& p : list) points[i++] = p;
  return points;
}

ContourFace3* Contour(std::initializer_list<int> entries) {
  auto* c = new ContourFace3;
  c->vertices.SetSize(static_cast<std::uint32_t>(entries.size()));
  std::uint32_t i = 0;
  for (int e : entries) c->vertices[i++] = e;
  return c;
}

// A face of the given contours (outer first) with its plane computed.
void MakeFace(Face3& face, const Seq<Point3D>& points, std::initializer_list<std::initializer_list<int>> contours) {
  for (const auto& c : contours) face.contours.Append(Contour(c));
  face.ComputePlane(points);
}

// The unit square in z = 0, then a square hole (1..3)² in the square (0..4)²,
// then a quadrilateral and a notched pentagon in z = 0, then three points on
// one line.
const Seq<Point3D> kPoints = Points({
    {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},          // 1..4 unit square
    {0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0},          // 5..8 outer square
    {1, 1, 0}, {3, 1, 0}, {3, 3, 0}, {1, 3, 0},          // 9..12 hole
    {0, 0, 0}, {1, -1, 0}, {2, 0, 0}, {1, 2, 0},         // 13..16 a vertex straight below (1, 0.5)
    {0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {1, 1, 0}, {0, 2, 0},  // 17..21 notch at (1, 1)
    {0, 0, 0}, {1, 1, 1}, {2, 2, 2},                     // 22..24 collinear
});

// The plane's components are the projected areas as Polygon2D measures them,
// bit for bit, on contours of any length, repeated vertices included.
TEST(Face3, PlaneComponentsAreThePolygonAreas) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> coordinate(-3.0, 3.0);
  Seq<Point3D> points(40);
  for (std::uint32_t i = 0; i < points.Count(); ++i) {
    points[i] = {coordinate(random), coordinate(random), coordinate(random)};
  }
  for (unsigned n : {1u, 2u, 3u, 4u, 7u, 40u}) {
    ContourFace3 contour;
    contour.vertices.SetSize(n);
    for (unsigned i = 0; i < n; ++i) contour.vertices[i] = static_cast<int>(random() % 40) + 1;
    Polygon2D yz(n), xz(n), xy(n);
    for (unsigned i = 0; i < n; ++i) {
      const Point3D& p = points[ContourFace3::VertexIndex(contour.vertices[i])];
      yz.Append({p.y, p.z});
      xz.Append({p.x, p.z});
      xy.Append({p.x, p.y});
    }
    const Plane plane = contour.ComputePlane(points);
    EXPECT_EQ(plane.a, yz.SignedArea()) << n;
    EXPECT_EQ(plane.b, -xz.SignedArea()) << n;
    EXPECT_EQ(plane.c, xy.SignedArea()) << n;
  }
}

TEST(Face3, PlaneAxisAndNormalOfTheSquare) {
  Face3 ccw;
  MakeFace(ccw, kPoints, {{1, 2, 3, 4}});
  EXPECT_EQ(ccw.plane, (Plane{0, 0, -1, 0}));
  EXPECT_EQ(ccw.contours.First()->axis, 2);
  EXPECT_EQ(ccw.UnitNormal(), (Point3D{0, 0, 1}));

  Face3 cw;
  MakeFace(cw, kPoints, {{4, 3, 2, 1}});
  EXPECT_EQ(cw.plane, (Plane{0, 0, 1, 0}));
  EXPECT_EQ(cw.UnitNormal(), (Point3D{0, 0, -1}));

  // Equal projected areas on (y, z) and (x, z): the lower axis wins. The
  // plane's d comes from the first entry's vertex.
  const Seq<Point3D> slanted = Points({{5, 5, 0}, {6, 6, 0}, {6, 6, 1}, {5, 5, 1}});
  Face3 tie;
  MakeFace(tie, slanted, {{1, 2, 3, 4}, {4, 3, 2}});
  EXPECT_EQ(tie.plane, (Plane{-1, 1, 0, 0}));
  EXPECT_EQ(tie.contours.First()->axis, 0);
  EXPECT_EQ(tie.contours.Last()->axis, 0);  // copied to the hole
  EXPECT_DOUBLE_EQ(tie.UnitNormal().x, 1 / std::sqrt(2.0));
  EXPECT_DOUBLE_EQ(tie.UnitNormal().y, -1 / std::sqrt(2.0));
  const Seq<Point3D> shifted = Points({{0, 0, 2}, {1, 0, 2}, {1, 1, 2}});
  Face3 high;
  MakeFace(high, shifted, {{1, 2, 3}});
  EXPECT_EQ(high.plane, (Plane{0, 0, -0.5, 1}));

  Face3 line;
  MakeFace(line, kPoints, {{22, 23, 24}});
  EXPECT_EQ(line.plane, (Plane{0, 0, 0, 0}));
  EXPECT_EQ(line.UnitNormal(), (Point3D{1, 0, 0}));
}

TEST(Face3, RayTests) {
  constexpr double kUntouched = -123.0;
  const struct {
    const char* what;
    std::initializer_list<std::initializer_list<int>> contours;
    Point3D origin, direction;
    double tmin;
    int hit;
    double t;  // kUntouched: t is not written
  } cases[] = {
      {"square from above", {{1, 2, 3, 4}}, {0.5, 0.5, 1}, {0, 0, -1}, 0, 1, 1},
      {"square at tmin", {{1, 2, 3, 4}}, {0.5, 0.5, 1}, {0, 0, -1}, 1, 0, 1},
      {"square beyond tmin", {{1, 2, 3, 4}}, {0.5, 0.5, 1}, {0, 0, -1}, 0.999, 1, 1},
      {"square behind", {{1, 2, 3, 4}}, {0.5, 0.5, 1}, {0, 0, 1}, 0, 0, -1},
      {"square outside", {{1, 2, 3, 4}}, {1.5, 0.5, 1}, {0, 0, -1}, 0, 0, 1},
      {"parallel ray", {{1, 2, 3, 4}}, {0.5, 0.5, 1}, {1, 0, 0}, 0, 0, kUntouched},
      {"oblique, reversed square", {{4, 3, 2, 1}}, {0, 0, 2}, {0.25, 0.25, -1}, 0, 1, 2},
      {"through the hole", {{5, 6, -7, 8}, {9, 10, 11, 12}}, {2, 2, 1}, {0, 0, -1}, 0, 0, 1},
      {"beside the hole", {{5, 6, -7, 8}, {9, 10, 11, 12}}, {0.5, 3.5, 1}, {0, 0, -1}, 0, 1, 1},
      {"vertex, edges on both sides", {{13, 14, 15, 16}}, {1, 0.5, 1}, {0, 0, -1}, 0, 1, 1},
      {"vertex, edges turning back", {{17, 18, 19, 20, 21}}, {1, 1.5, 1}, {0, 0, -1}, 0, 0, 1},
      {"notched face, inside", {{17, 18, 19, 20, 21}}, {1, 0.5, 1}, {0, 0, -1}, 0, 1, 1},
      {"collinear contour", {{22, 23, 24}}, {1, 1, 1}, {0, 0, -1}, 0, 0, kUntouched},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Face3 face;
    MakeFace(face, kPoints, c.contours);
    double t = kUntouched;
    Point3D normal{7, 7, 7};
    const std::uint64_t before = zavo::FaceNIntr;
    EXPECT_EQ(face.Intersect(Ray{c.origin, c.direction}, kPoints, t, normal, c.tmin), c.hit);
    EXPECT_EQ(zavo::FaceNIntr, before + 1);
    EXPECT_DOUBLE_EQ(t, c.t);
    EXPECT_EQ(normal, face.UnitNormal());  // hit or miss
  }
  EXPECT_STREQ(zavo::kFaceNIntrLabel, "_FaceNIntr ");
}

TEST(Face3, ContourCrossingsAndContourTest) {
  Face3 face;
  MakeFace(face, kPoints, {{13, 14, 15, 16}});
  const ContourFace3& c = *face.contours.First();
  // (x, y) projection; a point on the upper end of an edge's span counts.
  EXPECT_EQ(c.CountCrossings(kPoints, {1, 0.5}, 0, 1), 1);
  EXPECT_EQ(c.CountCrossings(kPoints, {1, 3}, 0, 1), 2);
  EXPECT_EQ(c.CountCrossings(kPoints, {3, 3}, 0, 1), 0);
  // The same contour seen on (x, z) is flat: every edge lies at v = 0.
  EXPECT_EQ(c.CountCrossings(kPoints, {1, 1}, 0, 2), 2);

  double t = 0;
  EXPECT_EQ(c.Intersect(Ray{{1, 0.5, -2}, {0, 0, 1}}, kPoints, t, face.plane, 0), 1);
  EXPECT_DOUBLE_EQ(t, 2);
}

TEST(Face3, BoxCentroidAndCopies) {
  const Seq<Point3D> pts = Points({{0, 0, 0}, {3, 0, 0}, {0, 3, 0}, {3, -1, 2}});
  Face3 face;
  MakeFace(face, pts, {{1, 2, -3}, {1, -4, 2}});
  EXPECT_EQ(face.contours.First()->GetBox(pts), (GEO_Box{0, 3, 0, 3, 0, 0}));
  EXPECT_EQ(face.GetBox(pts), (GEO_Box{0, 3, -1, 3, 0, 2}));

  ContourFace3* twice = Contour({1, 2, 3, -1});
  EXPECT_EQ(twice->Centroid(pts), (Point3D{0.75, 0.75, 0}));
  delete twice;

  ContourFace3* first = face.contours.First();
  first->normals.SetSize(3);
  first->normals[0] = fVector3<double>(0, 0, 1);
  face.contours.Last()->axis = 1;
  Face3 copy(face);
  EXPECT_EQ(copy.plane, face.plane);
  EXPECT_EQ(copy.UnitNormal(), face.UnitNormal());
  ASSERT_EQ(copy.ContourCount(), 2u);
  const ContourFace3* c0 = copy.contours.First();
  const ContourFace3* c1 = copy.contours.Last();
  EXPECT_EQ(c0->vertices.Count(), 3u);
  EXPECT_EQ(c0->vertices[2], -3);
  EXPECT_EQ(c1->vertices[1], -4);
  EXPECT_EQ(c0->normals.Count(), 0u);
  EXPECT_EQ(c0->axis, 0);
  EXPECT_EQ(c1->axis, 0);

  // Assignment replaces the contours; a sequence of faces copies the same way.
  Face3 other;
  MakeFace(other, kPoints, {{1, 2, 3, 4}});
  other = face;
  EXPECT_EQ(other.ContourCount(), 2u);
  EXPECT_EQ(other.plane, face.plane);
  Face3& same = other;
  other = same;
  EXPECT_EQ(other.ContourCount(), 2u);
  Seq<Face3> faces(1);
  faces[0] = face;
  faces.Resize(2);
  EXPECT_EQ(faces[0].ContourCount(), 2u);
  EXPECT_EQ(faces[1].ContourCount(), 0u);
}

// A triangle's box is its first corner extended by the second, then by the
// third, bit for bit: zeros of either sign in every order, coordinates that
// are not numbers or infinite in each corner, hidden entries; and the face of
// one triangle has the box of its contour.
TEST(Face3, TriangleBoxesExtendCornerByCorner) {
  const double nan = std::nan("");
  const double inf = HUGE_VAL;
  const double values[] = {0.0, -0.0, 1.5, -2.0, nan, inf, -inf};
  std::vector<Point3D> corners;
  for (int i = 0; i < 7 * 7 * 7; ++i) corners.push_back({values[i % 7], values[i / 7 % 7], values[i / 49]});
  Seq<Point3D> points(static_cast<std::uint32_t>(corners.size()));
  for (std::uint32_t i = 0; i < points.Count(); ++i) points[i] = corners[i];
  std::mt19937 random(3);
  for (int t = 0; t < 3000; ++t) {
    const int k[3] = {static_cast<int>(random() % points.Count()), static_cast<int>(random() % points.Count()),
                      static_cast<int>(random() % points.Count())};
    GEO_Box expected;
    expected.SetPoint(points[static_cast<std::uint32_t>(k[0])]);
    expected.Extend(points[static_cast<std::uint32_t>(k[1])]);
    expected.Extend(points[static_cast<std::uint32_t>(k[2])]);
    Face3 face;
    face.contours.Append(Contour({k[0] + 1, -(k[1] + 1), t % 2 ? k[2] + 1 : -(k[2] + 1)}));
    const GEO_Box contour = face.contours.First()->GetBox(points);
    const GEO_Box whole = face.GetBox(points);
    EXPECT_EQ(std::memcmp(&contour, &expected, sizeof(GEO_Box)), 0) << k[0] << " " << k[1] << " " << k[2];
    EXPECT_EQ(std::memcmp(&whole, &expected, sizeof(GEO_Box)), 0) << k[0] << " " << k[1] << " " << k[2];
  }
}

// Only a normal of zeros, of either sign, stands for no normal; the least
// subnormal or a NaN is normalised as any other.
TEST(Face3, UnitNormalOfPlanesNearZero) {
  const double nan = std::nan("");
  const double tiny = 4.9e-324;
  const struct {
    Plane plane;
    bool none;
  } cases[] = {
      {{0.0, 0.0, 0.0, 1}, true},  {{-0.0, 0.0, -0.0, 1}, true}, {{-0.0, -0.0, -0.0, 0}, true},
      {{0.0, tiny, 0.0, 0}, false}, {{0.0, -0.0, 2.0, 0}, false},
  };
  for (const auto& c : cases) {
    Face3 face;
    MakeFace(face, kPoints, {{1, 2, 3, 4}});
    face.SetPlane(c.plane);
    const Point3D n{-c.plane.a, -c.plane.b, -c.plane.c};
    const Point3D expected = c.none ? Point3D{1, 0, 0} : n * (1.0 / Length(n));
    const Point3D unit = face.UnitNormal();
    EXPECT_EQ(std::memcmp(&unit, &expected, sizeof(Point3D)), 0)
        << c.plane.a << " " << c.plane.b << " " << c.plane.c;
  }
  Face3 face;
  MakeFace(face, kPoints, {{1, 2, 3, 4}});
  face.SetPlane({nan, 0.0, 0.0, 0});
  EXPECT_TRUE(std::isnan(face.UnitNormal().x) && std::isnan(face.UnitNormal().y) && std::isnan(face.UnitNormal().z));
}

TEST(Face3, SetPlaneSetsTheAxisOfEveryContour) {
  const struct {
    Plane plane;
    int axis;
  } cases[] = {
      {{0, 5, -1, 2}, 1}, {{1, -1, 0, 0}, 0}, {{0, 2, -2, 0}, 1}, {{1, 1, -1, 0}, 0}, {{0.5, 1, -3, 0}, 2},
  };
  for (const auto& c : cases) {
    Face3 face;
    MakeFace(face, kPoints, {{5, 6, 7, 8}, {9, 10, 11, 12}});
    face.SetPlane(c.plane);
    EXPECT_EQ(face.plane, c.plane);
    for (const ContourFace3& contour : face.contours) EXPECT_EQ(contour.axis, c.axis);
    const double len = std::sqrt(c.plane.a * c.plane.a + c.plane.b * c.plane.b + c.plane.c * c.plane.c);
    EXPECT_DOUBLE_EQ(face.UnitNormal().x, -c.plane.a / len);
    EXPECT_DOUBLE_EQ(face.UnitNormal().y, -c.plane.b / len);
    EXPECT_DOUBLE_EQ(face.UnitNormal().z, -c.plane.c / len);
  }
  Face3 face;
  MakeFace(face, kPoints, {{1, 2, 3, 4}});
  face.SetPlane({0, 0, 0, 0});
  EXPECT_EQ(face.UnitNormal(), (Point3D{1, 0, 0}));
  EXPECT_EQ(face.contours.First()->axis, 0);
}

TEST(Face3, FaceAndContourText) {
  Face3 face;
  face.contours.Append(Contour({1, 2, -3, 4}));
  ContourFace3& c = *face.contours.First();

  std::ostringstream plain;
  c.Write(plain, 1);
  EXPECT_EQ(plain.str(), "\t\t{ 4    0 1 *2 3 }");

  c.normals.SetSize(4);
  c.normals[0] = fVector3<double>(0, 0, 1);
  c.normals[1] = fVector3<double>(0.5, -12.345678, 1e-07);
  c.normals[2] = fVector3<double>(0, 0, 1);
  c.normals[3] = fVector3<double>(3.0, 0, 1);
  std::ostringstream withNormals, without;
  c.Write(withNormals, 1);
  c.Write(without, 0);
  EXPECT_EQ(withNormals.str(),
            "\t\t{ 4    0 1 *2 3 ( 0 , 0 , 1 ) ( 0.5 , -12.3457 , 1e-07 ) ( 0 , 0 , 1 ) ( 3 , 0 , 1 ) }");
  EXPECT_EQ(without.str(), "\t\t{ 4    0 1 *2 3 }");

  std::ostringstream faceText;
  zavo::WriteFace(face, faceText, 0);
  EXPECT_EQ(faceText.str(), "\t{\t1\n\t\t{ 4    0 1 *2 3 }\n\t}\n\n");

  face.contours.Append(Contour({5, 6, 7}));
  std::ostringstream streamed;
  streamed << face;
  EXPECT_EQ(streamed.str(),
            "\t{\t2\n\t\t{ 4    0 1 *2 3 ( 0 , 0 , 1 ) ( 0.5 , -12.3457 , 1e-07 ) ( 0 , 0 , 1 ) ( 3 , 0 , 1 ) }\n"
            "\t\t{ 3    4 5 6 }\n\t}\n\n");
}

// Two triangles that split a square along its diagonal walk the diagonal in
// opposite directions: a ray through any point of it hits one of them, never
// neither (a crack) and never both.
TEST(Face3, ARayThroughASharedEdgeHitsExactlyOneOfTheTwoFaces) {
  const Seq<Point3D> points = Points({{0, 0, -2}, {1, 0, -2}, {1, 1, -2}, {0, 1, -2}});
  Face3 lower, upper;
  MakeFace(lower, points, {{1, 2, 3}});
  MakeFace(upper, points, {{1, 3, 4}});
  int cracks = 0, doubles = 0;
  for (int k = 1; k < 1000; ++k) {
    const double s = k / 1000.0;
    const Ray ray = Ray::FromPoints({0.5, 0.5, 1}, {s, s, -2});
    double t = 0;
    Point3D normal;
    const int hits = lower.Intersect(ray, points, t, normal, 1e-9) + upper.Intersect(ray, points, t, normal, 1e-9);
    cracks += hits == 0;
    doubles += hits == 2;
  }
  EXPECT_EQ(cracks, 0);
  EXPECT_EQ(doubles, 0);
}

}  // namespace

// Face arrays of a mesh's size, with one and several loading threads: every
// face is a fresh one, and faces made in them keep what they are given.
TEST(Face3, LargeArraysOnOneAndSeveralThreads) {
  const int before = zavo::LoadingThreads();
  const Seq<Point3D> points = Points({{0, 0, 0}, {2, 0, 0}, {0, 3, 0}});
  for (const int threads : {1, 4}) {
    zavo::SetLoadingThreads(threads);
    for (const std::uint32_t n : {3u, 150000u, 150001u}) {
      Seq<Face3> faces(n);
      ASSERT_EQ(faces.Count(), n);
      std::uint32_t fresh = 0;
      for (std::uint32_t i = 0; i < n; ++i) {
        const Face3& f = faces[i];
        fresh += f.ContourCount() == 0 && f.UnitNormal().x == 1.0 && f.UnitNormal().y == 0.0 && f.UnitNormal().z == 0.0 &&
                 f.plane.a == 0.0 && f.plane.b == 0.0 && f.plane.c == 0.0 && f.plane.d == 0.0;
      }
      EXPECT_EQ(fresh, n) << threads << " threads, " << n << " faces";
      Face3& last = faces[n - 1];
      last.contours.Append(Contour({1, 2, 3}));
      last.ComputePlane(points);
      EXPECT_EQ(last.UnitNormal().z, 1.0);
      faces.SetSize(0);
    }
  }
  zavo::SetLoadingThreads(before);
}

// A triangle's plane, axis and unit normal are the projected areas of
// Polygon2D and the plane through the first corner, to the bit (signs of
// zero included), for corners with zeros of either sign, equal and extreme
// coordinates, infinities and values that are not numbers.
TEST(Face3, TrianglePlanesToTheBit) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double values[] = {0.0, -0.0, 1.0, -1.0, 0.5, 3.0, 1e300, -1e-300, 5e-324, inf, -inf, nan};
  std::mt19937 random(11);
  std::uniform_real_distribution<double> coordinate(-4.0, 4.0);
  const auto bits = [](double x) {
    std::uint64_t b;
    std::memcpy(&b, &x, sizeof b);
    return b;
  };
  // Equal bits, or both not numbers.
  const auto same = [&](double x, double y) { return bits(x) == bits(y) || (std::isnan(x) && std::isnan(y)); };
  for (int round = 0; round < 4000; ++round) {
    Seq<Point3D> points(3);
    for (std::uint32_t i = 0; i < 3; ++i) {
      double* c = &points[i].x;
      for (int k = 0; k < 3; ++k) {
        c[k] = round < 2000 ? values[random() % std::size(values)] : coordinate(random);
      }
    }
    const int signs = static_cast<int>(random() % 8);
    Face3 face;
    MakeFace(face, points, {{signs & 1 ? -1 : 1, signs & 2 ? -2 : 2, signs & 4 ? -3 : 3}});
    Polygon2D yz(3), xz(3), xy(3);
    for (std::uint32_t i = 0; i < 3; ++i) {
      yz.Append({points[i].y, points[i].z});
      xz.Append({points[i].x, points[i].z});
      xy.Append({points[i].x, points[i].y});
    }
    const Plane p{yz.SignedArea(), -xz.SignedArea(), xy.SignedArea(), 0.0};
    const double d = -(p.a * points[0].x + p.b * points[0].y + p.c * points[0].z);
    ASSERT_TRUE(same(face.plane.a, p.a) && same(face.plane.b, p.b) && same(face.plane.c, p.c) &&
                same(face.plane.d, d))
        << round;
    int axis = 0;
    if (std::fabs(p.b) > std::fabs(p.a)) axis = 1;
    if (std::fabs(p.c) > std::fabs(p.a) && std::fabs(p.c) > std::fabs(p.b)) axis = 2;
    ASSERT_EQ(face.contours.First()->axis, axis) << round;
    const Point3D n = face.UnitNormal();
    const Point3D minus{-p.a, -p.b, -p.c};
    const Point3D unit = (p.a == 0.0 && p.b == 0.0 && p.c == 0.0) ? Point3D{1.0, 0.0, 0.0} : minus * (1.0 / Length(minus));
    ASSERT_TRUE(same(n.x, unit.x) && same(n.y, unit.y) && same(n.z, unit.z)) << round;
  }
}

// The first contour made by Add is held in the face, others are blocks of
// their own; both kinds are walked, cleared, copied and moved alike, and a
// move takes the held contour's entries, normals and axis along.
TEST(Face3, ContoursHeldInPlaceAndApart) {
  const Seq<Point3D> pts = Points({{0, 0, 0}, {4, 0, 0}, {4, 4, 0}, {0, 4, 0}, {1, 1, 0}, {2, 1, 0}, {1, 2, 0}});
  struct Case {
    bool appendFirst;  // the first contour made by new and appended
    int contours;
  };
  for (const Case c : {Case{false, 1}, Case{false, 3}, Case{true, 1}, Case{true, 2}}) {
    Face3 face;
    for (int k = 0; k < c.contours; ++k) {
      ContourFace3* contour = nullptr;
      if (k == 0 && c.appendFirst) {
        contour = Contour({1, 2, 3, 4});
        face.contours.Append(contour);
      } else {
        contour = &face.contours.Add();
        contour->vertices.SetSize(3);
        for (int i = 0; i < 3; ++i) contour->vertices[static_cast<std::uint32_t>(i)] = k == 0 ? i + 1 : i + 5;
      }
      contour->normals.SetSize(contour->vertices.Count());
      contour->normals[0] = fVector3<double>(0, 0, k + 1.0);
    }
    face.ComputePlane(pts);
    ASSERT_EQ(face.ContourCount(), static_cast<std::uint32_t>(c.contours));
    EXPECT_EQ(face.contours.Nth(static_cast<std::size_t>(c.contours) - 1), face.contours.Last());
    EXPECT_EQ(face.contours.Nth(static_cast<std::size_t>(c.contours)), nullptr);

    Face3 to;
    to.contours.TakeFrom(face.contours);
    EXPECT_TRUE(face.contours.IsEmpty());
    EXPECT_EQ(face.contours.Last(), nullptr);
    ASSERT_EQ(to.ContourCount(), static_cast<std::uint32_t>(c.contours));
    int k = 0;
    for (const ContourFace3& moved : to.contours) {
      EXPECT_EQ(moved.vertices.Count(), k == 0 && c.appendFirst ? 4u : 3u) << k;
      EXPECT_EQ(moved.vertices[0], k == 0 ? 1 : 5) << k;
      ASSERT_EQ(moved.normals.Count(), moved.vertices.Count()) << k;
      EXPECT_EQ(moved.normals[0].z, k + 1.0) << k;
      EXPECT_EQ(moved.axis, 2) << k;
      ++k;
    }
    // The emptied face takes contours again, its held one first.
    ContourFace3& again = face.contours.Add();
    EXPECT_EQ(again.vertices.Count(), 0u);
    EXPECT_EQ(again.normals.Count(), 0u);
    EXPECT_EQ(again.axis, 0);
    again.vertices.SetSize(3);
    for (int i = 0; i < 3; ++i) again.vertices[static_cast<std::uint32_t>(i)] = i + 5;
    face.ComputePlane(pts);
    EXPECT_EQ(face.plane.c, -0.5);

    // Copies through a sequence; clearing leaves nothing behind.
    Seq<Face3> faces(2);
    faces[0] = to;
    faces[1] = faces[0];
    faces[0] = face;
    EXPECT_EQ(faces[1].ContourCount(), static_cast<std::uint32_t>(c.contours));
    EXPECT_EQ(faces[0].ContourCount(), 1u);
    to.contours.Clear();
    EXPECT_EQ(to.ContourCount(), 0u);
    EXPECT_EQ(to.contours.First(), nullptr);
    EXPECT_EQ(to.contours.Add().vertices.Count(), 0u);
  }
}
