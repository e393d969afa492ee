/*
 * Fills 4x4 matrices with the basic transformations, each builder first resetting the matrix, and
 * applies them: points through the three affine rows, directions through the full homogeneous map.
 * Composition writes into a local product first, so an argument that is also the result is not
 * overwritten mid-multiply.
 */
#include "geometry/transformation.h"

#include <cmath>

void IdentityTransformation(Transformation& m) { m.SetIdentity(); }

void TranslationTransformation(Transformation& m, double tx, double ty, double tz) {
  m.SetIdentity();
  m(0, 3) = tx;
  m(1, 3) = ty;
  m(2, 3) = tz;
}

void ScaleTransformation(Transformation& m, double sx, double sy, double sz) {
  m.Zero();
  m(0, 0) = sx;
  m(1, 1) = sy;
  m(2, 2) = sz;
  m(3, 3) = 1.0;
}

// With a = pi/2, c = 0 and s = 1, so (0, 1, 0) maps to (0, 0, 1): y turns toward z.
void RotationXTransformation(Transformation& m, double a) {
  const double c = std::cos(a), s = std::sin(a);
  m.SetIdentity();
  m(1, 1) = c;
  m(1, 2) = -s;
  m(2, 1) = s;
  m(2, 2) = c;
}

void RotationYTransformation(Transformation& m, double a) {
  const double c = std::cos(a), s = std::sin(a);
  m.SetIdentity();
  m(0, 0) = c;
  m(0, 2) = s;
  m(2, 0) = -s;
  m(2, 2) = c;
}

void RotationZTransformation(Transformation& m, double a) {
  const double c = std::cos(a), s = std::sin(a);
  m.SetIdentity();
  m(0, 0) = c;
  m(0, 1) = -s;
  m(1, 0) = s;
  m(1, 1) = c;
}

void ShearZTransformation(Transformation& m, double a, double b) {
  m.SetIdentity();
  m(0, 2) = a;
  m(1, 2) = b;
}

void ComposeTransformations(Transformation& result, const Transformation& a, const Transformation& b) {
  Transformation product;
  // A failed Multiply becomes an xMatrix exception and leaves result untouched.
  if (!a.Multiply(product, b)) throw xMatrix();
  result = product;
}

Point3D TransformPoint(const Transformation& m, const Point3D& p) {
  return {m(0, 0) * p.x + m(0, 1) * p.y + m(0, 2) * p.z + m(0, 3),
          m(1, 0) * p.x + m(1, 1) * p.y + m(1, 2) * p.z + m(1, 3),
          m(2, 0) * p.x + m(2, 1) * p.y + m(2, 2) * p.z + m(2, 3)};
}

namespace {

// The image of p as homogeneous coordinates: m times (x, y, z, 1), divided by
// its fourth component, with the sums formed as the matrix product forms
// them, without allocating the two vectors.
Point3D HomogeneousImage(const Transformation& m, const Point3D& p) {
  double h[4];
  for (std::uint32_t i = 0; i < 4; ++i) {
    double sum = 0.0;
    sum += m(i, 0) * p.x;
    sum += m(i, 1) * p.y;
    sum += m(i, 2) * p.z;
    // Under an affine matrix the last row gives h[3] = 1, so the division changes nothing.
    sum += m(i, 3) * 1.0;
    h[i] = sum;
  }
  return {h[0] / h[3], h[1] / h[3], h[2] / h[3]};
}

}  // namespace

Point3D TransformVector(const Transformation& m, const Point3D& v) {
  // The origin's image cancels the translation: translating by (1, 2, 3) maps (4, 0, 0) to (5, 2,
  // 3) - (1, 2, 3) = (4, 0, 0).
  return HomogeneousImage(m, v) - HomogeneousImage(m, {0.0, 0.0, 0.0});
}
