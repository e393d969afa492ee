#pragma once

// What the mesh files written by the import and mesh tools share: every
// coordinate is written with the fewest digits that read back to the same
// double, and corners equal as doubles become one vertex.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <unordered_map>
#include <vector>

#include "geometry/point3d.h"

namespace zavo {

// The shortest text that reads back to exactly v ("512345.25", "0.1",
// "1e-07", "-3"), without regard to any locale.
std::string ExactRealText(double v);
// x, separator, y, separator, z, each exact.
void WriteExactPoint(std::ostream& os, const Point3D& p, const char* separator);

// A vertex list that keeps one vertex per position: a point equal in x, y
// and z to one added before (as doubles; -0 equals 0) answers that vertex's
// number.
class MergedVertices {
public:
  std::uint32_t Add(const Point3D& p);
  const std::vector<Point3D>& Points() const { return points_; }
  // The points, leaving the list empty (a large mesh is not copied).
  std::vector<Point3D> TakePoints();

private:
  struct Key {
    double x, y, z;
    bool operator==(const Key& o) const { return x == o.x && y == o.y && z == o.z; }
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };
  std::vector<Point3D> points_;
  std::unordered_map<Key, std::uint32_t, KeyHash> found_;
};

// The vertex numbers of a face loop with repeats of the vertex before
// (around the loop) left out; empty when fewer than three remain.
std::vector<std::uint32_t> ProperLoop(const std::vector<std::uint32_t>& loop);

// The distance below which two points of a drawing count as one: a
// billionth of the size of the box around the points (0 for no points or a
// box of no size).
double WeldTolerance(const std::vector<Point3D>& points);

// The outline with each point closer than tolerance (in every coordinate)
// to the point kept before it left out; when closed, the last points too
// while they are that close to the first (an outline that repeats its
// start).
std::vector<Point3D> WeldOutline(const std::vector<Point3D>& outline, double tolerance, bool closed);

}  // namespace zavo
