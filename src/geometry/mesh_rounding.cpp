#include "geometry/mesh_rounding.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "foundation/raw_vector.h"
#include "geometry/box_tree.h"
#include "geometry/exact_predicates.h"
#include "geometry/triangle_contact.h"

namespace zavo {

namespace {

constexpr std::uint32_t kNoTriangle = 0xffffffffu;
// Triangles changed since the box tree was built that are looked at one by
// one before it is built again.
constexpr std::size_t kLooseLimit = 512;
constexpr int kRounds = 6;

struct Side {
  double length;
  std::uint32_t a, b;
};

double Spread(const Point3D& p, const Point3D& q) {
  return std::max({std::fabs(p.x - q.x), std::fabs(p.y - q.y), std::fabs(p.z - q.z)});
}

bool Holds(const TriangleCorners& t, std::uint32_t v) { return t[0] == v || t[1] == v || t[2] == v; }

class Mender {
public:
  Mender(std::vector<Point3D>& points, const std::vector<char>& movable, std::vector<TriangleCorners>& triangles)
      : points_(points), movable_(movable), triangles_(triangles), at_(points.size()), gone_(triangles.size(), 0),
        loose_(triangles.size(), 0) {
    for (std::uint32_t t = 0; t < triangles.size(); ++t) {
      for (const std::uint32_t v : triangles[t]) at_[v].push_back(t);
    }
    Build();
  }

  // Drops each two triangles on the same three corners wound opposite ways:
  // a fin that bounds nothing, left where a rounding flattened a sliver.
  void DropTwins() {
    struct Keyed {
      std::array<std::uint32_t, 3> corners;  // in increasing order
      bool even;                             // wound as that order
      std::uint32_t triangle;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(triangles_.size());
    for (std::uint32_t t = 0; t < triangles_.size(); ++t) {
      const TriangleCorners& c = triangles_[t];
      if (movable_[c[0]] == 0 && movable_[c[1]] == 0 && movable_[c[2]] == 0) continue;
      std::array<std::uint32_t, 3> sorted = {c[0], c[1], c[2]};
      std::sort(sorted.begin(), sorted.end());
      // Turned to start at its least corner, the triangle is wound as the
      // order when its second corner is the smaller of the others.
      const int first = c[0] == sorted[0] ? 0 : (c[1] == sorted[0] ? 1 : 2);
      keyed.push_back({sorted, c[static_cast<std::size_t>((first + 1) % 3)] == sorted[1], t});
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& x, const Keyed& y) {
      return x.corners != y.corners ? x.corners < y.corners : x.even < y.even;
    });
    for (std::size_t k = 0; k + 1 < keyed.size();) {
      std::size_t end = k;
      while (end < keyed.size() && keyed[end].corners == keyed[k].corners) ++end;
      // Pairs of one wound each way.
      std::size_t odd = k, even = k;
      while (even < end && !keyed[even].even) ++even;
      for (std::size_t e = even; odd < even && e < end; ++odd, ++e) {
        gone_[keyed[odd].triangle] = 1;
        gone_[keyed[e].triangle] = 1;
      }
      k = end;
    }
  }

  // Collapses each side no longer than weld, shorter ones first.
  void CollapseShort(double weld) {
    std::vector<Side> sides;
    for (std::uint32_t t = 0; t < triangles_.size(); ++t) {
      for (int k = 0; k < 3; ++k) {
        const std::uint32_t a = triangles_[t][static_cast<std::size_t>(k)];
        const std::uint32_t b = triangles_[t][static_cast<std::size_t>((k + 1) % 3)];
        if (a > b || (movable_[a] == 0 && movable_[b] == 0)) continue;
        const double length = Spread(points_[a], points_[b]);
        if (length <= weld) sides.push_back({length, a, b});
      }
    }
    std::sort(sides.begin(), sides.end(), [](const Side& x, const Side& y) {
      return x.length != y.length ? x.length < y.length : (x.a != y.a ? x.a < y.a : x.b < y.b);
    });
    for (const Side& s : sides) TryEitherWay(s.a, s.b);
  }

  // The pairs of live triangles that meet wrongly, one of them with a
  // rounded corner or changed.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> Crossings() {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
    for (std::uint32_t t = 0; t < triangles_.size(); ++t) {
      if (gone_[t] != 0) continue;
      const TriangleCorners& c = triangles_[t];
      if (movable_[c[0]] == 0 && movable_[c[1]] == 0 && movable_[c[2]] == 0 && loose_[t] == 0) continue;
      Near(c, [&](std::uint32_t u) {
        if (u == t) return false;
        const TriangleCorners& o = triangles_[u];
        const bool checkedFromU = u < t && (movable_[o[0]] != 0 || movable_[o[1]] != 0 || movable_[o[2]] != 0 || loose_[u] != 0);
        if (!checkedFromU && TrianglesCross(points_, c, o)) pairs.push_back({std::min(t, u), std::max(t, u)});
        return false;
      });
    }
    std::sort(pairs.begin(), pairs.end());
    pairs.erase(std::unique(pairs.begin(), pairs.end()), pairs.end());
    return pairs;
  }

  // Mends one pair by the shortest side of the two that collapses.
  bool Mend(std::uint32_t t, std::uint32_t u, double reach) {
    if (gone_[t] != 0 || gone_[u] != 0) return true;
    std::vector<Side> sides;
    for (const std::uint32_t x : {t, u}) {
      for (int k = 0; k < 3; ++k) {
        const std::uint32_t a = triangles_[x][static_cast<std::size_t>(k)];
        const std::uint32_t b = triangles_[x][static_cast<std::size_t>((k + 1) % 3)];
        if (movable_[a] == 0 && movable_[b] == 0) continue;
        const double length = Spread(points_[a], points_[b]);
        if (length <= reach) sides.push_back({length, a, b});
      }
    }
    std::sort(sides.begin(), sides.end(), [](const Side& x, const Side& y) { return x.length < y.length; });
    for (const Side& s : sides) {
      if (TryEitherWay(s.a, s.b)) return true;
    }
    if (TryPush(t, u, reach) || TryPush(u, t, reach)) return true;
    // Else a side of either turned to the other diagonal of the two
    // triangles on it, where they lie in one plane but for reach.
    for (const std::uint32_t x : {t, u}) {
      for (int k = 0; k < 3; ++k) {
        if (gone_[x] == 0 && TryFlip(x, k, reach)) return true;
      }
    }
    return false;
  }

  void Finish() {
    std::size_t kept = 0;
    for (std::size_t t = 0; t < triangles_.size(); ++t) {
      if (gone_[t] == 0) triangles_[kept++] = triangles_[t];
    }
    triangles_.resize(kept);
  }

private:
  void Build() {
    RawVector<GEO_Box> boxes(triangles_.size());
    for (std::uint32_t t = 0; t < triangles_.size(); ++t) boxes[t] = BoxOf(triangles_[t]);
    tree_ = BoxTree(std::move(boxes));
    for (const std::uint32_t t : looseList_) loose_[t] = 0;
    looseList_.clear();
  }

  GEO_Box BoxOf(const TriangleCorners& c) const {
    GEO_Box box;
    box.SetPoint(points_[c[0]]);
    box.Extend(points_[c[1]]);
    box.Extend(points_[c[2]]);
    return box;
  }

  // Calls near(u) for each live triangle u whose box touches the
  // triangle's, until it answers true; true then.
  template <class Near>
  bool NearDo(const TriangleCorners& c, const Near& near) const {
    const GEO_Box box = BoxOf(c);
    bool stop = false;
    tree_.ForEach([&](const GEO_Box& b) { return !stop && BoxTree::Overlap(b, box); },
                  [&](std::uint32_t u) {
                    if (!stop && gone_[u] == 0 && loose_[u] == 0) stop = near(u);
                  });
    for (const std::uint32_t u : looseList_) {
      if (stop) break;
      if (gone_[u] == 0 && BoxTree::Overlap(BoxOf(triangles_[u]), box)) stop = near(u);
    }
    return stop;
  }
  template <class F>
  void Near(const TriangleCorners& c, const F& f) const {
    NearDo(c, f);
  }

  bool TryEitherWay(std::uint32_t a, std::uint32_t b) {
    // The end that stays: one that may not move, else the lower number.
    if (movable_[a] == 0 || (movable_[b] != 0 && a < b)) std::swap(a, b);
    if (movable_[a] == 0) return false;
    if (TryCollapse(a, b)) return true;
    return movable_[b] != 0 && TryCollapse(b, a);
  }

  // Moves a rounded corner x of triangle t, not one of u's, across the
  // plane of u, or further from it, to a few units of its last place beyond
  // where it lies (no further than reach), where that leaves no triangle at
  // x flat or meeting another wrongly.
  bool TryPush(std::uint32_t t, std::uint32_t u, double reach) {
    const TriangleCorners o = triangles_[u];
    const Point3D a = points_[o[0]], b = points_[o[1]], c = points_[o[2]];
    Point3D n = Cross(b - a, c - a);
    const double ln = Length(n);
    if (!(ln > 0)) return false;
    n = n * (1.0 / ln);
    // The side of the plane n points to.
    const int up = Orient3D(a, b, c, a + n);
    if (up == 0) return false;
    const TriangleCorners mine = triangles_[t];
    for (const std::uint32_t x : mine) {
      if (movable_[x] == 0 || Holds(o, x)) continue;
      const Point3D p = points_[x];
      const double d = Dot(p - a, n);
      const double margin = 16 * std::ldexp(std::max({std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)}), -52);
      for (const double side : {-1.0, 1.0}) {
        const double to = side * (std::fabs(d) + margin);
        if (std::fabs(to - d) > reach) continue;
        points_[x] = p + n * (to - d);
        if (Orient3D(a, b, c, points_[x]) == (to > 0 ? up : -up) && Clear(x)) return true;
        points_[x] = p;
      }
    }
    return false;
  }

  // Whether the live triangles at x, with x where it is now, are none flat
  // and meet nothing wrongly; marked changed then.
  bool Clear(std::uint32_t x) {
    std::vector<std::uint32_t> around;
    for (const std::uint32_t y : at_[x]) {
      if (gone_[y] != 0 || !Holds(triangles_[y], x)) continue;
      if (std::find(around.begin(), around.end(), y) != around.end()) continue;
      const TriangleCorners& c = triangles_[y];
      const Point3D& p = points_[c[0]];
      const Point3D& q = points_[c[1]];
      const Point3D& r = points_[c[2]];
      if (Orient2DAlong(0, p, q, r) == 0 && Orient2DAlong(1, p, q, r) == 0 && Orient2DAlong(2, p, q, r) == 0) return false;
      around.push_back(y);
    }
    for (std::size_t k = 0; k < around.size(); ++k) {
      for (std::size_t j = k + 1; j < around.size(); ++j) {
        if (TrianglesCross(points_, triangles_[around[k]], triangles_[around[j]])) return false;
      }
      const TriangleCorners c = triangles_[around[k]];
      const bool crossed = NearDo(c, [&](std::uint32_t z) {
        return std::find(around.begin(), around.end(), z) == around.end() && TrianglesCross(points_, c, triangles_[z]);
      });
      if (crossed) return false;
    }
    for (const std::uint32_t y : around) {
      if (loose_[y] == 0) {
        loose_[y] = 1;
        looseList_.push_back(y);
      }
    }
    if (looseList_.size() > kLooseLimit) Build();
    return true;
  }

  // Turns side k of triangle t, p-q of (p, q, r), and the triangle (q, p,
  // s) across it into (p, s, r) and (s, q, r), where r-s is no side yet,
  // the lines p-q and r-s pass within reach of each other and nothing goes
  // wrong.
  bool TryFlip(std::uint32_t t, int k, double reach) {
    const TriangleCorners c = triangles_[t];
    const std::uint32_t p = c[static_cast<std::size_t>(k)], q = c[static_cast<std::size_t>((k + 1) % 3)];
    const std::uint32_t r = c[static_cast<std::size_t>((k + 2) % 3)];
    std::uint32_t across = kNoTriangle, s = kNoTriangle;
    for (const std::uint32_t x : at_[q]) {
      if (gone_[x] != 0 || x == t) continue;
      const TriangleCorners& o = triangles_[x];
      for (int j = 0; j < 3; ++j) {
        if (o[static_cast<std::size_t>(j)] == q && o[static_cast<std::size_t>((j + 1) % 3)] == p) {
          if (across != kNoTriangle && across != x) return false;  // more than one: an edge where solids touch
          across = x;
          s = o[static_cast<std::size_t>((j + 2) % 3)];
        }
      }
    }
    if (across == kNoTriangle || s == r) return false;
    for (const std::uint32_t x : at_[r]) {
      if (gone_[x] == 0 && Holds(triangles_[x], r) && Holds(triangles_[x], s)) return false;
    }
    // The distance between the lines p-q and r-s.
    const Point3D d1 = points_[q] - points_[p], d2 = points_[s] - points_[r];
    const Point3D n = Cross(d1, d2);
    const double ln = Length(n);
    if (!(ln > 0) || std::fabs(Dot(points_[r] - points_[p], n)) / ln > reach) return false;
    const std::vector<TriangleCorners> after = {{p, s, r}, {s, q, r}};
    for (const TriangleCorners& a : after) {
      if (Orient2DAlong(0, points_[a[0]], points_[a[1]], points_[a[2]]) == 0 &&
          Orient2DAlong(1, points_[a[0]], points_[a[1]], points_[a[2]]) == 0 &&
          Orient2DAlong(2, points_[a[0]], points_[a[1]], points_[a[2]]) == 0) {
        return false;
      }
    }
    if (TrianglesCross(points_, after[0], after[1])) return false;
    for (const TriangleCorners& a : after) {
      const bool crossed = NearDo(a, [&](std::uint32_t x) {
        return x != t && x != across && TrianglesCross(points_, a, triangles_[x]);
      });
      if (crossed) return false;
    }
    triangles_[t] = after[0];
    triangles_[across] = after[1];
    at_[s].push_back(t);
    at_[r].push_back(across);
    for (const std::uint32_t x : {t, across}) {
      if (loose_[x] == 0) {
        loose_[x] = 1;
        looseList_.push_back(x);
      }
    }
    if (looseList_.size() > kLooseLimit) Build();
    return true;
  }

  // Moves u onto v where the side u-v may go; false otherwise.
  bool TryCollapse(std::uint32_t u, std::uint32_t v) {
    if (u == v) return false;
    std::vector<std::uint32_t> side, moved, third, nu, nv;
    for (const std::uint32_t t : at_[u]) {
      if (gone_[t] != 0 || !Holds(triangles_[t], u)) continue;
      if (std::find(side.begin(), side.end(), t) != side.end() || std::find(moved.begin(), moved.end(), t) != moved.end()) {
        continue;
      }
      const TriangleCorners& c = triangles_[t];
      const bool withV = Holds(c, v);
      (withV ? side : moved).push_back(t);
      for (const std::uint32_t x : c) {
        if (x != u && x != v) (withV ? third : nu).push_back(x);
      }
    }
    if (side.empty()) return false;
    for (const std::uint32_t t : at_[v]) {
      if (gone_[t] != 0 || !Holds(triangles_[t], v)) continue;
      for (const std::uint32_t x : triangles_[t]) {
        if (x != u && x != v) nv.push_back(x);
      }
    }
    std::sort(third.begin(), third.end());
    if (std::adjacent_find(third.begin(), third.end()) != third.end()) return false;
    std::sort(nu.begin(), nu.end());
    std::sort(nv.begin(), nv.end());
    nu.erase(std::unique(nu.begin(), nu.end()), nu.end());
    nv.erase(std::unique(nv.begin(), nv.end()), nv.end());
    std::vector<std::uint32_t> common;
    std::set_intersection(nu.begin(), nu.end(), nv.begin(), nv.end(), std::back_inserter(common));
    for (const std::uint32_t x : common) {
      if (!std::binary_search(third.begin(), third.end(), x)) return false;
    }
    // The triangles as they would be: none without area, none meeting
    // another wrongly.
    std::vector<TriangleCorners> after(moved.size());
    for (std::size_t k = 0; k < moved.size(); ++k) {
      after[k] = triangles_[moved[k]];
      for (std::uint32_t& x : after[k]) {
        if (x == u) x = v;
      }
      const Point3D& a = points_[after[k][0]];
      const Point3D& b = points_[after[k][1]];
      const Point3D& c = points_[after[k][2]];
      if (Orient2DAlong(0, a, b, c) == 0 && Orient2DAlong(1, a, b, c) == 0 && Orient2DAlong(2, a, b, c) == 0) return false;
    }
    const auto replaced = [&](std::uint32_t x) {
      return std::find(side.begin(), side.end(), x) != side.end() || std::find(moved.begin(), moved.end(), x) != moved.end();
    };
    for (std::size_t k = 0; k < after.size(); ++k) {
      for (std::size_t j = k + 1; j < after.size(); ++j) {
        if (TrianglesCross(points_, after[k], after[j])) return false;
      }
      const bool crossed = NearDo(after[k], [&](std::uint32_t x) {
        return !replaced(x) && TrianglesCross(points_, after[k], triangles_[x]);
      });
      if (crossed) return false;
    }
    for (const std::uint32_t t : side) gone_[t] = 1;
    for (std::size_t k = 0; k < moved.size(); ++k) {
      triangles_[moved[k]] = after[k];
      at_[v].push_back(moved[k]);
      if (loose_[moved[k]] == 0) {
        loose_[moved[k]] = 1;
        looseList_.push_back(moved[k]);
      }
    }
    at_[u].clear();
    if (looseList_.size() > kLooseLimit) Build();
    return true;
  }

  std::vector<Point3D>& points_;
  const std::vector<char>& movable_;
  std::vector<TriangleCorners>& triangles_;
  std::vector<std::vector<std::uint32_t>> at_;
  std::vector<char> gone_;
  std::vector<char> loose_;
  std::vector<std::uint32_t> looseList_;
  BoxTree tree_;
};

}  // namespace

bool MendRounding(std::vector<Point3D>& points, const std::vector<char>& movable, double weld, double reach,
                  std::vector<TriangleCorners>& triangles) {
  Mender mender(points, movable, triangles);
  mender.DropTwins();
  mender.CollapseShort(weld);
  bool clean = false;
  for (int round = 0; round < kRounds && !clean; ++round) {
    const auto pairs = mender.Crossings();
    clean = pairs.empty();
    for (const auto& [t, u] : pairs) mender.Mend(t, u, reach);
  }
  if (!clean) clean = mender.Crossings().empty();
  mender.Finish();
  return clean;
}

}  // namespace zavo
