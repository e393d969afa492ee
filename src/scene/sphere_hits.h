#pragma once

// The ray test of a sphere and the record of its hits: what the sphere model
// answers with, and what the renderer's searches call straight, without the
// virtual calls of an object's test and record, with the same result.

#include <cmath>
#include <utility>

#include "geometry/point3d.h"
#include "geometry/ray.h"
#include "scene/graphic_object.h"

namespace zavo {

// A sphere's centre and radius.
struct SphereShape {
  Point3D center;
  double radius = 1.0;
};

// The hits of one ray: count (0 to 2) and the ray parameters, nearest first.
// The plain numbers, for a search that keeps them aside until it knows
// which object's record they belong in: left unset until IntersectSphere
// sets them (the count always, the parameters for a count above 0).
struct SphereCrossings {
  int count;
  double t[2];
};
// The record of an object.
class SphereHits : public CG_GraphicObjectIntrInfo {
public:
  double Value(int i) const final { return i == 1 ? t[1] : t[0]; }
  int Count() const final { return count; }
  // Takes the crossings a search found.
  void Set(const SphereCrossings& c) {
    count = c.count;
    t[0] = c.t[0];
    t[1] = c.t[1];
  }

  int count = 0;
  double t[2] = {0.0, 0.0};
};

// The crossings of the ray with the sphere's surface beyond toll, nearest
// first, in hits (a SphereHits or SphereCrossings): their number.
template <class Hits>
inline int IntersectSphere(const SphereShape& sphere, double toll, const Ray& ray, Hits& hits) {
  const Point3D v = ray.origin - sphere.center;
  const double b = 2.0 * Dot(v, ray.direction);
  const double c = Dot(v, v) - sphere.radius * sphere.radius;
  const double discriminant = b * b - 4.0 * c;
  if (!(discriminant >= 0.0)) {  // a miss, or not a number
    hits.count = 0;
    return 0;
  }
  const double s = std::sqrt(discriminant);
  const double t1 = (-b + s) / 2.0;
  const double t2 = (-b - s) / 2.0;
  hits.t[0] = t1;
  hits.t[1] = t2;
  if (t1 < toll) {
    if (t2 >= toll) {
      hits.t[0] = t2;
      hits.count = 1;
    } else {
      hits.count = 0;
    }
  } else if (t2 < toll) {
    hits.count = 1;
  } else {
    hits.count = 2;
    if (t1 > t2) std::swap(hits.t[0], hits.t[1]);
  }
  return hits.count;
}

}  // namespace zavo
