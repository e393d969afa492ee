#pragma once

// The meshes of the booleans read as closed solids. The faces become
// triangles (a fan of each face's first contour from its first vertex;
// further contours take no part). The vertices of both meshes are scaled
// by one power of two (which changes no test and no rounding) so that the
// largest coordinate lies below 1, and welded into one array: a vertex
// within 2^-40 of that largest coordinate of an earlier one (on every axis)
// is that vertex, so that a seam or a pole written twice a rounding apart
// is one vertex. A triangle with two equal corners goes; one whose corners
// lie on one line is flipped away with its neighbour. A mesh is a closed
// solid when then each directed side of its triangles is met as often as
// its reverse, and the volume they bound is not zero (a mesh without faces
// is the empty solid, closed without triangles); its triangles are
// turned, where needed, so that their right-hand normals point out. Where
// more than two triangles meet at a side (solids that touch along an edge)
// each is paired with its neighbour about the side on its inner side, which
// must run the other way.

#include <array>
#include <cstdint>
#include <vector>

#include "geometry/brep_model3.h"
#include "geometry/point3d.h"

namespace zavo {

using TriangleCorners = std::array<std::uint32_t, 3>;

// The triangles of one mesh and, for each triangle t and side s (from
// corner s to corner s + 1), the triangle across it as 3 * u + the side of
// u (across[3 * t + s]): the one it is paired with.
struct SolidMesh {
  std::vector<TriangleCorners> triangles;
  std::vector<std::uint32_t> across;
};

struct SolidPair {
  // The welded vertices, scaled: an output coordinate is multiplied by
  // unscale.
  std::vector<Point3D> vertices;
  double unscale = 1.0;
  SolidMesh mesh[2];
  // Whether each mesh is a closed solid (the triangles of one that is not
  // are not to be used).
  bool closed[2] = {false, false};
};

// Both meshes read as solids (the second may be null: then only the first).
// Polls the user break; after a break the result is not to be used.
void ReadSolids(const BRepModel3& first, const BRepModel3* second, SolidPair& out);

// Whether the mesh is a closed solid as the booleans take it.
bool IsClosedSolid(const BRepModel3& mesh);

// Flips away the triangles whose corners are distinct and lie on one line,
// each with its neighbour across the side that holds its middle corner (the
// neighbour is split at that corner); a pair of such triangles on the same
// corners goes. The sides stay paired as they were. False when some could
// not be removed (no neighbour, or the limit of flips was reached).
bool RemoveNeedles(const std::vector<Point3D>& vertices, std::vector<TriangleCorners>& triangles);

}  // namespace zavo
