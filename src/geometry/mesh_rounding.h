#pragma once

// The last step of the mesh booleans: the points where triangles were cut,
// rounded to doubles, may leave triangles that meet where they should not
// (the exact pieces were thinner than a rounding), two triangles on the
// same corners wound opposite ways (a sliver rounded flat), or two points
// nearer than the booleans' welding of their inputs' vertices (which a
// boolean taking the result on would weld, finding it open). The twins go;
// the rest is mended by collapsing sides (a rounded point moves onto the
// other end of one of its sides, and the triangles on that side go) or by
// pushing a rounded point through the plane of a triangle it went through,
// a few units of its last place beyond. A collapse is made only where it
// keeps the surface a surface (the two ends share no neighbour but the
// third corners of the triangles on the side), and either only where it
// leaves no triangle without area and no two triangles that meet wrongly
// (exact tests); a point moves by at most the reach given.

#include <cstdint>
#include <vector>

#include "geometry/point3d.h"
#include "geometry/solid_mesh.h"

namespace zavo {

// Mends the triangles (their corners change, some go) and the rounded
// points (movable[v] != 0), which alone may move. First the twins go; then
// every side no longer than weld on each axis is collapsed, shorter ones
// first; then, a few rounds, each pair of triangles that meet wrongly, one
// of them with a rounded corner, loses the shortest side of the two that
// will collapse and is no longer than reach, or else has a rounded corner
// pushed through the other's plane, or a side turned. False when such a
// pair is left.
bool MendRounding(std::vector<Point3D>& points, const std::vector<char>& movable, double weld, double reach,
                  std::vector<TriangleCorners>& triangles);

}  // namespace zavo
