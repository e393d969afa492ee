#pragma once

// A binary bounding volume hierarchy of the ray queries' own, built beside the
// global hierarchy over its trace entries (surface-area heuristic, binned).
// The global hierarchy stays what the scene and its cache file say; this one
// only answers, faster, which entries a ray may meet. Each item is one
// (leaf, entry) pair of the global hierarchy with a box that holds everything
// of the entry that the tree's own walk can reach; the queries built on it
// (nearest hit, shadows) give exactly the answers of the tree's walks.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "foundation/raw_vector.h"
#include "geometry/box.h"
#include "geometry/hot_inline.h"
#include "geometry/point3d.h"
#include "geometry/ray.h"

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

// Four floats, and four lanes of a comparison (all bits set where true),
// worked on together: in one register each where the processor has them.
using RayBvhF4 = float __attribute__((vector_size(16)));
using RayBvhI4 = std::int32_t __attribute__((vector_size(16)));

// A node of the wide form of the hierarchy, which the queries walk: up to
// four children, whose boxes are tested together. b[k] holds bound k (xmin,
// ymin, zmin, xmax, ymax, zmax) of the four children, in floats rounded
// outward; an empty slot has a box that no ray crosses (+inf lows, -inf
// highs). A child with count 0 is the wide node ref; one with items is a leaf
// holding items [ref, ref + count).
struct alignas(64) RayBvhWideNode {
  float b[6][4];
  std::uint32_t ref[4];
  std::uint32_t count[4];
};
static_assert(sizeof(RayBvhWideNode) == 128);

// A ray prepared for the box tests of RayBvh: a conservative slab test, which
// never reports a miss, or an entry distance too large, for a box that the ray
// truly crosses (the rounding of the slab values only widens the span).
class RayBvhRay {
public:
  // Only for rays with a direction on every axis (RaySlabs::Plain).
  explicit RayBvhRay(const Ray& ray) {
    const double o[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
    const double d[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
    double reach = 0.0;
    for (int a = 0; a < 3; ++a) {
      o_[a] = o[a];
      inv_[a] = 1.0 / d[a];
      near_[a] = inv_[a] < 0.0 ? a + 3 : a;
      far_[a] = inv_[a] < 0.0 ? a : a + 3;
      fo_[a] = RayBvhF4{} + static_cast<float>(o[a]);
      finv_[a] = RayBvhF4{} + static_cast<float>(inv_[a]);
      reach = std::max(reach, std::fabs(o[a] * inv_[a]));
    }
    // The slab values in floats: the origin rounded to a float moves each by
    // at most u |o / d| (u = 2^-24), and the three roundings of the inverse,
    // the difference and the product by at most 3.1 u of the value itself.
    // The span is widened by about five times both.
    widen_ = RayBvhF4{} + static_cast<float>(kFloatReach * reach);
    reach_ = reach;
  }

  // Whether the float tests are sound for boxes within [-bound, bound] (bound
  // >= 1) on every axis, for a ray of unit direction: no slab value overflows.
  bool FloatSafe(double bound) const {
    for (int a = 0; a < 3; ++a) {
      if (!((bound + std::fabs(o_[a])) * std::fabs(inv_[a]) < 1e30)) return false;
    }
    return reach_ < 1e30;
  }

  // The four box tests of a wide node at once, as Cross for each child:
  // bit k of the answer is set when the ray crosses child k's box somewhere
  // in [0, limit], entry[k] then a lower bound of where it enters. Only where
  // FloatSafe holds for every box of the hierarchy.
  ZAVO_INLINE int CrossWide(const RayBvhWideNode& n, double limit, RayBvhF4& entry) const {
    const RayBvhF4 n0 = (Load(n.b[near_[0]]) - fo_[0]) * finv_[0];
    const RayBvhF4 f0 = (Load(n.b[far_[0]]) - fo_[0]) * finv_[0];
    const RayBvhF4 n1 = (Load(n.b[near_[1]]) - fo_[1]) * finv_[1];
    const RayBvhF4 f1 = (Load(n.b[far_[1]]) - fo_[1]) * finv_[1];
    const RayBvhF4 n2 = (Load(n.b[near_[2]]) - fo_[2]) * finv_[2];
    const RayBvhF4 f2 = (Load(n.b[far_[2]]) - fo_[2]) * finv_[2];
    RayBvhF4 tn = Max(n0, Max(n1, n2));
    RayBvhF4 tf = Min(f0, Min(f1, f2));
    // An empty slot gives inf - inf here: not a number, which no comparison
    // below accepts.
    tn = tn - (kFloatWiden * Abs(tn) + widen_);
    tf = tf + (kFloatWiden * Abs(tf) + widen_);
    entry = tn;
    // A float not above the limit is one not above its float (rounded to
    // the nearest).
    const RayBvhF4 cut = RayBvhF4{} + static_cast<float>(limit);
    const RayBvhI4 hit = (tn <= tf) & (tf >= 0.0f) & (tn <= cut);
    return Bits(hit);
  }

  // Whether the ray crosses the node's box somewhere in [0, limit]; entry: a
  // lower bound of where it enters.
  ZAVO_INLINE bool Cross(const RayBvhNode& n, double limit, double& entry) const {
    const double n0 = (static_cast<double>(n.b[near_[0]]) - o_[0]) * inv_[0];
    const double f0 = (static_cast<double>(n.b[far_[0]]) - o_[0]) * inv_[0];
    const double n1 = (static_cast<double>(n.b[near_[1]]) - o_[1]) * inv_[1];
    const double f1 = (static_cast<double>(n.b[far_[1]]) - o_[1]) * inv_[1];
    const double n2 = (static_cast<double>(n.b[near_[2]]) - o_[2]) * inv_[2];
    const double f2 = (static_cast<double>(n.b[far_[2]]) - o_[2]) * inv_[2];
    double tn = std::max(n0, std::max(n1, n2));
    double tf = std::min(f0, std::min(f1, f2));
    // Each slab value is within a few units in the last place of the exact
    // one: widen the span by far more than that.
    tn -= kWiden * std::fabs(tn);
    tf += kWiden * std::fabs(tf);
    entry = tn;
    return tn <= tf && tf >= 0.0 && tn <= limit;
  }

private:
  static constexpr double kWiden = 1e-14;
  // 16 u and 8 u (u = 2^-24): the widening of the float tests.
  static constexpr float kFloatWiden = 0x1p-20f;
  static constexpr double kFloatReach = 0x1p-21;

  ZAVO_INLINE static RayBvhF4 Load(const float* p) {
    RayBvhF4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
  }
  ZAVO_INLINE static RayBvhF4 Max(RayBvhF4 a, RayBvhF4 b) { return a > b ? a : b; }
  ZAVO_INLINE static RayBvhF4 Min(RayBvhF4 a, RayBvhF4 b) { return a < b ? a : b; }
  ZAVO_INLINE static RayBvhF4 Abs(RayBvhF4 a) { return a < 0.0f ? -a : a; }
  ZAVO_INLINE static int Bits(RayBvhI4 m) {
#if defined(__SSE__)
    return _mm_movemask_ps(reinterpret_cast<__m128>(m));
#else
    return (m[0] & 1) | (m[1] & 2) | (m[2] & 4) | (m[3] & 8);
#endif
  }

  double o_[3], inv_[3];
  int near_[3], far_[3];
  RayBvhF4 fo_[3], finv_[3], widen_;
  double reach_ = 0.0;
};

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
  static constexpr std::size_t kPerThread = 8192;

  // Builds over the items, which it keeps (reordered), on up to `threads`
  // threads; false (and empty) when a box is not finite within the range of
  // floats. The same items give the same hierarchy whatever the number of
  // threads.
  bool Build(RawVector<Item> items, int threads = 1);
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
  void Nearest(const RayBvhRay& ray, double& limit, Leaf&& leaf) const {
    if (!wide_.empty() && ray.FloatSafe(bound_)) {
      WideWalk<true>(ray, limit, [&](std::uint32_t first, std::uint32_t end) {
        leaf(first, end);
        return false;
      });
      return;
    }
    struct Pending {
      std::uint32_t node;
      double entry;
    };
    Pending stack[kMaxDepth + 2];
    int size = 0;
    double entry = 0.0;
    if (nodes_.empty() || !ray.Cross(nodes_[0], limit, entry)) return;
    std::uint32_t at = 0;
    for (;;) {
      const RayBvhNode& node = nodes_[at];
      if (node.count != 0) {
        leaf(node.index, node.index + node.count);
      } else {
        double e0 = 0.0, e1 = 0.0;
        const bool h0 = ray.Cross(nodes_[node.index], limit, e0);
        const bool h1 = ray.Cross(nodes_[node.index + 1], limit, e1);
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

  // Every leaf whose box the ray crosses at a distance not beyond limit,
  // until leaf(first, end) answers true; true then.
  template <class Leaf>
  bool Any(const RayBvhRay& ray, double limit, Leaf&& leaf) const {
    if (!wide_.empty() && ray.FloatSafe(bound_)) return WideWalk<false>(ray, limit, leaf);
    std::uint32_t stack[kMaxDepth + 2];
    int size = 0;
    double entry = 0.0;
    if (nodes_.empty() || !ray.Cross(nodes_[0], limit, entry)) return false;
    std::uint32_t at = 0;
    for (;;) {
      const RayBvhNode& node = nodes_[at];
      if (node.count != 0) {
        if (leaf(node.index, node.index + node.count)) return true;
      } else {
        double e0 = 0.0, e1 = 0.0;
        const bool h0 = ray.Cross(nodes_[node.index], limit, e0);
        const bool h1 = ray.Cross(nodes_[node.index + 1], limit, e1);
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

  std::size_t WideNodeCount() const { return wide_.size(); }

private:
  // The wide form made from the binary nodes: each node takes the children
  // of its largest inner children until it has four.
  void MakeWide();

  // The walk of the wide nodes for Nearest (kOrdered: children taken nearest
  // first, leaf lowering limit) and for Any: leaf(first, end) for every leaf
  // whose box the ray crosses at a distance not beyond limit, until it
  // answers true; true then.
  template <bool kOrdered, class Leaf>
  bool WideWalk(const RayBvhRay& ray, double& limit, Leaf&& leaf) const {
    struct Pending {
      std::uint32_t ref;
      std::uint32_t count;
      float entry;
    };
    Pending stack[3 * kMaxDepth + 4];
    int size = 0;
    std::uint32_t at = 0;
    for (;;) {
      const RayBvhWideNode& node = wide_[at];
      RayBvhF4 entries;
      int hits = ray.CrossWide(node, limit, entries);
      // The children met, nearest last (to be taken first).
      Pending met[4];
      int n = 0;
      while (hits != 0) {
        const int k = __builtin_ctz(static_cast<unsigned>(hits));
        hits &= hits - 1;
        Pending p{node.ref[k], node.count[k], entries[k]};
        int j = n++;
        if constexpr (kOrdered) {
          for (; j > 0 && met[j - 1].entry < p.entry; --j) met[j] = met[j - 1];
        }
        met[j] = p;
      }
      bool next = false;
      while (n > 0) {
        const Pending p = met[--n];
        // A leaf met before may have lowered the limit.
        if (kOrdered && static_cast<double>(p.entry) > limit) continue;
        if (p.count != 0) {
          if (leaf(p.ref, p.ref + p.count)) return true;
          continue;
        }
        // The nearest inner child is walked now, the others later.
        for (int k = 0; k < n; ++k) stack[size++] = met[k];
        at = p.ref;
        next = true;
        break;
      }
      if (next) continue;
      for (;;) {
        if (size == 0) return false;
        const Pending p = stack[--size];
        if (static_cast<double>(p.entry) > limit) continue;
        if (p.count != 0) {
          if (leaf(p.ref, p.ref + p.count)) return true;
          continue;
        }
        at = p.ref;
        break;
      }
    }
  }

  RawVector<RayBvhNode> nodes_;
  RawVector<Item> items_;  // in the order of the leaves
  RawVector<RayBvhWideNode> wide_;
  double bound_ = 0.0;  // no box reaches beyond it on any axis
};

// Whether the point lies inside the box by more than margin on every axis.
inline bool WellInside(const Point3D& p, const GEO_Box& b, double margin) {
  return b.xmin + margin < p.x && p.x < b.xmax - margin && b.ymin + margin < p.y && p.y < b.ymax - margin &&
         b.zmin + margin < p.z && p.z < b.zmax - margin;
}

// Forces the tree's own walks (true) instead of the queries of RayBvh, for
// tests that compare them; false by default.
void ForceTreeWalks(bool force);
bool TreeWalksForced();

}  // namespace zavo
