/*
 * Sweeps closed profiles along a path into pbrep files. SweepToBRep welds the profiles, groups
 * them into regions with FindRegions, names the outputs and has every name accepted before writing
 * anything. It then builds the path (SweepPath), its frames (PathFrames) and its scales
 * (PathScales), and writes each region through WriteText, WriteSweepMesh and WriteSweepLog.
 * Profiles are turned into Polygon2D outlines only to test which one lies in which.
 */
#include "editor/modules/sweep_to_brep.h"

#include <cmath>
#include <locale>
#include <ostream>

#include "foundation/atomic_file.h"
#include "geometry/geo_text.h"
#include "geometry/polygon2d.h"
#include "models/curved/deform_graph.h"

namespace zavo {

namespace {

// z is dropped: containment is judged in the profile plane alone.
Polygon2D OutlinePolygon(const Outline& profile) {
  Polygon2D polygon(static_cast<unsigned>(profile.size()));
  for (const Point3D& p : profile) polygon.Append(Point2D{p.x, p.y});
  return polygon;
}

// Only the first point is tested, with an odd crossing count meaning inside; an empty outline is
// never inside.
bool LiesIn(const Outline& inner, const Polygon2D& outer) {
  if (inner.empty()) return false;
  return outer.CountCrossings(Point2D{inner.front().x, inner.front().y}) % 2 == 1;
}

}  // namespace

std::vector<Region> FindRegions(const std::vector<Outline>& profiles) {
  const std::size_t c = profiles.size();
  std::vector<Polygon2D> outlines;
  for (const Outline& profile : profiles) outlines.push_back(OutlinePolygon(profile));
  // free marks the profiles not yet taken by a region.
  std::vector<bool> free(c, true);
  // Whether profile i lies in a free profile other than i.
  auto inOtherFree = [&](std::size_t i) {
    for (std::size_t j = 0; j < c; ++j) {
      if (j != i && free[j] && LiesIn(profiles[i], outlines[j])) return true;
    }
    return false;
  };
  std::vector<Region> regions;
  // Each pass takes one outer contour. Example: A holds B, which holds C. In pass 1, A is the
  // outer and B is its hole; C is no hole because it lies in the still free B. In pass 2, A and B
  // are taken, so C lies in no free profile and becomes an outer of its own.
  for (bool started = true; started;) {
    started = false;
    std::size_t outer = 0;
    // The `!started` condition stops the scan at the first outer found.
    for (std::size_t i = 0; i < c && !started; ++i) {
      if (!free[i] || inOtherFree(i)) continue;
      regions.push_back(Region{profiles[i]});
      free[i] = false;
      outer = i;
      started = true;
    }
    if (!started) break;
    // Every hole at once: the free profiles inside the outer contour and in
    // no other free one (an island inside a hole starts a region later).
    std::vector<std::size_t> holes;
    for (std::size_t i = 0; i < c; ++i) {
      if (free[i] && LiesIn(profiles[i], outlines[outer]) && !inOtherFree(i)) holes.push_back(i);
    }
    // Holes are marked only after the scan; marking during it would free C in the example above
    // from B and make it a second hole of A.
    for (const std::size_t i : holes) {
      regions.back().push_back(profiles[i]);
      free[i] = false;
    }
  }
  for (Region& region : regions) {
    for (std::size_t k = 0; k < region.size(); ++k) OrientContour(region[k], k == 0 ? 0 : 1);
  }
  return regions;
}

std::vector<Point3D> SweepPath(const std::vector<Point3D>& path) {
  std::vector<Point3D> points;
  for (const Point3D& p : path) {
    // Equality is exact, so points that are nearly equal both stay.
    if (points.empty() || !(points.back() == p)) points.push_back(p);
  }
  // One point, or only repeats of one point, leave fewer than two and give the default line along
  // z.
  if (points.size() < 2) return {Point3D{0, 0, 0}, Point3D{0, 0, 1}};
  return points;
}

std::vector<PathFrame> PathFrames(const std::vector<Point3D>& path) {
  const std::size_t n = path.size();
  std::vector<PathFrame> frames(n);
  for (std::size_t j = 0; j < n; ++j) {
    Point3D t;
    if (j == 0) {
      // End tangents use their single segment; SweepPath's weld keeps that segment nonzero.
      t = UnitVector(path[1] - path[0]);
    } else if (j + 1 == n) {
      t = UnitVector(path[j] - path[j - 1]);
    } else {
      const Point3D incoming = UnitVector(path[j] - path[j - 1]);
      // The half sum is not unit: for a right-angle turn its length is about 0.707.
      t = 0.5 * (UnitVector(path[j + 1] - path[j]) + incoming);
      // A path that turns straight back: the frame follows the way in.
      if (Length(t) < 1e-12) t = incoming;
    }
    // Example: t = (0, 0, 1) gives a = (1, 0, 0) and b = (0, 1, 0), so on the default path the
    // profile's x and y stay the world's x and y.
    Point3D u{0, 1, 0};
    Point3D a = Cross(u, t);
    // The test is exact, so a tangent only nearly along y still uses (0, 1, 0).
    if (a.x == 0 && a.y == 0 && a.z == 0) {
      u = Point3D{1, 0, 0};
      a = Cross(u, t);
    }
    a = UnitVector(a);
    frames[j] = PathFrame{t, a, UnitVector(Cross(t, a))};
  }
  return frames;
}

std::vector<double> PathScales(const CG_PathControl* control, std::size_t n) {
  std::vector<double> scales(n, 1.0);
  if (control == nullptr) return scales;
  const double min = control->ParamMin(), max = control->ParamMax();
  for (std::size_t j = 0; j < n; ++j) {
    // Example: with n = 4 on [0, 1], the parameters are 0, 0.25, 0.5 and 0.75.
    scales[j] = control->PointAt(min + static_cast<double>(j) * (max - min) / static_cast<double>(n));
  }
  return scales;
}

void WriteSweepMesh(std::ostream& os, const Region& region, const std::vector<Point3D>& path,
                    const std::vector<PathFrame>& frames, const std::vector<double>& scales) {
  // M is the number of points in one ring over all contours; ring j holds points j*M to j*M+M-1,
  // with the contours in region order.
  long M = 0;
  for (const Outline& contour : region) M += static_cast<long>(contour.size());
  const long N = static_cast<long>(path.size());
  std::vector<Point3D> points;
  points.reserve(static_cast<std::size_t>(N * M));
  for (long j = 0; j < N; ++j) {
    const PathFrame& f = frames[j];
    for (const Outline& contour : region) {
      // q.x runs along a, q.y along b and q.z along t; the point is scaled about the profile
      // origin, then moved to the path point.
      for (const Point3D& q : contour) points.push_back(scales[j] * (q.x * f.a + q.y * f.b + q.z * f.t) + path[j]);
    }
  }
  ToolMeshText mesh(points);
  // The caps: a face of one loop per contour, the vertex numbers upward from
  // the first ring, downward on the last.
  const auto cap = [](std::ostream& out, const std::vector<std::vector<std::uint32_t>>& loops) {
    out << " { " << loops.size() << '\n';
    for (const std::vector<std::uint32_t>& loop : loops) {
      out << "\t{ " << loop.size() << ' ';
      for (const std::uint32_t v : loop) out << v << ' ';
      out << "}\n";
    }
    out << "}\n";
  };
  // Example: one contour of 4 points and N = 3. The first cap is 0, 1, 2, 3 and the last cap
  // starts at offset 8 and reads 11, 10, 9, 8.
  for (const bool last : {false, true}) {
    std::vector<std::vector<long>> loops;
    long offset = last ? (N - 1) * M : 0;
    for (const Outline& contour : region) {
      const long m = static_cast<long>(contour.size());
      std::vector<long>& loop = loops.emplace_back();
      for (long i = 0; i < m; ++i) loop.push_back(last ? offset + m - 1 - i : offset + i);
      offset += m;
    }
    mesh.Face(loops, cap);
  }
  // Each pair of rings is joined contour by contour with two triangles per edge. Example: with m =
  // 4, d = 0 and e = 4, i = 0 gives (1, 0, 4) and (1, 4, 5); the closing pair is (3, 7, 0) and (0,
  // 7, 4).
  for (long j = 0; j + 1 < N; ++j) {
    long d = j * M, e = (j + 1) * M;
    for (const Outline& contour : region) {
      const long m = static_cast<long>(contour.size());
      for (long i = 0; i + 1 < m; ++i) {
        mesh.Triangle(d + i + 1, d + i, e + i);
        mesh.Triangle(d + i + 1, e + i, e + i + 1);
      }
      mesh.Triangle(d + m - 1, e + m - 1, d);
      mesh.Triangle(d, e + m - 1, e);
      d += m;
      e += m;
    }
  }
  os << "{pbrep\n\tvertices\n" << mesh.VertexCount() << '\n';
  mesh.WriteVertices(os, "");
  os << "faces\n" << mesh.FaceCount() << "\n\n" << mesh.FaceText() << "}\n.\n";
}

void WriteSweepLog(std::ostream& os, const std::vector<PathFrame>& frames) {
  for (const PathFrame& frame : frames) {
    const Point3D& t = frame.t;
    // These are the angles of a tangent along z. acos lies in [0, π], so the sign of t.y does not
    // show in az.
    double az = 0.0, ay = 3.141592653589793 / 2;
    if (t.x != 0 || t.y != 0) {
      const double w = std::sqrt(t.x * t.x + t.y * t.y);
      az = std::acos(t.x / w);
      ay = std::acos(w / Length(t));
    }
    Transformation turnZ, turnY, turn;
    RotationZTransformation(turnZ, az);
    RotationYTransformation(turnY, ay);
    ComposeTransformations(turn, turnY, turnZ);
    os << "dir = ";
    WritePoint3D(t, os);
    os << "\naz= " << az << "   ay= " << ay << '\n';
    WritePoint3D(TransformPoint(turn, t), os);
    os << '\n';
    WritePoint3D(TransformPoint(turn, Point3D{1, 0, 0}), os);
    os << '\n';
  }
}

std::vector<std::string> SweepOutputNames(const std::string& base, std::size_t k) {
  // k = 0 gives no names; SweepToBRep returns before that case arises.
  if (k == 1) return {base};
  std::vector<std::string> names;
  for (std::size_t i = 0; i < k; ++i) names.push_back(base + "_" + std::to_string(i));
  return names;
}

namespace {

// The text written whole to the file, in the classic locale.
bool WriteText(const std::string& file, const std::function<void(std::ostream&)>& write) {
  // The classic locale writes decimal points as '.' whatever the user's locale; the stream state
  // after writing decides success.
  return WriteFileAtomically(file, [&write](std::ostream& os) {
    os.imbue(std::locale::classic());
    write(os);
    return static_cast<bool>(os);
  });
}

}  // namespace

int SweepToBRep(const std::vector<Outline>& profiles, const std::vector<Point3D>* path,
                const CG_PathControl* control, const std::string& baseName, std::vector<std::string>& names,
                const SweepHooks& hooks) {
  // Clearing names first leaves them empty on every return of 0.
  names.clear();
  // Points that repeat the one before them (a curve's doubled control
  // points, a sampled outline's end on its start) make no side faces.
  std::vector<Outline> welded;
  for (const Outline& profile : profiles) welded.push_back(WeldProfile(profile, true));
  const std::vector<Region> regions = FindRegions(welded);
  if (regions.empty()) return 0;
  const std::vector<std::string> outputs = SweepOutputNames(baseName, regions.size());
  // All names are checked before any file is written, so a refusal leaves the disk untouched.
  if (hooks.acceptName) {
    for (const std::string& name : outputs) {
      if (!hooks.acceptName(name)) return 0;
    }
  }
  const std::vector<Point3D> points = SweepPath(path != nullptr ? *path : std::vector<Point3D>{});
  const std::vector<PathFrame> frames = PathFrames(points);
  // There is one scale per path point after welding, matching frames.
  const std::vector<double> scales = PathScales(control, points.size());
  for (std::size_t k = 0; k < regions.size(); ++k) {
    WriteText("ftest.log", [&](std::ostream& os) { WriteSweepLog(os, frames); });
    const std::string file = outputs[k] + ".brp";
    // A failed file stops the loop; files already written for earlier regions remain.
    if (!WriteText(file, [&](std::ostream& os) { WriteSweepMesh(os, regions[k], points, frames, scales); })) {
      if (hooks.message) hooks.message("Cannot write " + file);
      return 0;
    }
  }
  // names is filled only once every file has been written.
  names = outputs;
  return 1;
}

}  // namespace zavo
