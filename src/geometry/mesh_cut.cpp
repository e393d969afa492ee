#include "geometry/mesh_cut.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "foundation/parallel_for.h"
#include "foundation/user_break.h"
#include "geometry/box_tree.h"
#include "geometry/mesh_sides.h"

namespace zavo {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Triangles of the first mesh handed to a thread at once, and blocks a
// thread takes between two progress reports.
constexpr std::uint32_t kBlock = 64;
// Triangles a thread prepares at once.
constexpr std::uint32_t kPrepare = 4096;
constexpr std::uint32_t kBlocksPerThread = 16;

// The largest absolute coordinate of the triangles (NaN and infinities
// left out), at least 1.
double Scale(const Seq<Tri3D>& a, const Seq<Tri3D>& b) {
  double m = 1.0;
  for (const Seq<Tri3D>* s : {&a, &b}) {
    for (std::uint32_t i = 0; i < s->Count(); ++i) {
      for (const Point3D& c : (*s)[i].corners) {
        for (const double v : {c.x, c.y, c.z}) {
          if (std::fabs(v) > m && std::isfinite(v)) m = std::fabs(v);
        }
      }
    }
  }
  return m;
}

// Where the triangle's part of any segment may lie. A segment that two
// triangles cross along lies on the line where the plane of each meets the
// other: on the first's plane at points whose projection along its axis lies
// in the projection of its corners, and so on the second's. So its points
// lie in both triangles' plane boxes (the box of those points of the plane,
// which holds the corners but for the rounding of the plane), grown by what
// rounding may add (1e-7 of the scale).
//
// Triangles that cut each other as coplanar meet within the tolerances of
// the cut (1e-9 of the scale across sides and planes, ToleranceReach) of
// both. A sliver (its tolerances reach far, or its normal, a cross product of
// two nearly parallel sides, may be off) is not held so: the pairs it may cut
// as coplanar are found apart. NaN for a triangle that never gets or gives
// a segment (no normal).
struct Reach {
  GEO_Box box;
  bool sliver = false;
};

// The points of the triangle's plane whose projection along its axis lies
// within the box of the projected corners, with the corners.
GEO_Box PlaneBox(const Tri3D& t, const Plane& plane) {
  const Point3D (&c)[3] = t.corners;
  int k1, k2;
  KeptAxes(t.axis, k1, k2);
  GEO_Box box;
  box.SetPoint(c[0]);
  box.Extend(c[1]);
  box.Extend(c[2]);
  const double u[2] = {std::min({Coord(c[0], k1), Coord(c[1], k1), Coord(c[2], k1)}),
                       std::max({Coord(c[0], k1), Coord(c[1], k1), Coord(c[2], k1)})};
  const double v[2] = {std::min({Coord(c[0], k2), Coord(c[1], k2), Coord(c[2], k2)}),
                       std::max({Coord(c[0], k2), Coord(c[1], k2), Coord(c[2], k2)})};
  for (const double a : u) {
    for (const double b : v) box.Extend(LiftToPlane({a, b}, plane, t.axis, k1, k2));
  }
  return box;
}

Reach ReachOf(const Tri3D& t, double scale) {
  const Point3D (&c)[3] = t.corners;
  const Plane plane = TrianglePlane(c[0], c[1], c[2]);
  const double normal = Length(plane.Normal());
  if (normal == 0.0) return {{kNaN, kNaN, kNaN, kNaN, kNaN, kNaN}, false};
  const GEO_Box box = PlaneBox(t, plane);
  const double base = 1e-7 * scale;
  // Two equal corners have no area in any projection: nothing is cut out of
  // such a triangle as coplanar.
  if (c[0] == c[1] || c[1] == c[2] || c[2] == c[0]) return {BoxTree::Grown(box, base), false};
  const double reach = ToleranceReach(c, 1e-9 * scale);
  if (normal >= 1e-3 && reach <= kSliverReach * scale) return {BoxTree::Grown(box, base + reach), false};
  return {BoxTree::Grown(box, base), true};
}

// The unit normal of the triangle as IntersectTriangles finds it.
Point3D UnitNormal(const Tri3D& t) {
  const Point3D n = TrianglePlane(t.corners[0], t.corners[1], t.corners[2]).Normal();
  const double l = Length(n);
  return {n.x / l, n.y / l, n.z / l};
}

// Whether IntersectTriangles may take the two normals for parallel (it does
// below 1e-8).
bool Parallel(const Point3D& a, const Point3D& b) { return Length(Cross(a, b)) < 2e-8; }

// A segment that a pair left on a triangle of the second mesh.
struct SecondSegment {
  std::uint32_t second;
  std::uint32_t first;
  Tri3DSIntr segment;
};

void CopyCorners(const Tri3D& from, Tri3D& to) {
  for (int k = 0; k < 3; ++k) to.corners[k] = from.corners[k];
  to.axis = from.axis;
  to.segments.SetSize(0);
}

void SetSegments(Tri3D& t, const Tri3DSIntr* begin, const Tri3DSIntr* end) {
  const auto n = static_cast<std::uint32_t>(end - begin);
  if (n == 0) return;
  const std::uint32_t at = t.segments.Count();
  t.segments.Resize(at + n);
  std::copy(begin, end, t.segments.Data() + at);
}

// The partners of each triangle of the first mesh that a sliver may cut as
// coplanar, beyond its box: every pair of a sliver and a triangle of the other
// mesh whose normals IntersectTriangles takes for parallel. Empty when there
// is no sliver.
std::vector<std::vector<std::uint32_t>> SliverPartners(const Seq<Tri3D>& first, const Seq<Tri3D>& second,
                                                       const RawVector<Reach>& reach, int threads) {
  const std::uint32_t n = first.Count(), m = second.Count();
  std::vector<std::uint32_t> slivers;
  for (std::uint32_t k = 0; k < n + m; ++k) {
    if (reach[k].sliver) slivers.push_back(k);
  }
  if (slivers.empty()) return {};
  std::vector<Point3D> normals(std::size_t{n} + m);
  ParallelFor((n + m + kPrepare - 1) / kPrepare, threads, [&](std::size_t b) {
    for (std::size_t k = b * kPrepare; k < std::min<std::size_t>(n + m, (b + 1) * kPrepare); ++k) {
      if (!std::isnan(reach[k].box.xmin)) {
        normals[k] = UnitNormal(k < n ? first[static_cast<std::uint32_t>(k)] : second[static_cast<std::uint32_t>(k - n)]);
      }
    }
  });
  // Each mesh's triangles by the x of their normals: unit normals within
  // 2e-8 of parallel have x within 3e-8 of each other or of each other's
  // negation.
  std::vector<std::pair<double, std::uint32_t>> byX[2];
  for (std::uint32_t k = 0; k < n + m; ++k) {
    if (!std::isnan(reach[k].box.xmin) && !std::isnan(normals[k].x)) byX[k < n ? 0 : 1].push_back({normals[k].x, k});
  }
  for (auto& sorted : byX) std::sort(sorted.begin(), sorted.end());
  // Each sliver's pairs (first, second), found on the threads.
  std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>> pairs(slivers.size());
  ParallelFor(slivers.size(), threads, [&](std::size_t s) {
    const std::uint32_t k = slivers[s];
    const std::vector<std::pair<double, std::uint32_t>>& other = byX[k < n ? 1 : 0];
    std::vector<std::uint32_t> found;
    for (const double x : {normals[k].x, -normals[k].x}) {
      auto it = std::lower_bound(other.begin(), other.end(), std::pair{x - 3e-8, std::uint32_t{0}});
      for (; it != other.end() && it->first <= x + 3e-8; ++it) {
        if (Parallel(normals[k], normals[it->second])) found.push_back(it->second);
      }
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    for (const std::uint32_t o : found) pairs[s].push_back(k < n ? std::pair{k, o - n} : std::pair{o, k - n});
  });
  std::vector<std::vector<std::uint32_t>> partners(n);
  for (const auto& found : pairs) {
    for (const auto& [i, j] : found) partners[i].push_back(j);
  }
  return partners;
}

}  // namespace

bool CutTriangles(Seq<Tri3D>& first, Seq<Tri3D>& second, int threads,
                  const std::function<void(std::uint32_t)>& done) {
  const std::uint32_t n = first.Count(), m = second.Count();
  const double scale = Scale(first, second);
  RawVector<Reach> reach(std::size_t{n} + m);
  RawVector<GEO_Box> boxes(m);
  ParallelFor((n + m + kPrepare - 1) / kPrepare, threads, [&](std::size_t b) {
    for (std::size_t k = b * kPrepare; k < std::min<std::size_t>(n + m, (b + 1) * kPrepare); ++k) {
      reach[k] = ReachOf(k < n ? first[static_cast<std::uint32_t>(k)] : second[static_cast<std::uint32_t>(k - n)], scale);
      if (k >= n) boxes[k - n] = reach[k].box;
    }
  });
  if (BreakRequested()) return false;
  const BoxTree tree(std::move(boxes), threads);
  const std::vector<std::vector<std::uint32_t>> coplanar = SliverPartners(first, second, reach, threads);
  if (BreakRequested()) return false;

  const std::uint32_t blocks = (n + kBlock - 1) / kBlock;
  std::vector<std::vector<SecondSegment>> marks(blocks);
  const auto cutBlock = [&](std::uint32_t b) {
    Tri3D one, two;
    std::vector<std::uint32_t> partners;
    std::vector<Tri3DSIntr> mine;
    const std::uint32_t end = std::min(n, (b + 1) * kBlock);
    for (std::uint32_t i = b * kBlock; i < end; ++i) {
      if (BreakRequested()) return;
      const GEO_Box& box = reach[i].box;
      partners.clear();
      tree.ForEach([&box](const GEO_Box& b) { return BoxTree::Overlap(b, box); },
                   [&partners](std::uint32_t j) { partners.push_back(j); });
      if (!coplanar.empty()) partners.insert(partners.end(), coplanar[i].begin(), coplanar[i].end());
      std::sort(partners.begin(), partners.end());
      partners.erase(std::unique(partners.begin(), partners.end()), partners.end());
      mine.clear();
      for (const std::uint32_t j : partners) {
        CopyCorners(first[i], one);
        CopyCorners(second[j], two);
        IntersectTriangles(one, two);
        for (std::uint32_t s = 0; s < one.segments.Count(); ++s) mine.push_back(one.segments[s]);
        for (std::uint32_t s = 0; s < two.segments.Count(); ++s) marks[b].push_back({j, i, two.segments[s]});
      }
      SetSegments(first[i], mine.data(), mine.data() + mine.size());
    }
  };

  const std::uint32_t perRound = std::max(1, threads) * kBlocksPerThread;
  for (std::uint32_t from = 0; from < blocks; from += perRound) {
    const std::uint32_t to = std::min(blocks, from + perRound);
    ParallelFor(to - from, threads, [&](std::size_t k) { cutBlock(from + static_cast<std::uint32_t>(k)); });
    if (BreakRequested()) return false;
    for (std::uint32_t i = from * kBlock; i < std::min(n, to * kBlock); ++i) done(i);
  }

  // The second mesh's segments by triangle, each triangle's in the order of
  // the first mesh's triangles that left them.
  std::vector<SecondSegment> all;
  for (std::vector<SecondSegment>& block : marks) all.insert(all.end(), block.begin(), block.end());
  std::stable_sort(all.begin(), all.end(),
                   [](const SecondSegment& a, const SecondSegment& b) { return a.second < b.second; });
  std::vector<Tri3DSIntr> run;
  for (std::size_t k = 0; k < all.size();) {
    std::size_t end = k;
    run.clear();
    while (end < all.size() && all[end].second == all[k].second) run.push_back(all[end++].segment);
    SetSegments(second[all[k].second], run.data(), run.data() + run.size());
    k = end;
  }
  return true;
}

}  // namespace zavo
