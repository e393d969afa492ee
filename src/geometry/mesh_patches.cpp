#include "geometry/mesh_patches.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "foundation/parallel_for.h"
#include "foundation/raw_vector.h"
#include "foundation/user_break.h"
#include "geometry/box_tree.h"
#include "geometry/exact_predicates.h"

namespace zavo {

namespace {

constexpr std::uint32_t kNone = 0xffffffffu;

std::uint64_t Directed(std::uint32_t u, std::uint32_t v) { return (std::uint64_t{u} << 32) | v; }
std::uint64_t Undirected(std::uint32_t u, std::uint32_t v) { return Directed(std::min(u, v), std::max(u, v)); }

// A directed side of a piece and the triangle the piece is of.
struct SideKey {
  std::uint64_t side;
  std::uint32_t triangle;
  bool operator==(const SideKey&) const = default;
};
struct SideHash {
  std::size_t operator()(const SideKey& k) const {
    return static_cast<std::size_t>((k.side * 0x9E3779B97F4A7C15ull) ^ (k.triangle * 0xC2B2AE3D27D4EB4Full));
  }
};

// Union-find over the faces; a patch's root is its lowest face.
class Patches {
public:
  explicit Patches(std::size_t n) : parent_(n) {
    for (std::size_t i = 0; i < n; ++i) parent_[i] = static_cast<std::uint32_t>(i);
  }
  std::uint32_t Find(std::uint32_t x) {
    while (parent_[x] != x) {
      parent_[x] = parent_[parent_[x]];
      x = parent_[x];
    }
    return x;
  }
  void Join(std::uint32_t a, std::uint32_t b) {
    a = Find(a);
    b = Find(b);
    if (a < b) {
      parent_[b] = a;
    } else if (b < a) {
      parent_[a] = b;
    }
  }

private:
  std::vector<std::uint32_t> parent_;
};

// The answers of the tests of one solid's faces against the other solid.
class Sides {
public:
  Sides(const SolidPair& solids, const SplitSolid (&split)[2], const CutPointTable& points, int m)
      : solids_(solids), split_(split[m]), points_(points), own_(m), other_(solids.mesh[1 - m]),
        offset_(m == 0 ? static_cast<std::uint32_t>(solids.mesh[0].triangles.size()) : 0) {
    // A tree over the partners of each cut triangle that has many (a large
    // face in the plane of a fine grid), so that a piece meets only the few
    // partners near it, not all of them.
    const auto n = static_cast<std::uint32_t>(split_.cut.size());
    for (std::uint32_t t = 0; t < n; ++t) {
      const std::uint32_t first = split_.firstPartner[t], count = split_.firstPartner[t + 1] - first;
      if (split_.cut[t] == 0 || count <= kPartnersInTurn) continue;
      if (treeOf_.empty()) treeOf_.assign(n, kNone);
      RawVector<GEO_Box> boxes(count);
      for (std::uint32_t k = 0; k < count; ++k) {
        const std::uint32_t b = split_.partners[first + k];
        boxes[k].SetPoint(Corner(b, 0));
        boxes[k].Extend(Corner(b, 1));
        boxes[k].Extend(Corner(b, 2));
      }
      treeOf_[t] = static_cast<std::uint32_t>(trees_.size());
      trees_.emplace_back(std::move(boxes));
    }
  }

  // The side of the face from its own geometry, when that settles it.
  std::optional<FaceSide> Local(std::uint32_t face) const {
    const std::uint32_t n = static_cast<std::uint32_t>(split_.cut.size());
    if (face < n) return std::nullopt;
    const CutPiece& piece = split_.pieces[face - n];
    const std::uint32_t t = split_.pieceTriangle[face - n];
    const std::uint32_t first = split_.firstPartner[t];
    if (treeOf_.empty() || treeOf_[t] == kNone) {
      for (std::uint32_t k = first; k < split_.firstPartner[t + 1]; ++k) {
        const std::optional<FaceSide> on = OnTriangle(piece, t, split_.partners[k]);
        if (on) return on;
      }
    } else {
      // The partners whose box meets the piece's, in their order.
      const GEO_Box box = PieceBox(piece);
      std::vector<std::uint32_t> near;
      trees_[treeOf_[t]].ForEach([&box](const GEO_Box& b) { return BoxTree::Overlap(b, box); },
                                 [&near](std::uint32_t k) { near.push_back(k); });
      std::sort(near.begin(), near.end());
      for (const std::uint32_t k : near) {
        const std::optional<FaceSide> on = OnTriangle(piece, t, split_.partners[first + k]);
        if (on) return on;
      }
    }
    for (int k = 0; k < 3; ++k) {
      if ((piece.constrained & (1 << k)) == 0) continue;
      const std::optional<FaceSide> beside = Beside(piece.v[k], piece.v[(k + 1) % 3], piece.v[(k + 2) % 3]);
      if (beside) return beside;
    }
    return std::nullopt;
  }

  // The points a ray may start from for the face: its corners that are
  // vertices, then a point inside it.
  void Starts(std::uint32_t face, std::vector<Point3D>& out) const {
    const std::uint32_t n = static_cast<std::uint32_t>(split_.cut.size());
    std::uint32_t v[3];
    if (face < n) {
      const TriangleCorners& t = solids_.mesh[own_].triangles[face];
      for (int k = 0; k < 3; ++k) v[k] = t[static_cast<std::size_t>(k)];
    } else {
      for (int k = 0; k < 3; ++k) v[k] = split_.pieces[face - n].v[k];
    }
    Point3D centre;
    for (const std::uint32_t id : v) {
      const CutPoint p = points_(id);
      if (p.IsVertex()) out.push_back(p.p);
      centre += p.Approximate() * (1.0 / 3.0);
    }
    out.push_back(centre);
  }

  const SolidMesh& Other() const { return other_; }

private:
  // Partners a piece is tried against one after another.
  static constexpr std::uint32_t kPartnersInTurn = 16;

  // A box that holds the piece: a cut point lies on the edge it cuts.
  GEO_Box PieceBox(const CutPiece& piece) const {
    GEO_Box box;
    for (int k = 0; k < 3; ++k) {
      const std::uint32_t id = piece.v[k];
      if (points_.IsVertex(id)) {
        if (k == 0) box.SetPoint(points_.VertexAt(id));
        box.Extend(points_.VertexAt(id));
        continue;
      }
      const CutPoint p = points_(id);
      if (k == 0) box.SetPoint(p.p);
      box.Extend(p.p);
      box.Extend(p.q);
    }
    return box;
  }

  const Point3D& Corner(std::uint32_t triangle, int k) const {
    return solids_.vertices[other_.triangles[triangle][static_cast<std::size_t>(k)]];
  }

  // Whether the piece lies on the other solid's triangle b (in its plane).
  std::optional<FaceSide> OnTriangle(const CutPiece& piece, std::uint32_t t, std::uint32_t b) const {
    const Point3D c[3] = {Corner(b, 0), Corner(b, 1), Corner(b, 2)};
    int axis = 0, turn = 0;
    if (!TriangleView(c, axis, turn)) return std::nullopt;
    const CutPoint corner[3] = {CutPoint::Vertex(c[0]), CutPoint::Vertex(c[1]), CutPoint::Vertex(c[2])};
    for (const std::uint32_t id : piece.v) {
      const CutPoint p = points_(id);
      for (int j = 0; j < 3; ++j) {
        if (turn * Orient2Along(axis, corner[j], corner[(j + 1) % 3], p) < 0) return std::nullopt;
      }
    }
    const TriangleCorners& own = solids_.mesh[own_].triangles[t];
    const Point3D o[3] = {solids_.vertices[own[0]], solids_.vertices[own[1]], solids_.vertices[own[2]]};
    return Orient2DAlong(axis, o[0], o[1], o[2]) == turn ? FaceSide::kSame : FaceSide::kOpposite;
  }

  // The side of the corner w of a piece whose side u-v lies on segments
  // of the other solid, against the planes of its triangles along them.
  std::optional<FaceSide> Beside(std::uint32_t u, std::uint32_t v, std::uint32_t w) const {
    const CutLabel key{std::min(u, v), std::max(u, v), 0};
    const auto less = [](const CutLabel& a, const CutLabel& b) {
      return a.from != b.from ? a.from < b.from : a.to < b.to;
    };
    const auto [begin, end] = std::equal_range(split_.labels.begin(), split_.labels.end(), key, less);
    std::uint32_t along[2];
    int count = 0;
    for (auto it = begin; it != end; ++it) {
      if (count == 2) return std::nullopt;
      along[count++] = it->label - offset_;
    }
    const CutPoint p = points_(w);
    const auto side = [&](std::uint32_t b) { return Orient3Of(Corner(b, 0), Corner(b, 1), Corner(b, 2), p); };
    if (count == 1) {
      const int s = side(along[0]);
      if (s == 0) return std::nullopt;
      return s < 0 ? FaceSide::kInside : FaceSide::kOutside;
    }
    if (count != 2) return std::nullopt;
    // Two triangles along one of the other solid's edges: the corner of the
    // second that is not on the first's.
    const TriangleCorners& first = other_.triangles[along[0]];
    const TriangleCorners& second = other_.triangles[along[1]];
    int shared = 0;
    std::uint32_t far = kNone;
    for (const std::uint32_t x : second) {
      if (x == first[0] || x == first[1] || x == first[2]) {
        ++shared;
      } else {
        far = x;
      }
    }
    if (shared != 2) return std::nullopt;
    const int bend = Orient3D(Corner(along[0], 0), Corner(along[0], 1), Corner(along[0], 2), solids_.vertices[far]);
    const int s1 = side(along[0]), s2 = side(along[1]);
    if (bend < 0) {
      // Convex: inside both planes.
      if (s1 > 0 || s2 > 0) return FaceSide::kOutside;
      if (s1 < 0 && s2 < 0) return FaceSide::kInside;
      return std::nullopt;
    }
    if (bend > 0) {
      // Concave: inside either.
      if (s1 < 0 || s2 < 0) return FaceSide::kInside;
      if (s1 > 0 && s2 > 0) return FaceSide::kOutside;
      return std::nullopt;
    }
    if (s1 == 0) return std::nullopt;
    return s1 < 0 ? FaceSide::kInside : FaceSide::kOutside;
  }

  const SolidPair& solids_;
  const SplitSolid& split_;
  const CutPointTable& points_;
  int own_;
  const SolidMesh& other_;
  // What the labels add to the other solid's triangle numbers.
  std::uint32_t offset_;
  std::vector<std::uint32_t> treeOf_;  // by own triangle: its tree in trees_, or kNone
  std::vector<BoxTree> trees_;
};

// Whether p lies inside the solid: 1 inside, 0 outside, -1 when no ray gave
// a clean count (p on the surface).
int InsideSolid(const SolidPair& solids, const SolidMesh& mesh, const BoxTree& tree, const Point3D& p) {
  for (int attempt = 0; attempt < 24; ++attempt) {
    // Nearly along +x, a little aside each time: the ray's box stays thin.
    const double a = 1e-3 * (0.5 + 0.6180339887498949 * attempt), b = 1e-3 * (0.25 + 0.4142135623730950 * attempt);
    const Point3D far{p.x + 4.0, p.y + 4.0 * a, p.z + 4.0 * b};
    GEO_Box span;
    span.SetPoint(p);
    span.Extend(far);
    int count = 0;
    bool grazed = false, on = false;
    tree.ForEach([&span](const GEO_Box& x) { return BoxTree::Overlap(x, span); },
                 [&](std::uint32_t t) {
                   if (grazed || on) return;
                   const TriangleCorners& c = mesh.triangles[t];
                   const Point3D& q0 = solids.vertices[c[0]];
                   const Point3D& q1 = solids.vertices[c[1]];
                   const Point3D& q2 = solids.vertices[c[2]];
                   const int s1 = Orient3D(q0, q1, q2, p), s2 = Orient3D(q0, q1, q2, far);
                   if (s2 == 0) {
                     grazed = true;
                     return;
                   }
                   if (s1 == s2) return;
                   const int e0 = Orient3D(p, far, q0, q1), e1 = Orient3D(p, far, q1, q2), e2 = Orient3D(p, far, q2, q0);
                   const bool pos = e0 > 0 || e1 > 0 || e2 > 0, neg = e0 < 0 || e1 < 0 || e2 < 0;
                   if (pos && neg) return;
                   if (s1 == 0) {
                     on = true;
                     return;
                   }
                   if (e0 == 0 || e1 == 0 || e2 == 0) {
                     grazed = true;
                     return;
                   }
                   ++count;
                 });
    if (on) return -1;
    if (!grazed) return count % 2;
  }
  return -1;
}

}  // namespace

std::vector<FaceSide> ClassifyFaces(const SolidPair& solids, const SplitSolid (&split)[2], const CutPointTable& points,
                                    int m, int threads) {
  const SplitSolid& own = split[m];
  const SolidMesh& mesh = solids.mesh[m];
  const auto n = static_cast<std::uint32_t>(mesh.triangles.size());
  const auto faces = n + static_cast<std::uint32_t>(own.pieces.size());
  std::vector<FaceSide> side(faces, FaceSide::kOutside);
  // The pieces' sides by their triangle, and which lie on segments. A side
  // is met in its triangle, or across the triangle's side it lies on (in
  // the triangle the solid pairs it with there, which matters where solids
  // touch along an edge).
  std::unordered_map<SideKey, std::uint32_t, SideHash> pieceAt;
  std::unordered_set<std::uint64_t> onSegment;
  pieceAt.reserve(own.pieces.size() * 3);
  for (std::uint32_t k = 0; k < own.pieces.size(); ++k) {
    const CutPiece& p = own.pieces[k];
    for (int s = 0; s < 3; ++s) {
      pieceAt[{Directed(p.v[s], p.v[(s + 1) % 3]), own.pieceTriangle[k]}] = n + k;
      if ((p.constrained & (1 << s)) != 0) onSegment.insert(Undirected(p.v[s], p.v[(s + 1) % 3]));
    }
  }
  // The face of triangle u (whole, or its piece) with the side b -> a.
  const auto faceWith = [&](std::uint32_t u, std::uint32_t b, std::uint32_t a) {
    if (own.cut[u] == 0) return u;
    const auto it = pieceAt.find({Directed(b, a), u});
    return it == pieceAt.end() ? kNone : it->second;
  };
  Patches patches(faces);
  for (std::uint32_t t = 0; t < n; ++t) {
    if (own.cut[t] != 0) continue;
    for (int s = 0; s < 3; ++s) {
      const std::uint32_t u = mesh.across[3 * t + static_cast<std::uint32_t>(s)] / 3;
      if (own.cut[u] == 0 && u < t) continue;
      const std::uint32_t f = faceWith(u, mesh.triangles[t][static_cast<std::size_t>((s + 1) % 3)],
                                       mesh.triangles[t][static_cast<std::size_t>(s)]);
      if (f != kNone) patches.Join(t, f);
    }
  }
  for (std::uint32_t k = 0; k < own.pieces.size(); ++k) {
    const CutPiece& p = own.pieces[k];
    const std::uint32_t t = own.pieceTriangle[k];
    for (int s = 0; s < 3; ++s) {
      if ((p.constrained & (1 << s)) != 0) continue;
      const std::uint32_t a = p.v[s], b = p.v[(s + 1) % 3];
      if (onSegment.count(Undirected(a, b)) != 0) continue;
      const std::uint32_t u = p.side[s] < 0 ? t : mesh.across[3 * t + static_cast<std::uint32_t>(p.side[s])] / 3;
      const std::uint32_t f = faceWith(u, b, a);
      if (f != kNone) patches.Join(n + k, f);
    }
  }
  if (BreakRequested()) return side;

  // Each patch's deciding faces: its first piece beside a segment, and its
  // first face.
  std::vector<std::uint32_t> roots;
  std::vector<std::uint32_t> beside(faces, kNone);
  for (std::uint32_t f = 0; f < faces; ++f) {
    if (f < n && own.cut[f] != 0) continue;
    const std::uint32_t r = patches.Find(f);
    if (r == f) roots.push_back(r);
    if (f >= n && beside[r] == kNone && own.pieces[f - n].constrained != 0) beside[r] = f;
  }
  const Sides sides(solids, split, points, m);
  std::vector<FaceSide> rootSide(roots.size(), FaceSide::kOutside);
  std::vector<char> settled(roots.size(), 0);
  ParallelFor((roots.size() + 255) / 256, threads, [&](std::size_t b) {
    for (std::size_t k = b * 256; k < std::min(roots.size(), (b + 1) * 256); ++k) {
      const std::uint32_t r = roots[k];
      if (beside[r] == kNone) continue;
      const std::optional<FaceSide> s = sides.Local(beside[r]);
      if (s) {
        rootSide[k] = *s;
        settled[k] = 1;
      }
    }
  });
  if (std::find(settled.begin(), settled.end(), 0) != settled.end() && !BreakRequested()) {
    const SolidMesh& other = sides.Other();
    RawVector<GEO_Box> boxes(other.triangles.size());
    for (std::size_t t = 0; t < other.triangles.size(); ++t) {
      boxes[t].SetPoint(solids.vertices[other.triangles[t][0]]);
      boxes[t].Extend(solids.vertices[other.triangles[t][1]]);
      boxes[t].Extend(solids.vertices[other.triangles[t][2]]);
    }
    const BoxTree tree(std::move(boxes), threads);
    ParallelFor(roots.size(), threads, [&](std::size_t k) {
      if (settled[k] != 0) return;
      std::vector<Point3D> starts;
      const std::uint32_t r = roots[k];
      if (beside[r] != kNone) sides.Starts(beside[r], starts);
      sides.Starts(r, starts);
      for (const Point3D& p : starts) {
        const int inside = InsideSolid(solids, other, tree, p);
        if (inside < 0) continue;
        rootSide[k] = inside == 1 ? FaceSide::kInside : FaceSide::kOutside;
        break;
      }
    });
  }
  std::vector<std::uint32_t> index(faces, kNone);
  for (std::size_t k = 0; k < roots.size(); ++k) index[roots[k]] = static_cast<std::uint32_t>(k);
  for (std::uint32_t f = 0; f < faces; ++f) {
    if (f < n && own.cut[f] != 0) continue;
    side[f] = rootSide[index[patches.Find(f)]];
  }
  return side;
}

}  // namespace zavo
