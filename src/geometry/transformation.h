#pragma once

#include <iosfwd>

#include "foundation/matrix.h"
#include "geometry/point3d.h"

// A 4x4 transformation acting on column vectors: a point p maps to
// M (px, py, pz, 1); the translation lies in the last column. Angles are in
// radians. Each builder overwrites the whole matrix it is given.
using Transformation = Matrix4x4<double>;

void IdentityTransformation(Transformation& m);
// Identity with (tx, ty, tz) in the last column.
void TranslationTransformation(Transformation& m, double tx, double ty, double tz);
// Zero except (sx, sy, sz, 1) on the diagonal.
void ScaleTransformation(Transformation& m, double sx, double sy, double sz);
// Rotations about the x, y and z axes.
void RotationXTransformation(Transformation& m, double a);
void RotationYTransformation(Transformation& m, double a);
void RotationZTransformation(Transformation& m, double a);
// x' = x + a z, y' = y + b z.
void ShearZTransformation(Transformation& m, double a, double b);

// result = a b: applied to a point, b acts first. result may be a or b.
void ComposeTransformations(Transformation& result, const Transformation& a, const Transformation& b);

// The affine image of a point: rows 0 to 2 applied to (x, y, z, 1); the last
// row is not used and nothing is divided.
Point3D TransformPoint(const Transformation& m, const Point3D& p);
// The image of a direction: T(v) - T(0) with T the homogeneous map (divided by
// w). For affine matrices the linear part applied to v; translations drop out.
Point3D TransformVector(const Transformation& m, const Point3D& v);

// The 3 x 3 part of m applied to v, and its transpose applied to v: a
// direction under an affine matrix, and a normal under the inverse of one.
inline Point3D ApplyLinearPart(const Transformation& m, const Point3D& v) {
  return {m(0, 0) * v.x + m(0, 1) * v.y + m(0, 2) * v.z, m(1, 0) * v.x + m(1, 1) * v.y + m(1, 2) * v.z,
          m(2, 0) * v.x + m(2, 1) * v.y + m(2, 2) * v.z};
}
inline Point3D ApplyLinearPartTransposed(const Transformation& m, const Point3D& v) {
  return {m(0, 0) * v.x + m(1, 0) * v.y + m(2, 0) * v.z, m(0, 1) * v.x + m(1, 1) * v.y + m(2, 1) * v.z,
          m(0, 2) * v.x + m(1, 2) * v.y + m(2, 2) * v.z};
}
