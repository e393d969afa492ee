#pragma once

// Whether two triangles of a mesh meet where a clean surface's triangles do
// not: anywhere but along the side or at the corner they share. Decided
// exactly on the doubles (exact_predicates.h); the triangles are given by
// their corners' numbers, equal numbers being shared corners.

#include <vector>

#include "geometry/point3d.h"
#include "geometry/solid_mesh.h"

namespace zavo {

// True also for two triangles on the same three corners, and for two that
// share a side and fold onto each other (in one plane, on the same side of
// it). A triangle whose corners lie on one line meets nothing in its plane.
bool TrianglesCross(const std::vector<Point3D>& points, const TriangleCorners& a, const TriangleCorners& b);

}  // namespace zavo
