/*
 * Runs a mesh boolean in a fixed order. Both meshes are read as solids and their triangles
 * crossed, Corefinement regroups the crossing notes per triangle and splits the cut triangles into
 * pieces, every whole triangle and piece is classified against the other solid, and MeshOf turns
 * the kept ones into a new mesh with rounded, merged points. Point ids are shared throughout: ids
 * below the solids' vertex count are vertices, and higher ones index the deduplicated cut points.
 * A single file-wide progress pointer, swapped by MeshBooleanProgressScope, receives the status
 * text.
 */
#include "geometry/mesh_boolean.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/parallel_for.h"
#include "foundation/user_break.h"
#include "geometry/cut_triangulation.h"
#include "geometry/exact_point_index.h"
#include "geometry/exact_predicates.h"
#include "geometry/mesh_cross.h"
#include "geometry/mesh_patches.h"
#include "geometry/mesh_rounding.h"
#include "geometry/real_text.h"
#include "geometry/solid_mesh.h"

namespace {

// Read by Status and by the crossing callback; MeshBooleanProgressScope saves and restores it, so
// nested scopes unwind in reverse order.
GeoInterface* progress = nullptr;

void Status(const std::string& text) {
  if (progress != nullptr) progress->Status(text.c_str());
}

enum class Operation { kUnion, kIntersection, kDifference };

// Marks an id that has not yet been given a compact number in MeshOf.
constexpr std::uint32_t kNone = 0xffffffffu;
// Triangles split, and output faces made, by one task.
constexpr std::size_t kSplitBlock = 32;
constexpr std::size_t kFaceBlock = 4096;

std::unique_ptr<BRepModel3> Empty() { return std::make_unique<BRepModel3>("intr"); }

// Whether an operation keeps a face of solid m on that side of the other.
bool Keep(Operation op, int m, zavo::FaceSide side) {
  using zavo::FaceSide;
  // Faces lying on the other solid and facing the same way (kSame) are kept only from the first
  // solid, so the union and the intersection hold them once. In the difference the first solid
  // keeps opposite-facing ones, and the second keeps only what lies inside the first.
  switch (op) {
    case Operation::kUnion:
      return side == FaceSide::kOutside || (m == 0 && side == FaceSide::kSame);
    case Operation::kIntersection:
      return side == FaceSide::kInside || (m == 0 && side == FaceSide::kSame);
    case Operation::kDifference:
      return m == 0 ? side == FaceSide::kOutside || side == FaceSide::kOpposite : side == FaceSide::kInside;
  }
  return false;
}

// The notes of every triangle (numbered across both solids), in the order
// they were made.
struct TriangleNotes {
  // firstPoint[t] to firstPoint[t + 1] is triangle t's range in points, and likewise for segments;
  // each has one entry more than there are triangles.
  std::vector<std::uint32_t> firstPoint, firstSegment;
  std::vector<zavo::CutNotePoint> points;
  std::vector<zavo::CutNoteSegment> segments;
};

class Corefinement {
public:
  // Consumes notes.cuts, leaving it empty. keys_ ends sorted and unique with cuts_ at the same
  // positions, and Id relies on that; equal keys keep the point found first.
  Corefinement(const zavo::SolidPair& solids, zavo::CrossNotes& notes) : solids_(solids) {
    // The cut points, each once, as first found.
    std::stable_sort(notes.cuts.begin(), notes.cuts.end(),
                     [](const zavo::CutNote& a, const zavo::CutNote& b) { return a.key < b.key; });
    for (const zavo::CutNote& c : notes.cuts) {
      if (!keys_.empty() && keys_.back() == c.key) continue;
      keys_.push_back(c.key);
      cuts_.push_back(c.point);
    }
    notes.cuts.clear();
    notes.cuts.shrink_to_fit();
    n_[0] = static_cast<std::uint32_t>(solids.mesh[0].triangles.size());
    n_[1] = static_cast<std::uint32_t>(solids.mesh[1].triangles.size());
    const std::size_t triangles = std::size_t{n_[0]} + n_[1];
    // The notes by triangle (a counting sort, order kept).
    notes_.firstPoint.assign(triangles + 1, 0);
    notes_.firstSegment.assign(triangles + 1, 0);
    // Counts go one slot ahead and are then summed. Notes on triangles 0, 2, 2 of three give
    // counts 0, 1, 0, 2 and offsets 0, 1, 1, 3, so triangle 2 owns entries 1 and 2.
    for (const zavo::PointNote& p : notes.points) ++notes_.firstPoint[p.triangle + 1];
    for (const zavo::SegmentNote& s : notes.segments) ++notes_.firstSegment[s.triangle + 1];
    for (std::size_t t = 0; t < triangles; ++t) {
      notes_.firstPoint[t + 1] += notes_.firstPoint[t];
      notes_.firstSegment[t + 1] += notes_.firstSegment[t];
    }
    notes_.points.resize(notes.points.size());
    notes_.segments.resize(notes.segments.size());
    // fill holds each triangle's next free slot; walking the notes in input order keeps their
    // order within a triangle.
    std::vector<std::uint32_t> fill(notes_.firstPoint.begin(), notes_.firstPoint.end() - 1);
    for (const zavo::PointNote& p : notes.points) notes_.points[fill[p.triangle]++] = {Id(p.key), p.where};
    fill.assign(notes_.firstSegment.begin(), notes_.firstSegment.end() - 1);
    for (const zavo::SegmentNote& s : notes.segments) {
      notes_.segments[fill[s.triangle]++] = {Id(s.from), Id(s.to), s.label};
    }
    for (int m = 0; m < 2; ++m) {
      zavo::SplitSolid& split = split_[m];
      split.cut.assign(n_[m], 0);
      for (std::uint32_t t = 0; t < n_[m]; ++t) {
        const std::uint32_t g = Global(m, t);
        // A triangle needs splitting when it carries a segment or a point whose where is kOnSide
        // or beyond; other point notes leave it whole.
        bool cut = notes_.firstSegment[g + 1] > notes_.firstSegment[g];
        for (std::uint32_t k = notes_.firstPoint[g]; k < notes_.firstPoint[g + 1] && !cut; ++k) {
          cut = notes_.points[k].where >= zavo::kOnSide;
        }
        split.cut[t] = cut ? 1 : 0;
      }
      Partners(m, notes.coplanar);
    }
  }

  const std::vector<zavo::CutPoint>& Cuts() const { return cuts_; }
  const zavo::SplitSolid (&Split() const)[2] { return split_; }

  // Splits the cut triangles of both solids; false when one would not split.
  bool SplitAll(const zavo::CutPointTable& table, int threads) {
    // Each task covers kSplitBlock cut triangles and writes only its own pieces[k] and labels[b],
    // so no output is shared. On a user break a task stops without marking failure, and Combine
    // tells the two cases apart through BreakRequested.
    for (int m = 0; m < 2; ++m) {
      zavo::SplitSolid& split = split_[m];
      std::vector<std::uint32_t> cut;
      for (std::uint32_t t = 0; t < n_[m]; ++t) {
        if (split.cut[t] != 0) cut.push_back(t);
      }
      const std::size_t blocks = (cut.size() + kSplitBlock - 1) / kSplitBlock;
      std::vector<std::vector<zavo::CutPiece>> pieces(cut.size());
      std::vector<std::vector<zavo::CutLabel>> labels(blocks);
      std::vector<char> failed(blocks, 0);
      zavo::ParallelFor(blocks, threads, [&](std::size_t b) {
        std::vector<zavo::CutNotePoint> points;
        std::vector<zavo::CutNoteSegment> segments;
        for (std::size_t k = b * kSplitBlock; k < std::min(cut.size(), (b + 1) * kSplitBlock); ++k) {
          if (zavo::BreakRequested()) return;
          const std::uint32_t t = cut[k];
          const std::uint32_t g = Global(m, t);
          points.assign(notes_.points.begin() + notes_.firstPoint[g], notes_.points.begin() + notes_.firstPoint[g + 1]);
          segments.assign(notes_.segments.begin() + notes_.firstSegment[g],
                          notes_.segments.begin() + notes_.firstSegment[g + 1]);
          const zavo::TriangleCorners& c = solids_.mesh[m].triangles[t];
          const std::uint32_t corners[3] = {c[0], c[1], c[2]};
          if (!zavo::TriangulateCut(corners, points, segments, table, pieces[k], labels[b])) failed[b] = 1;
        }
      });
      if (std::find(failed.begin(), failed.end(), 1) != failed.end()) return false;
      // Pieces are appended in triangle order, so firstPiece[t] to firstPiece[t + 1] are triangle
      // t's pieces (an empty range for whole triangles). at walks pieces in step with the cut
      // list.
      split.firstPiece.assign(std::size_t{n_[m]} + 1, 0);
      std::size_t at = 0;
      for (std::uint32_t t = 0; t < n_[m]; ++t) {
        split.firstPiece[t] = static_cast<std::uint32_t>(split.pieces.size());
        if (split.cut[t] == 0) continue;
        for (const zavo::CutPiece& p : pieces[at]) {
          split.pieces.push_back(p);
          split.pieceTriangle.push_back(t);
        }
        ++at;
      }
      split.firstPiece[n_[m]] = static_cast<std::uint32_t>(split.pieces.size());
      // Labels from all blocks are sorted and duplicates removed, so the list does not depend on
      // how triangles fell into blocks or on the thread count.
      for (const std::vector<zavo::CutLabel>& l : labels) split.labels.insert(split.labels.end(), l.begin(), l.end());
      const auto order = [](const zavo::CutLabel& a, const zavo::CutLabel& b) {
        return a.from != b.from ? a.from < b.from : (a.to != b.to ? a.to < b.to : a.label < b.label);
      };
      std::sort(split.labels.begin(), split.labels.end(), order);
      split.labels.erase(std::unique(split.labels.begin(), split.labels.end(),
                                     [](const zavo::CutLabel& a, const zavo::CutLabel& b) {
                                       return a.from == b.from && a.to == b.to && a.label == b.label;
                                     }),
                         split.labels.end());
    }
    return true;
  }

private:
  std::uint32_t Global(int m, std::uint32_t t) const { return m == 0 ? t : n_[0] + t; }

  // Kind 0 keys name a vertex directly. Any other key must be in keys_ and becomes the vertex
  // count plus its position there: with 100 vertices, the third cut key gets id 102.
  std::uint32_t Id(const zavo::PointKey& key) const {
    if (key.kind == 0) return key.k[0];
    const auto it = std::lower_bound(keys_.begin(), keys_.end(), key);
    return static_cast<std::uint32_t>(solids_.vertices.size() + static_cast<std::size_t>(it - keys_.begin()));
  }

  // The coplanar partners of solid m's triangles, by the other's numbers.
  void Partners(int m, const std::vector<std::pair<std::uint32_t, std::uint32_t>>& coplanar) {
    zavo::SplitSolid& split = split_[m];
    split.firstPartner.assign(std::size_t{n_[m]} + 1, 0);
    // Coplanar pairs hold global numbers: a from the first solid, b from the second offset by
    // n_[0]. Each solid gets the same counting sort, listing the other solid's local numbers.
    for (const auto& [a, b] : coplanar) ++split.firstPartner[(m == 0 ? a : b - n_[0]) + 1];
    for (std::uint32_t t = 0; t < n_[m]; ++t) split.firstPartner[t + 1] += split.firstPartner[t];
    split.partners.resize(coplanar.size());
    std::vector<std::uint32_t> fill(split.firstPartner.begin(), split.firstPartner.end() - 1);
    for (const auto& [a, b] : coplanar) {
      if (m == 0) {
        split.partners[fill[a]++] = b - n_[0];
      } else {
        split.partners[fill[b - n_[0]]++] = a;
      }
    }
  }

  const zavo::SolidPair& solids_;
  std::uint32_t n_[2] = {0, 0};
  std::vector<zavo::PointKey> keys_;
  std::vector<zavo::CutPoint> cuts_;
  TriangleNotes notes_;
  zavo::SplitSolid split_[2];
};

// The mesh of the kept faces: corners as point ids, turned as they are to
// be written.
std::unique_ptr<BRepModel3> MeshOf(const zavo::SolidPair& solids, const std::vector<zavo::CutPoint>& cuts,
                                   std::vector<zavo::TriangleCorners> faces, int threads) {
  const std::size_t vertexIds = solids.vertices.size();
  // number renumbers ids in order of first use and the faces are rewritten to those compact
  // numbers; used maps each compact number back to its id.
  std::vector<std::uint32_t> number(vertexIds + cuts.size(), kNone);
  std::vector<std::uint32_t> used;
  for (zavo::TriangleCorners& f : faces) {
    for (std::uint32_t& id : f) {
      if (number[id] == kNone) {
        number[id] = static_cast<std::uint32_t>(used.size());
        used.push_back(id);
      }
      id = number[id];
    }
  }
  std::vector<Point3D> points(used.size());
  zavo::ParallelFor((used.size() + kFaceBlock - 1) / kFaceBlock, threads, [&](std::size_t b) {
    for (std::size_t k = b * kFaceBlock; k < std::min(used.size(), (b + 1) * kFaceBlock); ++k) {
      const std::uint32_t id = used[k];
      // Vertices keep their stored coordinates and cut points are rounded to doubles; both are
      // then scaled by unscale.
      const Point3D p = id < vertexIds ? solids.vertices[id] : zavo::Rounded(cuts[id - vertexIds]);
      points[k] = p * solids.unscale;
    }
  });
  // Points that rounded to the same doubles are one vertex: cut points among
  // themselves and with the vertices (two vertices are never equal).
  zavo::ExactPointIndex rounded;
  std::vector<std::uint32_t> same(used.size());
  bool merged = false;
  for (std::size_t k = 0; k < used.size(); ++k) {
    same[k] = static_cast<std::uint32_t>(k);
    // Each cut point is linked to the first earlier cut point with the same rounded coordinates;
    // only unmatched ones enter the index.
    if (used[k] < vertexIds) continue;
    const long at = rounded.Find(points[k]);
    if (at >= 0) {
      same[k] = static_cast<std::uint32_t>(at);
      merged = true;
    } else {
      rounded.Add(points[k], static_cast<long>(k));
    }
  }
  if (!cuts.empty()) {
    for (std::size_t k = 0; k < used.size(); ++k) {
      // A vertex equal to a cut representative takes its place, and cut points linked to that
      // representative reach the vertex through the chase below. The same[at] == at check keeps a
      // representative already taken by one vertex from being taken again.
      if (used[k] >= vertexIds) continue;
      const long at = rounded.Find(points[k]);
      if (at >= 0 && same[static_cast<std::size_t>(at)] == static_cast<std::uint32_t>(at)) {
        same[static_cast<std::size_t>(at)] = static_cast<std::uint32_t>(k);
        merged = true;
      }
    }
  }
  bool needles = false;
  if (merged || !cuts.empty()) {
    std::size_t kept = 0;
    for (const zavo::TriangleCorners& f : faces) {
      zavo::TriangleCorners g;
      for (int k = 0; k < 3; ++k) {
        std::uint32_t v = f[static_cast<std::size_t>(k)];
        while (same[v] != v) v = same[v];
        g[static_cast<std::size_t>(k)] = v;
      }
      if (g[0] == g[1] || g[1] == g[2] || g[2] == g[0]) continue;
      // Only faces with a cut corner are tested. Corners collinear in all three axis projections
      // mean no area, and one such face is enough to run RemoveNeedles.
      if (!needles && (used[g[0]] >= vertexIds || used[g[1]] >= vertexIds || used[g[2]] >= vertexIds)) {
        const Point3D& a = points[g[0]];
        const Point3D& b = points[g[1]];
        const Point3D& c = points[g[2]];
        needles = zavo::Orient2DAlong(0, a, b, c) == 0 && zavo::Orient2DAlong(1, a, b, c) == 0 &&
                  zavo::Orient2DAlong(2, a, b, c) == 0;
      }
      faces[kept++] = g;
    }
    faces.resize(kept);
  }
  if (needles) zavo::RemoveNeedles(points, faces);
  if (!cuts.empty()) {
    // Rounding the cut points may leave triangles that meet where they
    // should not (pieces thinner than a rounding) and points nearer to one
    // another than the welding of the booleans' inputs: mended by moving
    // rounded points onto their neighbours.
    std::vector<char> movable(used.size());
    for (std::size_t k = 0; k < used.size(); ++k) movable[k] = used[k] >= vertexIds ? 1 : 0;
    // Both tolerances scale with unscale, as 2^-40 and 2^-30 of it; only cut points are marked
    // movable, and vertices stay put.
    zavo::MendRounding(points, movable, std::ldexp(solids.unscale, -40), std::ldexp(solids.unscale, -30), faces);
  }
  // The vertices in use, numbered in order.
  std::vector<std::uint32_t> final(points.size(), kNone);
  std::vector<Point3D> vertices;
  for (zavo::TriangleCorners& f : faces) {
    for (std::uint32_t& v : f) {
      if (final[v] == kNone) {
        final[v] = static_cast<std::uint32_t>(vertices.size());
        vertices.push_back(points[v]);
      }
      v = final[v];
    }
  }
  auto mesh = std::make_unique<BRepModel3>("intr");
  mesh->vertices.SetSize(static_cast<std::uint32_t>(vertices.size()));
  for (std::size_t k = 0; k < vertices.size(); ++k) mesh->vertices[static_cast<std::uint32_t>(k)] = vertices[k];
  mesh->faces.SetSize(static_cast<std::uint32_t>(faces.size()));
  // Faces were sized beforehand, and each task fills only its own block. Each plane is computed
  // from the finished vertex list, with contour entries 1-based.
  zavo::ParallelFor((faces.size() + kFaceBlock - 1) / kFaceBlock, threads, [&](std::size_t b) {
    for (std::size_t k = b * kFaceBlock; k < std::min(faces.size(), (b + 1) * kFaceBlock); ++k) {
      auto* contour = new ContourFace3;
      contour->vertices.SetSize(3);
      for (std::uint32_t j = 0; j < 3; ++j) contour->vertices[j] = static_cast<int>(faces[k][j]) + 1;
      Face3& face = mesh->faces[static_cast<std::uint32_t>(k)];
      face.contours.Append(contour);
      face.ComputePlane(mesh->vertices);
    }
  });
  return mesh;
}

// Returns the empty mesh after a user break. Returns null when a mesh is not closed, when the
// crossing is inconsistent, or when a split fails without a break.
std::unique_ptr<BRepModel3> Combine(const BRepModel3& first, const BRepModel3& second, Operation op) {
  const int threads = zavo::LoadingThreads();
  zavo::SolidPair solids;
  zavo::ReadSolids(first, &second, solids);
  if (zavo::BreakRequested()) return Empty();
  if (!solids.closed[0] || !solids.closed[1]) return nullptr;
  const auto n = static_cast<std::uint32_t>(solids.mesh[0].triangles.size());
  zavo::CrossNotes notes;
  // The callback receives the count of first-mesh triangles done; the status string is built only
  // when a progress interface is set.
  const bool crossed = zavo::CrossSolids(solids, threads, [n](std::uint32_t i) {
    if (progress != nullptr) Status("Computing intrs " + zavo::RealText(100.0 * i / n) + "%");
  }, notes);
  if (!crossed || zavo::BreakRequested()) return Empty();
  Status("Wait...");
  if (notes.inconsistent) return nullptr;
  Corefinement split(solids, notes);
  // The notes are not needed once regrouped, and resetting them frees their memory before the
  // split.
  notes = zavo::CrossNotes{};
  const zavo::CutPointTable table(solids.vertices, split.Cuts());
  if (!split.SplitAll(table, threads)) return zavo::BreakRequested() ? Empty() : nullptr;
  if (zavo::BreakRequested()) return Empty();
  std::vector<zavo::TriangleCorners> faces;
  for (int m = 0; m < 2; ++m) {
    // sides lists the whole triangles first, in their order, then the pieces at count + k.
    const std::vector<zavo::FaceSide> sides = zavo::ClassifyFaces(solids, split.Split(), table, m, threads);
    if (zavo::BreakRequested()) return Empty();
    const zavo::SplitSolid& own = split.Split()[m];
    const auto count = static_cast<std::uint32_t>(own.cut.size());
    // The solids' triangles turn with their right-hand normals out; the
    // result turns the other way, but for the second solid's faces in the
    // difference, which bound it from inside.
    const bool turn = !(op == Operation::kDifference && m == 1);
    const auto add = [&](const std::uint32_t (&v)[3]) {
      // Swapping the last two corners reverses the winding.
      faces.push_back(turn ? zavo::TriangleCorners{v[0], v[2], v[1]} : zavo::TriangleCorners{v[0], v[1], v[2]});
    };
    for (std::uint32_t t = 0; t < count; ++t) {
      // Cut triangles are never output whole; their pieces stand in for them in the loop below.
      if (own.cut[t] != 0 || !Keep(op, m, sides[t])) continue;
      const zavo::TriangleCorners& c = solids.mesh[m].triangles[t];
      add({c[0], c[1], c[2]});
    }
    for (std::size_t k = 0; k < own.pieces.size(); ++k) {
      if (Keep(op, m, sides[count + k])) add(own.pieces[k].v);
    }
  }
  auto mesh = MeshOf(solids, split.Cuts(), std::move(faces), threads);
  if (zavo::BreakRequested()) return Empty();
  return mesh;
}

}  // namespace

GeoInterface* zavo::MeshBooleanProgress() { return progress; }

// The scope keeps the pointer it replaced and restores it in its destructor, so progress follows
// the innermost live scope.
zavo::MeshBooleanProgressScope::MeshBooleanProgressScope(GeoInterface* p) : previous_(progress) { progress = p; }

zavo::MeshBooleanProgressScope::~MeshBooleanProgressScope() { progress = previous_; }

std::unique_ptr<BRepModel3> MeshUnion(const BRepModel3& first, const BRepModel3& second) {
  return Combine(first, second, Operation::kUnion);
}

std::unique_ptr<BRepModel3> MeshIntersect(const BRepModel3& first, const BRepModel3& second) {
  return Combine(first, second, Operation::kIntersection);
}

std::unique_ptr<BRepModel3> MeshSubtract(const BRepModel3& first, const BRepModel3& second) {
  return Combine(first, second, Operation::kDifference);
}
