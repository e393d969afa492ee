#include "scene/ray_bvh.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>
#include <limits>
#include <mutex>
#include <span>
#include <utility>
#include <vector>

#include "foundation/parallel_for.h"
#include "foundation/task_queue.h"
#include "geometry/float_bounds.h"
#include "geometry/ray_slabs.h"

namespace zavo {

namespace {

// Four floats, worked on together where the processor can.
using Float4 = float __attribute__((vector_size(16)));

Float4 Load(const float* p) {
  Float4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// The bounds of boxes and points in floats, x, y and z in the first three
// lanes (the last one means nothing). Each lane of lo is what std::min, and
// of hi what std::max, would make of the values added.
struct Bounds {
  Float4 lo = Float4{} + std::numeric_limits<float>::infinity();
  Float4 hi = Float4{} - std::numeric_limits<float>::infinity();
  Bounds() = default;
  Bounds(Float4 low, Float4 high) : lo(low), hi(high) {}
  // A box: its low corner at b, its high one at b + 3 (one float read beyond
  // each).
  void Add(const float* b) { Add(Load(b), Load(b + 3)); }
  void Add(const Bounds& o) { Add(o.lo, o.hi); }
  // A point at p (one float read beyond it).
  void AddPoint(const float* p) {
    const Float4 v = Load(p);
    Add(v, v);
  }
  bool Empty() const { return !(lo[0] <= hi[0]); }
  // Half the surface area.
  double Area() const {
    if (Empty()) return 0.0;
    const double x = double(hi[0]) - lo[0], y = double(hi[1]) - lo[1], z = double(hi[2]) - lo[2];
    return x * y + y * z + z * x;
  }

private:
  void Add(Float4 low, Float4 high) {
    lo = low < lo ? low : lo;
    hi = high > hi ? high : hi;
  }
};

struct Prim {
  float b[6];
  float c[3];  // the centre
  std::uint32_t item;
};

constexpr int kBins = 16;
constexpr std::uint32_t kLeafMost = 4;
constexpr double kTraverseCost = 1.0;
constexpr double kItemCost = 1.5;

// A node to make: the prims [begin, end), their box and the box of their
// centres.
struct Span {
  std::uint32_t begin = 0, end = 0;
  int depth = 0;
  Bounds box, centres;
};

// What becomes of a node: a leaf, or two children (its prims reordered, those
// of the first child before middle).
struct Cut {
  bool leaf = false;
  std::uint32_t middle = 0;
  Bounds leftBox, rightBox, leftCentres, rightCentres;
};

// The prims [begin, end) reordered, those that pred accepts first (by the
// exchange from both ends of std::partition): where the others begin. pred is
// asked of a place (k for prims[k]) once at most, before any prim is moved
// there or from there. With items, the items go along with their prims, and
// each prim's item stays the one at its place.
template <class Pred>
std::uint32_t Partition(Prim* prims, std::uint32_t begin, std::uint32_t end, RayBvh::Item* items, Pred pred) {
  std::uint32_t first = begin, last = end;
  for (;;) {
    for (;;) {
      if (first == last) return first;
      if (!pred(first)) break;
      ++first;
    }
    --last;
    for (;;) {
      if (first == last) return first;
      if (pred(last)) break;
      --last;
    }
    std::swap(prims[first], prims[last]);
    if (items != nullptr) {
      std::swap(items[first], items[last]);
      prims[first].item = first;
      prims[last].item = last;
    }
    ++first;
  }
}

// The choice of Choose below for two prims whose centres lie apart on the
// axis: the lower centre alone in the first bin, the other alone in the
// last, so that the one cut is between them, first the prim of the lower
// centre. The same sums of the same areas as there.
Cut ChooseOfTwo(Prim* prims, const Span& span, int axis, RayBvh::Item* items) {
  Cut cut;
  const std::uint32_t first = span.begin, second = span.begin + 1;
  const bool swapped = !(prims[first].c[axis] < prims[second].c[axis]);
  const Prim& low = prims[swapped ? second : first];
  const Prim& high = prims[swapped ? first : second];
  const Bounds leftBox(Load(low.b), Load(low.b + 3)), rightBox(Load(high.b), Load(high.b + 3));
  const double cost = leftBox.Area() + rightBox.Area();
  const double area = span.box.Area();
  const double splitCost = kTraverseCost + (area > 0.0 ? cost / area : 2.0) * kItemCost;
  if (2 <= kLeafMost && splitCost >= 2 * kItemCost) {
    cut.leaf = true;
    return cut;
  }
  cut.leftBox = leftBox;
  cut.rightBox = rightBox;
  cut.leftCentres = Bounds(Load(low.c), Load(low.c));
  cut.rightCentres = Bounds(Load(high.c), Load(high.c));
  if (swapped) {
    std::swap(prims[first], prims[second]);
    if (items != nullptr) {
      std::swap(items[first], items[second]);
      prims[first].item = first;
      prims[second].item = second;
    }
  }
  cut.middle = second;
  return cut;
}

// The choice for the node of span: the axis along which the centres spread
// most, cut at the best of the bin boundaries by the surface-area heuristic,
// or a leaf where no cut pays. items: as for Partition. binAt: room for a
// byte per prim, where prims are, for the work of the choice.
Cut Choose(Prim* prims, const Span& span, RayBvh::Item* items, std::uint8_t* binAt) {
  Cut cut;
  const std::uint32_t count = span.end - span.begin;
  if (count <= 1 || span.depth >= RayBvh::kMaxDepth) {
    cut.leaf = true;
    return cut;
  }
  int axis = 0;
  double extent = -1.0;
  for (int a = 0; a < 3; ++a) {
    const double e = double(span.centres.hi[a]) - span.centres.lo[a];
    if (e > extent) {
      extent = e;
      axis = a;
    }
  }
  if (count == 2 && extent > 0.0) return ChooseOfTwo(prims, span, axis, items);
  std::uint32_t middle = span.begin + count / 2;
  if (extent > 0.0) {
    // Fewer bins for a few items: as good a choice for less work.
    const int binCount = static_cast<int>(std::min<std::uint32_t>(kBins, std::max<std::uint32_t>(4, count)));
    const double lo = span.centres.lo[axis], scale = binCount / extent;
    const auto binOf = [&](const Prim& prim) {
      return std::min(binCount - 1, static_cast<int>((prim.c[axis] - lo) * scale));
    };
    // The bounds of the boxes and of the centres in each bin, as Bounds
    // makes them; only the bins in use are set.
    Float4 boxLo[kBins], boxHi[kBins], centreLo[kBins], centreHi[kBins];
    const Bounds none;
    for (int b = 0; b < binCount; ++b) {
      boxLo[b] = centreLo[b] = none.lo;
      boxHi[b] = centreHi[b] = none.hi;
    }
    std::uint32_t counts[kBins] = {};
    // The bin of each prim kept for the partition, in binAt[k] for prims[k].
    const Prim* const last = prims + span.end;
    std::uint8_t* bin = binAt + span.begin;
    for (const Prim* prim = prims + span.begin; prim != last; ++prim, ++bin) {
      const int b = binOf(*prim);
      *bin = static_cast<std::uint8_t>(b);
      const Float4 low = Load(prim->b), high = Load(prim->b + 3), centre = Load(prim->c);
      boxLo[b] = low < boxLo[b] ? low : boxLo[b];
      boxHi[b] = high > boxHi[b] ? high : boxHi[b];
      centreLo[b] = centre < centreLo[b] ? centre : centreLo[b];
      centreHi[b] = centre > centreHi[b] ? centre : centreHi[b];
      ++counts[b];
    }
    const auto bins = [&](int b) { return Bounds(boxLo[b], boxHi[b]); };
    const auto binCentres = [&](int b) { return Bounds(centreLo[b], centreHi[b]); };
    // The bins in use, in order: a cut anywhere between two of them that
    // follow one another parts the prims alike, and costs the same.
    int used[kBins];
    int usedCount = 0;
    for (int b = 0; b < binCount; ++b) {
      used[usedCount] = b;
      usedCount += counts[b] != 0;
    }
    // The area and count of the prims in the bins from used[u] on.
    double rightArea[kBins];
    std::uint32_t rightCount[kBins];
    Bounds right;
    std::uint32_t rc = 0;
    for (int u = usedCount - 1; u > 0; --u) {
      right.Add(bins(used[u]));
      rc += counts[used[u]];
      rightArea[u] = right.Area();
      rightCount[u] = rc;
    }
    // The first of the cheapest cuts, at the first bin boundary after
    // used[u - 1].
    double bestCost = std::numeric_limits<double>::infinity();
    int bestBin = 0;
    Bounds left;
    std::uint32_t lc = 0;
    for (int u = 1; u < usedCount; ++u) {
      left.Add(bins(used[u - 1]));
      lc += counts[used[u - 1]];
      const double cost = left.Area() * lc + rightArea[u] * rightCount[u];
      if (cost < bestCost) {
        bestCost = cost;
        bestBin = used[u - 1] + 1;
      }
    }
    const double area = span.box.Area();
    const double splitCost = kTraverseCost + (area > 0.0 ? bestCost / area : double(count)) * kItemCost;
    if (count <= kLeafMost && splitCost >= count * kItemCost) {
      cut.leaf = true;
      return cut;
    }
    for (int u = 0; u < usedCount; ++u) {
      const int b = used[u];
      if (b < bestBin) {
        cut.leftBox.Add(bins(b));
        cut.leftCentres.Add(binCentres(b));
      } else {
        cut.rightBox.Add(bins(b));
        cut.rightCentres.Add(binCentres(b));
      }
    }
    middle = Partition(prims, span.begin, span.end, items,
                       [&](std::uint32_t k) { return binAt[k] < bestBin; });
  } else if (count <= kLeafMost) {
    // Every centre at one point: no split helps.
    cut.leaf = true;
    return cut;
  }
  if (middle == span.begin || middle == span.end || cut.leftBox.Empty() || cut.rightBox.Empty()) {
    // Cut in halves as the items come.
    middle = span.begin + count / 2;
    cut.leftBox = cut.rightBox = cut.leftCentres = cut.rightCentres = Bounds();
    for (std::uint32_t k = span.begin; k < span.end; ++k) {
      (k < middle ? cut.leftBox : cut.rightBox).Add(prims[k].b);
      (k < middle ? cut.leftCentres : cut.rightCentres).AddPoint(prims[k].c);
    }
  }
  cut.middle = middle;
  return cut;
}

void SetBox(RayBvhNode& node, const Bounds& box) {
  for (int a = 0; a < 3; ++a) {
    node.b[a] = box.lo[a];
    node.b[a + 3] = box.hi[a];
  }
}

// Builds the hierarchy below the node of span on the calling thread: nodes
// numbered from 0 (the node of span) as the builder of one thread numbers
// them, each node's two children made together, those below the first child
// before those below the second.
void BuildBelow(Prim* prims, const Span& root, RawVector<RayBvhNode>& nodes, std::uint8_t* binAt) {
  // Room for the most nodes the prims can make (a leaf holds one at least),
  // its pages taken as the nodes are written; cut to those made at the end.
  nodes.resize(2 * static_cast<std::size_t>(root.end - root.begin) - 1);
  std::uint32_t made = 1;
  struct Task {
    std::uint32_t node;
    Span span;
  };
  std::vector<Task> tasks;
  tasks.push_back({0, root});
  while (!tasks.empty()) {
    const Task task = tasks.back();
    tasks.pop_back();
    SetBox(nodes[task.node], task.span.box);
    const Cut cut = Choose(prims, task.span, nullptr, binAt);
    if (cut.leaf) {
      nodes[task.node].index = task.span.begin;
      nodes[task.node].count = task.span.end - task.span.begin;
      continue;
    }
    const std::uint32_t first = made;
    made += 2;
    nodes[task.node].index = first;
    nodes[task.node].count = 0;
    const int depth = task.span.depth + 1;
    // A child of one prim is a leaf: made at once.
    const auto child = [&](std::uint32_t node, std::uint32_t begin, std::uint32_t end, const Bounds& box,
                           const Bounds& centres) {
      if (end - begin == 1) {
        SetBox(nodes[node], box);
        nodes[node].index = begin;
        nodes[node].count = 1;
      } else {
        tasks.push_back({node, {begin, end, depth, box, centres}});
      }
    };
    child(first + 1, cut.middle, task.span.end, cut.rightBox, cut.rightCentres);
    child(first, task.span.begin, cut.middle, cut.leftBox, cut.leftCentres);
  }
  nodes.resize(made);
}

// The prims of the items [begin, end) and their boxes; false when a box is
// not finite within the range of floats, or is empty.
bool MakePrims(std::span<const RayBvh::Item> items, std::uint32_t begin, std::uint32_t end, Prim* prims, Bounds& box,
               Bounds& centres) {
  constexpr double kFloatMost = 1e38;
  for (std::uint32_t i = begin; i < end; ++i) {
    // The largest absolute coordinate taken without a branch (the same
    // grown box as GrownForRays(box)).
    const GEO_Box& own = items[i].box;
    const GEO_Box p = GrownForRaysOfScale(own, BoxScale(own));
    const double v[6] = {p.xmin, p.ymin, p.zmin, p.xmax, p.ymax, p.zmax};
    bool finite = true;
    for (int k = 0; k < 6; ++k) finite &= std::fabs(v[k]) < kFloatMost;
    if (!finite) return false;
    Prim& prim = prims[i];
    for (int a = 0; a < 3; ++a) {
      if (!(v[a] <= v[a + 3])) return false;
      prim.c[a] = static_cast<float>(0.5 * (v[a] + v[a + 3]));
    }
    FloatBounds(v, prim.b);
    prim.item = i;
    box.Add(prim.b);
    centres.AddPoint(prim.c);
  }
  return true;
}

// The children of the wide node made for binary node at (the root: itself
// when a leaf): its two children, then the largest inner child opened, its
// two children in its place, until there are W or no inner one is left.
// Their number.
// The shifts of at most W - 2 places are moved in the loop itself, not
// handed to memmove (g++ would make calls of them).
#if defined(__GNUC__) && !defined(__clang__)
#define ZAVO_NO_MEMMOVE_CALLS [[gnu::optimize("no-tree-loop-distribute-patterns")]]
#else
#define ZAVO_NO_MEMMOVE_CALLS
#endif
template <int W>
ZAVO_NO_MEMMOVE_CALLS int WideKids(const RayBvhNode* nodes, std::uint32_t at, std::uint32_t (&kids)[W]) {
  const auto area = [](const RayBvhNode& n) {
    const double x = double(n.b[3]) - n.b[0], y = double(n.b[4]) - n.b[1], z = double(n.b[5]) - n.b[2];
    return x * y + y * z + z * x;
  };
  // The area of each inner child, -1 for a leaf (which is never opened).
  double areas[W];
  const auto openable = [&](std::uint32_t i) {
    const RayBvhNode& c = nodes[i];
    return c.count == 0 ? area(c) : -1.0;
  };
  const RayBvhNode& top = nodes[at];
  if (top.count != 0) {
    kids[0] = at;
    return 1;
  }
  int n = 0;
  kids[n] = top.index;
  areas[n++] = openable(top.index);
  kids[n] = top.index + 1;
  areas[n++] = openable(top.index + 1);
  while (n < W) {
    int best = -1;
    double most = -1.0;
    for (int k = 0; k < n; ++k) {
      if (areas[k] > most) {
        most = areas[k];
        best = k;
      }
    }
    if (best < 0) break;
    const std::uint32_t first = nodes[kids[best]].index;
    for (int k = n; k > best + 1; --k) {
      kids[k] = kids[k - 1];
      areas[k] = areas[k - 1];
    }
    kids[best] = first;
    areas[best] = openable(first);
    kids[best + 1] = first + 1;
    areas[best + 1] = openable(first + 1);
    ++n;
  }
  return n;
}

// The wide node of the n children kids: their boxes, the leaves' items; the
// inner children's refs are left 0 for the caller.
template <int W>
void FillWide(const RayBvhNode* nodes, const std::uint32_t* kids, int n, WideNodeOf<W>& node) {
  node.Clear();
  for (int k = 0; k < n; ++k) {
    const RayBvhNode& c = nodes[kids[k]];
    for (int b = 0; b < 6; ++b) node.b[b][k] = c.b[b];
    if (c.count != 0) {
      node.ref[k] = c.index;
      node.count[k] = c.count;
    }
  }
}

// The children of a wide node, and the wide nodes of its subtree.
template <int W>
struct ChosenWide {
  int n = 0;
  std::uint32_t kids[W];
  std::uint32_t size = 1;
};

// The children of the wide nodes of binary node at and of those below it,
// chosen once, depth first, appended to chosen; the wide nodes of the
// subtree.
template <int W>
std::uint32_t ChooseWideBelow(const RayBvhNode* nodes, std::uint32_t at, std::vector<ChosenWide<W>>& chosen) {
  const auto id = static_cast<std::uint32_t>(chosen.size());
  chosen.emplace_back();
  chosen[id].n = WideKids<W>(nodes, at, chosen[id].kids);
  std::uint32_t size = 1;
  for (int k = 0; k < chosen[id].n; ++k) {
    const std::uint32_t kid = chosen[id].kids[k];
    if (nodes[kid].count == 0) size += ChooseWideBelow<W>(nodes, kid, chosen);
  }
  chosen[id].size = size;
  return size;
}

// The nodes chosen, made from wide[first] on, in their order: the subtrees
// of a node's inner children follow it, one after the other.
template <int W>
void MakeChosenWide(const RayBvhNode* nodes, const std::vector<ChosenWide<W>>& chosen, WideNodeOf<W>* wide,
                    std::uint32_t first) {
  for (std::size_t i = 0; i < chosen.size(); ++i) {
    const ChosenWide<W>& c = chosen[i];
    WideNodeOf<W>& node = wide[first + i];
    FillWide<W>(nodes, c.kids, c.n, node);
    auto next = static_cast<std::uint32_t>(i + 1);
    for (int k = 0; k < c.n; ++k) {
      if (nodes[c.kids[k]].count != 0) continue;
      node.ref[k] = first + next;
      next += chosen[next].size;
    }
  }
}

}  // namespace

void RayBvh::Clear() {
  nodes_.clear();
  items_.clear();
  wide_.clear();
  wide8_.clear();
  bound_ = 0.0;
}

template <int W>
void RayBvh::MakeWide(RawVector<WideNodeOf<W>>& wide, int threads) {
  wide.clear();
  if (nodes_.empty()) return;
  // At least 1: a ray's inverse direction that passes FloatSafe then fits a
  // float too (and a ray of unit direction has an origin that does).
  const RayBvhNode& root = nodes_[0];
  bound_ = 1.0;
  for (float v : root.b) bound_ = std::max(bound_, std::fabs(double(v)));
  const RayBvhNode* const nodes = nodes_.data();
  if (threads <= 1) {
    // Each node's children chosen first, depth first, then the nodes made
    // in that order, in an array of their exact number. Room for a node for
    // every inner node, most of it never written, made an array too large
    // to take the memory the run gave back before it; fresh memory is dear
    // (the system clears every page first).
    std::vector<ChosenWide<W>> chosen;
    // About one for three inner nodes on scenes of many small objects.
    chosen.reserve(nodes_.size() / 6 + 1);
    ChooseWideBelow<W>(nodes, 0, chosen);
    wide.resize(chosen.size());
    MakeChosenWide<W>(nodes, chosen, wide.data(), 0);
    return;
  }
  // The wide nodes of the first levels are planned here, in the order they
  // take; the children of those below them are chosen, then the nodes made,
  // each subtree on a thread, where the sizes of the subtrees put it.
  int depth = 1;
  for (int subtrees = W; subtrees < 4 * threads; subtrees *= W) ++depth;
  struct Planned {
    std::uint32_t at = 0;      // the binary node
    bool below = false;        // its whole subtree, made on a thread
    int n = 0;                 // or one wide node of these children
    std::uint32_t kids[W] = {};
    std::uint32_t kidPlan[W] = {};  // the plan of each inner child
    std::uint32_t first = 0, count = 1;  // the wide nodes it makes
  };
  std::vector<Planned> plan;
  const auto planAt = [&](const auto& self, std::uint32_t at, int level) -> std::uint32_t {
    const auto id = static_cast<std::uint32_t>(plan.size());
    plan.emplace_back();
    plan[id].at = at;
    if (level == depth) {
      plan[id].below = true;
      return id;
    }
    std::uint32_t kids[W];
    const int n = WideKids<W>(nodes, at, kids);
    plan[id].n = n;
    for (int k = 0; k < n; ++k) {
      plan[id].kids[k] = kids[k];
      if (nodes[kids[k]].count == 0) plan[id].kidPlan[k] = self(self, kids[k], level + 1);
    }
    return id;
  };
  planAt(planAt, 0, 0);
  std::vector<std::vector<ChosenWide<W>>> chosen(plan.size());
  ParallelFor(plan.size(), threads, [&](std::size_t i) {
    if (plan[i].below) plan[i].count = ChooseWideBelow<W>(nodes, plan[i].at, chosen[i]);
  });
  std::uint32_t total = 0;
  for (Planned& p : plan) {
    p.first = total;
    total += p.count;
  }
  wide.resize(total);
  WideNodeOf<W>* const out = wide.data();
  ParallelFor(plan.size(), threads, [&](std::size_t i) {
    const Planned& p = plan[i];
    if (p.below) {
      MakeChosenWide<W>(nodes, chosen[i], out, p.first);
      std::vector<ChosenWide<W>>().swap(chosen[i]);
      return;
    }
    WideNodeOf<W>& node = out[p.first];
    FillWide<W>(nodes, p.kids, p.n, node);
    for (int k = 0; k < p.n; ++k) {
      if (nodes[p.kids[k]].count == 0) node.ref[k] = plan[p.kidPlan[k]].first;
    }
  });
}

// On several threads: the prims are made in pieces; then the nodes of many
// items (the top of the tree) are chosen one by one, each on a thread, their
// items moved along with their prims, and the hierarchies below those of
// fewer items, each on a thread, in arrays of their own, their items then
// put in the order of their leaves; once the last part is made, the top and
// those arrays go into one array in the order of the builder of one thread,
// the arrays copied each on a thread. The choice of each node depends on its
// prims and their order only, which are the same whoever makes it: the
// hierarchy comes out the same for every number of threads.
bool RayBvh::Build(RawVector<Item> list, int threads, int width) {
  Clear();
  items_ = std::move(list);
  const std::span<const Item> items(items_);
  const std::uint32_t n = static_cast<std::uint32_t>(items.size());
  if (n == 0) return true;
  threads = static_cast<int>(std::clamp<std::size_t>(n / kPerThread, 1, std::max(threads, 1)));

  // A part of the hierarchy: one node of the top (split into the parts left
  // and right, or a leaf), or the hierarchy below a node, built on one thread.
  struct Part {
    Span span;
    bool top = false;
    bool leaf = false;
    std::uint32_t left = 0, right = 0;
    RawVector<RayBvhNode> nodes;
    std::uint32_t at = 0, shift = 0;  // where its nodes go: node 0, nodes 1, 2, ...
  };
  // The nodes of at least this many items are the top.
  const std::uint32_t topLeast =
      threads <= 1 ? std::numeric_limits<std::uint32_t>::max() : std::max<std::uint32_t>(2048, n / (8 * threads));
  // The prims are made in two pieces a thread (of kPerThread at least).
  const auto share = static_cast<std::uint32_t>(2 * threads);
  const std::uint32_t piecePrims =
      threads <= 1 ? n : std::max(static_cast<std::uint32_t>(kPerThread), (n + share - 1) / share);
  const std::uint32_t pieces = (n + piecePrims - 1) / piecePrims;

  RawVector<Prim> prims(n);
  // A byte for each prim, for the choices of the nodes: each part below the
  // top works in the bytes of its own prims.
  RawVector<std::uint8_t> binAt(n);
  // Guarded by partsMutex: the parts (their number; each is written by the
  // one task that makes it), the boxes of the pieces, what is left to make.
  std::deque<Part> parts(1);
  std::mutex partsMutex;
  std::vector<Bounds> pieceBoxes(pieces), pieceCentres(pieces);
  std::uint32_t piecesLeft = pieces, partsLeft = 0;
  bool bad = false;

  struct Task {
    enum Kind : std::uint8_t { kPrims, kPart, kCopy } kind;
    std::uint32_t index;  // of the piece or the part
  };
  TaskQueue<Task> queue;
  const auto partAt = [&](std::uint32_t i) -> Part& {
    const std::lock_guard<std::mutex> lock(partsMutex);
    return parts[i];
  };
  const auto newPart = [&](const Span& span) {
    const std::lock_guard<std::mutex> lock(partsMutex);
    parts.emplace_back();
    parts.back().span = span;
    parts.back().top = span.end - span.begin >= topLeast;
    ++partsLeft;
    return static_cast<std::uint32_t>(parts.size() - 1);
  };
  // Each part where the builder of one thread puts its nodes: a node's
  // children next, then everything below the first child, then below the
  // second. The top is written at once, the arrays are copied by tasks.
  const auto place = [&] {
    if (!parts[0].top) {
      nodes_ = std::move(parts[0].nodes);
      return;
    }
    std::size_t total = 0;
    for (const Part& part : parts) total += part.top ? 1 : part.nodes.size();
    nodes_.resize(total);
    std::uint32_t next = 1;
    const auto put = [&](const auto& self, std::uint32_t i, std::uint32_t at) -> void {
      Part& part = parts[i];
      if (!part.top) {
        part.at = at;
        part.shift = next - 1;
        next += static_cast<std::uint32_t>(part.nodes.size() - 1);
        queue.Push({Task::kCopy, i});
        return;
      }
      RayBvhNode& node = nodes_[at];
      SetBox(node, part.span.box);
      if (part.leaf) {
        node.index = part.span.begin;
        node.count = part.span.end - part.span.begin;
        return;
      }
      const std::uint32_t first = next;
      next += 2;
      node.index = first;
      node.count = 0;
      self(self, part.left, first);
      self(self, part.right, first + 1);
    };
    put(put, 0, 0);
  };
  // A part made: the last one places them all.
  const auto made = [&] {
    const std::lock_guard<std::mutex> lock(partsMutex);
    if (--partsLeft == 0) place();
  };
  // The nodes of a part below the top where they go.
  const auto copy = [&](std::uint32_t i) {
    Part& part = partAt(i);
    const auto moved = [&](RayBvhNode local) {
      if (local.count == 0) local.index += part.shift;
      return local;
    };
    nodes_[part.at] = moved(part.nodes[0]);
    for (std::size_t k = 1; k < part.nodes.size(); ++k) nodes_[k + part.shift] = moved(part.nodes[k]);
    RawVector<RayBvhNode>().swap(part.nodes);
  };
  // The items of prims [begin, end) (those of the part) put in the order of
  // the prims, in place, a cycle of the reordering at a time. The prims are
  // done with: their items' places are first packed into the start of their
  // memory, where the cycles follow them without waiting for memory, the
  // items some places ahead asked for meanwhile (each place is its own once
  // its item is there).
  const auto gather = [&](std::uint32_t begin, std::uint32_t end) {
    // Place k of the part at from + 4 k: written after every prim up to k
    // is read.
    unsigned char* const from = reinterpret_cast<unsigned char*>(prims.data() + begin);
    const auto placeOf = [&](std::uint32_t k) {
      std::uint32_t v;
      std::memcpy(&v, from + 4 * std::size_t{k - begin}, sizeof v);
      return v;
    };
    const auto setPlace = [&](std::uint32_t k, std::uint32_t v) {
      std::memcpy(from + 4 * std::size_t{k - begin}, &v, sizeof v);
    };
    for (std::uint32_t k = begin; k < end; ++k) setPlace(k, prims[k].item);
    constexpr int kAhead = 8;
    for (std::uint32_t k = begin; k < end; ++k) {
      std::uint32_t next = placeOf(k);
      if (next == k) continue;
      std::uint32_t ahead = next;
      for (int a = 0; a < kAhead && ahead != k; ++a) {
        __builtin_prefetch(&items_[ahead]);
        ahead = placeOf(ahead);
      }
      const Item held = items_[k];
      std::uint32_t at = k;
      while (next != k) {
        __builtin_prefetch(&items_[ahead]);
        ahead = placeOf(ahead);
        items_[at] = items_[next];
        setPlace(at, at);
        at = next;
        next = placeOf(at);
      }
      items_[at] = held;
      setPlace(at, at);
    }
  };
  const auto makePrims = [&](std::uint32_t piece) {
    const std::uint32_t begin = piece * piecePrims, end = std::min(n, begin + piecePrims);
    Bounds box, centres;
    const bool good = MakePrims(items, begin, end, prims.data(), box, centres);
    const std::lock_guard<std::mutex> lock(partsMutex);
    pieceBoxes[piece] = box;
    pieceCentres[piece] = centres;
    bad = bad || !good;
    if (--piecesLeft != 0 || bad) return;
    // The last piece: the root can be made.
    Span& root = parts[0].span;
    root = {0, n, 0, Bounds(), Bounds()};
    for (std::uint32_t p = 0; p < pieces; ++p) {
      root.box.Add(pieceBoxes[p]);
      root.centres.Add(pieceCentres[p]);
    }
    parts[0].top = n >= topLeast;
    partsLeft = 1;
    queue.Push({Task::kPart, 0});
  };
  const auto makePart = [&](std::uint32_t i) {
    for (;;) {
      Part& part = partAt(i);
      if (!part.top) {
        BuildBelow(prims.data(), part.span, part.nodes, binAt.data());
        gather(part.span.begin, part.span.end);
        made();
        return;
      }
      // The items go along, so that the prims below each part hold just
      // its items.
      const Cut cut = Choose(prims.data(), part.span, items_.data(), binAt.data());
      if (cut.leaf) {
        part.leaf = true;
        made();
        return;
      }
      const int depth = part.span.depth + 1;
      part.left = newPart({part.span.begin, cut.middle, depth, cut.leftBox, cut.leftCentres});
      part.right = newPart({cut.middle, part.span.end, depth, cut.rightBox, cut.rightCentres});
      queue.Push({Task::kPart, part.right});
      made();
      i = part.left;
    }
  };
  for (std::uint32_t p = pieces; p > 0; --p) queue.Push({Task::kPrims, p - 1});
  queue.Run(threads, [&](const Task& task) {
    switch (task.kind) {
      case Task::kPrims: makePrims(task.index); break;
      case Task::kPart: makePart(task.index); break;
      case Task::kCopy: copy(task.index); break;
    }
  });
  // The memory of the prims is taken again by the wide nodes.
  RawVector<Prim>().swap(prims);
  RawVector<std::uint8_t>().swap(binAt);
  if (bad) {
    Clear();
    return false;
  }
  if ((width == 8 || width == 0) && Avx2Available()) {
    MakeWide(wide8_, threads);
  } else {
    MakeWide(wide_, threads);
  }
  return true;
}

}  // namespace zavo
