/*
 * Tests the Transformation builders, their composition, and the mapping of points and vectors,
 * each by checking the images of chosen points against values worked out by hand. Composition is
 * also checked with the result aliasing either operand. Vector mapping is compared with the
 * difference of two homogeneous point images, and a ray carried through a scale must keep a unit
 * direction.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "geometry/ray.h"
#include "geometry/transformation.h"

namespace {

// Compares within 1e-12 rather than exactly, because cos(pi/2) in doubles is near zero but not
// zero.
void ExpectNear(const Point3D& a, const Point3D& b) {
  EXPECT_NEAR(a.x, b.x, 1e-12);
  EXPECT_NEAR(a.y, b.y, 1e-12);
  EXPECT_NEAR(a.z, b.z, 1e-12);
}

TEST(Transformation, Builders) {
  // A quarter turn, so each row sends one axis to another; for example, Y sends z to x and x to
  // -z.
  const double h = std::numbers::pi / 2;
  Transformation m;
  const struct {
    void (*build)(Transformation&, double);
    Point3D from, to;
  } rotations[] = {
      {RotationZTransformation, {1, 0, 0}, {0, 1, 0}},
      {RotationXTransformation, {0, 1, 0}, {0, 0, 1}},
      {RotationYTransformation, {0, 0, 1}, {1, 0, 0}},
      {RotationYTransformation, {1, 0, 0}, {0, 0, -1}},
  };
  for (const auto& r : rotations) {
    r.build(m, h);
    ExpectNear(TransformPoint(m, r.from), r.to);
    EXPECT_EQ(m(3, 3), 1.0);
  }

  // Each builder overwrites the whole matrix: a scale after a rotation is zero off the diagonal.
  RotationZTransformation(m, 0.3);
  ScaleTransformation(m, 2, 3, 4);
  for (std::uint32_t i = 0; i < 4; ++i) {
    for (std::uint32_t j = 0; j < 4; ++j) {
      const double diag[4] = {2, 3, 4, 1};
      EXPECT_EQ(m(i, j), i == j ? diag[i] : 0.0) << i << " " << j;
    }
  }

  TranslationTransformation(m, 1, 2, 3);
  EXPECT_EQ(TransformPoint(m, {1, 1, 1}), (Point3D{2, 3, 4}));
  ShearZTransformation(m, 0.5, 2);
  // ShearZ(0.5, 2) adds multiples of z: (1, 1, 2) becomes (1 + 0.5*2, 1 + 2*2, 2) = (2, 5, 2).
  EXPECT_EQ(TransformPoint(m, {1, 1, 2}), (Point3D{2, 5, 2}));
  IdentityTransformation(m);
  EXPECT_EQ(TransformPoint(m, {1, 2, 3}), (Point3D{1, 2, 3}));

  // TransformPoint neither uses the last row nor divides.
  m(3, 3) = 5;
  m(3, 0) = 7;
  EXPECT_EQ(TransformPoint(m, {1, 2, 3}), (Point3D{1, 2, 3}));
}

TEST(Transformation, ComposeActsRightFirstAndAllowsAliasing) {
  Transformation t, s, r;
  TranslationTransformation(t, 1, 0, 0);
  ScaleTransformation(s, 2, 2, 2);
  ComposeTransformations(r, t, s);
  // The right operand acts first: (1, 1, 1) is scaled to (2, 2, 2), then shifted to (3, 2, 2). The
  // other order would give (4, 2, 2).
  EXPECT_EQ(TransformPoint(r, {1, 1, 1}), (Point3D{3, 2, 2}));

  Transformation t2 = t;
  ComposeTransformations(t2, t2, s);  // result is the first operand
  EXPECT_EQ(TransformPoint(t2, {1, 1, 1}), (Point3D{3, 2, 2}));
  Transformation s2 = s;
  ComposeTransformations(s2, t, s2);  // result is the second operand
  EXPECT_EQ(TransformPoint(s2, {1, 1, 1}), (Point3D{3, 2, 2}));
}

TEST(Transformation, TransformVectorDropsTranslation) {
  Transformation t, m;
  TranslationTransformation(t, 5, -3, 2);
  for (const Point3D& v : {Point3D{1, 0, 0}, Point3D{0.5, -2, 7}}) EXPECT_EQ(TransformVector(t, v), v);
  Transformation s;
  ScaleTransformation(s, 2, 3, 4);
  ComposeTransformations(m, t, s);
  EXPECT_EQ(TransformVector(m, {1, 1, 1}), (Point3D{2, 3, 4}));

  // The same as through the homogeneous forms, also for a projective matrix:
  // (x, y, z, 1) through the matrix product, divided by the fourth component.
  m(3, 0) = 0.5;
  // The last row now makes w = 0.5x + 2, so the division differs from point to point.
  m(3, 3) = 2;
  const auto image = [&m](const Point3D& p) {
    Vector4<double> h;
    h[0] = p.x;
    h[1] = p.y;
    h[2] = p.z;
    h[3] = 1.0;
    const Vector<double> r = m * h;
    return Point3D{r[0] / r[3], r[1] / r[3], r[2] / r[3]};
  };
  const Point3D v{1, -2, 3};
  EXPECT_EQ(TransformVector(m, v), image(v) - image({0, 0, 0}));
}

TEST(Transformation, RayTransformByKeepsAUnitDirection) {
  Transformation s;
  ScaleTransformation(s, 2, 2, 2);
  // The origin (1, 0, 0) scales to (2, 0, 0), and the direction comes out as (0, 0.6, 0.8).
  const Ray r = Ray::FromDirection({1, 0, 0}, {0, 3, 4}).TransformBy(s);
  EXPECT_EQ(r.origin, (Point3D{2, 0, 0}));
  ExpectNear(r.direction, {0, 0.6, 0.8});
  EXPECT_NEAR(Length(r.direction), 1.0, 1e-15);
}

}  // namespace
