/*
 * Makes rays whose direction is divided by its length, moves a ray through a transformation by
 * moving two of its points, and prints a ray as text.
 */
#include "geometry/ray.h"

#include <ostream>

#include "geometry/geo_text.h"
#include "geometry/real_text.h"

namespace {

// d divided by its length len; d itself when it has none.
Point3D Unit(const Point3D& d, double len) { return len > 0.0 ? Point3D{d.x / len, d.y / len, d.z / len} : d; }

Point3D Unit(const Point3D& d) { return Unit(d, Length(d)); }

}  // namespace

Ray Ray::FromDirection(const Point3D& origin, const Point3D& direction) { return {origin, Unit(direction)}; }

Ray Ray::FromPoints(const Point3D& p, const Point3D& q) { return {p, Unit(q - p)}; }

Ray Ray::TransformBy(const Transformation& m) const {
  // Rebuilding from the moved origin and the moved point at t = 1 makes the direction of unit
  // length again, whatever scaling m applies.
  return FromPoints(TransformPoint(m, origin), TransformPoint(m, PointAt(1.0)));
}

void Ray::Print(std::ostream& os) const {
  os << "Ray(";
  WritePoint3D(origin, os);
  os << ", [";
  zavo::WriteReal(os, direction.x);
  os << " , ";
  zavo::WriteReal(os, direction.y);
  os << " , ";
  zavo::WriteReal(os, direction.z);
  os << " ] )";
}
