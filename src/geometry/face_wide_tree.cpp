#include "geometry/face_wide_tree.h"
#include "geometry/scale_lanes.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <vector>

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

// The collapse of the tree into wide nodes of W children, depth first,
// children in order: every node takes its tree node's children, opening the
// largest inner ones (their children in their place) while that keeps W at
// most, and more than W are shared out among nodes of their own.
template <int W>
class Collapse {
  static constexpr std::size_t kWidth = W;

public:
  explicit Collapse(RawVector<WideNodeOf<W>>& nodes) : nodes_(nodes) {}

  // A leaf's place: its node and slot.
  struct LeafSlot {
    std::uint32_t node;
    int slot;
    const Node* leaf;
  };
  std::vector<LeafSlot> leaves;
  // For each node but the first: the node and slot above it.
  std::vector<std::uint32_t> parentNode;
  std::vector<int> parentSlot;
  bool sound = true;

  // Room for nodes (besides the sequence of nodes given) and leaves.
  void Reserve(std::size_t nodes, std::size_t leafCount) {
    parentNode.reserve(nodes);
    parentSlot.reserve(nodes);
    leaves.reserve(leafCount);
  }

  // The collapse of the tree below root; on more than one thread the
  // subtrees below the first levels are made on the threads, each into
  // nodes of its own, and put in their places after: the same nodes in the
  // same order as on one thread.
  void Root(const Node* root, int threads) {
    std::vector<const Node*>& kids = kids_[0];
    if (root->children.Count() == 0) {
      kids.push_back(root);
    } else {
      Children(root, kids);
    }
    if (threads > 1) cut_ = kCut;
    Make(0, 0, 0);
    if (!tasks_.empty()) Spread(threads);
  }

private:
  // The depth of the subtrees left to the threads: up to W^kCut of them.
  static constexpr int kCut = 3;
  // The mark of a ref to a subtree left to a thread, by its number.
  static constexpr std::uint32_t kTaskRef = 0x80000000u;

  // A subtree below slot `slot` of the first levels' node `parent`: its
  // kids at depth `depth`, and the nodes and leaves made before it.
  struct Task {
    std::vector<const Node*> kids;
    int depth;
    std::uint32_t parent;
    int slot;
    std::size_t nodesBefore;
    std::size_t leavesBefore;
  };

  // The node for the kids gathered in kids_[depth + 1] below slot s of node
  // index: made at once, or left to a thread below the first levels.
  ZAVO_INLINE void Below(int depth, std::uint32_t index, int s) {
    if (depth + 1 >= cut_) {
      Leave(depth + 1, index, s);
      return;
    }
    nodes_[index].ref[s] = static_cast<std::uint32_t>(nodes_.size());
    Make(depth + 1, index, s);
  }

  // The subtree of the kids at depth, below slot s of node index, left to
  // a thread.
  void Leave(int depth, std::uint32_t index, int s) {
    nodes_[index].ref[s] = kTaskRef | static_cast<std::uint32_t>(tasks_.size());
    tasks_.push_back({kids_[static_cast<std::size_t>(depth)], depth, index, s, nodes_.size(), leaves.size()});
  }

  // A subtree made on a thread: its nodes, their parents and its leaves,
  // numbered from its own first node.
  struct Part {
    RawVector<WideNodeOf<W>> nodes;
    std::vector<std::uint32_t> parentNode;
    std::vector<int> parentSlot;
    std::vector<LeafSlot> leaves;
  };

  // Makes the subtrees of the tasks on the threads and puts their nodes,
  // parents and leaves in the places of a collapse on one thread. Each is
  // made once, kept until its place is known, and let go as it is put there.
  void Spread(int threads) {
    const std::size_t taskCount = tasks_.size();
    std::vector<std::size_t> nodeSize(taskCount), leafSize(taskCount);
    std::vector<char> partSound(taskCount);
    std::vector<Part> parts(taskCount);
    ParallelFor(taskCount, threads, [&](std::size_t n) {
      Task& task = tasks_[n];
      Part& kept = parts[n];
      Collapse part(kept.nodes);
      part.kids_[static_cast<std::size_t>(task.depth)].swap(task.kids);
      part.Make(task.depth, 0, task.slot);
      kept.parentNode.swap(part.parentNode);
      kept.parentSlot.swap(part.parentSlot);
      kept.leaves.swap(part.leaves);
      // Held beside the whole tree for a while: no room beyond what it holds.
      kept.nodes.shrink_to_fit();
      kept.parentNode.shrink_to_fit();
      kept.parentSlot.shrink_to_fit();
      kept.leaves.shrink_to_fit();
      nodeSize[n] = kept.nodes.size();
      leafSize[n] = kept.leaves.size();
      partSound[n] = part.sound;
    });
    for (const char good : partSound) sound = sound && good != 0;
    if (!sound) return;

    // The places of the first levels' nodes, and where each subtree's nodes
    // and leaves start, in the order of a collapse on one thread.
    const std::size_t topNodes = nodes_.size(), topLeaves = leaves.size();
    std::vector<std::uint32_t> place(topNodes);
    std::vector<std::size_t> nodeStart(taskCount), leafStart(taskCount);
    std::size_t at = 0, t = 0;
    for (std::size_t i = 0; i <= topNodes; ++i) {
      for (; t < taskCount && tasks_[t].nodesBefore <= i; ++t) {
        nodeStart[t] = at;
        at += nodeSize[t];
      }
      if (i < topNodes) place[i] = static_cast<std::uint32_t>(at++);
    }
    const std::size_t nodeCount = at;
    RawVector<WideNodeOf<W>> all(nodeCount);
    std::vector<std::uint32_t> allParent(nodeCount);
    std::vector<int> allSlot(nodeCount);
    for (std::size_t i = 0; i < topNodes; ++i) {
      WideNodeOf<W>& node = all[place[i]];
      node = nodes_[i];
      for (std::size_t k = 0; k < kWidth; ++k) {
        const std::uint32_t r = node.ref[k];
        if ((r & kTaskRef) != 0) {
          node.ref[k] = static_cast<std::uint32_t>(nodeStart[r & ~kTaskRef]);
        } else if (r != 0) {
          node.ref[k] = place[r];
        }
      }
      allParent[place[i]] = place[parentNode[i]];
      allSlot[place[i]] = parentSlot[i];
    }
    RawVector<WideNodeOf<W>>().swap(nodes_);
    std::size_t leafCount = topLeaves;
    for (const std::size_t size : leafSize) leafCount += size;
    std::vector<LeafSlot> allLeaves(leafCount);
    at = 0;
    t = 0;
    for (std::size_t i = 0; i <= topLeaves; ++i) {
      for (; t < taskCount && tasks_[t].leavesBefore <= i; ++t) {
        leafStart[t] = at;
        at += leafSize[t];
      }
      if (i < topLeaves) {
        allLeaves[at] = leaves[i];
        allLeaves[at].node = place[leaves[i].node];
        ++at;
      }
    }
    ParallelFor(taskCount, threads, [&](std::size_t n) {
      const Task& task = tasks_[n];
      Part part = std::move(parts[n]);
      const RawVector<WideNodeOf<W>>& local = part.nodes;
      const auto start = static_cast<std::uint32_t>(nodeStart[n]);
      for (std::size_t j = 0; j < local.size(); ++j) {
        WideNodeOf<W>& node = all[start + j];
        node = local[j];
        for (std::size_t k = 0; k < kWidth; ++k) {
          if (node.ref[k] != 0) node.ref[k] += start;
        }
        allParent[start + j] = j == 0 ? place[task.parent] : start + part.parentNode[j];
        allSlot[start + j] = part.parentSlot[j];
      }
      for (std::size_t j = 0; j < part.leaves.size(); ++j) {
        LeafSlot& leaf = allLeaves[leafStart[n] + j];
        leaf = part.leaves[j];
        leaf.node += start;
      }
    });
    nodes_.swap(all);
    parentNode.swap(allParent);
    parentSlot.swap(allSlot);
    leaves.swap(allLeaves);
    tasks_.clear();
  }

  // The node's children that are there, each checked to lie in its box,
  // added to out.
  void Children(const Node* node, std::vector<const Node*>& out) {
    for (std::uint32_t i = 0; i < node->children.Count(); ++i) {
      const Node* child = node->children[i];
      if (child == nullptr) continue;
      if (!node->box.Contains(child->box)) sound = false;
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
          if (!opened->box.Contains(child->box)) sound = false;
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
    const auto index = static_cast<std::uint32_t>(nodes_.size());
    nodes_.emplace_back();
    nodes_[index].Clear();
    parentNode.push_back(parent);
    parentSlot.push_back(slot);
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
        leaves.push_back({index, s, kid});
        continue;
      }
      Children(kid, next);
      if (next.empty()) continue;
      Below(depth, index, s);
    }
  }

  RawVector<WideNodeOf<W>>& nodes_;
  // The kids of the node being made at each depth (one more for the
  // deepest one's, which it refuses).
  std::vector<const Node*> kids_[FaceWideTree::kMaxDepth + 1];
  // The first levels' collapse leaves the subtrees from this depth on to
  // the threads (never, on one thread).
  int cut_ = FaceWideTree::kMaxDepth + 1;
  std::vector<Task> tasks_;
};

// Whether the face is tested by the wide tree at all: one with a contour of
// entries (others have no hit).
bool Tested(const Face3& face) {
  const ContourFace3* outer = face.contours.First();
  return outer != nullptr && outer->vertices.Count() != 0;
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
  }
}

template <int W>
bool FaceWideTree::Make(RawVector<WideNodeOf<W>>& nodes, const Seq<Face3>& faces, const Seq<Point3D>& vertices,
                        int threads) {
  Collapse<W> collapse(nodes);
  if (threads <= 1) {
    // Room for the nodes and leaves of a tree of a few faces a leaf (about
    // one node for sixteen faces, a leaf for four), taken at once: a
    // sequence grown step by step would copy them and touch new memory at
    // every step. Only what is filled is touched.
    const std::size_t count = faces.Count();
    nodes.reserve(count / 12 + 16);
    collapse.Reserve(count / 12 + 16, count / 3 + 16);
  }
  collapse.Root(root_, threads);
  if (!collapse.sound) return false;

  // The faces of each leaf, in order: where each leaf's faces start, from
  // the leaves' counts of ids, which hold when every face is tested (as a
  // mesh's faces are); a leaf found short sends the faces to the places the
  // counts of its tested faces give, made then on the loading threads.
  const std::size_t leafCount = collapse.leaves.size();
  std::vector<std::uint32_t> first(leafCount + 1, 0);
  constexpr std::size_t kBlock = 2048;  // leaves a task
  if (threads <= 1) {
    for (std::size_t l = 0; l < leafCount; ++l) first[l + 1] = first[l] + collapse.leaves[l].leaf->elements.Count();
  } else {
    // Each leaf's count read on the threads (the leaves lie all over
    // memory), then summed in order.
    ParallelFor((leafCount + kBlock - 1) / kBlock, threads, [&](std::size_t block) {
      const std::size_t end = std::min(leafCount, (block + 1) * kBlock);
      for (std::size_t l = block * kBlock; l < end; ++l) first[l + 1] = collapse.leaves[l].leaf->elements.Count();
    });
    for (std::size_t l = 0; l < leafCount; ++l) first[l + 1] += first[l];
  }
  const auto countTested = [&](std::size_t block) {
    const std::size_t end = std::min(leafCount, (block + 1) * kBlock);
    for (std::size_t l = block * kBlock; l < end; ++l) {
      const Node* leaf = collapse.leaves[l].leaf;
      std::uint32_t n = 0;
      for (std::uint32_t i = 0; i < leaf->elements.Count(); ++i) {
        const int id = leaf->elements[i];
        n += id >= 0 && static_cast<std::uint32_t>(id) < faces.Count() && Tested(faces[static_cast<std::uint32_t>(id)]);
      }
      first[l + 1] = n;
    }
  };
  faces_.resize(first[leafCount]);
  std::atomic<bool> shortLeaf{false};
  std::atomic<bool> sound{true};
  // A leaf's faces and its slot's bounds; run again over the places of the
  // tested faces, a slot's bounds come out the same.
  const auto fill = [&](std::size_t block) {
    const std::size_t end = std::min(leafCount, (block + 1) * kBlock);
    bool good = true;
    // Taken once: the stores below could change them, as far as the
    // compiler knows.
    Face* const out = faces_.data();
    const Face3* const faceData = faces.Data();
    const std::uint32_t faceCount = faces.Count();
    const Point3D* const corners = vertices.Data();
    // A tested face (null for another) and the entries of its one triangle
    // (null for another face).
    const auto face = [faceData, faceCount](int id, const int*& triangle) -> const Face3* {
      if (id < 0 || static_cast<std::uint32_t>(id) >= faceCount) return nullptr;
      const ContourFace3* outer = faceData[id].contours.First();
      if (outer == nullptr || outer->vertices.Count() == 0) return nullptr;
      triangle = List<ContourFace3>::Next(outer) == nullptr && outer->vertices.Count() == 3 ? outer->vertices.Data()
                                                                                            : nullptr;
      return &faceData[id];
    };
    for (std::size_t l = block * kBlock; l < end; ++l) {
      const typename Collapse<W>::LeafSlot& slot = collapse.leaves[l];
      const Node* leaf = slot.leaf;
      const std::uint32_t begin = first[l];
      std::uint32_t at = begin;
      WideNodeOf<W>& node = nodes[slot.node];
      // The slot's bounds from the least and greatest bounds of the leaf's
      // faces (FloatBoundsOfLeast); a leaf whose faces' bounds are not all
      // numbers leaves the tree unusable.
      LeafBounds bounds;
      const int* const ids = leaf->elements.Data();
      const std::uint32_t idCount = leaf->elements.Count();
      for (std::uint32_t i = 0; i < idCount; ++i) {
        const int id = ids[i];
        const int* e = nullptr;
        const Face3* f3 = face(id, e);
        if (f3 == nullptr) continue;
        Face& f = out[at++];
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
        if (!FaceBounds(*f3, leaf->box, vertices, v)) good = false;
        bounds.Add(v);
      }
      if (!bounds.Fit(leaf->box)) good = false;
      if (at != first[l + 1]) shortLeaf.store(true, std::memory_order_relaxed);
      node.ref[slot.slot] = begin;
      node.count[slot.slot] = at - begin;
      if (at == begin) continue;
      double least[6];
      bounds.Store(least);
      float b[6];
      if (FloatBoundsOfLeast(least, b)) {
        Extend(node, slot.slot, b);
        continue;
      }
      // A zero takes its sign from the first face that gives it: face by face.
      for (std::uint32_t i = 0; i < idCount; ++i) {
        const int* e = nullptr;
        const Face3* f3 = face(ids[i], e);
        if (f3 == nullptr) continue;
        double v[6];
        LeafBounds one;
        if (e != nullptr && one.AddTriangle(e, corners)) {
          one.Store(v);
        } else {
          FaceBounds(*f3, leaf->box, vertices, v);
        }
        FloatBounds(v, b);
        Extend(node, slot.slot, b);
      }
    }
    if (!good) sound.store(false);
  };
  ParallelFor((leafCount + kBlock - 1) / kBlock, threads, fill);
  if (shortLeaf.load()) {
    first[0] = 0;
    ParallelFor((leafCount + kBlock - 1) / kBlock, threads, countTested);
    for (std::size_t l = 0; l < leafCount; ++l) first[l + 1] += first[l];
    faces_.resize(first[leafCount]);
    sound.store(true);
    ParallelFor((leafCount + kBlock - 1) / kBlock, threads, fill);
  }
  if (!sound.load()) return false;

  // The boxes of the inner slots, from the deepest nodes up, the nodes of
  // one depth on the loading threads: each fills the one slot above it (a
  // node comes after the one above it, so its depth is known in order).
  const std::size_t count = nodes.size();
  std::vector<std::uint32_t> depth(count, 0);
  std::uint32_t deepest = 0;
  for (std::size_t i = 1; i < count; ++i) {
    depth[i] = depth[collapse.parentNode[i]] + 1;
    deepest = std::max(deepest, depth[i]);
  }
  // The nodes by depth: those of depth d are byDepth[at[d] .. at[d + 1]).
  std::vector<std::uint32_t> at(static_cast<std::size_t>(deepest) + 2, 0);
  for (std::size_t i = 1; i < count; ++i) ++at[depth[i] + 1];
  for (std::uint32_t d = 0; d <= deepest; ++d) at[d + 1] += at[d];
  std::vector<std::uint32_t> byDepth(count);
  {
    std::vector<std::uint32_t> fill(at.begin(), at.end() - 1);
    for (std::size_t i = 1; i < count; ++i) byDepth[fill[depth[i]]++] = static_cast<std::uint32_t>(i);
  }
  constexpr std::size_t kNodesATask = 1024;
  for (std::uint32_t d = deepest; d >= 1; --d) {
    const std::size_t begin = at[d], end = at[d + 1];
    ParallelFor((end - begin + kNodesATask - 1) / kNodesATask, threads, [&](std::size_t block) {
      const std::size_t last = std::min(end, begin + (block + 1) * kNodesATask);
      for (std::size_t k = begin + block * kNodesATask; k < last; ++k) {
        const std::uint32_t i = byDepth[k];
        float b[6];
        SlotsBox(nodes[i], b);
        Extend(nodes[collapse.parentNode[i]], collapse.parentSlot[i], b);
      }
    });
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
