#pragma once

// Union, intersection and difference of two closed triangle meshes, the
// result a clean solid: closed (each directed side of its triangles once,
// its reverse once), no two triangles meeting but along a side or at a
// corner they share, no triangle without area, wound as the box, sphere,
// cylinder and cone objects wind their meshes: clockwise seen from outside
// (the right-hand rule of the corners points into the solid).
//
// The work (each step its own file):
//   1. solid_mesh.h     both meshes read as solids: vertices welded within
//                       a rounding of their size, faces fanned into
//                       triangles, each checked closed with a volume;
//   2. mesh_cross.h     every pair of triangles whose boxes touch shares its
//                       points and segments, decided exactly and named by
//                       what they are, so that neighbours agree;
//   3. cut_triangulation.h
//                       each triangle that carries points or segments is
//                       split along them (constrained Delaunay, n log n);
//   4. mesh_patches.h   the faces (whole triangles and pieces) fall into
//                       patches bounded by the segments, each outside,
//                       inside or on the other solid;
//   5. here             the kept faces, the second solid's turned round in
//                       the difference, the points where triangles were cut
//                       rounded to the nearest doubles (exactly where they
//                       are doubles), equal points one vertex.
// Faces that lie on each other are kept once in the union and the
// intersection where they face the same way, and not at all where they face
// opposite ways; in the difference the first mesh's is kept where they face
// opposite ways. The steps run on the loading threads (zavo::LoadingThreads);
// the result is the same on any number of them.
//
// A face with more than three vertices in its first contour takes part as
// the fan of triangles from its first vertex; a face with fewer takes no
// part. Further contours of a face take no part.

#include <memory>

#include "geometry/brep_model3.h"
#include "geometry/geo_interface.h"

// The result of each operation is a new mesh named "intr"; the inputs are
// not changed. A mesh without faces is the empty solid (an empty result
// taken on): the union is then the other solid, the intersection empty.
// Null when a mesh is not a closed solid (zavo::IsClosedSolid)
// or the two intersect in a way no clean solids do (a mesh that cuts
// itself). After a user break: the empty mesh. Progress goes to the
// interface set with zavo::MeshBooleanProgressScope: "Computing intrs " with
// the percentage of the first mesh's triangles done and "%" as they are
// done, then "Wait...".
std::unique_ptr<BRepModel3> MeshUnion(const BRepModel3& first, const BRepModel3& second);
std::unique_ptr<BRepModel3> MeshIntersect(const BRepModel3& first, const BRepModel3& second);
// The first mesh minus the second.
std::unique_ptr<BRepModel3> MeshSubtract(const BRepModel3& first, const BRepModel3& second);

namespace zavo {

using MeshBoolean = std::unique_ptr<BRepModel3> (*)(const BRepModel3&, const BRepModel3&);

// The progress interface of the mesh booleans (null: silent).
GeoInterface* MeshBooleanProgress();

// Sets the progress interface for its lifetime and puts the previous one
// back afterwards.
class MeshBooleanProgressScope {
public:
  explicit MeshBooleanProgressScope(GeoInterface* progress);
  ~MeshBooleanProgressScope();
  MeshBooleanProgressScope(const MeshBooleanProgressScope&) = delete;
  MeshBooleanProgressScope& operator=(const MeshBooleanProgressScope&) = delete;

private:
  GeoInterface* previous_;
};

}  // namespace zavo
