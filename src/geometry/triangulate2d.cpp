#include "geometry/triangulate2d.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "foundation/runtime_error_box.h"
#include "foundation/user_break.h"

namespace {

// Segment parameters this close to an end count as the end: the end points
// of intersection segments lie on the triangle's sides only up to rounding,
// and an edge that ends on another edge must not count as crossing it.
constexpr double kEndMargin = 1e-9;
// Segments whose directions differ by less than this angle (radians) count
// as parallel, for the same reason.
constexpr double kParallelMargin = 1e-9;

// Whether P lies in the closed triangle U, V, W (sides included, with a
// relative margin of 1e-9 on the barycentric coordinates); never for a flat
// triangle.
bool OnOrInProperTriangle(const Point2D& U, const Point2D& V, const Point2D& W, const Point2D& P) {
  if (zavo::IsFlatTriangle2D(U, V, W)) return false;
  const auto cross = [](const Point2D& o, const Point2D& a, const Point2D& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
  };
  const double area2 = cross(U, V, W);
  return cross(P, V, W) / area2 > -1e-9 && cross(U, P, W) / area2 > -1e-9 && cross(U, V, P) / area2 > -1e-9;
}

// A box of the plane.
struct Box2 {
  double xmin, ymin, xmax, ymax;
};

Box2 BoxOf(const Point2D& a, const Point2D& b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// A uniform grid of n x n cells over a box of the plane, each cell listing
// the ids put in it. A box is put in, and looked for, in every cell it
// touches, grown by a margin far above the rounding of the tests that the
// ids are looked for with; anything beyond the grid counts as in its border
// cells.
class CellGrid {
public:
  CellGrid(const Box2& over, int n) : n_(n), over_(over), cells_(static_cast<std::size_t>(n) * n) {
    const double w = over.xmax - over.xmin, h = over.ymax - over.ymin;
    inverseWidth_ = w > 0.0 ? n / w : 0.0;
    inverseHeight_ = h > 0.0 ? n / h : 0.0;
    margin_ = 1e-7 * std::max({w, h, std::fabs(over.xmin), std::fabs(over.xmax), std::fabs(over.ymin),
                               std::fabs(over.ymax), 1e-300});
  }

  int Size() const { return n_; }
  // The margin by which boxes are grown.
  double Margin() const { return margin_; }
  int Column(double x) const { return Index((x - over_.xmin) * inverseWidth_); }
  int Row(double y) const { return Index((y - over_.ymin) * inverseHeight_); }

  void Put(int id, const Box2& b) {
    for (int cy = Row(b.ymin - margin_); cy <= Row(b.ymax + margin_); ++cy) {
      for (int cx = Column(b.xmin - margin_); cx <= Column(b.xmax + margin_); ++cx) Cell(cx, cy).push_back(id);
    }
  }

  // Calls visit(id) for the ids of the cells the box touches, each cell
  // once, until visit answers true; whether it did.
  template <class Visit>
  bool Any(const Box2& b, const Visit& visit) const {
    for (int cy = Row(b.ymin - margin_); cy <= Row(b.ymax + margin_); ++cy) {
      for (int cx = Column(b.xmin - margin_); cx <= Column(b.xmax + margin_); ++cx) {
        for (const int id : Cell(cx, cy)) {
          if (visit(id)) return true;
        }
      }
    }
    return false;
  }

  // As Any, over the cells that the segment from a to b passes through (with
  // the margin), column by column from a's on.
  template <class Visit>
  bool AnyAlong(const Point2D& a, const Point2D& b, const Visit& visit) const {
    const int first = Column(a.x), last = Column(b.x), step = last >= first ? 1 : -1;
    for (int cx = first;; cx += step) {
      // The part of the segment over this column, and the rows it spans.
      double ylo = std::min(a.y, b.y), yhi = std::max(a.y, b.y);
      if (first != last && a.x != b.x) {
        const double cellWidth = 1.0 / inverseWidth_;
        const double x0 = std::max(std::min(a.x, b.x), over_.xmin + cx * cellWidth - margin_);
        const double x1 = std::min(std::max(a.x, b.x), over_.xmin + (cx + 1) * cellWidth + margin_);
        const double t0 = (x0 - a.x) / (b.x - a.x), t1 = (x1 - a.x) / (b.x - a.x);
        const double y0 = a.y + t0 * (b.y - a.y), y1 = a.y + t1 * (b.y - a.y);
        ylo = std::max(ylo, std::min(y0, y1) - margin_);
        yhi = std::min(yhi, std::max(y0, y1) + margin_);
      }
      const int r0 = Row(ylo - margin_), r1 = Row(yhi + margin_);
      const bool up = b.y >= a.y;
      for (int k = 0; k <= r1 - r0; ++k) {
        const int cy = up ? r0 + k : r1 - k;
        for (const int id : Cell(cx, cy)) {
          if (visit(id)) return true;
        }
      }
      if (cx == last) return false;
    }
  }

private:
  int Index(double f) const {
    if (!(f > 0.0)) return 0;
    if (!(f < n_ - 1)) return n_ - 1;
    return static_cast<int>(f);
  }
  std::vector<int>& Cell(int cx, int cy) { return cells_[static_cast<std::size_t>(cy) * n_ + cx]; }
  const std::vector<int>& Cell(int cx, int cy) const { return cells_[static_cast<std::size_t>(cy) * n_ + cx]; }

  int n_;
  Box2 over_;
  double inverseWidth_ = 0.0, inverseHeight_ = 0.0, margin_ = 0.0;
  std::vector<std::vector<int>> cells_;
};

std::uint64_t PairKey(int a, int b) {
  if (b < a) std::swap(a, b);
  return (std::uint64_t{static_cast<std::uint32_t>(a)} << 32) | static_cast<std::uint32_t>(b);
}

// The triangulation. Edges, triangles and the tries that find them come in
// the order of the plain search (every pair of points against every edge
// taken, every triple of edges, every point and every triangle found for
// each), which fixes the result; grids of the points, the edges and the
// triangles' centroids leave out of each test what cannot change its answer.
class Triangulator {
public:
  explicit Triangulator(std::vector<Point2D> points)
      : p_(std::move(points)), incident_(p_.size()), edgeGrid_(Domain(), GridSize(p_.size())),
        pointGrid_(Domain(), GridSize(p_.size())), centroidGrid_(Domain(), GridSize(p_.size())) {
    for (std::size_t k = 0; k < p_.size(); ++k) pointGrid_.Put(static_cast<int>(k), BoxOf(p_[k], p_[k]));
  }

  // A constraint edge goes in without the crossing test. One whose ends
  // merged, or that repeats an edge already taken, is left out: on such an
  // edge the triangle search would pair it with its neighbours and read off
  // triangles over edges that do not exist, duplicating or overlapping the
  // proper pieces.
  void AddConstraint(int a, int b) {
    if (a == b || edgeOf_.count(PairKey(a, b)) != 0) return;
    Take(a, b);
  }

  // Every ordered pair (i, j), i outer, j inner, unless it is taken already
  // or properly crosses an edge taken (one that shares no end with it).
  void AddAllEdges() {
    const int n = static_cast<int>(p_.size());
    std::vector<int> seen(edges_.size() + static_cast<std::size_t>(n) * 3 + 8, -1);
    int tries = 0;
    for (int i = 0; i < n; ++i) {
      if (zavo::BreakRequested()) return;
      for (int j = 0; j < n; ++j) {
        if (j == i || edgeOf_.count(PairKey(i, j)) != 0) continue;
        ++tries;
        // Segments that cross share a point: boxes apart by more than the
        // rounding never do.
        const Box2 span = BoxOf(p_[static_cast<std::size_t>(i)], p_[static_cast<std::size_t>(j)]);
        const double gap = edgeGrid_.Margin();
        const bool crossed = edgeGrid_.AnyAlong(p_[i], p_[j], [&](int e) {
          if (static_cast<std::size_t>(e) >= seen.size()) seen.resize(edges_.size() * 2, -1);
          if (seen[static_cast<std::size_t>(e)] == tries) return false;
          seen[static_cast<std::size_t>(e)] = tries;
          const Edge& edge = edges_[static_cast<std::size_t>(e)];
          if (edge.a == i || edge.b == i || edge.a == j || edge.b == j) return false;
          const Box2& b = edgeBoxes_[static_cast<std::size_t>(e)];
          if (b.xmin > span.xmax + gap || span.xmin > b.xmax + gap || b.ymin > span.ymax + gap ||
              span.ymin > b.ymax + gap) {
            return false;
          }
          return SegmentsCross2D(p_[edge.a], p_[edge.b], p_[i], p_[j]);
        });
        if (!crossed) Take(i, j);
      }
    }
  }

  // Every pair of edges e1, e2 in edge order that share a point, with the
  // edge e3 that closes their triangle.
  void CollectTriangles() {
    for (std::size_t e1 = 0; e1 < edges_.size(); ++e1) {
      if (zavo::BreakRequested()) return;
      const Edge& one = edges_[e1];
      // The edges at either end of e1, in edge order, each once.
      std::vector<int> others;
      std::merge(incident_[static_cast<std::size_t>(one.a)].begin(), incident_[static_cast<std::size_t>(one.a)].end(),
                 incident_[static_cast<std::size_t>(one.b)].begin(), incident_[static_cast<std::size_t>(one.b)].end(),
                 std::back_inserter(others));
      others.erase(std::unique(others.begin(), others.end()), others.end());
      for (const int e2 : others) {
        if (static_cast<std::size_t>(e2) == e1) continue;
        const Edge& two = edges_[static_cast<std::size_t>(e2)];
        // e2 runs from one end of e1 to c; e3 must join c to e1's other end.
        const bool atA = two.a == one.a || two.b == one.a;
        const int c = atA ? (two.a == one.a ? two.b : two.a) : (two.a == one.b ? two.b : two.a);
        const auto e3 = edgeOf_.find(PairKey(atA ? one.b : one.a, c));
        if (e3 == edgeOf_.end()) continue;
        TryTriangle(static_cast<int>(e1), e2, e3->second);
      }
    }
  }

  // The distinct corners of every triangle, gathered along its edges.
  std::unique_ptr<List<ETri2D>> Result() const {
    auto out = std::make_unique<List<ETri2D>>();
    for (const Triangle& t : triangles_) {
      int got[3];
      int n = 0;
      for (const int e : {t.e1, t.e2, t.e3}) {
        for (const int p : {edges_[static_cast<std::size_t>(e)].a, edges_[static_cast<std::size_t>(e)].b}) {
          if (n == 3) break;
          bool seen = false;
          for (int k = 0; k < n; ++k) seen = seen || got[k] == p;
          if (!seen) got[n++] = p;
        }
      }
      if (n == 3) out->Append(new ETri2D(p_[static_cast<std::size_t>(got[0])], p_[static_cast<std::size_t>(got[1])],
                                          p_[static_cast<std::size_t>(got[2])]));
    }
    return out;
  }

private:
  struct Edge {
    int a, b;
  };
  struct Triangle {
    int e1, e2, e3;
  };

  Box2 Domain() const {
    if (p_.empty()) return {0, 0, 0, 0};
    Box2 b = BoxOf(p_[0], p_[0]);
    for (const Point2D& q : p_) {
      b = {std::min(b.xmin, q.x), std::min(b.ymin, q.y), std::max(b.xmax, q.x), std::max(b.ymax, q.y)};
    }
    return b;
  }

  static int GridSize(std::size_t points) {
    return std::clamp(static_cast<int>(std::ceil(std::sqrt(static_cast<double>(points)))), 1, 512);
  }

  void Take(int a, int b) {
    const int e = static_cast<int>(edges_.size());
    edges_.push_back({a, b});
    edgeOf_.emplace(PairKey(a, b), e);
    incident_[static_cast<std::size_t>(a)].push_back(e);
    incident_[static_cast<std::size_t>(b)].push_back(e);
    edgeBoxes_.push_back(BoxOf(p_[static_cast<std::size_t>(a)], p_[static_cast<std::size_t>(b)]));
    edgeGrid_.Put(e, edgeBoxes_.back());
  }

  // The triangle on e1, e2, e3 unless one found before has these edges, a
  // point other than its corners lies in it or on its sides (a triangle of
  // zero area holds none), or it holds the centroid of one found before.
  void TryTriangle(int e1, int e2, int e3) {
    std::array<int, 3> key{e1, e2, e3};
    std::sort(key.begin(), key.end());
    if (held_.count(TripleKey(key)) != 0) return;
    const Edge& one = edges_[static_cast<std::size_t>(e1)];
    const Edge& two = edges_[static_cast<std::size_t>(e2)];
    const Edge& three = edges_[static_cast<std::size_t>(e3)];
    // Corners: both ends of e1, then the last end of e2 and e3 (in the order
    // e2.a, e2.b, e3.a, e3.b) that differs from both.
    int c[3] = {one.a, one.b, one.b};
    for (const int q : {two.a, two.b, three.a, three.b}) {
      if (q != c[0] && q != c[1]) c[2] = q;
    }
    const Point2D& U = p_[static_cast<std::size_t>(c[0])];
    const Point2D& V = p_[static_cast<std::size_t>(c[1])];
    const Point2D& W = p_[static_cast<std::size_t>(c[2])];
    Box2 box = BoxOf(U, V);
    box = {std::min(box.xmin, W.x), std::min(box.ymin, W.y), std::max(box.xmax, W.x), std::max(box.ymax, W.y)};
    // A point on a side within 1e-9 of the triangle's size counts as on it.
    const double reach = 1e-8 * std::max(box.xmax - box.xmin, box.ymax - box.ymin);
    const Box2 near{box.xmin - reach, box.ymin - reach, box.xmax + reach, box.ymax + reach};
    if (pointGrid_.Any(near, [&](int k) {
          if (k == c[0] || k == c[1] || k == c[2]) return false;
          const Point2D& q = p_[static_cast<std::size_t>(k)];
          return PointStrictlyInTriangle2D(U, V, W, q) || OnOrInProperTriangle(U, V, W, q);
        })) {
      return;
    }
    if (centroidGrid_.Any(box, [&](int t) { return PointStrictlyInTriangle2D(U, V, W, centroids_[static_cast<std::size_t>(t)]); })) {
      return;
    }
    held_.insert(TripleKey(key));
    const Point2D centroid{((U.x + V.x) + W.x) * 0.3333333333333333, ((U.y + V.y) + W.y) * 0.3333333333333333};
    const int t = static_cast<int>(triangles_.size());
    triangles_.push_back({e1, e2, e3});
    centroids_.push_back(centroid);
    centroidGrid_.Put(t, BoxOf(centroid, centroid));
  }

  struct TripleKey {
    explicit TripleKey(const std::array<int, 3>& k) : e(k) {}
    std::array<int, 3> e;
    bool operator==(const TripleKey&) const = default;
  };
  struct TripleHash {
    std::size_t operator()(const TripleKey& k) const {
      std::uint64_t h = static_cast<std::uint32_t>(k.e[0]) * 0x9E3779B97F4A7C15ull;
      h ^= static_cast<std::uint32_t>(k.e[1]) + 0x7F4A7C159E3779B9ull + (h << 6) + (h >> 2);
      h ^= static_cast<std::uint32_t>(k.e[2]) + 0x94D049BB133111EBull + (h << 6) + (h >> 2);
      return static_cast<std::size_t>(h);
    }
  };

  std::vector<Point2D> p_;
  std::vector<Edge> edges_;
  std::vector<Box2> edgeBoxes_;
  std::unordered_map<std::uint64_t, int> edgeOf_;
  std::vector<std::vector<int>> incident_;
  CellGrid edgeGrid_;
  CellGrid pointGrid_;
  std::vector<Triangle> triangles_;
  std::vector<Point2D> centroids_;
  CellGrid centroidGrid_;
  std::unordered_set<TripleKey, TripleHash> held_;
};

}  // namespace

bool zavo::IsFlatTriangle2D(const Point2D& U, const Point2D& V, const Point2D& W) {
  const auto square = [](const Point2D& a, const Point2D& b) {
    return (b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y);
  };
  const double area2 = (V.x - U.x) * (W.y - U.y) - (V.y - U.y) * (W.x - U.x);
  return !(std::fabs(area2) >= 1e-9 * std::max({square(U, V), square(V, W), square(W, U)}));
}

bool SegmentsCross2D(const Point2D& A, const Point2D& B, const Point2D& K, const Point2D& L) {
  const double f = (L.y - K.y) * (B.x - A.x) - (B.y - A.y) * (L.x - K.x);
  if (std::fabs(f) < 1e-15) return false;
  // Segments on one line up to rounding (both along a side of the triangle)
  // overlap but never cross.
  if (std::fabs(f) < kParallelMargin * std::hypot(B.x - A.x, B.y - A.y) * std::hypot(L.x - K.x, L.y - K.y)) {
    return false;
  }
  const double s = ((A.y - K.y) * (B.x - A.x) + (K.x - A.x) * (B.y - A.y)) / f;
  if (!(s > kEndMargin && s < 1.0 - kEndMargin)) return false;
  const Point2D P{K.x + s * (L.x - K.x), K.y + s * (L.y - K.y)};
  const double t = std::fabs(B.x - A.x) >= std::fabs(B.y - A.y) ? (P.x - A.x) / (B.x - A.x) : (P.y - A.y) / (B.y - A.y);
  return t > kEndMargin && t < 1.0 - kEndMargin;
}

bool PointStrictlyInTriangle2D(const Point2D& U, const Point2D& V, const Point2D& W, const Point2D& P) {
  const auto passes = [&P](const Point2D& X, const Point2D& Y, const Point2D& Z) {
    const auto s = [&X, &Y](const Point2D& Q) { return (Y.y - X.y) * (Q.x - X.x) - (Y.x - X.x) * (Q.y - X.y); };
    return s(P) * s(Z) >= 1e-10;
  };
  return passes(U, V, W) && passes(V, W, U) && passes(W, U, V);
}

std::unique_ptr<List<ETri2D>> Triangulate2D(const FragmentedSeq<Point2D, long>& points,
                                            const Seq<PreEdge>& constraints) {
  std::vector<Point2D> merged;
  FragmentedSeq<int, long> map;
  map.SetSize(points.Size());
  for (long i = 0; i < points.Size(); ++i) {
    const Point2D& p = points[i];
    std::size_t q = 0;
    while (q < merged.size() && !(std::fabs(p.x - merged[q].x) < 1e-10 && std::fabs(p.y - merged[q].y) < 1e-10)) ++q;
    if (q == merged.size()) merged.push_back(p);
    map[i] = static_cast<int>(q);
  }
  Triangulator work(std::move(merged));
  for (std::uint32_t k = 0; k < constraints.Count(); ++k) {
    const PreEdge& e = constraints[k];
    if (e.first < 0 || e.first >= points.Size() || e.second < 0 || e.second >= points.Size()) {
      RuntimeErrorBox("Triangulate2D");
    }
    work.AddConstraint(map[e.first], map[e.second]);
  }
  work.AddAllEdges();
  work.CollectTriangles();
  return work.Result();
}
