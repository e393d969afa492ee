/*
 * Splits one mesh triangle into pieces along the cuts noted on it, as a constrained triangulation
 * seen in the plane along one axis. Its inputs are the triangle's corners, the cut points on its
 * sides and inside it, and the cut segments between them. TriangulateCut adds every point to a
 * Triangulation and starts from the single corner triangle. It then splits the sides at their
 * points in order, puts inner points in by a walk, a split and Lawson flips, and forces each
 * segment in as edges by Sloan flips. Last come Delaunay flips off the segments and the output of
 * pieces and segment labels. Triangles refer to each other by index into one vector; orientation
 * and coordinate tests are exact on cut points, while the flips' in-circle test and the insertion
 * order use doubles.
 */
#include "geometry/cut_triangulation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <utility>

#include "geometry/exact_predicates.h"

namespace zavo {

namespace {

double Coordinate(const Point3D& p, int k) { return k == 0 ? p.x : (k == 1 ? p.y : p.z); }

// The bits of where: corner c lies on sides c and c - 1, a side point on its
// side, an inner point on none.
int SidesOf(std::int8_t where) {
  // Example: corner 0 gives bits 1 and 4 (sides 0 and 2, the side leaving it and the one entering
  // it), and kOnSide + 1 gives bit 2. Output ands the bits of an edge's two ends to find the
  // triangle side the edge lies on.
  if (where < kOnSide) return (1 << where) | (1 << ((where + 2) % 3));
  if (where < kInside) return 1 << (where - kOnSide);
  return 0;
}

// A triangle of the work. Corners v turn counter-clockwise in the view. n[e] is the triangle
// across side v[e]-v[e + 1], or -1 on the outer boundary. c[e] marks that side as a segment piece,
// which no flip removes; both triangles at a side carry the same flag.
struct Tri {
  int v[3];
  int n[3];
  bool c[3];
};

class Triangulation {
public:
  // axis is the coordinate dropped from the view; turn is the sign that Orient and flat_ multiply
  // by.
  Triangulation(int axis, int turn) : axis_(axis), turn_(turn) {}

  int Add(const CutPoint& p, std::int8_t where, std::uint32_t id) {
    // Points get indices in the order added; TriangulateCut adds the three corners first, so
    // indices 0, 1, 2 are the corners that Start and SidesOf rely on.
    const int index = static_cast<int>(points_.size());
    points_.push_back(p);
    where_.push_back(where);
    ids_.push_back(id);
    const Point3D a = p.Approximate();
    // Seen along the axis with the triangle turning counter-clockwise.
    flat_.push_back({Coordinate(a, (axis_ + 1) % 3), turn_ * Coordinate(a, (axis_ + 2) % 3)});
    // No triangle yet: vertexTri_ is set when the point is inserted, and alias_ stays the point
    // itself unless InsertInside finds it on an existing vertex.
    vertexTri_.push_back(-1);
    alias_.push_back(index);
    return index;
  }

  void Start() {
    // Needs the three corners added; the one triangle has no neighbours and is where the first
    // walk starts.
    tris_.push_back({{0, 1, 2}, {-1, -1, -1}, {false, false, false}});
    for (int k = 0; k < 3; ++k) vertexTri_[static_cast<std::size_t>(k)] = 0;
    last_ = 0;
  }

  int Count() const { return static_cast<int>(points_.size()); }
  int Alias(int p) const { return alias_[static_cast<std::size_t>(p)]; }

  // The points on side s (their indices), from corner s to corner s + 1.
  bool InsertOnSide(int s, std::vector<int> on) {
    // The side's ends are corners, so their p is exact. The axis of widest spread between them is
    // one along which the side's points change strictly, so sorting on it with the exact
    // CompareCoordinate orders them from corner s to corner s + 1.
    const CutPoint& from = points_[static_cast<std::size_t>(s)];
    const CutPoint& to = points_[static_cast<std::size_t>((s + 1) % 3)];
    int axis = 0;
    double spread = -1.0;
    for (int k = 0; k < 3; ++k) {
      const double d = std::fabs(Coordinate(to.p, k) - Coordinate(from.p, k));
      if (d > spread) {
        spread = d;
        axis = k;
      }
    }
    const bool up = Coordinate(to.p, axis) > Coordinate(from.p, axis);
    std::sort(on.begin(), on.end(), [&](int x, int y) {
      const int c = CompareCoordinate(axis, points_[static_cast<std::size_t>(x)], points_[static_cast<std::size_t>(y)]);
      return up ? c < 0 : c > 0;
    });
    int previous = s;
    const int end = (s + 1) % 3;
    // Each split leaves an edge from the new point to corner s + 1, which the next point then
    // splits; if that edge is not found the side fails.
    for (const int p : on) {
      int t, e;
      if (!FindEdge(previous, end, t, e)) return false;
      SplitEdge(t, e, p);
      previous = p;
    }
    return true;
  }

  bool InsertInside(int p) {
    int t, e;
    // Locate's result: 0 splits a triangle into three, 1 splits an edge and the triangle across
    // it, 2 makes the point an alias, and -1 (outside) fails.
    const int found = Locate(p, t, e);
    if (found == 0) {
      SplitTriangle(t, p);
    } else if (found == 1) {
      SplitEdge(t, e, p);
    } else if (found == 2) {
      // The same place as a point already in (notes of meshes that are not
      // clean): one vertex.
      alias_[static_cast<std::size_t>(p)] = tris_[static_cast<std::size_t>(t)].v[e];
    } else {
      return false;
    }
    return true;
  }

  // Makes a-b an edge along the segment; false when it crosses another.
  bool InsertSegment(int a, int b, std::uint32_t label) {
    // Aliases first, so a segment to a point merged into another vertex uses that vertex.
    a = Alias(a);
    b = Alias(b);
    int guard = 0;
    while (a != b) {
      // Each pass inserts one piece of the segment, from a to the next vertex on it; the guard
      // bounds the passes so a walk that never reaches b fails instead of looping.
      if (++guard > 4 * Count() + 16) return false;
      int stop = -1;
      std::vector<std::pair<int, int>> crossed;
      // crossed holds the edges between a and stop; when it is empty, a-stop is already an edge.
      if (!Crossings(a, b, crossed, stop)) return false;
      if (!crossed.empty() && !FlipAway(a, stop, crossed)) return false;
      int t, e;
      if (!FindEdge(a, stop, t, e)) return false;
      Constrain(t, e);
      const std::uint32_t x = ids_[static_cast<std::size_t>(a)], y = ids_[static_cast<std::size_t>(stop)];
      // Each piece is keyed by the ids of its ends, smaller first, so a piece has one key
      // whichever way it was entered.
      labels_.push_back({std::min(x, y), std::max(x, y), label});
      a = stop;
    }
    return true;
  }

  // Flips every edge off the segments that fails the Delaunay test, as far
  // as the bound on flips allows.
  void MakeDelaunay() {
    std::vector<std::pair<int, int>> stack;
    // Each interior side is taken once: u > t picks one of its two triangles, and a boundary side
    // (u = -1) never passes.
    for (int t = 0; t < static_cast<int>(tris_.size()); ++t) {
      for (int e = 0; e < 3; ++e) {
        const int u = tris_[static_cast<std::size_t>(t)].n[e];
        if (u > t && !tris_[static_cast<std::size_t>(t)].c[e]) stack.push_back({t, e});
      }
    }
    // The budget bounds the pops, so near-ties of the doubles test cannot go on flipping forever;
    // stopping there leaves the triangles valid, just not all Delaunay.
    long budget = 8 * static_cast<long>(tris_.size()) + 64;
    while (!stack.empty() && budget-- > 0) {
      const auto [t, e] = stack.back();
      stack.pop_back();
      const Tri& x = tris_[static_cast<std::size_t>(t)];
      // Entries can be stale after flips, so the side is checked again as it now is.
      if (x.c[e] || x.n[e] < 0) continue;
      const int u = x.n[e];
      const int a = x.v[e], b = x.v[(e + 1) % 3], c = x.v[(e + 2) % 3];
      // d is the corner across a-b, or -1 when u no longer holds that side reversed.
      const int d = Opposite(u, b, a);
      if (d < 0 || !WantsFlip(a, b, c, d)) continue;
      FlipEdge(t, e);
      // The four sides around the new diagonal.
      stack.push_back({t, 0});
      stack.push_back({t, 2});
      stack.push_back({u, 0});
      stack.push_back({u, 1});
    }
  }

  void Output(std::vector<CutPiece>& pieces, std::vector<CutLabel>& labels) const {
    for (const Tri& t : tris_) {
      CutPiece piece;
      // Bit k of constrained marks side k, from v[k] to v[k + 1], as a segment piece.
      piece.constrained = 0;
      for (int k = 0; k < 3; ++k) {
        piece.v[k] = ids_[static_cast<std::size_t>(t.v[k])];
        if (t.c[k]) piece.constrained |= static_cast<std::uint8_t>(1 << k);
        const int common = SidesOf(where_[static_cast<std::size_t>(t.v[k])]) &
                           SidesOf(where_[static_cast<std::size_t>(t.v[(k + 1) % 3])]);
        // Two corners share exactly one side bit, and the other pairs share at most one. Example:
        // corner 1 (sides 0 and 1) with a point on side 1 gives common 2 and so side 1; -1 means
        // the edge runs through the interior.
        piece.side[k] = static_cast<std::int8_t>(common == 0 ? -1 : (common & 1 ? 0 : (common & 2 ? 1 : 2)));
      }
      pieces.push_back(piece);
    }
    labels.insert(labels.end(), labels_.begin(), labels_.end());
  }

private:
  int Orient(int a, int b, int c) const {
    // Positive when c lies left of a to b in the view in which the triangle turns
    // counter-clockwise; exact for cut points.
    return turn_ * Orient2Along(axis_, points_[static_cast<std::size_t>(a)], points_[static_cast<std::size_t>(b)],
                                points_[static_cast<std::size_t>(c)]);
  }

  // Whether c lies on the ray from a through b (the three on one line).
  bool SameWay(int a, int b, int c) const {
    // Only for three points on one line. The first kept axis on which b differs from a decides,
    // and c must differ from a the same way; the result is false when b, or c, coincides with a in
    // the view.
    const CutPoint& pa = points_[static_cast<std::size_t>(a)];
    for (const int k : {(axis_ + 1) % 3, (axis_ + 2) % 3}) {
      const int ab = CompareCoordinate(k, points_[static_cast<std::size_t>(b)], pa);
      if (ab != 0) return CompareCoordinate(k, points_[static_cast<std::size_t>(c)], pa) == ab;
    }
    return false;
  }

  // Whether d lies clearly inside the circle through a, b, c (turning
  // counter-clockwise), in doubles.
  bool WantsFlip(int a, int b, int c, int d) const {
    // flat_ is approximate, so this is a quality test only. det is the in-circle determinant,
    // positive when d is inside, and size bounds its terms, so a det within 1e-9 of that scale
    // counts as a tie and does not flip.
    const Point2D& pa = flat_[static_cast<std::size_t>(a)];
    const Point2D& pb = flat_[static_cast<std::size_t>(b)];
    const Point2D& pc = flat_[static_cast<std::size_t>(c)];
    const Point2D& pd = flat_[static_cast<std::size_t>(d)];
    const double adx = pa.x - pd.x, ady = pa.y - pd.y, bdx = pb.x - pd.x, bdy = pb.y - pd.y;
    const double cdx = pc.x - pd.x, cdy = pc.y - pd.y;
    const double al = adx * adx + ady * ady, bl = bdx * bdx + bdy * bdy, cl = cdx * cdx + cdy * cdy;
    const double det = al * (bdx * cdy - cdx * bdy) + bl * (cdx * ady - adx * cdy) + cl * (adx * bdy - bdx * ady);
    const double size = al * (std::fabs(bdx * cdy) + std::fabs(cdx * bdy)) +
                        bl * (std::fabs(cdx * ady) + std::fabs(adx * cdy)) +
                        cl * (std::fabs(adx * bdy) + std::fabs(bdx * ady));
    if (!(det > 1e-9 * size)) return false;
    // The flip must keep the triangles turning the right way.
    return Orient(c, d, a) * Orient(c, d, b) < 0;
  }

  static int IndexOf(const Tri& t, int v) { return t.v[0] == v ? 0 : (t.v[1] == v ? 1 : (t.v[2] == v ? 2 : -1)); }

  // The corner of triangle u opposite its side b-a, or -1.
  int Opposite(int u, int b, int a) const {
    const Tri& x = tris_[static_cast<std::size_t>(u)];
    const int j = IndexOf(x, b);
    // Also -1 when u does not hold b to a as a side, which catches stale neighbour entries.
    if (j < 0 || x.v[(j + 1) % 3] != a) return -1;
    return x.v[(j + 2) % 3];
  }

  void Relink(int x, int from, int to) {
    // After a slot's contents change, the triangle across an outer side must point at the slot
    // that now holds that side.
    if (x < 0) return;
    for (int& n : tris_[static_cast<std::size_t>(x)].n) {
      if (n == from) n = to;
    }
  }

  // The triangles at vertex v, in turn around it.
  const std::vector<int>& Around(int v) {
    // Walks one way through the sides entering v. On reaching the boundary it restarts from the
    // first triangle and walks the other way, so a boundary vertex gets its whole fan, listed one
    // way from the start and then the other. The list lives in around_ and the next call
    // overwrites it; vertexTri_[v] must name a triangle at v.
    around_.clear();
    const int first = vertexTri_[static_cast<std::size_t>(v)];
    int t = first;
    bool closed = false;
    for (int guard = 0; guard < static_cast<int>(tris_.size()) + 1; ++guard) {
      around_.push_back(t);
      const Tri& x = tris_[static_cast<std::size_t>(t)];
      const int next = x.n[(IndexOf(x, v) + 2) % 3];
      if (next < 0) break;
      if (next == first) {
        closed = true;
        break;
      }
      t = next;
    }
    if (!closed) {
      t = first;
      for (int guard = 0; guard < static_cast<int>(tris_.size()) + 1; ++guard) {
        const Tri& x = tris_[static_cast<std::size_t>(t)];
        const int next = x.n[IndexOf(x, v)];
        if (next < 0 || next == first) break;
        around_.push_back(next);
        t = next;
      }
    }
    return around_;
  }

  bool FindEdge(int a, int b, int& t, int& e) {
    // Finds the side between a and b in either direction: e is i when it runs a to b and i + 2
    // when it runs b to a, so side e of tris_[t] is that edge.
    for (const int x : Around(a)) {
      const Tri& tri = tris_[static_cast<std::size_t>(x)];
      const int i = IndexOf(tri, a);
      if (tri.v[(i + 1) % 3] == b) {
        t = x;
        e = i;
        return true;
      }
      if (tri.v[(i + 2) % 3] == b) {
        t = x;
        e = (i + 2) % 3;
        return true;
      }
    }
    return false;
  }

  // Which triangle holds point p: 0 inside t, 1 on its edge e, 2 on its
  // corner e; -1 when the walk leaves the triangulation.
  int Locate(int p, int& t, int& e) {
    // Walks from the last triangle made, so points inserted in Morton order walk little. At each
    // triangle it crosses the first side with p strictly on its right. It never goes back over the
    // side it came through, which p is strictly left of; that is why its sides entry starts at 1.
    t = last_;
    int previous = -1;
    for (long steps = 0; steps < 4 * static_cast<long>(tris_.size()) + 64; ++steps) {
      const Tri& x = tris_[static_cast<std::size_t>(t)];
      // A linear congruential step whose high bits pick the side tested first, so the walk does
      // not keep circling.
      seed_ = seed_ * 1103515245u + 12345u;
      const int first = static_cast<int>((seed_ >> 16) % 3);
      int next = -1;
      int sides[3] = {1, 1, 1};
      for (int k = 0; k < 3 && next < 0; ++k) {
        const int i = (first + k) % 3;
        if (x.n[i] >= 0 && x.n[i] == previous) continue;
        sides[i] = Orient(x.v[i], x.v[(i + 1) % 3], p);
        if (sides[i] < 0) next = i;
      }
      if (next >= 0) {
        // p is beyond a side with no neighbour: it lies outside the triangulation.
        if (x.n[next] < 0) return -1;
        previous = t;
        t = x.n[next];
        continue;
      }
      // Inside or on the triangle: the side skipped is looked at now.
      for (int i = 0; i < 3; ++i) {
        if (x.n[i] >= 0 && x.n[i] == previous) sides[i] = Orient(x.v[i], x.v[(i + 1) % 3], p);
        if (sides[i] < 0) return -1;
      }
      // No zero means strictly inside, one zero means on that side, and two mean at a corner.
      const int zeros = (sides[0] == 0) + (sides[1] == 0) + (sides[2] == 0);
      if (zeros == 0) return 0;
      if (zeros == 1) {
        e = sides[0] == 0 ? 0 : (sides[1] == 0 ? 1 : 2);
        return 1;
      }
      // On two sides: their common corner.
      for (int i = 0; i < 3; ++i) {
        // Sides i and i + 2 meet at corner v[i], so e names that corner.
        if (sides[i] == 0 && sides[(i + 2) % 3] == 0) e = i;
      }
      return 2;
    }
    // The step bound ran out: the walk fails.
    return -1;
  }

  void SplitTriangle(int t, int p) {
    // t keeps (a, b, p) and two triangles are appended. Each has p at corner 2 and an old side as
    // side 0, the form Legalize needs, and the old sides keep their segment flags.
    const Tri old = tris_[static_cast<std::size_t>(t)];
    const int t1 = static_cast<int>(tris_.size()), t2 = t1 + 1;
    const int a = old.v[0], b = old.v[1], c = old.v[2];
    tris_[static_cast<std::size_t>(t)] = {{a, b, p}, {old.n[0], t1, t2}, {old.c[0], false, false}};
    tris_.push_back({{b, c, p}, {old.n[1], t2, t}, {old.c[1], false, false}});
    tris_.push_back({{c, a, p}, {old.n[2], t, t1}, {old.c[2], false, false}});
    // Side a-b stays in slot t, so only the triangles across b-c and c-a are relinked.
    Relink(old.n[1], t, t1);
    Relink(old.n[2], t, t2);
    vertexTri_[static_cast<std::size_t>(p)] = t;
    vertexTri_[static_cast<std::size_t>(c)] = t1;
    vertexTri_[static_cast<std::size_t>(a)] = t;
    vertexTri_[static_cast<std::size_t>(b)] = t;
    // The next Locate starts here.
    last_ = t;
    Legalize({t, t1, t2});
  }

  // p lies on edge e of t (and of the triangle across it, if any).
  void SplitEdge(int t, int e, int p) {
    // Splits a-b at p into a-p and p-b. Both halves keep the flag of a-b, so a segment split by a
    // later point stays a segment.
    const Tri x = tris_[static_cast<std::size_t>(t)];
    const int a = x.v[e], b = x.v[(e + 1) % 3], c = x.v[(e + 2) % 3];
    const int nbc = x.n[(e + 1) % 3], nca = x.n[(e + 2) % 3];
    const bool cab = x.c[e], cbc = x.c[(e + 1) % 3], cca = x.c[(e + 2) % 3];
    const int u = x.n[e];
    const int t2 = static_cast<int>(tris_.size());
    // u2 exists only when a triangle lies across a-b; on the outer boundary, as for side points,
    // a-p has no neighbour.
    int u2 = -1;
    if (u >= 0) u2 = t2 + 1;
    // t: (c, a, p), t2: (b, c, p); across: u: (d, b, p), u2: (a, d, p).
    tris_[static_cast<std::size_t>(t)] = {{c, a, p}, {nca, u2, t2}, {cca, cab, false}};
    tris_.push_back({{b, c, p}, {nbc, t, u}, {cbc, false, cab}});
    Relink(nbc, t, t2);
    vertexTri_[static_cast<std::size_t>(p)] = t;
    vertexTri_[static_cast<std::size_t>(a)] = t;
    vertexTri_[static_cast<std::size_t>(c)] = t;
    vertexTri_[static_cast<std::size_t>(b)] = t2;
    last_ = t;
    if (u < 0) {
      Legalize({t, t2});
      return;
    }
    // u holds the side as b to a, and d is its third corner.
    const Tri y = tris_[static_cast<std::size_t>(u)];
    const int j = IndexOf(y, b);
    const int d = y.v[(j + 2) % 3];
    const int nad = y.n[(j + 1) % 3], ndb = y.n[(j + 2) % 3];
    const bool cad = y.c[(j + 1) % 3], cdb = y.c[(j + 2) % 3];
    tris_[static_cast<std::size_t>(u)] = {{d, b, p}, {ndb, t2, u2}, {cdb, cab, false}};
    tris_.push_back({{a, d, p}, {nad, u, t}, {cad, false, cab}});
    Relink(nad, u, u2);
    vertexTri_[static_cast<std::size_t>(d)] = u;
    // All four triangles have p at corner 2 and their outer side as side 0.
    Legalize({t, t2, u, u2});
  }

  // Flips edge e of t: t (a, b, c) and the triangle u across, (b, a, d),
  // become t (a, d, c) and u (d, b, c).
  void FlipEdge(int t, int e) {
    // Needs a neighbour u across side e, and that side must not be a segment; callers check both.
    // Segment flags move with the four outer sides, and the new diagonal c-d is unflagged.
    const Tri x = tris_[static_cast<std::size_t>(t)];
    const int a = x.v[e], b = x.v[(e + 1) % 3], c = x.v[(e + 2) % 3];
    const int u = x.n[e];
    const Tri y = tris_[static_cast<std::size_t>(u)];
    const int j = IndexOf(y, b);
    const int d = y.v[(j + 2) % 3];
    const int nbc = x.n[(e + 1) % 3], nca = x.n[(e + 2) % 3];
    const int nad = y.n[(j + 1) % 3], ndb = y.n[(j + 2) % 3];
    tris_[static_cast<std::size_t>(t)] = {{a, d, c}, {nad, u, nca}, {y.c[(j + 1) % 3], false, x.c[(e + 2) % 3]}};
    tris_[static_cast<std::size_t>(u)] = {{d, b, c}, {ndb, nbc, t}, {y.c[(j + 2) % 3], x.c[(e + 1) % 3], false}};
    // nad now lies against t, and nbc against u.
    Relink(nad, u, t);
    Relink(nbc, t, u);
    // Each vertex named now points at a triangle that still holds it.
    vertexTri_[static_cast<std::size_t>(a)] = t;
    vertexTri_[static_cast<std::size_t>(c)] = t;
    vertexTri_[static_cast<std::size_t>(d)] = t;
    vertexTri_[static_cast<std::size_t>(b)] = u;
  }

  // Lawson's flips from triangles whose corner 2 is the point just put in.
  void Legalize(std::initializer_list<int> start) {
    std::vector<int>& stack = stack_;
    // Each entry has the new point at corner 2, so side 0, a to b, is the side away from it that
    // the test looks at.
    stack.assign(start.begin(), start.end());
    // The budget bounds the pops, as in MakeDelaunay.
    long budget = 4 * static_cast<long>(tris_.size()) + 64;
    while (!stack.empty() && budget-- > 0) {
      const int t = stack.back();
      stack.pop_back();
      const Tri& x = tris_[static_cast<std::size_t>(t)];
      if (x.c[0] || x.n[0] < 0) continue;
      const int a = x.v[0], b = x.v[1], p = x.v[2];
      const int u = x.n[0];
      const int d = Opposite(u, b, a);
      if (d < 0 || !WantsFlip(a, b, p, d)) continue;
      FlipEdge(t, 0);
      // t (a, d, p) and u (d, b, p): their sides away from p.
      stack.push_back(t);
      stack.push_back(u);
    }
  }

  // Flags both triangles' copies of the side, since each triangle checks only its own.
  void Constrain(int t, int e) {
    Tri& x = tris_[static_cast<std::size_t>(t)];
    x.c[e] = true;
    const int u = x.n[e];
    if (u < 0) return;
    Tri& y = tris_[static_cast<std::size_t>(u)];
    // In u the side starts at x.v[e + 1], so j is its index there.
    const int j = IndexOf(y, x.v[(e + 1) % 3]);
    y.c[j] = true;
  }

  // The edges the segment a-b crosses, from a on, up to the first point on
  // the segment (stop: b, or a point the segment passes through). False
  // when an edge on a segment is crossed or the walk fails.
  bool Crossings(int a, int b, std::vector<std::pair<int, int>>& crossed, int& stop) {
    int t = -1, right = -1, left = -1;
    // Searches the fan at a. A neighbour exactly on the ray toward b ends the piece at once.
    // Otherwise the triangle with o1 > 0 and o2 < 0 has its far side v1-v2 straddling the ray, and
    // that is where the segment leaves a.
    for (const int x : Around(a)) {
      const Tri& tri = tris_[static_cast<std::size_t>(x)];
      const int i = IndexOf(tri, a);
      const int v1 = tri.v[(i + 1) % 3], v2 = tri.v[(i + 2) % 3];
      const int o1 = Orient(a, v1, b);
      if (o1 == 0 && SameWay(a, b, v1)) {
        stop = v1;
        return true;
      }
      const int o2 = Orient(a, v2, b);
      if (o2 == 0 && SameWay(a, b, v2)) {
        stop = v2;
        return true;
      }
      if (o1 > 0 && o2 < 0) {
        t = x;
        right = v1;
        left = v2;
        break;
      }
    }
    // No such triangle: the walk fails.
    if (t < 0) return false;
    for (int guard = 0; guard < static_cast<int>(tris_.size()) + 1; ++guard) {
      const Tri& tri = tris_[static_cast<std::size_t>(t)];
      const int te = IndexOf(tri, right);
      // The side right-left must be the one just entered through and must not be a segment;
      // crossing a segment means two segments cross away from a vertex, and that fails.
      if (te < 0 || tri.v[(te + 1) % 3] != left || tri.c[te]) return false;
      crossed.push_back({right, left});
      const int u = tri.n[te];
      if (u < 0) return false;
      const int w = Opposite(u, left, right);
      if (w < 0) return false;
      // w replaces the end on its own side of a-b, so right stays right of the ray and left stays
      // left.
      if (w == b) {
        stop = b;
        return true;
      }
      const int side = Orient(a, b, w);
      // A vertex exactly on a-b ends this piece, and InsertSegment goes on from it.
      if (side == 0) {
        stop = w;
        return true;
      }
      if (side < 0) {
        right = w;
      } else {
        left = w;
      }
      t = u;
    }
    return false;
  }

  // Sloan's flips: the crossed edges are flipped, while their quadrilateral
  // is convex, until none crosses a-b.
  bool FlipAway(int a, int b, std::vector<std::pair<int, int>> crossed) {
    // The pairs are vertex ends that FindEdge finds again, since flips renumber triangles.
    std::deque<std::pair<int, int>> queue(crossed.begin(), crossed.end());
    const long n = static_cast<long>(queue.size());
    // The budget bounds the passes, requeued edges included, so a configuration that cannot be
    // resolved fails.
    long budget = n * n + 64 * n + 64;
    while (!queue.empty()) {
      if (budget-- <= 0) return false;
      const auto [x, y] = queue.front();
      queue.pop_front();
      int t, e;
      if (!FindEdge(x, y, t, e)) return false;
      const Tri& tri = tris_[static_cast<std::size_t>(t)];
      const int u = tri.n[e];
      if (u < 0) return false;
      const int p = tri.v[e], q = tri.v[(e + 1) % 3], c = tri.v[(e + 2) % 3];
      const int d = Opposite(u, q, p);
      if (d < 0) return false;
      // Not strictly convex: a flip would make a bad triangle, so the edge waits until other flips
      // change its quadrilateral.
      if (Orient(c, d, p) * Orient(c, d, q) >= 0) {
        queue.push_back({x, y});
        continue;
      }
      FlipEdge(t, e);
      // The new diagonal goes back in only if it still strictly crosses a-b; one ending at a or b
      // cannot.
      if (c != a && c != b && d != a && d != b && Orient(a, b, c) * Orient(a, b, d) < 0) queue.push_back({c, d});
    }
    return true;
  }

  int axis_;
  int turn_;
  // points_, where_, ids_, flat_, vertexTri_ and alias_ run in parallel by point index.
  std::vector<CutPoint> points_;
  std::vector<std::int8_t> where_;
  std::vector<std::uint32_t> ids_;
  std::vector<Point2D> flat_;
  // -1 until the point is in the triangulation, and it stays -1 for a point aliased to another.
  std::vector<int> vertexTri_;
  std::vector<int> alias_;
  std::vector<Tri> tris_;
  std::vector<CutLabel> labels_;
  std::vector<int> around_;
  std::vector<int> stack_;
  // Where Locate starts; seed_ is the state of its random choice of side.
  int last_ = 0;
  std::uint32_t seed_ = 12345u;
};

// A key that keeps points near in the plane near in order (Morton).
std::uint64_t Interleaved(double u, double v) {
  // spread puts a zero bit after each of the 32 bits, so u takes the even bits and v the odd ones.
  const auto spread = [](std::uint32_t x) {
    std::uint64_t r = x;
    r = (r | (r << 16)) & 0x0000FFFF0000FFFFull;
    r = (r | (r << 8)) & 0x00FF00FF00FF00FFull;
    r = (r | (r << 4)) & 0x0F0F0F0F0F0F0F0Full;
    r = (r | (r << 2)) & 0x3333333333333333ull;
    r = (r | (r << 1)) & 0x5555555555555555ull;
    return r;
  };
  const auto cell = [](double f) {
    // Maps a fraction in [0, 1] to 32 bits. NaN and anything not above 0 give 0, anything not
    // below 1 gives the top value, and 0.5 gives 2147483647.
    if (!(f > 0.0)) return std::uint32_t{0};
    if (!(f < 1.0)) return std::uint32_t{0xffffffffu};
    return static_cast<std::uint32_t>(f * 4294967295.0);
  };
  return spread(cell(u)) | (spread(cell(v)) << 1);
}

}  // namespace

bool TriangulateCut(const std::uint32_t (&corners)[3], const std::vector<CutNotePoint>& points,
                    const std::vector<CutNoteSegment>& segments, const CutPointTable& table,
                    std::vector<CutPiece>& pieces, std::vector<CutLabel>& labels) {
  // The corners come from the table as input vertices; when TriangleView returns false for them,
  // the triangle fails.
  const Point3D c[3] = {table.VertexAt(corners[0]), table.VertexAt(corners[1]), table.VertexAt(corners[2])};
  int axis = 2, turn = 1;
  if (!TriangleView(c, axis, turn)) return false;
  Triangulation work(axis, turn);
  // Corners go in first, with where = k, so they take indices 0, 1, 2.
  for (int k = 0; k < 3; ++k) work.Add(CutPoint::Vertex(c[k]), static_cast<std::int8_t>(k), corners[k]);
  // The notes' points, each once; a corner is one already.
  std::vector<CutNotePoint> notes(points);
  // Sort and unique on id, so a point noted by several cuts is added once.
  std::sort(notes.begin(), notes.end(), [](const CutNotePoint& x, const CutNotePoint& y) { return x.id < y.id; });
  notes.erase(std::unique(notes.begin(), notes.end(),
                          [](const CutNotePoint& x, const CutNotePoint& y) { return x.id == y.id; }),
              notes.end());
  std::vector<std::pair<std::uint32_t, int>> local;   // id, index
  for (int k = 0; k < 3; ++k) local.push_back({corners[k], k});
  std::vector<int> onSide[3];
  std::vector<int> inside;
  std::vector<Point2D> flatInside;
  for (const CutNotePoint& n : notes) {
    // A corner's id is already in; any other point carrying a corner's where code is refused.
    if (n.id == corners[0] || n.id == corners[1] || n.id == corners[2]) continue;
    if (n.where < kOnSide) return false;
    const CutPoint point = table(n.id);
    const int index = work.Add(point, n.where, n.id);
    local.push_back({n.id, index});
    if (n.where < kInside) {
      onSide[n.where - kOnSide].push_back(index);
    } else {
      inside.push_back(index);
      const Point3D q = point.Approximate();
      flatInside.push_back({Coordinate(q, (axis + 1) % 3), Coordinate(q, (axis + 2) % 3)});
    }
  }
  // Sorted by id for the binary search of indexOf below.
  std::sort(local.begin(), local.end());
  // Started only after every point is added, so vertexTri_ has an entry for each.
  work.Start();
  for (int s = 0; s < 3; ++s) {
    if (!work.InsertOnSide(s, onSide[s])) return false;
  }
  // Ordering by the Morton key over the inner points' box puts each point near the last one
  // placed, where Locate starts.
  if (inside.size() > 8) {
    // Near points one after the other: the walks stay short.
    double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
    for (const Point2D& q : flatInside) {
      lo[0] = std::min(lo[0], q.x);
      lo[1] = std::min(lo[1], q.y);
      hi[0] = std::max(hi[0], q.x);
      hi[1] = std::max(hi[1], q.y);
    }
    std::vector<std::pair<std::uint64_t, int>> order(inside.size());
    for (std::size_t k = 0; k < inside.size(); ++k) {
      // A box of no width on an axis gives 0 there.
      const double u = hi[0] > lo[0] ? (flatInside[k].x - lo[0]) / (hi[0] - lo[0]) : 0.0;
      const double v = hi[1] > lo[1] ? (flatInside[k].y - lo[1]) / (hi[1] - lo[1]) : 0.0;
      order[k] = {Interleaved(u, v), inside[k]};
    }
    std::sort(order.begin(), order.end());
    for (std::size_t k = 0; k < inside.size(); ++k) inside[k] = order[k].second;
  }
  for (const int p : inside) {
    if (!work.InsertInside(p)) return false;
  }
  const auto indexOf = [&local](std::uint32_t id) {
    const auto it = std::lower_bound(local.begin(), local.end(), std::pair<std::uint32_t, int>{id, -1});
    // -1 for an id that no note or corner brought.
    return it != local.end() && it->first == id ? it->second : -1;
  };
  for (const CutNoteSegment& s : segments) {
    const int a = indexOf(s.from), b = indexOf(s.to);
    // A segment ending at a point that was not noted fails the triangle.
    if (a < 0 || b < 0) return false;
    if (!work.InsertSegment(a, b, s.label)) return false;
  }
  // Nothing is written to pieces or labels before this point, so every earlier false leaves them
  // as they were.
  work.MakeDelaunay();
  work.Output(pieces, labels);
  return true;
}

}  // namespace zavo
