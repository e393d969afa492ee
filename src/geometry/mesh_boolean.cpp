#include "geometry/mesh_boolean.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/parallel_for.h"
#include "foundation/user_break.h"
#include "geometry/geo_scanner.h"
#include "geometry/mesh_builders.h"
#include "geometry/mesh_cut.h"
#include "geometry/mesh_sides.h"
#include "geometry/raw_to_brep.h"
#include "geometry/real_text.h"
#include "geometry/triangulate2d.h"

namespace {

GeoInterface* progress = nullptr;

void Status(const std::string& text) {
  if (progress != nullptr) progress->Status(text.c_str());
}

bool TwoCornersEqual(const Point3D (&c)[3]) { return c[0] == c[1] || c[1] == c[2] || c[0] == c[2]; }

// Triangles split by one task, and pieces classified by one.
constexpr std::uint32_t kSplitBlock = 32;
constexpr std::size_t kClassifyBlock = 256;

// Which pieces of one mesh an operation keeps: by the parity of the ray hits
// on the other mesh, or, for a piece on a face of the other mesh, by whether
// that face is turned the same way or the opposite way.
struct Keep {
  bool odd;
  bool same;
  bool opposite;
};
struct KeepRule {
  Keep first;
  Keep second;
  // The kept pieces of the second mesh bound the result from its other side.
  bool reverseSecond;
};

// The doubled signed area of a 2-D triangle.
double Area2(const Point2D& a, const Point2D& b, const Point2D& c) {
  return (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
}

// Step 3 for one triangle: a whole Tri, or its pieces wound like it.
void SplitTriangle(const Tri3D& t, List<Tri>& cut, List<Tri>& whole) {
  if (TwoCornersEqual(t.corners)) return;
  const Plane plane = TrianglePlane(t.corners[0], t.corners[1], t.corners[2]);
  if (t.segments.Count() == 0) {
    whole.Append(new Tri(t.corners[0], t.corners[1], t.corners[2], plane.Normal()));
    return;
  }
  int k1, k2;
  KeptAxes(t.axis, k1, k2);
  const auto flat = [k1, k2](const Point3D& p) { return Point2D{zavo::Coord(p, k1), zavo::Coord(p, k2)}; };
  FragmentedSeq<Point2D, long> points;
  for (const Point3D& c : t.corners) FindOrAddPoint2D(points, flat(c));
  Seq<PreEdge> edges(t.segments.Count());
  for (std::uint32_t s = 0; s < t.segments.Count(); ++s) {
    edges[s].first = static_cast<int>(FindOrAddPoint2D(points, flat(t.segments[s].from)));
    edges[s].second = static_cast<int>(FindOrAddPoint2D(points, flat(t.segments[s].to)));
  }
  const double turn = Area2(flat(t.corners[0]), flat(t.corners[1]), flat(t.corners[2]));
  const std::unique_ptr<List<ETri2D>> pieces = Triangulate2D(points, edges);
  for (const ETri2D& e : *pieces) {
    // A zero-area piece along a side bounds nothing; kept, its sides would
    // pair up with real boundary edges in the gap repair.
    if (zavo::IsFlatTriangle2D(e.corners[0], e.corners[1], e.corners[2])) continue;
    // The triangulation's corner order follows its edges: a piece turned
    // against its triangle is put the other way round.
    const bool flip = (turn > 0.0 && Area2(e.corners[0], e.corners[1], e.corners[2]) < 0.0) ||
                      (turn < 0.0 && Area2(e.corners[0], e.corners[1], e.corners[2]) > 0.0);
    const Point2D& second = flip ? e.corners[2] : e.corners[1];
    const Point2D& third = flip ? e.corners[1] : e.corners[2];
    cut.Append(new Tri(LiftToPlane(e.corners[0], plane, t.axis, k1, k2), LiftToPlane(second, plane, t.axis, k1, k2),
                       LiftToPlane(third, plane, t.axis, k1, k2), plane.Normal()));
  }
}

void MoveAll(List<Tri>& from, List<Tri>& to) {
  while (Tri* t = from.RemoveHead()) to.Append(t);
}

// The items of the list in order.
std::vector<const Tri*> Items(const List<Tri>& list) {
  std::vector<const Tri*> out;
  for (const Tri& t : list) out.push_back(&t);
  return out;
}

// One list of pieces with the rule that decides them, the other mesh's side
// tests, the product of the two meshes' orientations and whether kept pieces
// are written the other way round.
struct Batch {
  std::vector<const Tri*> pieces;
  const zavo::MeshSides* other;
  Keep keep;
  int turn;
  bool reversed;
  std::vector<char> kept;
};

// A piece on a face of the other mesh lies on a face turned the same way
// when the solids' outward normals agree there.
bool Kept(const Tri& t, const zavo::MeshSides& other, Keep keep, int turn) {
  const Point3D centroid = TriangleCentroid(t.corners[0], t.corners[1], t.corners[2]);
  const int side = other.Side(centroid, t.normal) * turn;
  if (side != 0) return side > 0 ? keep.same : keep.opposite;
  return ((other.Crossings(centroid) & 1) != 0) == keep.odd;
}

// The pieces of the batches in blocks that a thread handles at once.
struct Block {
  std::size_t batch, from, to;
};

std::vector<Block> Blocks(const std::vector<Batch>& batches) {
  std::vector<Block> blocks;
  for (std::size_t b = 0; b < batches.size(); ++b) {
    const std::size_t n = batches[b].pieces.size();
    for (std::size_t k = 0; k < n; k += kClassifyBlock) blocks.push_back({b, k, std::min(n, k + kClassifyBlock)});
  }
  return blocks;
}

// Step 4 for every batch, on the threads: each piece's kept flag.
void Classify(std::vector<Batch>& batches, int threads) {
  for (Batch& b : batches) b.kept.assign(b.pieces.size(), 0);
  const std::vector<Block> blocks = Blocks(batches);
  zavo::ParallelFor(blocks.size(), threads, [&](std::size_t r) {
    Batch& b = batches[blocks[r].batch];
    for (std::size_t k = blocks[r].from; k < blocks[r].to; ++k) {
      if (zavo::BreakRequested()) return;
      b.kept[k] = Kept(*b.pieces[k], *b.other, b.keep, b.turn) ? 1 : 0;
    }
  });
}

// The raw text of the kept pieces of the batches, in order: a line of nine
// numbers, each followed by a blank, a piece; formatted on the threads.
std::string RawText(const std::vector<Batch>& batches, int threads) {
  const std::vector<Block> blocks = Blocks(batches);
  std::vector<std::string> texts(blocks.size());
  zavo::ParallelFor(blocks.size(), threads, [&](std::size_t r) {
    const Block& block = blocks[r];
    const Batch& b = batches[block.batch];
    char line[9 * (zavo::kRealTextMax + 1) + 1];
    texts[r].reserve(static_cast<std::size_t>(std::count(b.kept.begin() + static_cast<long>(block.from),
                                                         b.kept.begin() + static_cast<long>(block.to), 1)) * 128);
    for (std::size_t k = block.from; k < block.to; ++k) {
      if (b.kept[k] == 0) continue;
      const Point3D (&c)[3] = b.pieces[k]->corners;
      char* at = line;
      for (const Point3D* p : {&c[0], b.reversed ? &c[2] : &c[1], b.reversed ? &c[1] : &c[2]}) {
        for (const double v : {p->x, p->y, p->z}) {
          at = zavo::PutReal(at, v);
          *at++ = ' ';
        }
      }
      *at++ = '\n';
      texts[r].append(line, at);
    }
  });
  std::size_t size = 0;
  for (const std::string& t : texts) size += t.size();
  std::string raw;
  raw.reserve(size);
  for (const std::string& t : texts) raw += t;
  return raw;
}

// Steps 1 to 3: the triangles of both meshes with their segments, and their
// pieces. False when a user break stopped the work before the splitting.
bool CutAndSplit(const BRepModel3& first, const BRepModel3& second, Seq<Tri3D>& one, Seq<Tri3D>& two,
                 List<Tri>& cutFirst, List<Tri>& cutSecond, List<Tri>& wholeFirst, List<Tri>& wholeSecond) {
  zavo::MeshTriangles(first, one);
  if (zavo::BreakRequested()) return false;
  zavo::MeshTriangles(second, two);
  if (zavo::BreakRequested()) return false;
  const std::uint32_t n = one.Count();
  const bool whole = zavo::CutTriangles(one, two, zavo::LoadingThreads(), [n](std::uint32_t i) {
    if (progress != nullptr) Status("Computing intrs " + zavo::RealText(100.0 * i / n) + "%");
  });
  if (!whole) return false;
  Status("Wait...");
  cutFirst.Clear();
  cutSecond.Clear();
  SplitTriangles(cutFirst, wholeFirst, one);
  SplitTriangles(cutSecond, wholeSecond, two);
  return true;
}

std::unique_ptr<BRepModel3> Combine(const BRepModel3& first, const BRepModel3& second, KeepRule rule) {
  const int threads = zavo::LoadingThreads();
  std::string raw;
  {
    Seq<Tri3D> one, two;
    List<Tri> cutFirst, cutSecond, wholeFirst, wholeSecond;
    CutAndSplit(first, second, one, two, cutFirst, cutSecond, wholeFirst, wholeSecond);
    // After a break the result is thrown away: an empty mesh ends the work.
    if (zavo::BreakRequested()) return std::make_unique<BRepModel3>("intr");
    std::unique_ptr<zavo::MeshSides> sides[2];
    sides[0] = std::make_unique<zavo::MeshSides>(first, one, threads);
    if (zavo::BreakRequested()) return std::make_unique<BRepModel3>("intr");
    sides[1] = std::make_unique<zavo::MeshSides>(second, two, threads);
    // The pieces hold all that is left to do.
    one.SetSize(0);
    two.SetSize(0);
    // Pieces are wound like their triangles; those of a mesh wound inward
    // are turned, so that the result's faces face out.
    const int turn = sides[0]->Orientation() * sides[1]->Orientation();
    const bool turnFirst = sides[0]->Orientation() < 0;
    const bool turnSecond = (sides[1]->Orientation() < 0) != rule.reverseSecond;
    std::vector<Batch> batches;
    batches.push_back({Items(wholeFirst), sides[1].get(), rule.first, turn, turnFirst, {}});
    batches.push_back({Items(wholeSecond), sides[0].get(), rule.second, turn, turnSecond, {}});
    batches.push_back({Items(cutFirst), sides[1].get(), rule.first, turn, turnFirst, {}});
    batches.push_back({Items(cutSecond), sides[0].get(), rule.second, turn, turnSecond, {}});
    Classify(batches, threads);
    if (zavo::BreakRequested()) return std::make_unique<BRepModel3>("intr");
    raw = RawText(batches, threads);
  }

  if (zavo::BreakRequested()) return std::make_unique<BRepModel3>("intr");
  std::istringstream pbrepIn(zavo::RawTextToBRep(raw));
  raw.clear();
  raw.shrink_to_fit();
  if (zavo::BreakRequested()) return std::make_unique<BRepModel3>("intr");
  auto result = std::make_unique<BRepModel3>("intr");
  GeoScanner scanner(pbrepIn);
  scanner.Next();
  result->Read(scanner);
  if (zavo::BreakRequested()) return std::make_unique<BRepModel3>("intr");
  CloseMeshGaps(*result);
  // A break during the repair leaves it half done: that result is thrown
  // away too.
  if (zavo::BreakRequested()) return std::make_unique<BRepModel3>("intr");
  return result;
}

}  // namespace

GeoInterface* zavo::MeshBooleanProgress() { return progress; }

zavo::MeshBooleanProgressScope::MeshBooleanProgressScope(GeoInterface* p) : previous_(progress) { progress = p; }

zavo::MeshBooleanProgressScope::~MeshBooleanProgressScope() { progress = previous_; }

void zavo::MeshTriangles(const BRepModel3& mesh, Seq<Tri3D>& out) {
  // Where the fan of each face starts.
  const std::uint32_t faces = mesh.faces.Count();
  std::vector<std::uint32_t> start(std::size_t{faces} + 1, 0);
  for (std::uint32_t f = 0; f < faces; ++f) {
    const ContourFace3* c = mesh.faces[f].contours.First();
    start[f + 1] = start[f] + (c != nullptr && c->vertices.Count() >= 3 ? c->vertices.Count() - 2 : 0);
  }
  out.SetSize(start[faces]);
  constexpr std::uint32_t kBlock = 4096;
  zavo::ParallelFor((faces + kBlock - 1) / kBlock, zavo::LoadingThreads(), [&](std::size_t b) {
    const auto from = static_cast<std::uint32_t>(b) * kBlock;
    if (zavo::BreakRequested()) return;
    for (std::uint32_t f = from; f < std::min(faces, from + kBlock); ++f) {
      const ContourFace3* c = mesh.faces[f].contours.First();
      if (c == nullptr || c->vertices.Count() < 3) continue;
      const Point3D& apex = mesh.vertices[ContourFace3::VertexIndex(c->vertices[0])];
      std::uint32_t at = start[f];
      for (std::uint32_t k = 1; k + 1 < c->vertices.Count(); ++k) {
        Tri3D& t = out[at++];
        t.corners[0] = apex;
        t.corners[1] = mesh.vertices[ContourFace3::VertexIndex(c->vertices[k])];
        t.corners[2] = mesh.vertices[ContourFace3::VertexIndex(c->vertices[k + 1])];
        ProjectionAxis(t);
      }
    }
  });
}

void IntersectMeshes(const BRepModel3& first, const BRepModel3& second, List<Tri>& cutFirst, List<Tri>& cutSecond,
                     List<Tri>& wholeFirst, List<Tri>& wholeSecond) {
  Seq<Tri3D> one, two;
  CutAndSplit(first, second, one, two, cutFirst, cutSecond, wholeFirst, wholeSecond);
}

void SplitTriangles(List<Tri>& cut, List<Tri>& whole, const Seq<Tri3D>& triangles) {
  const std::uint32_t blocks = (triangles.Count() + kSplitBlock - 1) / kSplitBlock;
  std::vector<List<Tri>> cuts(blocks), wholes(blocks);
  zavo::ParallelFor(blocks, zavo::LoadingThreads(), [&](std::size_t b) {
    const auto from = static_cast<std::uint32_t>(b) * kSplitBlock;
    const std::uint32_t to = std::min(triangles.Count(), from + kSplitBlock);
    for (std::uint32_t i = from; i < to; ++i) {
      if (zavo::BreakRequested()) return;
      SplitTriangle(triangles[i], cuts[b], wholes[b]);
    }
  });
  for (std::uint32_t b = 0; b < blocks; ++b) {
    MoveAll(cuts[b], cut);
    MoveAll(wholes[b], whole);
  }
}

std::unique_ptr<BRepModel3> MeshUnion(const BRepModel3& first, const BRepModel3& second) {
  return Combine(first, second, {{false, true, false}, {false, false, false}, false});
}

std::unique_ptr<BRepModel3> MeshIntersect(const BRepModel3& first, const BRepModel3& second) {
  return Combine(first, second, {{true, true, false}, {true, false, false}, false});
}

std::unique_ptr<BRepModel3> MeshSubtract(const BRepModel3& first, const BRepModel3& second) {
  return Combine(first, second, {{false, false, true}, {true, false, false}, true});
}
