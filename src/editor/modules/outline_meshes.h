#pragma once

// The boundary meshes made from one planar outline: the profile of a
// polyline (its control points through an optional wrapper matrix, z
// dropped), its orientation test, and the pbrep texts of a surface of
// revolution about the z axis and of an extrusion along y.
//
// A profile point (x, y) is held as the 3-D point (x, y, 0). Coordinates
// are written exactly (the shortest text that reads back to the same
// double), vertices equal as doubles are written once, and a face left with
// fewer than three different corners is left out.

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <sstream>
#include <vector>

#include "geometry/point3d.h"
#include "geometry/transformation.h"

class CG_GraphicObject;

namespace zavo {

using Outline = std::vector<Point3D>;

// The control points of the object in order, each through the affine part
// of wrapper when one is given, with z set to 0.
Outline ProfileOf(const CG_GraphicObject& object, const Transformation* wrapper);

// The orientation of the (x, y) outline, decided by its first edge (never
// the closing one) that leaves every other point on one side: 0 when they
// all lie on the positive side of the edge's line, 1 on the negative side,
// -1 when no edge decides (all points on one line, fewer than three points).
int OutlineOrientation(const Outline& points);

// Reverses the point order when the orientation is neither -1 nor wanted.
void OrientContour(Outline& points, int wanted);

// For a revolution: when an interior point (index 1 .. n-2) has x < 0, every
// point's x is negated.
void MirrorOntoPositiveX(Outline& points);

// The outline welded at the tolerance of its size (WeldTolerance): a point
// that repeats the one before it, or the first (closed), is left out.
Outline WeldProfile(const Outline& profile, bool closed);

// The revolution of the profile about the z axis in rings divisions (at
// least 1) over ang degrees: full (closed between the last ring and the
// first, rings rings 360/rings degrees apart) when ang is exactly 360, else
// rings + 1 rings from 0 to ang degrees. An open profile's first and last
// points are the poles on the axis (their x is taken as 0); a closed
// profile rings all its points. A point within the weld tolerance of the
// axis lies on it, and its ring is one vertex.
void WriteRevolutionMesh(std::ostream& os, const Outline& profile, bool open, int rings, double ang);

// The closed profile at y = 0 and moved by move along y, two caps and the
// side triangles.
void WriteExtrusionMesh(std::ostream& os, const Outline& profile, int move);

// One triangle of a mesh text: "{ 1", "\t{ 3 a b c}", an empty line, "}".
void WriteTriangle(std::ostream& os, long a, long b, long c);

// The mesh of a tool in the making: the vertices in the tool's own
// numbering, merged where equal as doubles, and the text of its faces with
// the merged numbers, counted.
class ToolMeshText {
public:
  explicit ToolMeshText(const std::vector<Point3D>& points);

  // The vertex count and the vertex lines, each "prefix x y z".
  std::size_t VertexCount() const { return merged_.size(); }
  void WriteVertices(std::ostream& os, const char* prefix) const;

  // A triangle of the tool's vertex numbers; left out when two of its
  // corners are one vertex.
  void Triangle(long a, long b, long c);
  // A face of loops of the tool's vertex numbers, written by write with the
  // merged numbers; a loop left with fewer than three different vertices is
  // left out, and the face when its first loop is.
  using LoopWriter = std::function<void(std::ostream&, const std::vector<std::vector<std::uint32_t>>&)>;
  void Face(const std::vector<std::vector<long>>& loops, const LoopWriter& write);

  long FaceCount() const { return faces_; }
  std::string FaceText() const { return text_.str(); }

private:
  std::vector<Point3D> merged_;
  std::vector<std::uint32_t> vertexOf_;
  std::ostringstream text_;
  long faces_ = 0;
};

}  // namespace zavo
