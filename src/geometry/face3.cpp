/*
 * Holds the planar faces of a mesh, each a list of contours whose first is the outer boundary and
 * whose later ones are holes. ContourPlane builds a face's plane and projection axis from the
 * first contour, and SpreadAxis copies that axis to the holes. A ray hit first finds where the ray
 * meets the face's plane, then counts contour edges crossed in the ray's own projection, and a hit
 * inside any hole cancels it. FaceContours links contours in insertion order: one held_ contour
 * lives in the object, and the others are heap contours that DeleteOwned frees. The writers print
 * faces in a brace-delimited text form.
 */
#include "geometry/face3.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <ostream>
#include <string>

#include "foundation/runtime_error_box.h"
#include "geometry/face_ray_test.h"
#include "geometry/hot_inline.h"
#include "geometry/polygon2d.h"
#include "geometry/real_text.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

double Coordinate(const Point3D& p, int i) { return i == 0 ? p.x : (i == 1 ? p.y : p.z); }

using zavo::face_ray::Coord;

// The crossing count with the two coordinates fixed at compile time: the ray
// test runs it for every candidate face.
template <int U, int V>
int Crossings(const ContourEntries& vertices, const Seq<Point3D>& points, const Point2D& p) {
  // Edges run from vertex i to i + 1, and the last one closes back to vertex 0. An odd count means
  // p is inside the projected contour.
  const std::uint32_t n = vertices.Count();
  int count = 0;
  for (std::uint32_t i = 0; i < n; ++i) {
    const Point3D& a = points[ContourFace3::VertexIndex(vertices[i])];
    const Point3D& b = points[ContourFace3::VertexIndex(vertices[i + 1 == n ? 0 : i + 1])];
    if (CrossesBelow(p, {Coord<U>(a), Coord<V>(a)}, {Coord<U>(b), Coord<V>(b)})) ++count;
  }
  return count;
}

using zavo::face_ray::CrossesBelowRay;
using zavo::face_ray::SeenFromRay;

// The number of contour edges that cross the half-line of CrossesBelowRay.
template <int K1, int K2, int K3>
int RayCrossings(const ContourEntries& vertices, const Seq<Point3D>& points, const Ray& ray) {
  const std::uint32_t n = vertices.Count();
  const Point3D& o = ray.origin;
  const Point3D& r = ray.direction;
  int count = 0;
  // Each vertex is projected once: the first projection is kept to close the last edge, and b
  // becomes the next a.
  const Point2D first = SeenFromRay<K1, K2, K3>(points[ContourFace3::VertexIndex(vertices[0])], o, r);
  Point2D a = first;
  for (std::uint32_t i = 0; i < n; ++i) {
    const Point2D b =
        i + 1 == n ? first : SeenFromRay<K1, K2, K3>(points[ContourFace3::VertexIndex(vertices[i + 1])], o, r);
    if (CrossesBelowRay(a, b)) ++count;
    a = b;
  }
  return count;
}

}  // namespace

namespace {

// The box of a triangle's entries, as ContourFace3::GetBox makes it.
ZAVO_INLINE GEO_Box TriangleBox(const int* v, const Point3D* p) {
  // The same box GetBox builds in its loop, written out for three entries.
  GEO_Box box;
  box.SetPoint(p[ContourFace3::VertexIndex(v[0])]);
  box.Extend(p[ContourFace3::VertexIndex(v[1])]);
  box.Extend(p[ContourFace3::VertexIndex(v[2])]);
  return box;
}

}  // namespace

GEO_Box ContourFace3::GetBox(const Seq<Point3D>& points) const {
  GEO_Box box;
  const std::uint32_t n = vertices.Count();
  // An empty contour gives a default-constructed box.
  if (n == 0) return box;
  if (n == 3) return TriangleBox(vertices.Data(), points.Data());
  box.SetPoint(points[VertexIndex(vertices[0])]);
  for (std::uint32_t i = 1; i < n; ++i) box.Extend(points[VertexIndex(vertices[i])]);
  return box;
}

Point3D ContourFace3::Centroid(const Seq<Point3D>& points) const {
  Point3D sum;
  const std::uint32_t n = vertices.Count();
  // With no vertices the default Point3D is returned, which avoids dividing by zero. A vertex
  // listed twice weighs twice.
  if (n == 0) return sum;
  for (std::uint32_t i = 0; i < n; ++i) sum += points[VertexIndex(vertices[i])];
  return sum * (1.0 / n);
}

namespace {

// ContourFace3::ComputePlane, made inline where the faces' planes are made.
ZAVO_INLINE Plane ContourPlane(const ContourEntries& vertices, const Seq<Point3D>& points, std::int32_t& axis) {
  // The signed areas of the projections on (y, z), (x, z) and (x, y), each
  // summed as Polygon2D::SignedArea sums it, in the same order.
  const std::uint32_t n = vertices.Count();
  // The sums follow Newell's method: each edge adds its pair sum times its difference. Example:
  // the counter-clockwise triangle (0,0,0), (1,0,0), (0,1,0) gives xy -1 from edge p1 to p2 and 0
  // elsewhere, so sxy is -0.5, the plane is {0, -0, -0.5, 0}, the axis is 2 and UnitNormalOf gives
  // (0, 0, 1).
  double yz = 0.0, xz = 0.0, xy = 0.0;
  const auto add = [&](const Point3D& a, const Point3D& b) {
    yz += (a.z + b.z) * (b.y - a.y);
    xz += (a.z + b.z) * (b.x - a.x);
    xy += (a.y + b.y) * (b.x - a.x);
  };
  // The plane through the first vertex with the normal of the sums.
  const auto planeOf = [&](const Point3D* p0) {
    const double syz = 0.5 * yz;
    const double sxz = 0.5 * xz;
    const double sxy = 0.5 * xy;
    axis = 0;
    // Strict comparisons send ties to the lower axis.
    if (std::fabs(sxz) > std::fabs(syz)) axis = 1;
    if (std::fabs(sxy) > std::fabs(syz) && std::fabs(sxy) > std::fabs(sxz)) axis = 2;
    Plane plane{syz, -sxz, sxy, 0.0};
    // For an empty contour there is no vertex to pass through, so d stays 0.
    if (p0 != nullptr) plane.d = -(plane.a * p0->x + plane.b * p0->y + plane.c * p0->z);
    return plane;
  };
  if (n == 3) {
    // A triangle, the loop below written out: the same sums in the same order.
    const int* v = vertices.Data();
    const Point3D& p0 = points[ContourFace3::VertexIndex(v[0])];
    const Point3D& p1 = points[ContourFace3::VertexIndex(v[1])];
    const Point3D& p2 = points[ContourFace3::VertexIndex(v[2])];
#if defined(__SSE2__)
    // Two lanes at once: xz and yz share their first factor; xy beside them.
    static_assert(offsetof(Point3D, y) == offsetof(Point3D, x) + sizeof(double));
    // The low lane of xzyz gathers xz and the high lane gathers yz. Each step performs the same
    // operations as add, in the same order and starting from zero, so the results match the scalar
    // path bit for bit.
    __m128d xzyz = _mm_setzero_pd();
    __m128d sumxy = _mm_setzero_pd();
    const auto addLanes = [&](const Point3D& a, const Point3D& b) {
      const __m128d axy = _mm_loadu_pd(&a.x), bxy = _mm_loadu_pd(&b.x);
      const __m128d d = _mm_sub_pd(bxy, axy);  // (b.x - a.x, b.y - a.y)
      const __m128d zz = _mm_add_pd(_mm_load1_pd(&a.z), _mm_load1_pd(&b.z));
      xzyz = _mm_add_pd(xzyz, _mm_mul_pd(zz, d));
      const __m128d s = _mm_add_pd(axy, bxy);  // a.y + b.y in the high lane
      // Only the low lane of sumxy is used: (a.y + b.y) is moved to the low lane and times (b.x -
      // a.x). The add_sd keeps the high lane at zero.
      sumxy = _mm_add_sd(sumxy, _mm_mul_sd(_mm_unpackhi_pd(s, s), d));
    };
    addLanes(p0, p1);
    addLanes(p1, p2);
    addLanes(p2, p0);
    xz = _mm_cvtsd_f64(xzyz);
    yz = _mm_cvtsd_f64(_mm_unpackhi_pd(xzyz, xzyz));
    xy = _mm_cvtsd_f64(sumxy);
#else
    add(p0, p1);
    add(p1, p2);
    add(p2, p0);
#endif
    return planeOf(&p0);
  }
  for (std::uint32_t i = 0; i < n; ++i) {
    add(points[ContourFace3::VertexIndex(vertices[i])], points[ContourFace3::VertexIndex(vertices[i + 1 == n ? 0 : i + 1])]);
  }
  return planeOf(n > 0 ? &points[ContourFace3::VertexIndex(vertices[0])] : nullptr);
}

// Face3::UnitNormal's value for the plane.
ZAVO_INLINE Point3D UnitNormalOf(const Plane& plane) {
  // The negated plane coefficients. For the triangle in ContourPlane's example, (0, 0, 0.5)
  // normalizes to (0, 0, 1).
  const Point3D n{-plane.a, -plane.b, -plane.c};
  // All three zero (of either sign): no bits but the signs set.
  const auto bits = [](double x) { return std::bit_cast<std::uint64_t>(x); };
  // Shifting left by one drops the sign bits. A zero normal therefore gives (1, 0, 0) and never
  // reaches the division by a zero length.
  if (((bits(n.x) | bits(n.y) | bits(n.z)) << 1) == 0) return {1.0, 0.0, 0.0};
  return n * (1.0 / Length(n));
}

}  // namespace

Plane ContourFace3::ComputePlane(const Seq<Point3D>& points) { return ContourPlane(vertices, points, axis); }

void ContourFace3::SetAxis(const Plane& plane) {
  // Picks the coefficient of largest magnitude, with ties going to the lower axis as in
  // ContourPlane.
  axis = 0;
  double m = std::fabs(plane.a);
  if (std::fabs(plane.b) > m) {
    axis = 1;
    m = std::fabs(plane.b);
  }
  if (std::fabs(plane.c) > m) axis = 2;
}

int ContourFace3::CountCrossings(const Seq<Point3D>& points, const Point2D& p, int u, int v) const {
  // The three cyclic-order pairs use compiled specializations; any other pair, such as (2, 0),
  // takes the general loop below.
  if (u == 1 && v == 2) return Crossings<1, 2>(vertices, points, p);
  if (u == 0 && v == 2) return Crossings<0, 2>(vertices, points, p);
  if (u == 0 && v == 1) return Crossings<0, 1>(vertices, points, p);
  const std::uint32_t n = vertices.Count();
  int count = 0;
  for (std::uint32_t i = 0; i < n; ++i) {
    const Point3D& a = points[VertexIndex(vertices[i])];
    const Point3D& b = points[VertexIndex(vertices[i + 1 == n ? 0 : i + 1])];
    if (CrossesBelow(p, {Coordinate(a, u), Coordinate(a, v)}, {Coordinate(b, u), Coordinate(b, v)})) ++count;
  }
  return count;
}

int ContourFace3::Intersect(const Ray& ray, const Seq<Point3D>& points, double& t, const Plane& plane,
                            double tmin) const {
  // The negated test also rejects a NaN t. t keeps the plane crossing even when a later check
  // returns 0.
  if (!zavo::face_ray::PlaneCrossing(plane, ray, t) || !(t > tmin)) return 0;
  // Whether the ray passes inside the contour is decided in the ray's own
  // projection, from the vertices alone (not from the hit point on this
  // face's plane): faces that share an edge or a vertex then agree on which
  // of them the ray passes through, and a closed mesh has no cracks.
  if (vertices.Count() == 0) return 0;
  int count;
  switch (zavo::face_ray::Projection(ray.direction)) {
    case 0: count = RayCrossings<1, 2, 0>(vertices, points, ray); break;
    case 1: count = RayCrossings<0, 2, 1>(vertices, points, ray); break;
    default: count = RayCrossings<0, 1, 2>(vertices, points, ray); break;
  }
  // An odd number of crossings means the ray passes inside the contour.
  return count & 1;
}

void ContourFace3::Write(std::ostream& os, int withNormals) const {
  const std::uint32_t n = vertices.Count();
  // Writes the entry count, then each vertex index. A negative entry is marked with '*' before its
  // VertexIndex.
  os << "\t\t{ " << std::to_string(n) << "    ";
  for (std::uint32_t i = 0; i < n; ++i) {
    if (vertices[i] < 0) os << '*';
    os << std::to_string(VertexIndex(vertices[i])) << ' ';
  }
  // Normals are written only when asked for and present, each as "( x , y , z )".
  if (withNormals && normals.Count() > 0) {
    for (std::uint32_t i = 0; i < normals.Count(); ++i) {
      const fVector3<double>& w = normals[i];
      os << "( ";
      zavo::WriteReal(os, w.x);
      os << " , ";
      zavo::WriteReal(os, w.y);
      os << " , ";
      zavo::WriteReal(os, w.z);
      os << " ) ";
    }
  }
  os << '}';
}

ContourFace3* FaceContours::Nth(std::size_t index) const {
  ContourFace3* c = first_;
  // Walks the links, so the cost grows with index. An index past the end gives null.
  while (c != nullptr && index > 0) {
    c = List<ContourFace3>::Next(c);
    --index;
  }
  return c;
}

void FaceContours::Link(ContourFace3* contour) {
  // The next pointer is cleared so that a contour moved from another list brings none of its old
  // chain.
  contour->next = nullptr;
  if (first_ == nullptr) {
    first_ = contour;
  } else {
    last_->next = contour;
  }
  last_ = contour;
}

void FaceContours::Append(ContourFace3* contour) {
  // A null contour is reported through RuntimeErrorBox.
  if (contour == nullptr) RuntimeErrorBox("FaceContours::Append");
  Link(contour);
}

ContourFace3& FaceContours::AddOwned() {
  // A heap contour, freed by DeleteOwned.
  auto* contour = new ContourFace3;
  Link(contour);
  return *contour;
}

void FaceContours::DeleteOwned() {
  for (ContourFace3* c = first_; c != nullptr;) {
    // next is read before c is unlinked or deleted. held_ is a member, so it is only unlinked and
    // never deleted.
    ContourFace3* next = List<ContourFace3>::Next(c);
    c->next = nullptr;
    if (c != &held_) delete c;
    c = next;
  }
  first_ = last_ = nullptr;
}

void FaceContours::Clear() {
  DeleteOwned();
  // DeleteOwned only unlinks held_, so its data is emptied here.
  held_.vertices.SetSize(0);
  held_.normals.SetSize(0);
  held_.axis = 0;
}

void FaceContours::TakeFrom(FaceContours& other) {
  ContourFace3* c = other.first_;
  // Other's list is detached first, so the other.Clear below finds nothing to delete and only
  // resets other's held_.
  other.first_ = other.last_ = nullptr;
  while (c != nullptr) {
    ContourFace3* next = List<ContourFace3>::Next(c);
    // Other's held_ belongs to other and cannot be relinked, so its vertices, normals and axis are
    // copied into a contour from Add. Heap contours are moved as they are, and the order is kept.
    if (c == &other.held_) {
      ContourFace3& to = Add();
      to.vertices = c->vertices;
      to.normals = c->normals;
      to.axis = c->axis;
      other.Clear();
    } else {
      Link(c);
    }
    c = next;
  }
}

Face3::Face3(const Face3& other) { CopyFrom(other); }

Face3& Face3::operator=(const Face3& other) {
  if (this != &other) {
    // Clearing first keeps the copied contours from being appended to the old ones.
    contours.Clear();
    CopyFrom(other);
  }
  return *this;
}

void Face3::CopyFrom(const Face3& other) {
  plane = other.plane;
  // Only the vertices of each contour are copied; normals and axis are not.
  for (const ContourFace3& c : other.contours) contours.Add().vertices = c.vertices;
}

// The contours are counted by walking the list.
std::uint32_t Face3::ContourCount() const {
  std::uint32_t n = 0;
  for (auto it = contours.begin(); it != contours.end(); ++it) ++n;
  return n;
}

Point3D Face3::UnitNormal() const { return UnitNormalOf(plane); }

void Face3::SpreadAxis() {
  ContourFace3* first = contours.First();
  // Each contour, holes included, gets the first contour's axis, so all of them project alike.
  for (ContourFace3* c = first; c != nullptr; c = List<ContourFace3>::Next(c)) c->axis = first->axis;
}

void Face3::ComputePlane(const Seq<Point3D>& points) {
  ContourFace3* first = contours.First();
  if (first == nullptr) return;
  // The plane and axis come from the first (outer) contour alone; any holes then receive its axis.
  plane = ContourPlane(first->vertices, points, first->axis);
  if (List<ContourFace3>::Next(first) != nullptr) SpreadAxis();
}

void Face3::SetPlane(const Plane& p) {
  plane = p;
  ContourFace3* first = contours.First();
  if (first != nullptr) {
    // The axis follows the given plane's largest coefficient and is then spread to every contour.
    first->SetAxis(p);
    SpreadAxis();
  }
}

GEO_Box Face3::BoxOfContours(const Seq<Point3D>& points) const {
  const ContourFace3* first = contours.First();
  // With no contours the result is a default-constructed box. With one contour its own box is
  // returned, without a union.
  if (first == nullptr) return GEO_Box{};
  const ContourFace3* second = List<ContourFace3>::Next(first);
  if (second == nullptr) return first->GetBox(points);
  GEO_Box box = first->GetBox(points);
  for (const ContourFace3* c = second; c != nullptr; c = List<ContourFace3>::Next(c)) {
    box.ExtendBox(c->GetBox(points));
  }
  return box;
}

int Face3::Intersect(const Ray& ray, const Seq<Point3D>& points, double& t, double tmin) const {
  // Counts every face test in zavo::FaceNIntr, including ones that miss.
  ++zavo::FaceNIntr;
  const ContourFace3* outer = contours.First();
  // Every contour is tested against the face's one plane, so the hole tests share the outer
  // contour's crossing.
  if (outer == nullptr || !outer->Intersect(ray, points, t, plane, tmin)) return 0;
  for (const ContourFace3* hole = List<ContourFace3>::Next(outer); hole != nullptr;
       hole = List<ContourFace3>::Next(hole)) {
    // A scratch copy keeps a hole's test from overwriting t. A ray inside any hole misses the
    // face.
    double scratch = t;
    if (hole->Intersect(ray, points, scratch, plane, tmin)) return 0;
  }
  return 1;
}

int Face3::Intersect(const Ray& ray, const Seq<Point3D>& points, double& t, Point3D& normal, double tmin) const {
  // normal is set even when the ray misses.
  normal = UnitNormal();
  return Intersect(ray, points, t, tmin);
}

void zavo::WriteFace(const Face3& face, std::ostream& os, int withNormals) {
  // Writes the contour count, then one contour per line, all between tab-indented braces.
  os << "\t{\t" << std::to_string(face.ContourCount()) << '\n';
  for (const ContourFace3& c : face.contours) {
    c.Write(os, withNormals);
    os << '\n';
  }
  os << "\t}\n\n";
}

std::ostream& operator<<(std::ostream& os, const Face3& face) {
  // The stream operator always writes normals.
  zavo::WriteFace(face, os, 1);
  return os;
}
