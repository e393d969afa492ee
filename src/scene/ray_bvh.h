#pragma once

// A binary bounding volume hierarchy of the ray queries' own, built beside the
// global hierarchy over its trace entries (surface-area heuristic, binned).
// The global hierarchy stays what the scene and its cache file say; this one
// only answers, faster, which entries a ray may meet. Each item is one
// (leaf, entry) pair of the global hierarchy with a box that holds everything
// of the entry that the tree's own walk can reach; the queries built on it
// (nearest hit, shadows) give exactly the answers of the tree's walks.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "foundation/raw_vector.h"
#include "geometry/box.h"
#include "geometry/hot_inline.h"
#include "geometry/point3d.h"
#include "geometry/ray.h"
#include "geometry/wide_node.h"

class CG_GraphicObjectQZData;

namespace zavo {

// A node: its box in floats rounded outward; a leaf holds items
// [index, index + count), an inner node (count 0) has the children index and
// index + 1.
struct RayBvhNode {
  float b[6];  // xmin, ymin, zmin, xmax, ymax, zmax
  std::uint32_t index = 0;
  std::uint32_t count = 0;
};
static_assert(sizeof(RayBvhNode) == 32);

class RayBvh {
public:
  // What the hierarchy is built over: an entry, its rank in the global
  // hierarchy's preorder, and a box that holds it (checked before).
  struct Item {
    GEO_Box box;
    CG_GraphicObjectQZData* entry = nullptr;
    std::uint32_t rank = 0;
  };

  // The depth the builder never goes beyond; the walks' stacks hold that many
  // nodes.
  static constexpr int kMaxDepth = 64;
  // Each thread gets at least this many items: for fewer, starting it costs
  // more than it saves.
  static constexpr std::size_t kPerThread = 2048;

  // Builds over the items, which it keeps (reordered), on up to `threads`
  // threads; false (and empty) when a box is not finite within the range of
  // floats. The same items give the same hierarchy whatever the number of
  // threads. The walks go through wide nodes of `width` children: 4, or 8
  // where Avx2Available() (4 elsewhere); 0: the width that suits this
  // processor.
  bool Build(RawVector<Item> items, int threads = 1, int width = 0);
  void Clear();
  bool Empty() const { return nodes_.empty(); }
  std::size_t Size() const { return items_.size(); }
  std::size_t NodeCount() const { return nodes_.size(); }

  const RayBvhNode& Node(std::uint32_t i) const { return nodes_[i]; }
  CG_GraphicObjectQZData* Entry(std::uint32_t i) const { return items_[i].entry; }
  std::uint32_t Rank(std::uint32_t i) const { return items_[i].rank; }
  const GEO_Box& ItemBox(std::uint32_t i) const { return items_[i].box; }

  // Front to back: calls leaf(first, end) for each leaf whose box the ray
  // crosses at a distance not beyond limit, nearer boxes first; leaf may
  // lower limit (the nearest hit so far). A box entered beyond the limit is
  // passed over, one entered at it is not.
  template <class Leaf>
  ZAVO_INLINE void Nearest(const WideRay& ray, double& limit, Leaf&& leaf) const {
    Nearest(ray, limit, leaf, WideFor(ray));
  }
  // The same, wide being WideFor(ray) (a caller that asked already).
  template <class Leaf>
  ZAVO_INLINE void Nearest(const WideRay& ray, double& limit, Leaf&& leaf, bool wide) const {
    if (wide) {
      WideWalk<true>(ray, limit, [&](std::uint32_t first, std::uint32_t end) {
        leaf(first, end);
        return false;
      });
      return;
    }
    NearestBinary(ray, limit, leaf);
  }

  // Every leaf whose box the ray crosses at a distance not beyond limit,
  // until leaf(first, end) answers true; true then.
  template <class Leaf>
  ZAVO_INLINE bool Any(const WideRay& ray, double limit, Leaf&& leaf) const {
    return Any(ray, limit, leaf, WideFor(ray));
  }
  // The same, wide being WideFor(ray) (a caller that asked already).
  template <class Leaf>
  ZAVO_INLINE bool Any(const WideRay& ray, double limit, Leaf&& leaf, bool wide) const {
    if (wide) return WideWalk<false>(ray, limit, leaf);
    return AnyBinary(ray, limit, leaf);
  }

  // Whether Nearest and Any take the ray through the wide nodes, where their
  // float tests are sound for it; else through the binary ones.
  bool WideFor(const WideRay& ray) const { return Wide() && ray.FloatSafe(bound_); }

  std::size_t WideNodeCount() const { return wide_.size() + wide8_.size(); }
  // The wide nodes the hierarchy has room for (its memory).
  std::size_t WideNodeRoom() const { return wide_.capacity() + wide8_.capacity(); }
  // The number of children of the wide nodes walked (0: none).
  int WideWidth() const { return !wide8_.empty() ? 8 : !wide_.empty() ? 4 : 0; }

private:
  // Nearest and Any through the binary nodes, for the rays and trees the
  // wide walks do not take: out of the line of the common ones.
  template <class Leaf>
  [[gnu::noinline, gnu::cold]] void NearestBinary(const WideRay& ray, double& limit, Leaf& leaf) const {
    struct Pending {
      std::uint32_t node;
      double entry;
    };
    Pending stack[kMaxDepth + 2];
    int size = 0;
    double entry = 0.0;
    if (nodes_.empty() || !ray.Cross(nodes_[0].b, limit, entry)) return;
    std::uint32_t at = 0;
    for (;;) {
      const RayBvhNode& node = nodes_[at];
      if (node.count != 0) {
        leaf(node.index, node.index + node.count);
      } else {
        double e0 = 0.0, e1 = 0.0;
        const bool h0 = ray.Cross(nodes_[node.index].b, limit, e0);
        const bool h1 = ray.Cross(nodes_[node.index + 1].b, limit, e1);
        if (h0 && h1) {
          if (e1 < e0) {
            stack[size++] = {node.index, e0};
            at = node.index + 1;
          } else {
            stack[size++] = {node.index + 1, e1};
            at = node.index;
          }
          continue;
        }
        if (h0 || h1) {
          at = h0 ? node.index : node.index + 1;
          continue;
        }
      }
      for (;;) {
        if (size == 0) return;
        const Pending next = stack[--size];
        if (!(next.entry > limit)) {
          at = next.node;
          break;
        }
      }
    }
  }

  template <class Leaf>
  [[gnu::noinline, gnu::cold]] bool AnyBinary(const WideRay& ray, double limit, Leaf& leaf) const {
    std::uint32_t stack[kMaxDepth + 2];
    int size = 0;
    double entry = 0.0;
    if (nodes_.empty() || !ray.Cross(nodes_[0].b, limit, entry)) return false;
    std::uint32_t at = 0;
    for (;;) {
      const RayBvhNode& node = nodes_[at];
      if (node.count != 0) {
        if (leaf(node.index, node.index + node.count)) return true;
      } else {
        double e0 = 0.0, e1 = 0.0;
        const bool h0 = ray.Cross(nodes_[node.index].b, limit, e0);
        const bool h1 = ray.Cross(nodes_[node.index + 1].b, limit, e1);
        if (h0 && h1) {
          const bool second = e1 < e0;
          stack[size++] = second ? node.index : node.index + 1;
          at = second ? node.index + 1 : node.index;
          continue;
        }
        if (h0 || h1) {
          at = h0 ? node.index : node.index + 1;
          continue;
        }
      }
      if (size == 0) return false;
      at = stack[--size];
    }
  }

  // The wide form made from the binary nodes, on up to `threads` threads:
  // each node takes the children of its largest inner children until it has
  // W; the nodes depth first, the same for every number of threads.
  template <int W>
  void MakeWide(RawVector<WideNodeOf<W>>& wide, int threads);

  bool Wide() const { return !wide_.empty() || !wide8_.empty(); }

  // The walk of the wide nodes for Nearest (kOrdered: children taken nearest
  // first, leaf lowering limit) and for Any: leaf(first, end) for every leaf
  // whose box the ray crosses at a distance not beyond limit, until it
  // answers true; true then.
  template <bool kOrdered, class Leaf>
  ZAVO_INLINE bool WideWalk(const WideRay& ray, double& limit, Leaf&& leaf) const {
#if defined(ZAVO_WIDE8)
    if (!wide8_.empty()) return WalkWideNodes8<kOrdered, kMaxDepth>(wide8_.data(), ray, 0.0f, limit, leaf);
#endif
    const auto cross = [&](const WideNode& node, WideF4& entries) { return ray.CrossWide(node, limit, entries); };
    return WalkWideNodes<kOrdered, kMaxDepth>(wide_.data(), limit, cross, leaf);
  }

  RawVector<RayBvhNode> nodes_;
  RawVector<Item> items_;  // in the order of the leaves
  RawVector<WideNode> wide_;   // the nodes of four children, or
  RawVector<WideNode8> wide8_;  // those of eight
  double bound_ = 0.0;  // no box reaches beyond it on any axis
};

// Whether the point lies inside the box by more than margin on every axis.
inline bool WellInside(const Point3D& p, const GEO_Box& b, double margin) {
  return b.xmin + margin < p.x && p.x < b.xmax - margin && b.ymin + margin < p.y && p.y < b.ymax - margin &&
         b.zmin + margin < p.z && p.z < b.zmax - margin;
}

// Forces the tree's own walks (true) instead of the queries of RayBvh, for
// tests that compare them; false by default. Asked for every ray: read where
// it is asked, without a call.
inline std::atomic<bool> treeWalksForced{false};
inline void ForceTreeWalks(bool force) { treeWalksForced.store(force, std::memory_order_relaxed); }
inline bool TreeWalksForced() { return treeWalksForced.load(std::memory_order_relaxed); }

}  // namespace zavo
