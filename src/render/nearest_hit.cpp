// The nearest-hit search of the ray tracer over the trace list or through the
// global hierarchy.

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "geometry/bounding_object.h"
#include "geometry/ray_slabs.h"
#include "geometry/scale_lanes.h"
#include "scene/box_hits.h"
#include "scene/ray_hierarchy.h"
#include "render/trace_scratch.h"
#include "scene/scene.h"
#include "scene/sphere_hits.h"

namespace zavo {

TraceScratch& SceneTraceScratch(CG_GraphicScene& scene) {
  std::unique_ptr<GlobalHierarchyObject>& slot = scene.WorkerHierarchyObject();
  auto* scratch = dynamic_cast<TraceScratch*>(slot.get());
  if (scratch == nullptr) {
    auto made = std::make_unique<TraceScratch>();
    scratch = made.get();
    slot = std::move(made);
  }
  return *scratch;
}

}  // namespace zavo

namespace {

using zavo::RayHierNode;

// Intersects the entry: 1 when it has a hit.
inline int Hits(CG_GraphicObjectQZData* entry, const Ray& ray) {
  CG_GraphicObjectIntrInfo& record = *entry->Record();
  return entry->object->IntersectAny(ray, record) != 0 && record.Count() != 0;
}

inline double Nearest(const CG_GraphicObjectQZData* entry) { return entry->Record()->Value(0); }

// MaxAbs(BoxScale(box), o.x, o.y, o.z, p.x, p.y, p.z), two numbers a step,
// for the margin of a winner's hit point p within a box.
inline double WinnerScale(const GEO_Box& box, const Point3D& o, const Point3D& p) {
#if defined(__SSE2__)
  __m128d m = zavo::BoxScaleLanes(box);
  m = zavo::MaxAbsLanes(m, _mm_loadu_pd(&o.x));
  m = zavo::MaxAbsLanes(m, _mm_set_pd(p.x, o.z));
  m = zavo::MaxAbsLanes(m, _mm_loadu_pd(&p.y));
  return zavo::LargerLane(m);
#else
  return zavo::MaxAbs(zavo::BoxScale(box), o.x, o.y, o.z, p.x, p.y, p.z);
#endif
}

// zavo::WellInside (p, box, margin), an axis a step: lo + margin < p and
// p < hi - margin are told as (lo, -hi) + margin < (p, -p), since m - hi is
// -(hi - m) exactly and negation keeps the order; NaN fails either way.
inline bool WinnerWellInside(const Point3D& p, const GEO_Box& box, double margin) {
#if defined(__SSE2__)
  const __m128d flip = _mm_set_pd(-0.0, 0.0), m = _mm_set1_pd(margin);
  const auto axis = [&](const double* lohi, double v) {
    const __m128d bounds = _mm_add_pd(_mm_xor_pd(_mm_loadu_pd(lohi), flip), m);
    return _mm_cmplt_pd(bounds, _mm_xor_pd(_mm_set1_pd(v), flip));
  };
  const __m128d in = _mm_and_pd(_mm_and_pd(axis(&box.xmin, p.x), axis(&box.ymin, p.y)), axis(&box.zmin, p.z));
  return _mm_movemask_pd(in) == 3;
#else
  return zavo::WellInside(p, box, margin);
#endif
}

// Intersects the entry: 1 when it has a hit, t then the nearest (Hits, then
// Nearest). A sphere is intersected straight, its crossings kept in
// sphereHits (for the record of the entry that wins), its record left as it
// was; other entries fill their records, a box's straight.
inline int HitAt(CG_GraphicObjectQZData* entry, const Ray& ray, double& t, zavo::SphereCrossings& sphereHits) {
  if (const zavo::SphereShape* sphere = entry->Sphere()) {
    if (zavo::IntersectSphere(*sphere, entry->object->toll, ray, sphereHits) == 0) return 0;
    t = sphereHits.t[0];
    return 1;
  }
  CG_GraphicObjectIntrInfo& record = *entry->Record();
  if (const GEO_Box* box = entry->Box()) {
    auto& boxHits = static_cast<zavo::BoxHits&>(record);
    boxHits.count = box->IntersectRay(ray, boxHits.hits[0], entry->object->toll);
    if (boxHits.count == 0) return 0;
    t = boxHits.hits[0].t;
    return 1;
  }
  if (entry->object->IntersectAny(ray, record) == 0 || record.Count() == 0) return 0;
  t = record.Value(0);
  return 1;
}

// Intersect every entry, then the strictly nearest in order.
template <class Range, class Get>
CG_GraphicObjectQZData* SearchAll(Range& range, const Ray& ray, Get get) {
  for (auto& item : range) {
    CG_GraphicObjectQZData* entry = get(item);
    if (entry != nullptr) entry->object->IntersectAny(ray, *entry->Record());
  }
  CG_GraphicObjectQZData* best = nullptr;
  for (auto& item : range) {
    CG_GraphicObjectQZData* entry = get(item);
    if (entry == nullptr || entry->Record()->Count() == 0) continue;
    if (best == nullptr || Nearest(entry) < Nearest(best)) best = entry;
  }
  return best;
}

// Whether the ray meets the node's volume, as its HitByRay answers.
inline bool NodeHitByRay(const RayHierNode& node, const zavo::RaySlabs& slabs) {
  return node.plainBox ? slabs.Hits(node.box, node.scale) : node.volume->HitByRay(slabs.ray()) != 0;
}

// The state of one search through the tree, for rays of the Octant kOctant
// (-1: any ray).
template <int kOctant>
struct Walk {
  const zavo::RayHierarchy& tree;
  const zavo::RaySlabs& slabs;
  bool found = false;     // a hit was found in the tree
  double distance = 0.0;  // the nearest such hit

  void Found(double t) {
    if (!found || t < distance) {
      found = true;
      distance = t;
    }
  }

  // Tests the entries of a node against best.
  void Leaf(const RayHierNode& node, CG_GraphicObjectQZData*& best) {
    for (std::uint32_t i = node.firstEntry; i < node.entryEnd; ++i) {
      CG_GraphicObjectQZData* entry = tree.Entry(i);
      if (!Hits(entry, slabs.ray())) continue;
      if (best == nullptr || Nearest(entry) < Nearest(best)) {
        best = entry;
        Found(Nearest(best));
      }
    }
  }

  // Where the ray enters the node's box grown for rays; false when it misses.
  ZAVO_INLINE bool Cross(const RayHierNode& node, double& entry) const {
    return slabs.Cross<kOctant>(node.Grown(), node.grownScale, entry) != 0;
  }

  // Calls visit (i, entry) for each child i of the node, in order, whose box
  // grown for rays the ray crosses.
  template <class Visit>
  void CrossChildren(const RayHierNode& node, Visit&& visit) const {
    for (std::uint32_t i = node.firstChild; i < node.childEnd; ++i) {
      const RayHierNode& child = tree.Node(i);
      double entry = 0;
      if (!child.hasBox || !Cross(child, entry)) continue;
      visit(i, entry);
    }
  }
};

// Nodes by increasing entry distance, those entered at the same distance in
// the order they were met. No entry is NaN (a box test gives a distance only
// beyond 0), so the queue is a sorted stack, and once the front lies beyond
// the nearest hit so does every node left.
template <class Walk>
CG_GraphicObjectQZData* BestFirst(Walk& walk, CG_GraphicObjectQZData* best, zavo::QZIntrStack& queue) {
  const RayHierNode& root = walk.tree.Node(0);
  double entry = 0;
  if (!root.hasBox || !walk.Cross(root, entry)) return best;
  queue.Clear();
  queue.Insert({entry, 0});
  while (!queue.Empty()) {
    const QZIntr item = queue.PopFront();
    if (walk.found && item.entry > walk.distance) break;
    const RayHierNode& node = walk.tree.Node(item.at);
    if (node.leaf) {
      walk.Leaf(node, best);
      continue;
    }
    walk.CrossChildren(node, [&](std::uint32_t i, double childEntry) {
      if (!(walk.found && childEntry > walk.distance)) queue.Insert({childEntry, i});
    });
  }
  return best;
}

// The ordered depth-first walk below node: the best record found there.
template <class Walk>
CG_GraphicObjectQZData* Ordered(std::uint32_t at, Walk& walk, std::vector<QZIntr>& stack) {
  const RayHierNode& node = walk.tree.Node(at);
  CG_GraphicObjectQZData* best = nullptr;
  if (node.leaf) {
    walk.Leaf(node, best);
    return best;
  }
  const std::size_t base = stack.size();
  walk.CrossChildren(node, [&](std::uint32_t i, double entry) {
    // Sorted insertion: after every child entered at the same distance.
    stack.push_back({entry, i});
    for (std::size_t k = stack.size() - 1; k > base && stack[k - 1].entry > entry; --k) {
      std::swap(stack[k - 1], stack[k]);
    }
  });
  for (std::size_t k = base; k < stack.size(); ++k) {
    const QZIntr item = stack[k];
    if (walk.found && item.entry > walk.distance) break;
    CG_GraphicObjectQZData* found = Ordered(item.at, walk, stack);
    if (found != nullptr && (best == nullptr || Nearest(found) < Nearest(best))) best = found;
  }
  stack.resize(base);
  return best;
}

// The plain depth-first walk below node.
template <class Walk>
CG_GraphicObjectQZData* DepthFirst(std::uint32_t at, const Walk& walk) {
  const RayHierNode& node = walk.tree.Node(at);
  if (node.hasBox && !NodeHitByRay(node, walk.slabs)) return nullptr;
  CG_GraphicObjectQZData* best = nullptr;
  for (std::uint32_t i = node.firstChild; i < node.childEnd; ++i) {
    CG_GraphicObjectQZData* found = DepthFirst(i, walk);
    if (found != nullptr && (best == nullptr || Nearest(found) < Nearest(best))) best = found;
  }
  for (std::uint32_t i = node.firstEntry; i < node.entryEnd; ++i) {
    CG_GraphicObjectQZData* entry = walk.tree.Entry(i);
    if (!Hits(entry, walk.slabs.ray())) continue;
    if (best == nullptr || Nearest(entry) < Nearest(best)) best = entry;
  }
  return best;
}

// The search through the tree by the method of "buildhier"; best: the
// nearest hit found before.
template <class Walk>
CG_GraphicObjectQZData* SearchTree(Walk& walk, int method, CG_GraphicObjectQZData* best, CG_GraphicScene& scene) {
  switch (method) {
    case 1:
      return BestFirst(walk, best, zavo::SceneTraceScratch(scene).sorted);
    case 2: {
      std::vector<QZIntr>& stack = zavo::SceneTraceScratch(scene).ordered;
      stack.clear();
      CG_GraphicObjectQZData* found = Ordered(0, walk, stack);
      if (found != nullptr && (best == nullptr || Nearest(found) < Nearest(best))) best = found;
      return best;
    }
    case 3: {
      CG_GraphicObjectQZData* found = DepthFirst(0, walk);
      if (found != nullptr && (best == nullptr || Nearest(found) < Nearest(best))) best = found;
      return best;
    }
    default:
      return best;
  }
}

// The nearest hit of the tree's ordered walks (methods 1 and 2), found through
// the queries' own hierarchy: false when this ray is left to the tree's walk.
// unbounded: the nearest hit of the objects without a volume (or null).
//
// Why the answer is the walk's. The walk replaces its best only by a strictly
// nearer hit, so it answers the unique nearest entry it tests, if any is
// nearer than the unbounded best. Every hit of an entry lies in the entry's
// object box, which lies within the item's box (checked when the items were
// made), so a hit at t meets the item's box at or before t; the query passes
// over a box only where it is entered beyond the nearest hit so far. So every
// entry the walk could find at or below the query's nearest t_W is tested here
// as well: nothing nearer exists, and a second entry at t_W shows as a tie
// (left to the walk). It remains that the walk reaches the winner W at all:
// when its hit point lies well inside the intersection of the grown boxes on
// W's path, the walk crosses each of those boxes at or before t_W, and as its
// own nearest never falls below t_W it passes over none of them; so it tests
// W. Hits are taken beyond 0 (at t > 0; a ray that finds one at or below 0 is
// left to the walk). W is not intersected after the others but by an item of
// the same entry, which gives the same record: the caller reads W's record
// (a sphere's is set from the crossings of its winning test).
//
// The item's box is that intersection M, or (MakeFromOwnBoxes) the box G of
// W's object grown for rays, which lies within M. The margin of the check is
// taken at least at the scale of the root's grown box, which holds M (the
// root is on every path): it is then not below the margin M itself would
// give, and a point well inside G by it is well inside M by M's margin. (A
// root without a box has the grownScale 1, not above any WinnerScale: the
// margin is then M's own.)
//
// bvhRay is the ray's WideRay, wide bvh.WideFor(bvhRay); rootScale the
// grownScale of the tree's root.
bool NearestThroughBvh(const zavo::RayBvh& bvh, const Ray& ray, const zavo::WideRay& bvhRay, bool wide,
                       double rootScale, CG_GraphicObjectQZData* unbounded, CG_GraphicObjectQZData*& result) {
  double limit = std::numeric_limits<double>::infinity();
  if (unbounded != nullptr) {
    limit = Nearest(unbounded);
    if (!(limit > 0.0)) return false;
  }
  // What the leaves find, in one place the leaf reaches through one
  // reference: the winner, its item, and the crossings of a winner that is a
  // sphere, for its record.
  struct Found {
    CG_GraphicObjectQZData* winner = nullptr;
    std::uint32_t winnerItem = 0;
    bool tie = false, odd = false;
    zavo::SphereCrossings winnerHits;
  } found;
  // The leaf holds its own copy of the ray: a load nearer for each item.
  bvh.Nearest(bvhRay, limit, [&found, &limit, &bvh, ray = ray](std::uint32_t first, std::uint32_t end) {
    for (std::uint32_t i = first; i < end; ++i) {
      CG_GraphicObjectQZData* entry = bvh.Entry(i);
      double t;
      zavo::SphereCrossings sphereHits;
      if (!HitAt(entry, ray, t, sphereHits)) continue;
      if (t < limit) {
        found.odd = found.odd || !(t > 0.0);
        limit = t;
        found.winner = entry;
        found.winnerItem = i;
        found.winnerHits = sphereHits;
        found.tie = false;
      } else if (t == limit) {
        found.tie = found.tie || (found.winner != nullptr && entry != found.winner);
      } else if (t != t) {
        found.odd = true;
      }
    }
  }, wide);
  const bool odd = found.odd, tie = found.tie;
  CG_GraphicObjectQZData* const winner = found.winner;
  const std::uint32_t winnerItem = found.winnerItem;
  const zavo::SphereCrossings& winnerHits = found.winnerHits;
  if (odd) return false;
  if (winner == nullptr) {
    result = unbounded;
    return true;
  }
  if (tie) return false;
  const Point3D p = ray.PointAt(limit);
  const GEO_Box& box = bvh.ItemBox(winnerItem);
  if (!WinnerWellInside(p, box, 1e-11 * std::max(WinnerScale(box, ray.origin, p), rootScale))) return false;
  // The winner's record as its own test would have left it.
  if (winner->Sphere() != nullptr) static_cast<zavo::SphereHits&>(*winner->Record()).Set(winnerHits);
  result = winner;
  return true;
}

// The best-first walk (method 1) through a tree of one node, the common
// tree of a scene of a few objects: the walk crosses the node's grown box
// and, where the ray enters it, tests the node's entries in order. Here the
// entries are tested first, as the walk's Leaf tests them, and the box is
// asked only when one of them beats best: a hit at t > 0 well inside the
// grown box shows that the walk enters it (as NearestThroughBvh argues);
// else the box's own crossing decides. Where the walk passes over the box,
// the entries' records hold what this search left there, which no caller
// reads: only the record of the entry answered is read.
CG_GraphicObjectQZData* OneNodeBestFirst(const zavo::RayHierarchy& tree, const Ray& ray,
                                         CG_GraphicObjectQZData* best) {
  const RayHierNode& root = tree.Node(0);
  if (!root.hasBox) return best;
  CG_GraphicObjectQZData* found = best;
  double nearest = found != nullptr ? Nearest(found) : 0.0;
  for (std::uint32_t i = root.firstEntry; i < root.entryEnd; ++i) {
    CG_GraphicObjectQZData* entry = tree.Entry(i);
    // Hits, then Nearest, on the record found once.
    CG_GraphicObjectIntrInfo& record = *entry->Record();
    if (entry->object->IntersectAny(ray, record) == 0 || record.Count() == 0) continue;
    const double t = record.Value(0);
    if (found == nullptr || t < nearest) {
      found = entry;
      nearest = t;
    }
  }
  if (found == best) return best;
  const GEO_Box grown = root.Grown();
  if (nearest > 0.0) {
    const Point3D p = ray.PointAt(nearest);
    if (zavo::WellInside(p, grown, 1e-11 * WinnerScale(grown, ray.origin, p))) return found;
  }
  const zavo::RaySlabs slabs(ray);
  double entry = 0;
  return slabs.Cross(grown, root.grownScale, entry) != 0 ? found : best;
}

// The search through the tree's own walk by the method of "buildhier", for
// the rays the queries' own hierarchy leaves to it: out of the line of the
// common search.
[[gnu::noinline]] CG_GraphicObjectQZData* TreeSearch(const zavo::RayHierarchy& tree, const Ray& ray, int method,
                                                     CG_GraphicObjectQZData* best, CG_GraphicScene& scene) {
  if (method == 1 && tree.NodeCount() == 1 && tree.Node(0).leaf && !zavo::TreeWalksForced()) {
    return OneNodeBestFirst(tree, ray, best);
  }
  const zavo::RaySlabs slabs(ray);
  return zavo::ForOctant(slabs, [&](auto octant) {
    Walk<octant()> walk{tree, slabs};
    return SearchTree(walk, method, best, scene);
  });
}

}  // namespace

// The unbounded entries as below, then the early hierarchy as the tree's
// below: its items hold the entries' own boxes grown for rays, which the
// check after the grouping finds within the boxes on their paths, and its
// margin is at the scale of the box of them all, which the check finds not
// below the root's (see NearestThroughBvh). Where it cannot answer, the ray
// waits for the tree and takes its walk, as below (none without a tree: the
// grouping failed, and the image with it).
CG_GraphicObjectQZData* CG_GraphicScene::NearestBesideTree(const Ray& ray, bool madeUnit) {
  CG_GraphicObjectQZData* best = SearchAll(unboundedObjects_, ray, [](GObjectRef& ref) {
    return ref.entry != nullptr && ref.entry->object != nullptr && ref.entry->record ? ref.entry : nullptr;
  });
  if (!zavo::TreeWalksForced()) {
    const zavo::RayBvh& bvh = *earlyRays_.NearestBvh();
    const zavo::WideRay bvhRay(ray);
    const bool wide = bvh.WideFor(bvhRay);
    CG_GraphicObjectQZData* found = nullptr;
    if (((wide && (madeUnit || zavo::RaySlabs::ModestDirection(ray))) || zavo::RaySlabs::PlainRay(ray)) &&
        NearestThroughBvh(bvh, ray, bvhRay, wide, earlyRays_.Node(0).grownScale, best, found)) {
      return found;
    }
  }
  treeLatch_.Wait();
  if (!hierarchyRoot_) return best;
  return TreeSearch(rayHierarchy_, ray, param_.buildhier, best, *this);
}

CG_GraphicObjectQZData* CG_GraphicScene::FirstIntersection(const Ray& ray, bool madeUnit) {
  if (treeLatch_.InUse()) return NearestBesideTree(ray, madeUnit);
  if (param_.buildhier == 0 || (!hierarchyRoot_ && unboundedObjects_.IsEmpty())) {
    return SearchAll(traceList_, ray, [](CG_GraphicObjectQZData& entry) {
      return entry.object != nullptr && entry.record ? &entry : nullptr;
    });
  }
  CG_GraphicObjectQZData* best = SearchAll(unboundedObjects_, ray, [](GObjectRef& ref) {
    return ref.entry != nullptr && ref.entry->object != nullptr && ref.entry->record ? ref.entry : nullptr;
  });
  if (!hierarchyRoot_) return best;
  if (GetRayHierarchy() == nullptr) LayOutHierarchy();
  const zavo::RayHierarchy& tree = *GetRayHierarchy();
  // Method 1 ends at once at a root without a volume.
  if (const zavo::RayBvh* bvh = tree.NearestBvh();
      bvh != nullptr && (param_.buildhier == 2 || (param_.buildhier == 1 && tree.Node(0).hasBox)) &&
      !zavo::TreeWalksForced()) {
    // A plain ray told as the shadow search tells it: a direction that
    // FromDirection or FromPoints made is of modest size wherever it is a
    // number, and FloatSafe refuses one that is not.
    const zavo::WideRay bvhRay(ray);
    const bool wide = bvh->WideFor(bvhRay);
    CG_GraphicObjectQZData* found = nullptr;
    if (((wide && (madeUnit || zavo::RaySlabs::ModestDirection(ray))) || zavo::RaySlabs::PlainRay(ray)) &&
        NearestThroughBvh(*bvh, ray, bvhRay, wide, tree.Node(0).grownScale, best, found)) {
      return found;
    }
  }
  return TreeSearch(tree, ray, param_.buildhier, best, *this);
}
