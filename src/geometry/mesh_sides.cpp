#include "geometry/mesh_sides.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/parallel_for.h"
#include "geometry/mesh_boolean.h"
#include "geometry/tri3d.h"

namespace zavo {

namespace {

// Whether q lies in the triangle or within eps of each of its side lines.
bool Inside(const Point2D (&c)[3], const Point2D& q, double eps) {
  const double area = (c[1].x - c[0].x) * (c[2].y - c[0].y) - (c[2].x - c[0].x) * (c[1].y - c[0].y);
  if (area == 0.0) return false;
  for (int k = 0; k < 3; ++k) {
    const Point2D& a = c[k];
    const Point2D& b = c[(k + 1) % 3];
    const double side = ((b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x)) / std::hypot(b.x - a.x, b.y - a.y);
    if ((area > 0.0 ? side : -side) < -eps) return false;
  }
  return true;
}

GEO_Box CornerBox(const Point3D (&c)[3]) {
  GEO_Box box;
  box.SetPoint(c[0]);
  box.Extend(c[1]);
  box.Extend(c[2]);
  return box;
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Triangles and faces a thread handles at once.
constexpr std::uint32_t kBlock = 4096;

// The sign of the volume that the triangles bound, counted positive where
// the faces' normals point out of it (a face's normal is turned against the
// right-hand rule of its corner order); 1 when it has none.
int VolumeSign(const Seq<Tri3D>& triangles, const Point3D& centre) {
  double volume = 0.0;
  for (std::uint32_t i = 0; i < triangles.Count(); ++i) {
    const Point3D (&c)[3] = triangles[i].corners;
    volume -= Dot(c[0] - centre, Cross(c[1] - centre, c[2] - centre));
  }
  return volume < 0.0 ? -1 : 1;
}

}  // namespace

double ToleranceReach(const Point3D (&c)[3], double eps) {
  if (c[0] == c[1] || c[1] == c[2] || c[2] == c[0]) return std::numeric_limits<double>::infinity();
  const double perimeter = Length(c[1] - c[0]) + Length(c[2] - c[1]) + Length(c[0] - c[2]);
  const double inradius = Length(Cross(c[1] - c[0], c[2] - c[0])) / perimeter;
  if (!(inradius > 0.0) || !std::isfinite(perimeter / inradius)) return std::numeric_limits<double>::infinity();
  return 4.0 * eps * (perimeter / inradius + 1.0);
}

MeshSides::MeshSides(const BRepModel3& mesh, const Seq<Tri3D>& triangles, int threads) : mesh_(mesh) {
  orientation_ = VolumeSign(triangles, mesh.GetBox().Center());
  const std::uint32_t n = triangles.Count();
  const std::size_t blocks = (n + kBlock - 1) / kBlock;
  // Each triangle's plane, unit normal and projected corners, on the
  // threads; a triangle without a normal takes no part.
  triangles_.resize(n);
  std::vector<double> lengths(n);
  std::vector<double> scales(blocks, 1.0);
  ParallelFor(blocks, threads, [&](std::size_t b) {
    for (std::uint32_t i = static_cast<std::uint32_t>(b) * kBlock; i < std::min(n, static_cast<std::uint32_t>(b + 1) * kBlock); ++i) {
      const Tri3D& t = triangles[i];
      const Plane p = TrianglePlane(t.corners[0], t.corners[1], t.corners[2]);
      lengths[i] = Length(p.Normal());
      Triangle& f = triangles_[i];
      f = Triangle{};
      if (!(lengths[i] > 0.0)) continue;
      f.normal = p.Normal() * (1.0 / lengths[i]);
      f.d = p.d / lengths[i];
      KeptAxes(t.axis, f.k1, f.k2);
      for (int k = 0; k < 3; ++k) {
        f.corners[k] = {Coord(t.corners[k], f.k1), Coord(t.corners[k], f.k2)};
        for (double v : {t.corners[k].x, t.corners[k].y, t.corners[k].z}) scales[b] = std::max(scales[b], std::fabs(v));
      }
    }
  });
  for (const double m : scales) scale_ = std::max(scale_, m);

  // A point passes for a triangle only within ToleranceReach of it; a
  // triangle of no area in its projection never passes. A sliver reaches
  // far, or its plane (the cross product of two nearly parallel sides) may
  // be off its corners: it is looked at for every point.
  const double eps = 1e-9 * scale_;
  RawVector<GEO_Box> boxes(n);
  std::vector<char> sliver(n, 0);
  eligible_.assign(n, 0);
  ParallelFor(blocks, threads, [&](std::size_t b) {
    for (std::uint32_t i = static_cast<std::uint32_t>(b) * kBlock; i < std::min(n, static_cast<std::uint32_t>(b + 1) * kBlock); ++i) {
      boxes[i] = {kNaN, kNaN, kNaN, kNaN, kNaN, kNaN};
      if (!(lengths[i] > 0.0)) continue;
      const Point2D (&c)[3] = triangles_[i].corners;
      const double area = (c[1].x - c[0].x) * (c[2].y - c[0].y) - (c[2].x - c[0].x) * (c[1].y - c[0].y);
      if (area == 0.0) continue;
      const Point3D (&corners)[3] = triangles[i].corners;
      const double reach = ToleranceReach(corners, eps);
      if (lengths[i] >= 1e-3 && reach <= kSliverReach * scale_) {
        boxes[i] = BoxTree::Grown(CornerBox(corners), reach + 2 * eps);
        eligible_[i] = 1;
      } else {
        sliver[i] = 1;
      }
    }
  });
  for (std::uint32_t i = 0; i < n; ++i) {
    if (sliver[i] == 0) continue;
    slivers_.push_back(i);
    sliverPlanes_.push_back({triangles_[i].normal, triangles_[i].d});
  }

  // A ray along +x meets a face only where its y and z lie within the face's
  // y and z ranges, up to the rounding of the crossing test. When every face
  // is a triangle (its triangle has its number), one tree holds both boxes;
  // else the faces have a tree of their own, flat in x.
  const std::uint32_t faces = mesh.faces.Count();
  shared_ = faces == n;
  RawVector<GEO_Box> faceBoxes(faces);
  std::vector<double> faceScales((faces + kBlock - 1) / kBlock, 1.0);
  std::vector<char> triangle(faceScales.size(), 1);
  ParallelFor(faceScales.size(), threads, [&](std::size_t b) {
    for (std::uint32_t f = static_cast<std::uint32_t>(b) * kBlock; f < std::min(faces, static_cast<std::uint32_t>(b + 1) * kBlock); ++f) {
      bool any = false;
      GEO_Box box;
      std::uint32_t contours = 0;
      for (const ContourFace3& contour : mesh.faces[f].contours) {
        if (++contours > 1 || contour.vertices.Count() != 3) triangle[b] = 0;
        for (std::uint32_t k = 0; k < contour.vertices.Count(); ++k) {
          const Point3D& v = mesh.vertices[ContourFace3::VertexIndex(contour.vertices[k])];
          if (any) {
            box.Extend(v);
          } else {
            box.SetPoint(v);
            any = true;
          }
          faceScales[b] = std::max({faceScales[b], std::fabs(v.y), std::fabs(v.z)});
        }
      }
      faceBoxes[f] = any ? box : GEO_Box{kNaN, kNaN, kNaN, kNaN, kNaN, kNaN};
    }
  });
  double faceScale = 1.0;
  for (const double m : faceScales) faceScale = std::max(faceScale, m);
  for (const char t : triangle) shared_ = shared_ && t != 0;
  facePad_ = 1e-9 * faceScale;
  if (shared_) {
    for (std::uint32_t i = 0; i < n; ++i) {
      if (std::isnan(faceBoxes[i].xmin)) continue;
      const GEO_Box face = BoxTree::Grown(faceBoxes[i], facePad_);
      if (eligible_[i] != 0) {
        boxes[i].ExtendBox(face);
      } else {
        boxes[i] = face;
      }
    }
    triangleTree_ = BoxTree(std::move(boxes), threads, false);
    return;
  }
  triangleTree_ = BoxTree(std::move(boxes), threads);
  for (GEO_Box& b : faceBoxes) {
    if (!std::isnan(b.xmin)) b = BoxTree::Grown({0.0, 0.0, b.ymin, b.ymax, b.zmin, b.zmax}, facePad_);
  }
  faceTree_ = BoxTree(std::move(faceBoxes), threads);
}

bool MeshSides::OnTriangle(const Triangle& f, const Point3D& p, double eps) const {
  if (!(std::fabs(Dot(f.normal, p) + f.d) <= eps)) return false;
  return Inside(f.corners, {Coord(p, f.k1), Coord(p, f.k2)}, eps);
}

int MeshSides::Side(const Point3D& p, const Point3D& normal) const {
  const double eps = 1e-9 * scale_;
  // The first triangle in order that the point lies on.
  std::uint32_t first = std::numeric_limits<std::uint32_t>::max();
  triangleTree_.ForEach([&p](const GEO_Box& b) { return b.Contains(p) != 0; },
                        [&](std::uint32_t i) {
                          if (i < first && eligible_[i] != 0 && OnTriangle(triangles_[i], p, eps)) first = i;
                        });
  // The slivers in order, each first by its plane alone (as OnTriangle
  // tests it first).
  for (std::size_t k = 0; k < slivers_.size() && slivers_[k] < first; ++k) {
    const SliverPlane& s = sliverPlanes_[k];
    if (!(std::fabs(Dot(s.normal, p) + s.d) <= eps)) continue;
    if (OnTriangle(triangles_[slivers_[k]], p, eps)) first = slivers_[k];
  }
  if (first == std::numeric_limits<std::uint32_t>::max()) return 0;
  return Dot(triangles_[first].normal, normal) > 0.0 ? 1 : -1;
}

int MeshSides::Crossings(const Point3D& p) const {
  const Ray ray{p, {1.0, 0.0, 0.0}};
  int count = 0;
  (shared_ ? triangleTree_ : faceTree_).ForEach(
      [&p](const GEO_Box& b) { return b.ymin <= p.y && p.y <= b.ymax && b.zmin <= p.z && p.z <= b.zmax; },
      [&](std::uint32_t f) {
        double t = 0.0;
        if (mesh_.faces[f].Intersect(ray, mesh_.vertices, t, 0.0)) ++count;
      });
  return count;
}

}  // namespace zavo
