#pragma once

// The last step of the mesh booleans: the points where triangles were cut,
// rounded to doubles, may leave triangles that meet where they should not
// (the exact pieces were thinner than a rounding), or two points nearer
// than the booleans' welding of their inputs' vertices (which a boolean
// taking the result on would weld, finding it open). Both are mended by
// collapsing sides: a rounded point moves onto the other end of one of its
// sides, and the triangles on that side go. A collapse is made only where
// it keeps the surface a surface (the two ends share no neighbour but the
// third corners of the triangles on the side) and leaves no triangle
// without area and no two triangles that meet wrongly (exact tests); it
// moves the point by at most the length of the side.

#include <cstdint>
#include <vector>

#include "geometry/point3d.h"
#include "geometry/solid_mesh.h"

namespace zavo {

// Mends the triangles (their corners change, some go; the points do not).
// movable[v] != 0 for the rounded points, which alone may move. First every
// side no longer than weld on each axis is collapsed, shorter ones first;
// then, a few rounds, each pair of triangles that meet wrongly, one of them
// with a rounded corner, loses the shortest side of the two that will
// collapse and is no longer than reach. False when such a pair is left.
bool MendRounding(const std::vector<Point3D>& points, const std::vector<char>& movable, double weld, double reach,
                  std::vector<TriangleCorners>& triangles);

}  // namespace zavo
