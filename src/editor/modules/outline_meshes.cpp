/*
 * Turns one planar outline into pbrep mesh text. ProfileOf reads a polyline's control points, and
 * the orientation, mirroring and welding routines prepare the outline. WriteRevolutionMesh and
 * WriteExtrusionMesh lay out the vertices in a fixed order and then name faces by those numbers
 * through ToolMeshText. ToolMeshText merges equal vertices and drops degenerate faces, so the
 * counts it gives are those of what it actually wrote. The face text is gathered first, because
 * the vertex and face counts have to precede it in the output.
 */
#include "editor/modules/outline_meshes.h"

#include <algorithm>
#include <cmath>
#include <locale>
#include <ostream>

#include "editor/commands/mesh_side_text.h"
#include "scene/graphic_object.h"

namespace zavo {

Outline ProfileOf(const CG_GraphicObject& object, const Transformation* wrapper) {
  const int n = object.ControlCount();
  Outline profile;
  profile.reserve(n > 0 ? static_cast<std::size_t>(n) : 0);
  for (int i = 0; i < n; ++i) {
    Point3D p;
    object.GetControl(i, p);
    if (wrapper != nullptr) p = TransformPoint(*wrapper, p);
    // z is dropped after the transformation, so whatever the wrapper does along z does not reach
    // the profile.
    profile.push_back(Point3D{p.x, p.y, 0.0});
  }
  return profile;
}

int OutlineOrientation(const Outline& points) {
  const std::size_t n = points.size();
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const Point3D& p = points[i];
    const Point3D& q = points[i + 1];
    // The edge's line is a*x + b*y + c = 0. For p=(0,0) and q=(1,0): a=0, b=-1, c=0. A point (0,1)
    // then gives a side of -1, so an outline (0,0),(1,0),(0,1) has orientation 1.
    const double a = q.y - p.y;
    const double b = -(q.x - p.x);
    const double c = -a * p.x - b * p.y;
    int positive = 0, negative = 0;
    for (std::size_t k = 0; k < n; ++k) {
      // A point on the line counts for neither side, so an edge with all other points collinear
      // decides nothing.
      if (k == i || k == i + 1) continue;
      const double side = a * points[k].x + b * points[k].y + c;
      if (side > 0) ++positive;
      if (side < 0) ++negative;
    }
    if (positive > 0 && negative == 0) return 0;
    if (negative > 0 && positive == 0) return 1;
  }
  return -1;
}

void OrientContour(Outline& points, int wanted) {
  const int orientation = OutlineOrientation(points);
  if (orientation != -1 && orientation != wanted) std::reverse(points.begin(), points.end());
}

void MirrorOntoPositiveX(Outline& points) {
  // Only interior points are tested, so a first or last point with x < 0 never causes mirroring on
  // its own.
  const bool mirrored = points.size() > 2 && std::any_of(points.begin() + 1, points.end() - 1,
                                                         [](const Point3D& p) { return p.x < 0; });
  if (!mirrored) return;
  for (Point3D& p : points) p.x = -p.x;
}

Outline WeldProfile(const Outline& profile, bool closed) {
  return WeldOutline(profile, WeldTolerance(profile), closed);
}

void WriteTriangle(std::ostream& os, long a, long b, long c) {
  os << "{ 1\n\t{ 3 " << a << ' ' << b << ' ' << c << "}\n\n}\n";
}

ToolMeshText::ToolMeshText(const std::vector<Point3D>& points) {
  MergedVertices merged;
  vertexOf_.reserve(points.size());
  // vertexOf_[i] is the merged number of the tool's vertex i; equal points share a single number.
  for (const Point3D& p : points) vertexOf_.push_back(merged.Add(p));
  merged_ = merged.Points();
  // The classic locale keeps the integers in the face text free of grouping separators, whatever
  // the global locale is.
  text_.imbue(std::locale::classic());
}

void ToolMeshText::WriteVertices(std::ostream& os, const char* prefix) const {
  for (const Point3D& p : merged_) {
    os << prefix;
    WriteExactPoint(os, p, " ");
    os << '\n';
  }
}

void ToolMeshText::Triangle(long a, long b, long c) {
  // Callers must pass tool numbers below the point count given to the constructor; they are not
  // checked here.
  const std::uint32_t x = vertexOf_[a], y = vertexOf_[b], z = vertexOf_[c];
  // Skipped without counting it, for example a triangle whose two corners merged into one pole.
  if (x == y || y == z || x == z) return;
  WriteTriangle(text_, x, y, z);
  ++faces_;
}

void ToolMeshText::Face(const std::vector<std::vector<long>>& loops, const LoopWriter& write) {
  std::vector<std::vector<std::uint32_t>> kept;
  for (const std::vector<long>& loop : loops) {
    std::vector<std::uint32_t> merged;
    for (const long v : loop) merged.push_back(vertexOf_[v]);
    merged = ProperLoop(merged);
    if (merged.empty() && kept.empty()) return;
    if (!merged.empty()) kept.push_back(std::move(merged));
  }
  if (kept.empty()) return;
  write(text_, kept);
  ++faces_;
}

namespace {

// The ring angles: rings of them from 0, each divisions-th of alpha apart,
// the last at alpha itself when the turn is not full.
std::vector<double> RingAngles(int rings, int divisions, double alpha) {
  std::vector<double> angles;
  // k reaches divisions only for a partial turn (rings = divisions + 1), so that the last ring
  // lies at alpha exactly. For divisions 4 over a quarter turn this gives 0, pi/8, pi/4, 3pi/8 and
  // pi/2. For a full turn it gives four rings: 0, pi/2, pi and 3pi/2.
  for (int k = 0; k < rings; ++k) angles.push_back(k == divisions ? alpha : alpha * k / divisions);
  return angles;
}

// Points first .. last - 1 of the profile on every ring.
void AddRings(std::vector<Point3D>& points, const Outline& profile, std::size_t first, std::size_t last,
              const std::vector<double>& angles) {
  for (double theta : angles) {
    const double c = std::cos(theta), s = std::sin(theta);
    for (std::size_t i = first; i < last; ++i) {
      const Point3D& p = profile[i];
      // The profile's x is the radius and its y becomes the height z.
      points.push_back(Point3D{p.x * c, p.x * s, p.y});
    }
  }
}

// An open profile: the two poles, then its m interior points on each ring.
void OpenRevolutionFaces(ToolMeshText& mesh, long n, long R, bool full) {
  // Vertices 0 and 1 are the poles; ring k's interior points occupy r(k) .. s(k). With n = 5 (m =
  // 3), ring 1 holds 5..7.
  const long m = n - 2;
  auto r = [m](long k) { return 2 + k * m; };
  auto s = [m, &r](long k) { return r(k) + m - 1; };
  for (long k = 0; k + 1 < R; ++k) mesh.Triangle(0, r(k + 1), r(k));
  if (full) mesh.Triangle(0, r(0), r(R - 1));
  // The fan around the second pole runs in the opposite order to the first pole's fan.
  for (long k = 0; k + 1 < R; ++k) mesh.Triangle(1, s(k), s(k + 1));
  if (full) mesh.Triangle(1, s(R - 1), s(0));
  // Each quad between neighbouring rings is split into two triangles.
  for (long k = 0; k + 1 < R; ++k) {
    for (long j = 0; j + 1 < m; ++j) {
      const long a = r(k) + j, b = r(k + 1) + j;
      mesh.Triangle(a, b, a + 1);
      mesh.Triangle(b, b + 1, a + 1);
    }
  }
  // A partial turn leaves the seam between the last ring and the first one open.
  if (!full) return;
  for (long j = 0; j + 1 < m; ++j) {
    const long a = r(R - 1) + j;
    mesh.Triangle(a, r(0) + j, a + 1);
    mesh.Triangle(r(0) + j, r(0) + j + 1, a + 1);
  }
}

// The band between ring d and ring e of n points each, closed around.
void Band(ToolMeshText& mesh, long d, long e, long n) {
  // This covers only the n-1 edges along the profile; the edge from the last point back to the
  // first is left to the caller.
  for (long j = 0; j + 1 < n; ++j) {
    mesh.Triangle(d + j, e + j, d + j + 1);
    mesh.Triangle(e + j, e + j + 1, d + j + 1);
  }
}

void ClosedRevolutionFaces(ToolMeshText& mesh, long n, long R, bool full) {
  for (long k = 0; k + 1 < R; ++k) {
    const long d = k * n, e = (k + 1) * n;
    Band(mesh, d, e, n);
    // These two triangles close each band across the edge from point n-1 back to point 0 of the
    // closed profile.
    mesh.Triangle(e - 1, e + n - 1, d);
    mesh.Triangle(e + n - 1, e, d);
  }
  if (!full) return;
  // L is the first vertex of the last ring.
  const long L = (R - 1) * n;
  Band(mesh, L, 0, n);
  mesh.Triangle(L + n - 1, n - 1, L);
  mesh.Triangle(n - 1, 0, L);
}

}  // namespace

void WriteRevolutionMesh(std::ostream& os, const Outline& given, bool open, int rings, double ang) {
  // The comparison is exact, so 359.999 counts as a partial turn with an extra ring.
  const bool full = ang == 360.0;
  const long R = full ? rings : rings + 1L;
  const std::vector<double> angles = RingAngles(static_cast<int>(R), rings, ang * (1.0 / 360.0) * 2.0 * 3.141592653589793);
  // A point on the axis makes one vertex, whatever ring it is on.
  Outline profile = given;
  const double tolerance = WeldTolerance(profile);
  for (Point3D& p : profile) {
    if (std::fabs(p.x) <= tolerance) p.x = 0.0;
  }
  std::vector<Point3D> points;
  const long n = static_cast<long>(profile.size());
  if (open) {
    // The poles sit on the axis at the heights of the first and last profile points, whatever
    // their x. n still counts them, so m = n - 2.
    points.push_back(Point3D{0.0, 0.0, profile.front().y});
    points.push_back(Point3D{0.0, 0.0, profile.back().y});
    AddRings(points, profile, 1, profile.size() - 1, angles);
  } else {
    AddRings(points, profile, 0, profile.size(), angles);
  }
  ToolMeshText mesh(points);
  if (open) {
    OpenRevolutionFaces(mesh, n, R, full);
  } else {
    ClosedRevolutionFaces(mesh, n, R, full);
  }
  // The counts are those left after merging vertices and dropping faces.
  os << "{ pbrep\n\tvertices\n" << mesh.VertexCount() << '\n';
  mesh.WriteVertices(os, "");
  os << "faces\n" << mesh.FaceCount() << '\n' << mesh.FaceText() << "}\n.\n";
}

void WriteExtrusionMesh(std::ostream& os, const Outline& profile, int move) {
  const long c = static_cast<long>(profile.size());
  const double h = move;
  std::vector<Point3D> points;
  // The bottom copy is numbered 0..c-1 at y=0, the top copy c..2c-1 at y=move; the profile's y
  // becomes z.
  for (const Point3D& p : profile) points.push_back(Point3D{p.x, 0.0, p.y});
  for (const Point3D& p : profile) points.push_back(Point3D{p.x + 0.0, 0.0 + h, p.y + 0.0});
  ToolMeshText mesh(points);
  const auto cap = [](std::ostream& out, const std::vector<std::vector<std::uint32_t>>& loops) {
    // Only the first loop is written, as the cap's single polygon.
    out << "{ 1 { " << loops[0].size() << ' ';
    for (const std::uint32_t v : loops[0]) out << v << ' ';
    out << " } }\n";
  };
  std::vector<long> first, second;
  for (long i = 0; i < c; ++i) first.push_back(i);
  // The top cap lists its vertices backwards, so it winds opposite to the bottom cap.
  for (long i = 2 * c - 1; i >= c; --i) second.push_back(i);
  mesh.Face({first}, cap);
  mesh.Face({second}, cap);
  for (long i = 0; i + 1 < c; ++i) {
    mesh.Triangle(i + 1, i, c + i);
    mesh.Triangle(i + 1, c + i, c + i + 1);
  }
  // These two triangles close the side between the last profile point and the first one.
  mesh.Triangle(c - 1, 2 * c - 1, 0);
  mesh.Triangle(0, 2 * c - 1, c);
  os << "{pbrep\n\tvertices\n" << mesh.VertexCount() << '\n';
  mesh.WriteVertices(os, "\t");
  os << "faces\n" << mesh.FaceCount() << "\n\n" << mesh.FaceText() << "}\n.\n";
}

}  // namespace zavo
