#pragma once

// Where a point lies with respect to a closed mesh, as the mesh booleans
// decide it for the centroid of each piece: on one of the mesh's triangles
// (turned like a given normal or the other way), or else inside or outside
// by the number of faces that a ray from the point along +x crosses.
//
// Both answers are those of a plain scan over every triangle and face; box
// trees over the triangles and over the faces' projections on the y-z plane
// (one tree for both when every face is a triangle) only pass over those
// that cannot count. Slivers, whose tolerances reach too far for a box, are
// looked at for every point, by their planes first. The queries may run on
// several threads at once.

#include <cstdint>
#include <vector>

#include "foundation/raw_vector.h"
#include "geometry/box_tree.h"
#include "geometry/brep_model3.h"
#include "geometry/point2d.h"
#include "geometry/point3d.h"
#include "geometry/tri3d.h"

namespace zavo {

// How far from a triangle a point may lie and still pass a test that allows
// eps across each of its sides and off its plane, in any projection on two
// coordinate axes: its sides' lines moved out by eps meet farther out at a
// sharp corner. Infinite for a triangle of no area.
double ToleranceReach(const Point3D (&corners)[3], double eps);

// Triangles whose ToleranceReach exceeds this part of the scale are slivers:
// their tolerances reach farther than a box tree can hold them.
inline constexpr double kSliverReach = 1e-4;

class MeshSides {
public:
  // The mesh and its triangles as zavo::MeshTriangles gives them (their
  // segments take no part); the mesh must outlive this and stay unchanged.
  // The trees are built on up to `threads` threads.
  MeshSides(const BRepModel3& mesh, const Seq<Tri3D>& triangles, int threads);

  // +1 when the point lies on a triangle of the mesh (a fan of each face
  // from its first vertex; triangles without a normal take no part) turned
  // like the normal, -1 on one turned the opposite way, 0 on none: the
  // first such triangle in order decides. On means within 1e-9 of the
  // largest coordinate of the mesh (at least 1) of its plane, and inside or
  // within as much of its sides in its projection.
  int Side(const Point3D& p, const Point3D& normal) const;

  // The number of faces that the ray from p along +x hits beyond 0
  // (BRepModel3::Intersect without a hierarchy counts the same).
  int Crossings(const Point3D& p) const;

  // -1 when the triangles are wound so that the faces' normals (Face3)
  // point into the volume they bound, else 1.
  int Orientation() const { return orientation_; }

private:
  struct Triangle {
    Point3D normal;
    double d = 0.0;
    int k1 = 0, k2 = 1;
    Point2D corners[3];
  };

  bool OnTriangle(const Triangle& f, const Point3D& p, double eps) const;

  const BRepModel3& mesh_;
  // One a triangle; those without a normal take no part.
  RawVector<Triangle> triangles_;
  double scale_ = 1.0;
  // The triangles that the tree holds for the side test.
  std::vector<char> eligible_;
  BoxTree triangleTree_;
  // Whether the triangle tree holds the faces' boxes as well.
  bool shared_ = false;
  // The slivers in order and their planes (unit normals).
  std::vector<std::uint32_t> slivers_;
  struct SliverPlane {
    Point3D normal;
    double d;
  };
  std::vector<SliverPlane> sliverPlanes_;
  // The faces' boxes with x left out (every x range is [0, 0]), when they
  // are not in the triangle tree.
  BoxTree faceTree_;
  double facePad_ = 0.0;
  int orientation_ = 1;
};

}  // namespace zavo
