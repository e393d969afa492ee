/*
 * Finds what each triangle of the first solid shares with each triangle of the second whose box
 * overlaps its own, and writes the points and segments into CrossNotes. CrossSolids builds a
 * BoxTree over the second solid's triangles. It then crosses the first solid's triangles in
 * blocks, each block writing into its own CrossNotes, and joins those in block order, so the
 * result does not depend on the thread count. Each pair goes through Pair: Run sorts corners
 * against the other plane and takes the Crossing or the Coplanar path. Both paths gather keyed
 * points in Finds, then Emit and Segment write them out.
 */
#include "geometry/mesh_cross.h"

#include <algorithm>
#include <cmath>

#include "foundation/parallel_for.h"
#include "foundation/raw_vector.h"
#include "foundation/user_break.h"
#include "geometry/box_tree.h"
#include "geometry/cut_triangulation.h"
#include "geometry/exact_predicates.h"

namespace zavo {

namespace {

// Triangles of the first solid handed to a thread at once, and blocks a
// thread takes between two progress reports.
constexpr std::uint32_t kBlock = 64;
constexpr std::uint32_t kBlocksPerThread = 16;

double Coordinate(const Point3D& p, int k) { return k == 0 ? p.x : (k == 1 ? p.y : p.z); }

PointKey VertexKey(std::uint32_t v) { return {0, {v, 0, 0, 0}}; }

// The edge's ends are stored smaller first, so both directions of an edge give one key; triangle
// is the crossed triangle's number across both solids.
PointKey EdgeKey(std::uint32_t kind, std::uint32_t u, std::uint32_t v, std::uint32_t triangle) {
  return {kind, {std::min(u, v), std::max(u, v), triangle, 0}};
}

// Each edge is stored smaller end first, so the key is the same whichever corner order either
// triangle has.
PointKey CrossKey(std::uint32_t a0, std::uint32_t a1, std::uint32_t b0, std::uint32_t b1) {
  return {3, {std::min(a0, a1), std::max(a0, a1), std::min(b0, b1), std::max(b0, b1)}};
}

// The sides a position lies on (bit s: side s): a corner on two.
int SidesOf(std::int8_t where) {
  // Corner c lies on side c (c to c+1) and side c+2 (c+2 to c), so corner 0 gives bits 0 and 2,
  // which is 5.
  if (where < kOnSide) return (1 << where) | (1 << ((where + 2) % 3));
  if (where < kInside) return 1 << (where - kOnSide);
  return 0;
}

// A point the pair shares, where it lies on each of the two triangles.
struct Found {
  PointKey key;
  std::int8_t where[2];
  CutPoint point;
};

class Finds {
public:
  // A key already present is ignored, so the first where and point found for it are kept.
  void Add(const PointKey& key, int whereA, int whereB, const CutPoint& point) {
    for (int k = 0; k < n_; ++k) {
      if (found_[k].key == key) return;
    }
    found_[n_++] = {key, {static_cast<std::int8_t>(whereA), static_cast<std::int8_t>(whereB)}, point};
  }
  int Count() const { return n_; }
  const Found& operator[](int k) const { return found_[k]; }

private:
  Found found_[16];
  int n_ = 0;
};

// Where p, a point in the triangle's plane, lies on it, seen along the axis
// in which the triangle turns as turn says; -1 outside.
int Locate(const Point3D (&t)[3], int axis, int turn, const Point3D& p) {
  int o[3];
  for (int j = 0; j < 3; ++j) {
    // Multiplying by turn makes a positive sign mean the inner side of side j, whatever the
    // winding in the projection; one negative sign means p is outside.
    o[j] = turn * Orient2DAlong(axis, t[j], t[(j + 1) % 3], p);
    if (o[j] < 0) return -1;
  }
  const int zeros = (o[0] == 0) + (o[1] == 0) + (o[2] == 0);
  if (zeros == 0) return kInside;
  // Two zero signs mean a corner: corner c is where side c and side c+2 both vanish. Three zeros
  // only happen for a triangle with no area, which gives -1.
  if (zeros == 1) return kOnSide + (o[0] == 0 ? 0 : (o[1] == 0 ? 1 : 2));
  for (int c = 0; c < 3; ++c) {
    if (o[c] == 0 && o[(c + 2) % 3] == 0) return c;
  }
  return -1;
}

class Pair {
public:
  Pair(const SolidPair& solids, std::uint32_t a, std::uint32_t b, CrossNotes& out)
      : out_(out), a_(a), b_(b + static_cast<std::uint32_t>(solids.mesh[0].triangles.size())) {
    const TriangleCorners& ta = solids.mesh[0].triangles[a];
    const TriangleCorners& tb = solids.mesh[1].triangles[b];
    for (int k = 0; k < 3; ++k) {
      id_[0][k] = ta[static_cast<std::size_t>(k)];
      id_[1][k] = tb[static_cast<std::size_t>(k)];
      p_[0][k] = solids.vertices[id_[0][k]];
      p_[1][k] = solids.vertices[id_[1][k]];
    }
  }

  void Run() {
    // The sides of each triangle's corners against the other's plane.
    for (int k = 0; k < 3; ++k) side_[1][k] = Orient3D(p_[0][0], p_[0][1], p_[0][2], p_[1][k]);
    // The second triangle's corners are tested first; if all lie strictly on one side of the first
    // plane, the pair shares nothing and side_[0] is never computed.
    if (OneSide(side_[1])) return;
    for (int k = 0; k < 3; ++k) side_[0][k] = Orient3D(p_[1][0], p_[1][1], p_[1][2], p_[0][k]);
    if (OneSide(side_[0])) return;
    if (side_[0][0] == 0 && side_[0][1] == 0 && side_[0][2] == 0) {
      Coplanar();
    } else {
      Crossing();
    }
  }

private:
  static bool OneSide(const int (&s)[3]) {
    return (s[0] > 0 && s[1] > 0 && s[2] > 0) || (s[0] < 0 && s[1] < 0 && s[2] < 0);
  }

  // Where the point of the other triangle (in this one's plane) lies on
  // triangle m.
  int LocateOn(int m, const Point3D& p) {
    // The projection axis is computed on first use here, but Coplanar sets it ahead of time. A
    // triangle with no usable view places nothing.
    if (axis_[m] < 0 && !TriangleView(p_[m], axis_[m], turn_[m])) return -1;
    return Locate(p_[m], axis_[m], turn_[m], p);
  }

  void Add(const PointKey& key, int whereA, int whereB, const CutPoint& point) { found_.Add(key, whereA, whereB, point); }

  // The triangles meet across their planes: along a segment (or at a point)
  // whose ends are corners of one on the other or sides of one across the
  // other.
  void Crossing() {
    for (int m = 0; m < 2; ++m) {
      const int o = 1 - m;
      for (int k = 0; k < 3; ++k) {
        // Only corners lying exactly in the other plane can be shared points; on its own triangle
        // such a point's where is the corner number k.
        if (side_[m][k] != 0) continue;
        const int at = LocateOn(o, p_[m][k]);
        if (at < 0) continue;
        Add(VertexKey(id_[m][k]), m == 0 ? k : at, m == 0 ? at : k, CutPoint::Vertex(p_[m][k]));
      }
    }
    for (int m = 0; m < 2; ++m) {
      const int o = 1 - m;
      for (int s = 0; s < 3; ++s) {
        const int i = s, k = (s + 1) % 3;
        // The edge crosses the other plane only if its ends have strictly opposite signs; an end
        // lying in the plane was handled as a corner above.
        if (side_[m][i] * side_[m][k] >= 0) continue;
        int e[3];
        bool below = false, above = false;
        for (int j = 0; j < 3; ++j) {
          // e[j] is the side of the other triangle's edge j relative to the line of this edge.
          // Mixed signs put the crossing outside that triangle. One zero puts it on edge j, two
          // zeros put it at a corner.
          e[j] = Orient3D(p_[m][i], p_[m][k], p_[o][j], p_[o][(j + 1) % 3]);
          below = below || e[j] < 0;
          above = above || e[j] > 0;
        }
        if (below && above) continue;
        const int zeros = (e[0] == 0) + (e[1] == 0) + (e[2] == 0);
        // The edge from its lower vertex number: one point whichever pair
        // makes it.
        const int lo = id_[m][i] < id_[m][k] ? i : k, hi = lo == i ? k : i;
        // The lower-numbered end is always passed first, with its own side, so every pair that
        // meets this edge computes the same point.
        const auto cut = [&] {
          return CutPoint::PlaneCut(p_[m][lo], p_[m][hi], p_[o][0], p_[o][1], p_[o][2], side_[m][lo]);
        };
        const int here = kOnSide + s;
        if (zeros == 0) {
          // Kind 1 is an edge of the first solid through triangle b_; kind 2 is an edge of the
          // second through triangle a_.
          Add(EdgeKey(m == 0 ? 1 : 2, id_[m][i], id_[m][k], m == 0 ? b_ : a_), m == 0 ? here : kInside,
              m == 0 ? kInside : here, cut());
        } else if (zeros == 1) {
          const int j = e[0] == 0 ? 0 : (e[1] == 0 ? 1 : 2);
          const PointKey key = m == 0 ? CrossKey(id_[0][i], id_[0][k], id_[1][j], id_[1][(j + 1) % 3])
                                      : CrossKey(id_[0][j], id_[0][(j + 1) % 3], id_[1][i], id_[1][k]);
          Add(key, m == 0 ? here : kOnSide + j, m == 0 ? kOnSide + j : here, cut());
        } else if (zeros == 2) {
          int c = 0;
          for (int j = 0; j < 3; ++j) {
            if (e[j] == 0 && e[(j + 2) % 3] == 0) c = j;
          }
          Add(VertexKey(id_[o][c]), m == 0 ? here : c, m == 0 ? c : here, CutPoint::Vertex(p_[o][c]));
        }
      }
    }
    // Two triangles crossing their planes share at most a segment, so a third distinct point marks
    // the notes inconsistent and nothing of the pair is emitted.
    if (found_.Count() > 2) {
      out_.inconsistent = true;
      return;
    }
    Emit();
    // A single point, such as a touching corner, is emitted without a segment.
    if (found_.Count() == 2) Segment(found_[0], found_[1]);
  }

  // The triangles lie in one plane: their common part is a convex polygon
  // whose sides are parts of theirs.
  void Coplanar() {
    int axis = 0, turnA = 0;
    if (!TriangleView(p_[0], axis, turnA)) return;
    // turnB is the second triangle's winding in the first one's projection; zero means it has no
    // area there, and nothing is noted.
    const int turnB = Orient2DAlong(axis, p_[1][0], p_[1][1], p_[1][2]);
    if (turnB == 0) return;
    axis_[0] = axis_[1] = axis;
    turn_[0] = turnA;
    turn_[1] = turnB;
    for (int m = 0; m < 2; ++m) {
      const int o = 1 - m;
      for (int k = 0; k < 3; ++k) {
        const int at = Locate(p_[o], axis, turn_[o], p_[m][k]);
        if (at < 0) continue;
        Add(VertexKey(id_[m][k]), m == 0 ? k : at, m == 0 ? at : k, CutPoint::Vertex(p_[m][k]));
      }
    }
    for (int s = 0; s < 3; ++s) {
      const Point3D& a0 = p_[0][s];
      const Point3D& a1 = p_[0][(s + 1) % 3];
      for (int j = 0; j < 3; ++j) {
        const Point3D& b0 = p_[1][j];
        const Point3D& b1 = p_[1][(j + 1) % 3];
        // Only strict crossings of the two edges' interiors are kept here; touches at corners were
        // found by the vertex locations above.
        if (Orient2DAlong(axis, a0, a1, b0) * Orient2DAlong(axis, a0, a1, b1) >= 0) continue;
        const int o0 = Orient2DAlong(axis, b0, b1, a0), o1 = Orient2DAlong(axis, b0, b1, a1);
        if (o0 * o1 >= 0) continue;
        const bool low = id_[0][s] < id_[0][(s + 1) % 3];
        // The cut is computed from the lower-numbered end of a's edge, with that end's orientation
        // (o0 for a0, o1 for a1), so the point is identical on every computation.
        const CutPoint cut = low ? CutPoint::LineCut(a0, a1, b0, b1, axis, o0) : CutPoint::LineCut(a1, a0, b0, b1, axis, o1);
        Add(CrossKey(id_[0][s], id_[0][(s + 1) % 3], id_[1][j], id_[1][(j + 1) % 3]), kOnSide + s, kOnSide + j, cut);
      }
    }
    if (found_.Count() == 0) return;
    Emit();
    // Coplanar pairs are recorded only when they share at least one point.
    out_.coplanar.push_back({a_, b_});
    // The sides of the common part: on each side of either triangle, the
    // stretch between its outermost points.
    for (int m = 0; m < 2; ++m) {
      for (int s = 0; s < 3; ++s) {
        const Point3D& from = p_[m][s];
        const Point3D& to = p_[m][(s + 1) % 3];
        int along = 0;
        for (int k = 1; k < 3; ++k) {
          // Points on this side are ordered along the coordinate of its largest extent; a side
          // from (0,0,0) to (4,1,0) gives along 0 (x).
          if (std::fabs(Coordinate(to, k) - Coordinate(from, k)) > std::fabs(Coordinate(to, along) - Coordinate(from, along))) {
            along = k;
          }
        }
        int first = -1, last = -1;
        for (int f = 0; f < found_.Count(); ++f) {
          if ((SidesOf(found_[f].where[m]) & (1 << s)) == 0) continue;
          if (first < 0 || CompareCoordinate(along, found_[f].point, found_[first].point) < 0) first = f;
          if (last < 0 || CompareCoordinate(along, found_[f].point, found_[last].point) > 0) last = f;
        }
        // The extreme points on the side bound the common polygon's piece on it; a single point on
        // the side gives no segment.
        if (first >= 0 && last != first) Segment(found_[first], found_[last]);
      }
    }
  }

  void Emit() {
    for (int f = 0; f < found_.Count(); ++f) {
      const Found& x = found_[f];
      // Vertices are input coordinates, so only computed points become cuts; each point gets one
      // PointNote per triangle with its where there.
      if (!x.point.IsVertex()) out_.cuts.push_back({x.key, x.point});
      out_.points.push_back({x.key, a_, x.where[0]});
      out_.points.push_back({x.key, b_, x.where[1]});
    }
  }

  void Segment(const Found& from, const Found& to) {
    // The segment is noted on each triangle, labelled with the other triangle.
    out_.segments.push_back({from.key, to.key, a_, b_});
    out_.segments.push_back({from.key, to.key, b_, a_});
  }

  CrossNotes& out_;
  std::uint32_t a_, b_;
  std::uint32_t id_[2][3];
  Point3D p_[2][3];
  int side_[2][3] = {};
  int axis_[2] = {-1, -1};
  int turn_[2] = {0, 0};
  Finds found_;
};

GEO_Box BoxOf(const SolidPair& solids, const TriangleCorners& t) {
  GEO_Box box;
  box.SetPoint(solids.vertices[t[0]]);
  box.Extend(solids.vertices[t[1]]);
  box.Extend(solids.vertices[t[2]]);
  return box;
}

template <class T>
void Append(std::vector<T>& to, std::vector<T>& from) {
  // Swapping into an empty target avoids a copy; the source is emptied and its storage released
  // either way.
  if (to.empty()) {
    to.swap(from);
  } else {
    to.insert(to.end(), from.begin(), from.end());
  }
  from.clear();
  from.shrink_to_fit();
}

}  // namespace

void CrossTriangles(const SolidPair& solids, std::uint32_t a, std::uint32_t b, CrossNotes& out) {
  Pair(solids, a, b, out).Run();
}

bool CrossSolids(const SolidPair& solids, int threads, const std::function<void(std::uint32_t)>& done,
                 CrossNotes& out) {
  const auto n = static_cast<std::uint32_t>(solids.mesh[0].triangles.size());
  const auto m = static_cast<std::uint32_t>(solids.mesh[1].triangles.size());
  RawVector<GEO_Box> boxes(m);
  constexpr std::uint32_t kPrepare = 8192;
  // Boxes are built in chunks of 8192 triangles across the threads before the tree is built from
  // them.
  ParallelFor((m + kPrepare - 1) / kPrepare, threads, [&](std::size_t b) {
    for (std::uint32_t j = static_cast<std::uint32_t>(b) * kPrepare; j < std::min(m, static_cast<std::uint32_t>(b + 1) * kPrepare); ++j) {
      boxes[j] = BoxOf(solids, solids.mesh[1].triangles[j]);
    }
  });
  if (BreakRequested()) return false;
  const BoxTree tree(std::move(boxes), threads);
  const std::uint32_t blocks = (n + kBlock - 1) / kBlock;
  std::vector<CrossNotes> notes(blocks);
  const auto crossBlock = [&](std::uint32_t b) {
    std::vector<std::uint32_t> partners;
    const std::uint32_t end = std::min(n, (b + 1) * kBlock);
    for (std::uint32_t i = b * kBlock; i < end; ++i) {
      if (BreakRequested()) return;
      const GEO_Box box = BoxOf(solids, solids.mesh[0].triangles[i]);
      partners.clear();
      tree.ForEach([&box](const GEO_Box& x) { return BoxTree::Overlap(x, box); },
                   [&partners](std::uint32_t j) { partners.push_back(j); });
      // Sorting makes a triangle's notes follow the second solid's numbering, whatever order the
      // tree visits them in.
      std::sort(partners.begin(), partners.end());
      for (const std::uint32_t j : partners) CrossTriangles(solids, i, j, notes[b]);
    }
  };
  // Work runs in rounds of 16 blocks per thread; between rounds a user break is checked and done
  // is called on this thread for the triangles finished so far.
  const std::uint32_t perRound = static_cast<std::uint32_t>(std::max(1, threads)) * kBlocksPerThread;
  for (std::uint32_t from = 0; from < blocks; from += perRound) {
    const std::uint32_t to = std::min(blocks, from + perRound);
    ParallelFor(to - from, threads, [&](std::size_t k) { crossBlock(from + static_cast<std::uint32_t>(k)); });
    if (BreakRequested()) return false;
    for (std::uint32_t i = from * kBlock; i < std::min(n, to * kBlock); ++i) done(i);
  }
  // Blocks are joined in order, so the notes follow the first solid's triangle order.
  for (CrossNotes& block : notes) {
    Append(out.cuts, block.cuts);
    Append(out.points, block.points);
    Append(out.segments, block.segments);
    Append(out.coplanar, block.coplanar);
    out.inconsistent = out.inconsistent || block.inconsistent;
  }
  return true;
}

}  // namespace zavo
