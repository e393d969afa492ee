#include "geometry/face_wide_tree.h"
#include "geometry/scale_lanes.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <vector>

#include "foundation/large_pages.h"
#include "foundation/parallel_for.h"
#include "geometry/face_ray_test.h"
#include "geometry/float_bounds.h"
#include "geometry/hot_inline.h"
#include "geometry/ray_slabs.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

namespace zavo {

namespace {

using Node = HierNode<int, GEO_Box>;

// Floats as far as the boxes may go: beyond, a slab value could overflow.
constexpr double kFloatMost = 1e30;
constexpr double kInf = std::numeric_limits<double>::infinity();

double Area(const GEO_Box& b) {
  const double x = b.xmax - b.xmin, y = b.ymax - b.ymin, z = b.zmax - b.zmin;
  return x * y + y * z + z * x;
}

// The float box of slot k of a node: grown to hold the box of floats b.
template <class WideNodeW>
void Extend(WideNodeW& node, int k, const float* b) {
  for (int a = 0; a < 3; ++a) {
    node.b[a][k] = std::min(node.b[a][k], b[a]);
    node.b[a + 3][k] = std::max(node.b[a + 3][k], b[a + 3]);
  }
}

// The box of all the slots of a node, in six floats (empty when they are).
// Slots hold no value that is not a number: a least or greatest float other
// than a zero is the one min_element or max_element finds, whichever of its
// equals they take; a zero's sign is the first one's, as they find it.
template <class WideNodeW>
void SlotsBox(const WideNodeW& node, float* b) {
#if defined(__SSE2__)
  if constexpr (WideNodeW::kWidth == 4 || WideNodeW::kWidth == 8) {
    const auto fold = [](const float* v, auto pick) {
      __m128 m = _mm_loadu_ps(v);
      if constexpr (WideNodeW::kWidth == 8) m = pick(m, _mm_loadu_ps(v + 4));
      m = pick(m, _mm_movehl_ps(m, m));
      return _mm_cvtss_f32(pick(m, _mm_shuffle_ps(m, m, 1)));
    };
    const auto least = [](__m128 x, __m128 y) { return _mm_min_ps(x, y); };
    const auto most = [](__m128 x, __m128 y) { return _mm_max_ps(x, y); };
    for (int a = 0; a < 3; ++a) {
      b[a] = fold(node.b[a], least);
      if (b[a] == 0.0f) b[a] = *std::min_element(node.b[a], node.b[a] + WideNodeW::kWidth);
      b[a + 3] = fold(node.b[a + 3], most);
      if (b[a + 3] == 0.0f) b[a + 3] = *std::max_element(node.b[a + 3], node.b[a + 3] + WideNodeW::kWidth);
    }
    return;
  }
#endif
  for (int a = 0; a < 3; ++a) {
    b[a] = *std::min_element(node.b[a], node.b[a] + WideNodeW::kWidth);
    b[a + 3] = *std::max_element(node.b[a + 3], node.b[a + 3] + WideNodeW::kWidth);
  }
}

// The grown bounds (GrownForRays) of a leaf's faces gathered as ExtendLeast
// gathers them, face after face: the least minimums and greatest maximums.
// A face of one triangle whose corners are all numbers is taken in
// registers, and what FaceBounds asks of each face (that the leaf's box holds
// it and its grown bounds stay below kFloatMost) is asked of them all at once
// at the end: with finite corners a triangle's bounds come in order (minimum
// <= maximum, grown ones too), so every one passes exactly when the least
// and greatest do. A corner that is not finite makes its scale infinite and
// its face fail, which the greatest scale tells.
class LeafBounds {
public:
#if defined(__SSE2__)
  // The triangle of entries e taken; false (nothing taken) when a corner has
  // a coordinate that is not a number, whose box Extend makes its own way.
  ZAVO_INLINE bool AddTriangle(const int* e, const Point3D* p) {
    const Point3D& a = p[ContourFace3::VertexIndex(e[0])];
    const Point3D& b = p[ContourFace3::VertexIndex(e[1])];
    const Point3D& c = p[ContourFace3::VertexIndex(e[2])];
    __m128d loxy, hixy, loz, hiz;
    if (!TriangleBoundLanes(a, b, c, loxy, hixy, loz, hiz)) return false;
    boxLowXY_ = _mm_min_pd(loxy, boxLowXY_);
    boxLowZ_ = _mm_min_sd(loz, boxLowZ_);
    boxHighXY_ = _mm_max_pd(hixy, boxHighXY_);
    boxHighZ_ = _mm_max_sd(hiz, boxHighZ_);
    // GrownForRays: the scale is the largest of 1 and the absolute bounds.
    const __m128d sign = _mm_set1_pd(-0.0);
    const __m128d mxy = _mm_max_pd(_mm_andnot_pd(sign, loxy), _mm_andnot_pd(sign, hixy));
    const __m128d mz = _mm_max_sd(_mm_andnot_pd(sign, loz), _mm_andnot_pd(sign, hiz));
    // std::max (a, b), (a < b ? b : a), is maxsd with b first.
    const __m128d m = _mm_max_sd(_mm_max_sd(_mm_unpackhi_pd(mxy, mxy), mxy), _mm_max_sd(mz, _mm_set_sd(1.0)));
    scale_ = _mm_max_sd(m, scale_);
    const __m128d pad = _mm_set1_pd(1e-9 * _mm_cvtsd_f64(m));
    lowXY_ = _mm_min_pd(_mm_sub_pd(loxy, pad), lowXY_);
    lowZ_ = _mm_min_sd(_mm_sub_sd(loz, pad), lowZ_);
    highXY_ = _mm_max_pd(_mm_add_pd(hixy, pad), highXY_);
    highZ_ = _mm_max_sd(_mm_add_sd(hiz, pad), highZ_);
    triangles_ = true;
    return true;
  }
  // The grown bounds v (minimums first) of a face taken otherwise.
  void Add(const double* v) {
    lowXY_ = _mm_min_pd(_mm_loadu_pd(v), lowXY_);
    lowZ_ = _mm_min_sd(_mm_load_sd(v + 2), lowZ_);
    highXY_ = _mm_max_pd(_mm_loadu_pd(v + 3), highXY_);
    highZ_ = _mm_max_sd(_mm_load_sd(v + 5), highZ_);
  }
  // The least and greatest bounds, minimums first.
  void Store(double* least) const {
    _mm_storeu_pd(least, lowXY_);
    _mm_store_sd(least + 2, lowZ_);
    _mm_storeu_pd(least + 3, highXY_);
    _mm_store_sd(least + 5, highZ_);
  }
  // Whether within holds the triangles taken and their grown bounds, and
  // those of the faces added, stay below kFloatMost (the faces added were
  // asked each).
  bool Fit(const GEO_Box& within) const {
    if (!triangles_) return true;
    // GEO_Box::Contains of the triangles' box.
    const __m128d wlo = _mm_set_pd(within.ymin, within.xmin), whi = _mm_set_pd(within.ymax, within.xmax);
    const __m128d in = _mm_and_pd(_mm_cmple_pd(wlo, boxLowXY_), _mm_cmple_pd(boxHighXY_, whi));
    const __m128d inz = _mm_and_pd(_mm_cmple_sd(_mm_set_sd(within.zmin), boxLowZ_),
                                   _mm_cmple_sd(boxHighZ_, _mm_set_sd(within.zmax)));
    const __m128d most = _mm_set1_pd(kFloatMost);
    const __m128d least = _mm_set1_pd(-kFloatMost);
    const __m128d finite = _mm_and_pd(_mm_cmpgt_pd(lowXY_, least), _mm_cmplt_pd(highXY_, most));
    const __m128d finitez = _mm_and_pd(_mm_and_pd(_mm_cmpgt_sd(lowZ_, least), _mm_cmplt_sd(highZ_, most)),
                                       _mm_cmplt_sd(scale_, _mm_set_sd(kInf)));
    return _mm_movemask_pd(_mm_and_pd(in, finite)) == 3 && (_mm_movemask_pd(_mm_and_pd(inz, finitez)) & 1) != 0;
  }

private:
  __m128d lowXY_ = _mm_set1_pd(kInf), lowZ_ = _mm_set1_pd(kInf);
  __m128d highXY_ = _mm_set1_pd(-kInf), highZ_ = _mm_set1_pd(-kInf);
  __m128d boxLowXY_ = _mm_set1_pd(kInf), boxLowZ_ = _mm_set1_pd(kInf);
  __m128d boxHighXY_ = _mm_set1_pd(-kInf), boxHighZ_ = _mm_set1_pd(-kInf);
  __m128d scale_ = _mm_set1_pd(1.0);
  bool triangles_ = false;
#else
  bool AddTriangle(const int*, const Point3D*) { return false; }
  void Add(const double* v) { ExtendLeast(least_, v); }
  void Store(double* least) const { std::copy(least_, least_ + 6, least); }
  bool Fit(const GEO_Box&) const { return true; }

private:
  double least_[6] = {kInf, kInf, kInf, -kInf, -kInf, -kInf};
#endif
};

// Whether outer holds inner, without a branch: each axis's minimum taken
// negated beside its maximum, so that one "not above" test a pair of lanes
// asks both (a side that is not a number fails it; a zero passes beside the
// other zero either way). For an inner box with min <= max on every axis
// that is GEO_Box::Contains; an inner box turned inside out within outer's
// limits passes here where Contains refuses it, which lets through only a
// subtree of such boxes, whose leaves take no face (FaceBounds asks
// Contains) and so give no hit.
ZAVO_INLINE bool BoxHolds(const GEO_Box& outer, const GEO_Box& inner) {
#if defined(__SSE2__)
  static_assert(sizeof(GEO_Box) == 6 * sizeof(double));
  const __m128d flip = _mm_set_pd(0.0, -0.0);
  const double* o = &outer.xmin;
  const double* i = &inner.xmin;
  const __m128d x = _mm_cmple_pd(_mm_xor_pd(_mm_loadu_pd(i), flip), _mm_xor_pd(_mm_loadu_pd(o), flip));
  const __m128d y = _mm_cmple_pd(_mm_xor_pd(_mm_loadu_pd(i + 2), flip), _mm_xor_pd(_mm_loadu_pd(o + 2), flip));
  const __m128d z = _mm_cmple_pd(_mm_xor_pd(_mm_loadu_pd(i + 4), flip), _mm_xor_pd(_mm_loadu_pd(o + 4), flip));
  return _mm_movemask_pd(_mm_and_pd(_mm_and_pd(x, y), z)) == 3;
#else
  return outer.Contains(inner) != 0;
#endif
}

// A face's grown bounds into v, minimums first; false when within does not
// hold the face's box or the bounds leave the floats' range.
bool FaceBounds(const Face3& face, const GEO_Box& within, const Seq<Point3D>& vertices, double* v) {
  const GEO_Box box = face.GetBox(vertices);
  bool fits = within.Contains(box);
  const GEO_Box g = GrownForRays(box);
  const double grown[6] = {g.xmin, g.ymin, g.zmin, g.xmax, g.ymax, g.zmax};
  for (int k = 0; k < 6; ++k) {
    v[k] = grown[k];
    if (!(std::fabs(v[k]) < kFloatMost)) fits = false;
  }
  return fits;
}

// The array a, holding `used` elements, made again with room for `room`
// (at least `used`): only what it holds is copied, in blocks on up to
// `threads` threads.
template <class T>
void Remake(RawVector<T>& a, std::size_t used, std::size_t room, int threads = 1) {
  RawVector<T> fresh;
  fresh.resize(room);
  AskLargePages(fresh.data(), room * sizeof(T));
  constexpr std::size_t kBlock = (std::size_t{1} << 21) / sizeof(T);
  ParallelFor((used + kBlock - 1) / kBlock, threads, [&](std::size_t block) {
    const std::size_t from = block * kBlock, to = std::min(used, from + kBlock);
    std::memcpy(static_cast<void*>(fresh.data() + from), a.data() + from, (to - from) * sizeof(T));
  });
  a.swap(fresh);
}

// Where the collapses put the nodes and the leaves' faces: two arrays whose
// room is taken at once and shared out in runs (on one thread, one run of all
// the room), so that each collapse numbers its nodes and faces where they
// stay. Only what is filled is touched. A run asked for beyond the room marks
// the store full: the form is then made again with more room. On one thread
// the arrays themselves are at hand instead (grow), and a room found short
// is made larger with what it holds: nothing else writes to them, and the
// collapse finds its nodes and faces by their numbers.
template <int W>
struct Store {
  WideNodeOf<W>* nodes = nullptr;
  std::size_t nodeRoom = 0;
  FaceWideTree::Face* faces = nullptr;
  std::size_t faceRoom = 0;
  RawVector<WideNodeOf<W>>* growNodes = nullptr;
  RawVector<FaceWideTree::Face>* growFaces = nullptr;
  // Each on a line of its own, away from what the collapses read.
  alignas(64) std::atomic<std::size_t> nodeEnd{0};
  alignas(64) std::atomic<std::size_t> faceEnd{0};
  alignas(64) std::atomic<bool> full{false};
  const Seq<Face3>* meshFaces = nullptr;
  const Seq<Point3D>* vertices = nullptr;

  // A run of `want` places from end on: false when the room ends first.
  bool Take(std::atomic<std::size_t>& end, std::size_t room, std::size_t want, std::size_t& at, std::size_t& stop) {
    const std::size_t start = end.fetch_add(want, std::memory_order_relaxed);
    if (start > room || room - start < want) {
      full.store(true, std::memory_order_relaxed);
      return false;
    }
    at = start;
    stop = start + want;
    return true;
  }
};

// The collapse of the tree into wide nodes of W children, depth first,
// children in order: every node takes its tree node's children, opening the
// largest inner ones (their children in their place) while that keeps W at
// most, and more than W are shared out among nodes of their own. Each leaf's
// faces and its slot's bounds are filled as the leaf is placed, and each
// node's box put in the slot above it once its own slots are filled.
//
// A sizing collapse (kSizing) makes the same choices and takes the same runs
// of the store, a leaf's faces counted by its elements, but writes nothing:
// the places it takes are the room the collapse needs (no more, when every
// element names a face to test).
template <int W, bool kSizing = false>
class Collapse {
  static constexpr std::size_t kWidth = W;

public:
  // A collapse taking runs of nodeRun nodes and faceRun faces at a time
  // from the store (at least a leaf's faces).
  Collapse(Store<W>& store, std::size_t nodeRun, std::size_t faceRun)
      : store_(store), nodeRun_(nodeRun), faceRun_(faceRun) {}

  bool sound = true;
  // The nodes made (on more than one thread, the subtrees' too).
  std::size_t made = 0;

  // The collapse of the tree below root; with a cut (CutFor) the subtrees
  // below the first `cut` levels are made on the threads, each in runs of
  // its own, the first levels' boxes filled after them.
  void Root(const Node* root, int threads, int cut) {
    std::vector<const Node*>& kids = kids_[0];
    if (root->children.Count() == 0) {
      kids.push_back(root);
    } else {
      Children(root, kids);
    }
    if (threads > 1 && cut > 0) cut_ = cut;
    Make(0, 0, 0);
    if (cut_ <= FaceWideTree::kMaxDepth) Spread(threads);
  }

  // On one thread, with the arrays at hand: all the room as one run of
  // nodes and one of faces, grown where it runs short.
  void TakeAll() {
    nodeAt_ = faceAt_ = 0;
    nodeStop_ = store_.nodeRoom;
    faceStop_ = store_.faceRoom;
  }

  // The places past the last node and face this collapse filled in its
  // runs; the rest of its runs, left empty, cleared.
  std::size_t NodesEnd() const { return nodeAt_; }
  std::size_t FacesEnd() const { return faceAt_; }
  void ClearRest() {
    if constexpr (!kSizing) {
      for (std::size_t i = nodeAt_; i < nodeStop_; ++i) store_.nodes[i].Clear();
    }
    nodeAt_ = nodeStop_;
    ClearFacesLeft();
  }

  // The runs of a subtree's collapse: a few kilobytes each.
  static constexpr std::size_t kNodeRun = 16;
  static constexpr std::size_t kFaceRun = 256;

  // The depth of the subtrees left to the threads for a tree of this many
  // faces: up to W^3 subtrees, each of some kFacesATask faces or more, since
  // the last runs each subtree takes stay partly empty; 0 (all on one
  // thread) for a tree too small to share.
  static int CutFor(std::size_t faces) {
    constexpr std::size_t kFacesATask = 2048;
    int cut = 0;
    for (std::size_t tasks = kWidth; cut < 3 && tasks * kFacesATask <= faces; tasks *= kWidth) ++cut;
    return cut;
  }
  // The places the runs of the collapse with this cut may leave empty at
  // their ends, beyond those within runs a leaf does not fit in.
  static std::size_t SpareNodes(int cut) { return (Subtrees(cut) + 1) * kNodeRun; }
  static std::size_t SpareFaces(int cut) { return (Subtrees(cut) + 1) * kFaceRun; }

private:
  static constexpr std::size_t Subtrees(int cut) { return cut == 0 ? 1 : kWidth * Subtrees(cut - 1); }

  // A subtree below slot `slot` of the first levels' node `parent`: its
  // kids at depth `depth`.
  struct Task {
    std::vector<const Node*> kids;
    int depth;
    std::uint32_t parent;
    int slot;
  };
  // A node of the first levels whose box goes in slot `slot` of `parent`
  // once the subtrees below it are made.
  struct Later {
    std::uint32_t node;
    std::uint32_t parent;
    int slot;
  };

  // The node for the kids gathered in kids_[depth + 1] below slot s of node
  // index: made at once, or left to a thread below the first levels.
  ZAVO_INLINE void Below(int depth, std::uint32_t index, int s) {
    if (depth + 1 >= cut_) {
      tasks_.push_back({kids_[static_cast<std::size_t>(depth) + 1], depth + 1, index, s});
      return;
    }
    Make(depth + 1, index, s);
  }

  // Makes the subtrees of the tasks on the threads, then the boxes of the
  // first levels' nodes, each after those below it.
  void Spread(int threads) {
    const std::size_t taskCount = tasks_.size();
    std::vector<char> partSound(taskCount);
    std::vector<std::size_t> partMade(taskCount);
    ParallelFor(taskCount, threads, [&](std::size_t n) {
      Task& task = tasks_[n];
      Collapse part(store_, kNodeRun, kFaceRun);
      part.kids_[static_cast<std::size_t>(task.depth)].swap(task.kids);
      part.Make(task.depth, task.parent, task.slot);
      part.ClearRest();
      partSound[n] = part.sound;
      partMade[n] = part.made;
    });
    for (std::size_t n = 0; n < taskCount; ++n) {
      sound = sound && partSound[n] != 0;
      made += partMade[n];
    }
    tasks_.clear();
    for (const Later& later : later_) Up(later.node, later.parent, later.slot);
    later_.clear();
  }

  // Node's box into slot `slot` of parent.
  void Up(std::uint32_t node, std::uint32_t parent, int slot) {
    if constexpr (kSizing) return;
    float b[6];
    SlotsBox(store_.nodes[node], b);
    Extend(store_.nodes[parent], slot, b);
  }

  // The node's children that are there, each checked to lie in its box,
  // added to out.
  ZAVO_INLINE void Children(const Node* node, std::vector<const Node*>& out) {
    for (std::uint32_t i = 0; i < node->children.Count(); ++i) {
      const Node* child = node->children[i];
      if (child == nullptr) continue;
      if (!BoxHolds(node->box, child->box)) sound = false;
      out.push_back(child);
    }
  }

  static bool Inner(const Node* n) { return n->children.Count() != 0; }

  static std::size_t Present(const Node* n) {
    std::size_t c = 0;
    for (std::uint32_t i = 0; i < n->children.Count(); ++i) c += n->children[i] != nullptr;
    return c;
  }
  // Whether the children of n that are there fit beside `others` kids: at
  // once when all of them would.
  static bool Fits(const Node* n, std::size_t others) {
    return others + n->children.Count() <= kWidth || others + Present(n) <= kWidth;
  }

  // A node for the kids of its depth (kids_[depth]), below slot `slot` of
  // node `parent`. The kids of a node below are gathered in kids_[depth + 1],
  // which each of them uses in turn.
  void Make(int depth, std::uint32_t parent, int slot) {
    if (depth >= FaceWideTree::kMaxDepth) {
      sound = false;
      return;
    }
    std::vector<const Node*>& kids = kids_[static_cast<std::size_t>(depth)];
    // Open the largest inner kid while its children fit in its place: the
    // kids taken into a list of at most W (an opened kid's children fit in
    // the room it leaves), each inner one with its area beside it; room for
    // W more past the list, so that its tail moves as a block of W whatever
    // its length.
    const Node* list[2 * kWidth];
    // The kids the node is made for: the list once a kid is opened.
    const Node* const* made = kids.data();
    std::size_t size = kids.size();
    if (size < kWidth) {
      double areas[2 * kWidth];
      // A leaf's: never above the least area looked for.
      constexpr double kNoArea = -1.0;
      std::size_t count = kids.size();
      for (std::size_t k = 0; k < count; ++k) {
        list[k] = kids[k];
        areas[k] = Inner(list[k]) ? Area(list[k]->box) : kNoArea;
      }
      bool opening = false;
      while (count < kWidth) {
        int best = -1;
        double most = kNoArea;
        for (std::size_t k = 0; k < count; ++k) {
          // A kid no larger than the largest yet is passed by at once (a
          // leaf among them).
          if (areas[k] > most && Fits(list[k], count - 1)) {
            most = areas[k];
            best = static_cast<int>(k);
          }
        }
        if (best < 0) break;
        opening = true;
        const auto at = static_cast<std::size_t>(best);
        const Node* opened = list[at];
        // The opened kid's children in its place, the kids after it moved up.
        const Node* got[kWidth];
        std::size_t added = 0;
        for (std::uint32_t i = 0; i < opened->children.Count(); ++i) {
          const Node* child = opened->children[i];
          if (child == nullptr) continue;
          if (!BoxHolds(opened->box, child->box)) sound = false;
          got[added++] = child;
        }
        if (added != 1) {
          const Node* tail[kWidth];
          double tailAreas[kWidth];
          std::memcpy(tail, list + at + 1, sizeof tail);
          std::memcpy(tailAreas, areas + at + 1, sizeof tailAreas);
          std::memcpy(list + at + added, tail, sizeof tail);
          std::memcpy(areas + at + added, tailAreas, sizeof tailAreas);
        }
        for (std::size_t k = 0; k < added; ++k) {
          list[at + k] = got[k];
          areas[at + k] = Inner(got[k]) ? Area(got[k]->box) : kNoArea;
        }
        count = count - 1 + added;
      }
      if (opening) {
        made = list;
        size = count;
      }
    }
    if (nodeAt_ == nodeStop_ && !TakeNodes()) return;
    const auto index = static_cast<std::uint32_t>(nodeAt_++);
    ++this->made;
    if constexpr (!kSizing) {
      store_.nodes[index].Clear();
      if (depth > 0) store_.nodes[parent].ref[slot] = index;
    }
    // More than W: shared out in W runs, each a node of its own; else one
    // run for each kid.
    const std::size_t runs = size > kWidth ? kWidth : size;
    std::vector<const Node*>& next = kids_[static_cast<std::size_t>(depth) + 1];
    for (std::size_t k = 0; k < runs; ++k) {
      const int s = static_cast<int>(k);
      const std::size_t from = size > kWidth ? size * k / kWidth : k;
      const std::size_t to = size > kWidth ? size * (k + 1) / kWidth : k + 1;
      next.clear();
      if (to - from > 1) {
        next.assign(made + from, made + to);
        Below(depth, index, s);
        continue;
      }
      const Node* kid = made[from];
      if (!Inner(kid)) {
        Leaf(index, s, kid);
        continue;
      }
      Children(kid, next);
      if (next.empty()) continue;
      Below(depth, index, s);
    }
    if (depth == 0) return;
    if (cut_ <= FaceWideTree::kMaxDepth) {
      later_.push_back({index, parent, slot});
    } else {
      Up(index, parent, slot);
    }
  }

  // A tested face of the mesh's `count` faces at `all` (null for another:
  // no contour of entries, which has no hit) and the entries of its one
  // triangle (null for another face). The caller takes the mesh's faces
  // once: the stores of the faces made could change them, as far as the
  // compiler knows.
  ZAVO_INLINE static const Face3* Tested(const Face3* all, std::uint32_t count, int id, const int*& triangle) {
    if (static_cast<std::uint32_t>(id) >= count) return nullptr;  // a negative one too
    const Face3& face = all[id];
    const ContourFace3* outer = face.contours.First();
    if (outer == nullptr || outer->vertices.Count() == 0) return nullptr;
    triangle = List<ContourFace3>::Next(outer) == nullptr && outer->vertices.Count() == 3 ? outer->vertices.Data()
                                                                                          : nullptr;
    return &face;
  }

  // The leaf in slot s of node: its tested faces, in order, in a run of
  // the store's faces, and the slot's bounds from the least and greatest
  // bounds of its faces (FloatBoundsOfLeast); a leaf whose faces' bounds
  // are not all numbers leaves the tree unusable.
  void Leaf(std::uint32_t index, int s, const Node* leaf) {
    const int* const ids = leaf->elements.Data();
    const std::uint32_t idCount = leaf->elements.Count();
    if (!kSizing && store_.growFaces != nullptr && faceStop_ - faceAt_ < idCount) {
      // More faces in the leaves than the mesh has (a face listed twice).
      const std::size_t room = 2 * (faceAt_ + idCount) + 256;
      Remake(*store_.growFaces, faceAt_, room);
      store_.faces = store_.growFaces->data();
      store_.faceRoom = room;
      faceStop_ = room;
    }
    if (faceStop_ - faceAt_ < idCount) {
      // A run too short for the leaf is left cleared, as the last one is.
      ClearFacesLeft();
      if (!store_.Take(store_.faceEnd, store_.faceRoom, std::max<std::size_t>(idCount, faceRun_), faceAt_,
                       faceStop_)) {
        return;
      }
    }
    if constexpr (kSizing) {
      faceAt_ += idCount;
      return;
    }
    WideNodeOf<W>& node = store_.nodes[index];
    // Taken once: the stores below could change them, as far as the
    // compiler knows.
    FaceWideTree::Face* const out = store_.faces;
    const Point3D* const corners = store_.vertices->Data();
    const Face3* const meshFaces = store_.meshFaces->Data();
    const std::uint32_t meshCount = store_.meshFaces->Count();
    const auto begin = static_cast<std::uint32_t>(faceAt_);
    std::uint32_t at = begin;
    LeafBounds bounds;
    for (std::uint32_t i = 0; i < idCount; ++i) {
      const int id = ids[i];
      const int* e = nullptr;
      const Face3* f3 = Tested(meshFaces, meshCount, id, e);
      if (f3 == nullptr) continue;
      FaceWideTree::Face& f = out[at++];
      f.face = id;
      if (e != nullptr) {
        const int e0 = e[0], e1 = e[1], e2 = e[2];
        f.v[0] = e0;
        f.v[1] = e1;
        f.v[2] = e2;
        if (bounds.AddTriangle(e, corners)) continue;
      } else {
        f.v[0] = f.v[1] = f.v[2] = 0;
      }
      double v[6];
      if (!FaceBounds(*f3, leaf->box, *store_.vertices, v)) sound = false;
      bounds.Add(v);
    }
    faceAt_ = at;
    if (!bounds.Fit(leaf->box)) sound = false;
    node.ref[s] = begin;
    node.count[s] = at - begin;
    if (at == begin) return;
    double least[6];
    bounds.Store(least);
    float b[6];
    if (FloatBoundsOfLeast(least, b)) {
      Extend(node, s, b);
      return;
    }
    // A zero takes its sign from the first face that gives it: face by face.
    for (std::uint32_t i = 0; i < idCount; ++i) {
      const int* e = nullptr;
      const Face3* f3 = Tested(meshFaces, meshCount, ids[i], e);
      if (f3 == nullptr) continue;
      double v[6];
      LeafBounds one;
      if (e != nullptr && one.AddTriangle(e, corners)) {
        one.Store(v);
      } else {
        FaceBounds(*f3, leaf->box, *store_.vertices, v);
      }
      FloatBounds(v, b);
      Extend(node, s, b);
    }
  }

  // A run of nodes from the store. On one thread the room, once all taken,
  // is made larger: room for as many nodes a face placed as so far, for the
  // faces still to place, and some more.
  bool TakeNodes() {
    if (kSizing || store_.growNodes == nullptr) {
      return store_.Take(store_.nodeEnd, store_.nodeRoom, nodeRun_, nodeAt_, nodeStop_);
    }
    const std::size_t used = nodeAt_;
    const std::size_t total = store_.meshFaces->Count();
    std::size_t room = used + used / 8 + 64;
    if (faceAt_ > 0 && faceAt_ < total) room = std::max(room, used / 32 + 64 + used * total / faceAt_);
    Remake(*store_.growNodes, used, room);
    store_.nodes = store_.growNodes->data();
    store_.nodeRoom = room;
    nodeStop_ = room;
    return true;
  }

  // The faces left in this collapse's run cleared, and the run ended.
  void ClearFacesLeft() {
    if (!kSizing && faceAt_ < faceStop_) {
      std::memset(static_cast<void*>(store_.faces + faceAt_), 0, (faceStop_ - faceAt_) * sizeof(FaceWideTree::Face));
    }
    faceAt_ = faceStop_;
  }

  Store<W>& store_;
  const std::size_t nodeRun_, faceRun_;
  // This collapse's runs of the store: the next node and face, and the end.
  std::size_t nodeAt_ = 0, nodeStop_ = 0, faceAt_ = 0, faceStop_ = 0;
  // The kids of the node being made at each depth (one more for the
  // deepest one's, which it refuses).
  std::vector<const Node*> kids_[FaceWideTree::kMaxDepth + 1];
  // The first levels' collapse leaves the subtrees from this depth on to
  // the threads (never, on one thread).
  int cut_ = FaceWideTree::kMaxDepth + 1;
  std::vector<Task> tasks_;
  std::vector<Later> later_;
};

}  // namespace

FaceWideTree::FaceWideTree(const Node* root, const Seq<Face3>& faces, const Seq<Point3D>& vertices, int threads,
                           int width)
    : root_(root) {
  if (root == nullptr) return;
  if ((width == 8 || width == 0) && Avx2Available()) {
    usable_ = Make(nodes8_, faces, vertices, threads);
  } else {
    usable_ = Make(nodes_, faces, vertices, threads);
  }
  if (!usable_) {
    nodes_.clear();
    nodes8_.clear();
    faces_.clear();
    nodeCount_ = 0;
  }
}

template <int W>
bool FaceWideTree::Make(RawVector<WideNodeOf<W>>& nodes, const Seq<Face3>& faces, const Seq<Point3D>& vertices,
                        int threads) {
  // The arrays end of their size, or within an eighth of it: room to spare
  // would stay taken as long as the mesh. On one thread the collapse grows
  // them where they run short, from room for a node for every sixteen faces
  // (a tree of a few faces a leaf takes about as many or more) and a place
  // for every face. Several threads take runs of arrays made at once, with room for a
  // node for every nine faces and a place for every face and some; a room
  // that runs short is found by a sizing collapse, and the form made again
  // in it (the collapse then takes no more; should it run short all the
  // same, with twice as much). Arrays much larger than what they hold are
  // made again of its size.
  const int cut = threads > 1 ? Collapse<W>::CutFor(faces.Count()) : 0;
  const bool one = cut == 0;
  const std::size_t count = faces.Count();
  std::size_t nodeRoom = count / 16 + 16, faceRoom = count + 16;
  if (!one) {
    nodeRoom = count / 9 + Collapse<W>::SpareNodes(cut);
    faceRoom = count + count / 32 + Collapse<W>::SpareFaces(cut);
  }
  bool sized = false;
  for (;;) {
    // A room found short is given up before the next is taken.
    RawVector<WideNodeOf<W>>().swap(nodes);
    RawVector<Face>().swap(faces_);
    nodes.resize(nodeRoom);
    faces_.resize(faceRoom);
    AskLargePages(nodes.data(), nodeRoom * sizeof(WideNodeOf<W>));
    AskLargePages(faces_.data(), faceRoom * sizeof(Face));
    Store<W> store;
    store.nodes = nodes.data();
    store.nodeRoom = nodeRoom;
    store.faces = faces_.data();
    store.faceRoom = faceRoom;
    store.meshFaces = &faces;
    store.vertices = &vertices;
    Collapse<W> collapse(store, Collapse<W>::kNodeRun, Collapse<W>::kFaceRun);
    if (one) {
      store.growNodes = &nodes;
      store.growFaces = &faces_;
      collapse.TakeAll();
    }
    collapse.Root(root_, threads, cut);
    if (store.full.load()) {
      if (sized) {
        nodeRoom = 2 * nodeRoom + 16;
        faceRoom = 2 * faceRoom + 16;
        continue;
      }
      Store<W> sizing;
      sizing.nodeRoom = sizing.faceRoom = std::numeric_limits<std::size_t>::max();
      Collapse<W, true> room(sizing, Collapse<W, true>::kNodeRun, Collapse<W, true>::kFaceRun);
      room.Root(root_, threads, cut);
      if (!room.sound) return false;
      room.ClearRest();
      nodeRoom = sizing.nodeEnd.load();
      faceRoom = sizing.faceEnd.load();
      sized = true;
      continue;
    }
    if (!collapse.sound) return false;
    if (!one) collapse.ClearRest();
    const std::size_t nodesMade = one ? collapse.NodesEnd() : store.nodeEnd.load();
    const std::size_t facesMade = one ? collapse.FacesEnd() : store.faceEnd.load();
    if (nodes.size() - nodesMade > nodesMade / 8) Remake(nodes, nodesMade, nodesMade, threads);
    if (faces_.size() - facesMade > facesMade / 8) Remake(faces_, facesMade, facesMade, threads);
    nodes.resize(nodesMade);
    faces_.resize(facesMade);
    nodeCount_ = collapse.made;
    break;
  }
  float all[6];
  SlotsBox(nodes[0], all);
  bound_ = 1.0;
  for (float v : all) {
    if (std::isfinite(v)) bound_ = std::max(bound_, std::fabs(static_cast<double>(v)));
  }
  return true;
}

template <int K1, int K2, int K3, bool kNearest>
FaceWideTree::Answer FaceWideTree::Walk(const Ray& ray, const WideRay& wide, double tmin, double& limit,
                                        const Seq<Face3>& faces, const Seq<Point3D>& vertices,
                                        int& face) const {
  bool tie = false;
  int winner = -1;
  // A box the ray leaves before tmin holds no hit.
  const float from = WideRay::From(tmin);
  // Tests the faces [first, end): true when the search is over (a hit
  // before the limit, for AnyBefore).
  const auto leaf = [&](std::uint32_t first, std::uint32_t end) {
    for (std::uint32_t i = first; i < end; ++i) {
      const Face& f = faces_[i];
      double t = 0.0;
      if (f.v[0] != 0) {
        ++FaceNIntr;
        if (!face_ray::InsideTriangle<K1, K2, K3>(vertices[ContourFace3::VertexIndex(f.v[0])],
                                                  vertices[ContourFace3::VertexIndex(f.v[1])],
                                                  vertices[ContourFace3::VertexIndex(f.v[2])], ray)) {
          continue;
        }
        if (!face_ray::PlaneCrossing(faces[static_cast<std::uint32_t>(f.face)].plane, ray, t) || !(t > tmin)) {
          continue;
        }
      } else {
        if (!faces[static_cast<std::uint32_t>(f.face)].Intersect(ray, vertices, t, tmin)) continue;
      }
      if constexpr (kNearest) {
        if (t < limit) {
          limit = t;
          winner = f.face;
          tie = false;
        } else if (t == limit) {
          tie = tie || f.face != winner;
        }
      } else {
        if (t < limit) {
          limit = t;
          winner = f.face;
          return true;
        }
      }
    }
    return false;
  };

#if defined(ZAVO_WIDE8)
  if (!nodes8_.empty()) {
    WalkWideNodes8<kNearest, kMaxDepth>(nodes8_.data(), wide, from, limit, leaf);
  } else
#endif
  {
    const auto cross = [&](const WideNode& node, WideF4& entries) { return wide.CrossWide(node, from, limit, entries); };
    WalkWideNodes<kNearest, kMaxDepth>(nodes_.data(), limit, cross, leaf);
  }
  face = winner;
  if (winner < 0) return Answer::kNone;
  return tie ? Answer::kUndecided : Answer::kHit;
}

bool FaceWideTree::Sure(const Ray& ray, double t, int face, bool boxTolerance, const Seq<Face3>& faces,
                        const Seq<Point3D>& vertices) const {
  const GEO_Box box = faces[static_cast<std::uint32_t>(face)].GetBox(vertices);
  const Point3D p = ray.PointAt(t);
  // MaxAbs(BoxScale(box), p.x, p.y, p.z), two numbers a step.
#if defined(__SSE2__)
  __m128d most = BoxScaleLanes(box);
  most = MaxAbsLanes(most, _mm_set_pd(p.y, p.x));
  most = MaxAbsLanes(most, _mm_set1_pd(p.z));
  const double scale = LargerLane(most);
#else
  double scale = BoxScale(box);
  for (double v : {p.x, p.y, p.z}) scale = std::max(scale, std::fabs(v));
#endif
  const double margin = 1e-13 * scale;
  // The tree's box tests work in the numbers of the origin too: from far
  // away they are not sure enough; nor is the tolerance of GEO_Box::HitByRay
  // (1e-7) where the scale makes the margin reach it.
  for (double v : {ray.origin.x, ray.origin.y, ray.origin.z}) {
    if (!(std::fabs(v) <= 1e4 * scale)) return false;
  }
  if (boxTolerance && !(margin <= 1e-8)) return false;
  return box.xmin - margin <= p.x && p.x <= box.xmax + margin && box.ymin - margin <= p.y &&
         p.y <= box.ymax + margin && box.zmin - margin <= p.z && p.z <= box.zmax + margin;
}

namespace {

// Whether the wide walks suit the ray: a direction on every axis, all finite.
ZAVO_INLINE bool Suited(const Ray& ray) {
#if defined(__SSE2__)
  const zavo::RayPairs pairs(ray);
  const __m128d oxy = pairs.oxy, ozdx = pairs.ozdx, dyz = pairs.dyz;
  // x - x is 0 for a finite x, not a number for an infinity or NaN: the sum
  // of all six is a number when all are finite.
  const __m128d finite = _mm_add_pd(_mm_add_pd(_mm_sub_pd(oxy, oxy), _mm_sub_pd(ozdx, ozdx)), _mm_sub_pd(dyz, dyz));
  // The direction unequal to zero on every axis (o.z compared with NaN,
  // which nothing equals).
  const __m128d moving = _mm_and_pd(_mm_cmpneq_pd(ozdx, _mm_set_pd(0.0, std::numeric_limits<double>::quiet_NaN())),
                                    _mm_cmpneq_pd(dyz, _mm_setzero_pd()));
  return _mm_movemask_pd(_mm_and_pd(moving, _mm_cmpord_pd(finite, finite))) == 3;
#else
  const Point3D& d = ray.direction;
  const Point3D& o = ray.origin;
  constexpr double kMost = std::numeric_limits<double>::max();
  return d.x != 0.0 && d.y != 0.0 && d.z != 0.0 && std::fabs(d.x) <= kMost && std::fabs(d.y) <= kMost &&
         std::fabs(d.z) <= kMost && std::fabs(o.x) <= kMost && std::fabs(o.y) <= kMost && std::fabs(o.z) <= kMost;
#endif
}

}  // namespace

bool FaceWideTree::Suits(const Ray& ray) { return Suited(ray); }

FaceWideTree::Answer FaceWideTree::Nearest(const Ray& ray, double tmin, bool boxTolerance, const Seq<Face3>& faces,
                                           const Seq<Point3D>& vertices, double& t, int& face) const {
  if (!usable_ || !Suited(ray)) return Answer::kUndecided;
  const WideRay wide(ray);
  if (!wide.FloatSafe(bound_)) return Answer::kUndecided;
  double limit = std::numeric_limits<double>::infinity();
  Answer answer;
  switch (face_ray::Projection(ray.direction)) {
    case 0: answer = Walk<1, 2, 0, true>(ray, wide, tmin, limit, faces, vertices, face); break;
    case 1: answer = Walk<0, 2, 1, true>(ray, wide, tmin, limit, faces, vertices, face); break;
    default: answer = Walk<0, 1, 2, true>(ray, wide, tmin, limit, faces, vertices, face); break;
  }
  if (answer != Answer::kHit) return answer;
  if (!Sure(ray, limit, face, boxTolerance, faces, vertices)) return Answer::kUndecided;
  t = limit;
  return Answer::kHit;
}

FaceWideTree::Answer FaceWideTree::AnyBefore(const Ray& ray, double tmin, double limit, const Seq<Face3>& faces,
                                             const Seq<Point3D>& vertices) const {
  if (!usable_ || !Suited(ray)) return Answer::kUndecided;
  const WideRay wide(ray);
  if (!wide.FloatSafe(bound_)) return Answer::kUndecided;
  double t = limit;
  int face = -1;
  Answer answer;
  switch (face_ray::Projection(ray.direction)) {
    case 0: answer = Walk<1, 2, 0, false>(ray, wide, tmin, t, faces, vertices, face); break;
    case 1: answer = Walk<0, 2, 1, false>(ray, wide, tmin, t, faces, vertices, face); break;
    default: answer = Walk<0, 1, 2, false>(ray, wide, tmin, t, faces, vertices, face); break;
  }
  if (answer != Answer::kHit) return answer;
  return Sure(ray, t, face, false, faces, vertices) ? Answer::kHit : Answer::kUndecided;
}

}  // namespace zavo
