#include <algorithm>
#include <typeinfo>
#include <utility>
#include <vector>

#include "geometry/bounding_object.h"
#include "geometry/ray_slabs.h"
#include "scene/material.h"
#include "scene/ray_hierarchy.h"
#include "scene/scene.h"
#include "scene/sphere_hits.h"
#include "scene/trace_data.h"

namespace zavo {

void GlobalHierarchyDeleter::operator()(GlobalHierNode* root) const {
  if (root == nullptr) return;
  std::vector<GlobalHierNode*> pending{root};
  while (!pending.empty()) {
    GlobalHierNode* node = pending.back();
    pending.pop_back();
    delete node->box;
    node->box = nullptr;
    for (std::uint32_t i = 0; i < node->children.Count(); ++i) {
      if (node->children[i] != nullptr) pending.push_back(node->children[i]);
    }
  }
  delete root;
}

SceneHitRecord::SceneHitRecord() : material(std::make_unique<CG_MaterialPhong>()) {}

SceneHitRecord::~SceneHitRecord() = default;

}  // namespace zavo

void CG_GraphicScene::PrepareWorkers(int threads) {
  ReleaseWorkers();
  if (threads <= 1) return;
  workers_.resize(static_cast<std::size_t>(threads));
}

void CG_GraphicScene::ReleaseWorkers() { workers_.clear(); }

void CG_GraphicScene::BindWorker() {
  const int worker = zavo::TraceWorker();
  if (worker == 0) return;
  std::unique_ptr<zavo::TraceWorkerState>& slot = workers_[static_cast<std::size_t>(worker) - 1];
  // Made on the worker's own thread, from its own heap: the states of two
  // workers, written at every hit, never share a cache line.
  if (!slot) {
    auto state = std::make_unique<zavo::TraceWorkerState>();
    if (shadingMethod_ != nullptr) {
      state->hitMaterial = shadingMethod_->NewMaterial();
      state->hitRecord.material = shadingMethod_->NewMaterial();
    }
    state->records = std::make_unique<std::unique_ptr<CG_GraphicObjectIntrInfo>[]>(traceEntries_);
    slot = std::move(state);
  }
  zavo::traceWorkerRecords = slot->records.get();
}

void CG_GraphicScene::PrepareTraceData() {
  ReleaseTraceData();

  for (CG_LightSource& lamp : lamps_) {
    const long n = lampSequence_.Size();
    lampSequence_.SetSize(n + 1);
    lampSequence_[n] = &lamp;
  }
  // One walk over the objects fills both: the objects that emit light join
  // the lamp sequence after the lamps of the lamp list, and they and the
  // cameras are no traced surfaces.
  for (CG_GraphicObject& object : objects_) {
    if (object.IsLightSource()) {
      const long n = lampSequence_.Size();
      lampSequence_.SetSize(n + 1);
      lampSequence_[n] = &object;
      continue;
    }
    if (object.IsCamera()) continue;
    if (object.IsRayTraceable()) {
      std::unique_ptr<CG_GraphicObjectIntrInfo> record = object.NewIntrInfo();
      // Without a record the object cannot be intersected.
      if (record) AppendTraceEntry(new CG_GraphicObjectQZData(&object, 0, std::move(record), &object));
      continue;
    }
    zavo::DeclassedParts parts;
    if (object.DeclassToRayTraceable(parts)) {
      for (long i = 0; i < parts.Size(); ++i) {
        CG_DeclassedGraphicObject& part = parts[i];
        if (part.object == nullptr || !zavo::TracedAsSurface(*part.object)) continue;
        std::unique_ptr<CG_GraphicObjectIntrInfo> record = part.object->NewIntrInfo();
        if (!record) continue;  // left to ReleaseDeclassedParts below
        AppendTraceEntry(new CG_GraphicObjectQZData(part.object, part.owned, std::move(record), &object));
        part.object = nullptr;  // the entry has it now
        part.owned = 0;
      }
    }
    zavo::ReleaseDeclassedParts(parts);
  }
  plainLamps_.reserve(static_cast<std::size_t>(lampSequence_.Size()));
  for (long i = 0; i < lampSequence_.Size(); ++i) plainLamps_.push_back(lampSequence_[i]->Plain());
}

namespace {

// The stack of a walk: in the caller's frame while it fits (the common
// case: a few levels of a few children each), on the heap beyond.
class WalkStack {
public:
  WalkStack() = default;
  WalkStack(const WalkStack&) = delete;
  WalkStack& operator=(const WalkStack&) = delete;

  bool Empty() const { return size_ == 0; }
  void Push(std::uint32_t v) {
    if (size_ == capacity_) Grow();
    data_[size_++] = v;
  }
  std::uint32_t Pop() { return data_[--size_]; }

private:
  static constexpr std::size_t kLocal = 64;

  [[gnu::noinline]] void Grow() {
    std::vector<std::uint32_t> more(capacity_ * 2);
    std::copy(data_, data_ + size_, more.begin());
    heap_ = std::move(more);
    data_ = heap_.data();
    capacity_ = heap_.size();
  }

  std::uint32_t local_[kLocal];
  std::uint32_t* data_ = local_;
  std::size_t size_ = 0;
  std::size_t capacity_ = kLocal;
  std::vector<std::uint32_t> heap_;
};

// The shadow walk through the hierarchy's ray layout: depth first, children
// in order, past no box that the ray enters only beyond the lamp's distance;
// 1 as soon as test accepts an entry. kOctant is the ray's Octant, or -1 for
// a ray without a direction on some axis.
template <int kOctant, class Test>
int ShadowWalk(const zavo::RayHierarchy& tree, const zavo::RaySlabs& slabs, double distance, const Test& test) {
  WalkStack pending;
  pending.Push(0);
  while (!pending.Empty()) {
    const zavo::RayHierNode& node = tree.Node(pending.Pop());
    if (node.hasBox) {
      // Every entry below is tested for itself: a box the ray only passes
      // near may be kept.
      bool met;
      if (!node.plainBox) {
        met = node.volume->HitByRay(slabs.ray()) != 0;
      } else {
        met = slabs.MayHitBefore<kOctant>(node.box, node.scale, distance);
      }
      if (!met) continue;
    }
    for (std::uint32_t i = node.firstEntry; i < node.entryEnd; ++i) {
      if (test(*tree.Entry(i))) return 1;
    }
    for (std::uint32_t i = node.childEnd; i > node.firstChild; --i) pending.Push(i - 1);
  }
  return 0;
}

// The shadow walk for the ray, made for its octant: out of the line of the
// common search.
template <class Test>
[[gnu::noinline]] int ShadowWalkOfRay(const zavo::RayHierarchy& tree, const Ray& ray, double distance,
                                      const Test& test) {
  const zavo::RaySlabs slabs(ray);
  return zavo::ForOctant(slabs, [&](auto octant) { return ShadowWalk<octant()>(tree, slabs, distance, test); });
}

// The shadow walk answered through the queries' own hierarchy (the items
// without a box on their path tested first): 1 as soon as test accepts an
// entry; else 0, with the hits that test appended (from position `from` on)
// put in the order of the tree's walk, by rank.
//
// Why the answer is the walk's. The walk tests an entry when the ray passes
// every boxed node on its path before the lamp, and test appends an entry
// only for a hit before the lamp. Such a hit lies in the entry's object box,
// which lies within every box on its path (checked when the items were made):
// the walk tests every entry with a hit before the lamp, and so does the query
// (its item box holds that box too). Entries without one add nothing either
// way. So both find the same set of hits before the lamp, and an entry that
// stops the search is in one when it is in the other; without one, the hits
// in the walk's order are the same list.
//
// bvhRay is the ray's WideRay, wide bvh.WideFor(bvhRay). When more than
// one hit was appended, walkRanks(ranks) puts the walk's ranks in place of
// the items' (ItemRanks where they are the walk's).
struct ItemRanks {
  void operator()(std::vector<std::uint32_t>&) const {}
};

template <class Test, class WalkRanks = ItemRanks>
ZAVO_INLINE int ShadowThroughBvh(const zavo::RayHierarchy& tree, const zavo::RayBvh& bvh, const Ray& ray,
                                 const zavo::WideRay& bvhRay, bool wide, double distance, bool opaqueStops,
                                 zavo::ShadowHitList& hits, long& count, const Test& test,
                                 const WalkRanks& walkRanks = {}) {
  const long from = count;
  thread_local std::vector<std::uint32_t> ranks;
  ranks.clear();
  const auto one = [&](CG_GraphicObjectQZData& entry, std::uint32_t rank) ZAVO_INLINE_LAMBDA {
    const long before = count;
    const bool stops = test(entry);
    if (count != before) ranks.push_back(rank);
    return stops;
  };
  for (const zavo::RayBvh::Item& item : tree.Unboxed()) {
    if (one(*item.entry, item.rank)) return 1;
  }
  // A sphere the ray misses before the lamp, the common entry of a leaf: told
  // by the sphere's own test, which test would make, from copies of the ray
  // and the distance; it adds nothing, so one is not asked. And so an opaque
  // box where opaque stops that the ray crosses nowhere before the lamp, as
  // test tells it.
  const auto misses = [ray = ray, distance, opaqueStops](const CG_GraphicObjectQZData& entry) ZAVO_INLINE_LAMBDA {
    const zavo::SphereShape* const sphere = entry.Sphere();
    if (sphere == nullptr) {
      const GEO_Box* const box = entry.OpaqueBox();
      return box != nullptr && opaqueStops && !box->CrossedBefore(ray, entry.object->toll, distance);
    }
    zavo::SphereCrossings crossings;
    return zavo::IntersectSphere(*sphere, entry.object->toll, ray, crossings) == 0 ||
           !(crossings.t[0] < distance);
  };
  // The leaf holds its own copies of one and misses: what they refer to is a
  // load nearer for each item.
  const auto leaf = [&bvh, one, misses](std::uint32_t first, std::uint32_t end) ZAVO_INLINE_LAMBDA {
    for (std::uint32_t i = first; i < end; ++i) {
      CG_GraphicObjectQZData& entry = *bvh.Entry(i);
      if (misses(entry)) continue;
      if (one(entry, bvh.Rank(i))) return true;
    }
    return false;
  };
  if (bvh.Any(bvhRay, distance, leaf, wide)) return 1;
  const std::size_t n = ranks.size();
  if (n > 1) walkRanks(ranks);
  if (n > 1 && !std::is_sorted(ranks.begin(), ranks.end())) {
    thread_local std::vector<std::pair<std::uint32_t, CG_GraphicObjectQZData*>> sorted;
    sorted.clear();
    for (std::size_t k = 0; k < n; ++k) sorted.push_back({ranks[k], hits[from + static_cast<long>(k)]});
    std::sort(sorted.begin(), sorted.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t k = 0; k < n; ++k) hits[from + static_cast<long>(k)] = sorted[k].second;
  }
  return 0;
}

// An entry found before the lamp: appended to the hits; true when it stops
// the search (an opaque one where opaque stops, or the stop test's answer on
// the hit's details).
[[gnu::noinline]] bool ShadowHit(CG_GraphicScene& scene, CG_GraphicObjectQZData& entry,
                                 CG_GraphicObjectIntrInfo& record, const Ray& ray, zavo::ShadowHitList& hits,
                                 long& count, const zavo::ShadowStopTest& stop, bool opaque) {
  hits.SetSize(count + 1);
  hits[count] = &entry;
  ++count;
  if (opaque) return true;
  zavo::SceneHitRecord& hitRecord = scene.GetHitRecord();
  entry.object->HitDetails(ray, record, 0, *hitRecord.material, hitRecord.point, hitRecord.normal);
  return stop && stop(hitRecord);
}

// The shadow test of an entry that is a sphere: the sphere's own test, as
// its HitsBefore and IntersectAny make it. The crossings are kept aside and
// go to the entry's record only for a hit before the lamp (an entry without
// a record has none); a miss leaves the record as it was, which no caller
// reads.
[[gnu::noinline]] bool SphereShadowHit(CG_GraphicScene& scene, CG_GraphicObjectQZData& entry,
                                       const zavo::SphereCrossings& crossings, const Ray& ray,
                                       zavo::ShadowHitList& hits, long& count, const zavo::ShadowStopTest& stop,
                                       bool opaqueStops) {
  CG_GraphicObjectIntrInfo* const slot = entry.Record();
  if (slot == nullptr) return false;
  static_cast<zavo::SphereHits&>(*slot).Set(crossings);
  return ShadowHit(scene, entry, *slot, ray, hits, count, stop, opaqueStops && entry.AlwaysOpaque());
}
ZAVO_INLINE bool SphereShadowTest(CG_GraphicScene& scene, CG_GraphicObjectQZData& entry,
                                  const zavo::SphereShape& sphere, const Ray& ray, double distance,
                                  zavo::ShadowHitList& hits, long& count, const zavo::ShadowStopTest& stop,
                                  bool opaqueStops) {
  zavo::SphereCrossings crossings;
  if (zavo::IntersectSphere(sphere, entry.object->toll, ray, crossings) == 0 || !(crossings.t[0] < distance)) {
    return false;
  }
  return SphereShadowHit(scene, entry, crossings, ray, hits, count, stop, opaqueStops);
}

// Whether the entry has a hit before the lamp, as ShadowTest finds it; opaque
// then tells whether the hit stops the search without its details.
inline bool HitBeforeLamp(CG_GraphicObjectQZData& entry, const Ray& ray, double distance, bool opaqueStops,
                          bool& opaque) {
  CG_GraphicObjectIntrInfo* const slot = entry.Record();
  if (entry.object == nullptr || slot == nullptr) return false;
  if (const zavo::SphereShape* sphere = entry.Sphere()) {
    auto& sphereHits = static_cast<zavo::SphereHits&>(*slot);
    if (zavo::IntersectSphere(*sphere, entry.object->toll, ray, sphereHits) == 0 || !(sphereHits.t[0] < distance)) {
      return false;
    }
    opaque = opaqueStops && entry.AlwaysOpaque();
    return true;
  }
  if (opaqueStops && entry.AlwaysOpaque()) {
    opaque = true;
    if (const GEO_Box* box = entry.OpaqueBox()) return box->CrossedBefore(ray, entry.object->toll, distance);
    return entry.object->HitsBefore(ray, distance, *slot) != 0;
  }
  opaque = false;
  entry.object->IntersectAny(ray, *slot);
  return slot->Count() != 0 && slot->Value(0) < distance;
}

// The shadow walk through a tree of one node, the common tree of a scene of
// a few objects: the node's entries in order, its box asked only at the first
// entry with a hit before the lamp. The walk tests no entry of a box it
// passes over, and an entry without such a hit leaves nothing behind but its
// record, which no caller reads.
[[gnu::noinline]] int OneNodeShadow(CG_GraphicScene& scene, const zavo::RayHierarchy& tree, const Ray& ray, double distance,
                  zavo::ShadowHitList& hits, long& count, const zavo::ShadowStopTest& stop, bool opaqueStops) {
  const zavo::RayHierNode& root = tree.Node(0);
  bool met = !root.hasBox;
  for (std::uint32_t i = root.firstEntry; i < root.entryEnd; ++i) {
    CG_GraphicObjectQZData& entry = *tree.Entry(i);
    bool opaque = false;
    if (!HitBeforeLamp(entry, ray, distance, opaqueStops, opaque)) continue;
    if (!met) {
      met = root.plainBox ? zavo::RaySlabs(ray).MayHitBefore(root.box, root.scale, distance)
                          : root.volume->HitByRay(ray) != 0;
      if (!met) return 0;
    }
    if (ShadowHit(scene, entry, *entry.Record(), ray, hits, count, stop, opaque)) return 1;
  }
  return 0;
}

}  // namespace

int CG_GraphicScene::ShadowIntersections(const Point3D& point, const CG_LightSourceBase& lamp,
                                         Ray& ray, zavo::ShadowHitList& hits, long& count,
                                         const zavo::ShadowStopTest& stop, bool opaqueStops) {
  return ShadowIntersectionsToward(point, lamp.Position(), ray, hits, count, stop, opaqueStops);
}

int CG_GraphicScene::ShadowIntersectionsToward(const Point3D& point, const Point3D& position, Ray& ray,
                                               zavo::ShadowHitList& hits, long& count,
                                               const zavo::ShadowStopTest& stop, bool opaqueStops) {
  count = 0;
  if (hits.Size() != 0) hits.SetSize(0);
  double distance = 0.0;
  ray = Ray::FromPoints(point, position, distance);
  zavo::SceneHitRecord& hitRecord = GetHitRecord();
  if (!hitRecord.material) hitRecord.material = std::make_unique<CG_MaterialPhong>();
  // The stop test reads the material HitDetails fills: an AlwaysOpaque object
  // answers for a Phong one.
  const CG_Material& working = *hitRecord.material;
  opaqueStops = opaqueStops && stop && typeid(working) == typeid(CG_MaterialPhong);

  // While the early hierarchy serves, the tree is read only once it is
  // there (see below).
  const bool beside = treeLatch_.InUse();
  if (param_.buildhier == 0 || (!beside && !hierarchyRoot_)) {
    for (CG_GraphicObjectQZData& entry : traceList_) {
      if (ShadowTest(entry, ray, distance, hits, count, stop, opaqueStops)) return 1;
    }
    return 0;
  }

  for (GObjectRef& ref : unboundedObjects_) {
    if (ref.entry != nullptr && ShadowTest(*ref.entry, ray, distance, hits, count, stop, opaqueStops)) return 1;
  }
  const auto test = [&](CG_GraphicObjectQZData& entry) ZAVO_INLINE_LAMBDA {
    // An opaque box where opaque stops: its test without the calls, and its
    // record, which the test leaves as it is, looked up only for a hit. Asked
    // first: the leaves of the bvh tell most spheres without this test.
    if (const GEO_Box* box = entry.OpaqueBox(); box != nullptr && opaqueStops) {
      if (!box->CrossedBefore(ray, entry.object->toll, distance)) return false;
      CG_GraphicObjectIntrInfo* const slot = entry.Record();
      return slot != nullptr && ShadowHit(*this, entry, *slot, ray, hits, count, stop, true);
    }
    // Spheres, most of the entries of many scenes, without the call.
    if (const zavo::SphereShape* sphere = entry.Sphere()) {
      return SphereShadowTest(*this, entry, *sphere, ray, distance, hits, count, stop, opaqueStops);
    }
    return ShadowTest(entry, ray, distance, hits, count, stop, opaqueStops) != 0;
  };
  if (beside) {
    // The early hierarchy's items hold the entries' own boxes grown for
    // rays, which the check after the grouping finds within the boxes on
    // their paths: the hits are the walk's (see ShadowThroughBvh), put in its
    // order by the ranks the check makes, waited for. Should the check fail,
    // the image is made again. Any other ray waits for the tree and takes
    // its walk (the tree is laid out for walks only then).
    const zavo::RayBvh& bvh = *earlyRays_.ShadowBvh();
    const zavo::WideRay bvhRay(ray);
    const bool wide = bvh.WideFor(bvhRay);
    if (!zavo::TreeWalksForced() && (wide || zavo::RaySlabs::PlainRay(ray))) {
      const auto walkRanks = [this](std::vector<std::uint32_t>& ranks) {
        treeLatch_.Wait();
        if (earlyRanks_.empty()) return;
        for (std::uint32_t& rank : ranks) rank = earlyRanks_[rank];
      };
      return ShadowThroughBvh(earlyRays_, bvh, ray, bvhRay, wide, distance, opaqueStops, hits, count, test,
                              walkRanks);
    }
    treeLatch_.Wait();
    if (!hierarchyRoot_) return 0;
  }
  if (GetRayHierarchy() == nullptr) LayOutHierarchy();
  const zavo::RayHierarchy& tree = *GetRayHierarchy();
  if (const zavo::RayBvh* bvh = tree.ShadowBvh(); bvh != nullptr && !zavo::TreeWalksForced()) {
    // The wide walk's own test tells a plain ray (the common case) without
    // PlainRay's: the direction FromPoints makes is of modest size wherever
    // it is a number on every axis (each coordinate not beyond 2^26 in size:
    // d / |d| where |d|, of a square sum that neither overflows nor falls to
    // 0, is near the largest |d| or at least 2^-537), and FloatSafe refuses
    // one that is not. The wide ray of a ray that is not plain is read by
    // nothing but that test.
    const zavo::WideRay bvhRay(ray);
    const bool wide = bvh->WideFor(bvhRay);
    if (wide || zavo::RaySlabs::PlainRay(ray)) {
      return ShadowThroughBvh(tree, *bvh, ray, bvhRay, wide, distance, opaqueStops, hits, count, test);
    }
  }
  if (tree.NodeCount() == 1 && !zavo::TreeWalksForced()) {
    return OneNodeShadow(*this, tree, ray, distance, hits, count, stop, opaqueStops);
  }
  return ShadowWalkOfRay(tree, ray, distance, test);
}

int CG_GraphicScene::ShadowTest(CG_GraphicObjectQZData& entry, const Ray& ray, double distance,
                                zavo::ShadowHitList& hits, long& count,
                                const zavo::ShadowStopTest& stop, bool opaqueStops) {
  CG_GraphicObjectIntrInfo* const slot = entry.Record();
  if (entry.object == nullptr || slot == nullptr) return 0;
  CG_GraphicObjectIntrInfo& record = *slot;
  if (const zavo::SphereShape* sphere = entry.Sphere()) {
    return SphereShadowTest(*this, entry, *sphere, ray, distance, hits, count, stop, opaqueStops) ? 1 : 0;
  }
  if (opaqueStops && entry.AlwaysOpaque()) {
    if (!entry.object->HitsBefore(ray, distance, record)) return 0;
    return ShadowHit(*this, entry, record, ray, hits, count, stop, true) ? 1 : 0;
  }
  entry.object->IntersectAny(ray, record);
  if (record.Count() == 0 || !(record.Value(0) < distance)) return 0;
  return ShadowHit(*this, entry, record, ray, hits, count, stop, false) ? 1 : 0;
}
