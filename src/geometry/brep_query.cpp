// The three ray queries of a mesh through its face hierarchy.

#include <cstdint>
#include <utility>
#include <vector>

#include "geometry/brep_model3.h"
#include "geometry/face_layout.h"
#include "geometry/hier_queue.h"
#include "geometry/ray_slabs.h"

namespace {

using Node = BRepModel3::Node;
using Hits = BRepModel3::Hits;

using Layout = zavo::FaceLayout;
using LaidNode = zavo::FaceLayoutNode;

// The crossing of a laid-out node's box: where the ray enters it and the node.
struct LaidCrossing {
  // Compared with the nearest hit parameter found so far to skip boxes that the ray enters only
  // beyond that hit.
  double entryDistance = 0.0;
  std::uint32_t node = 0;
};

// Storage the queries keep from call to call, one per thread: the walk of
// Intersect, the crossed children of the nodes on the depth-first path, and
// the queue of the best-first query.
struct QueryScratch {
  std::vector<std::uint32_t> walk;
  std::vector<LaidCrossing> crossed;
  FragmentedSeq<LaidCrossing, int> queue;
};

// Thread-local, so queries running on different threads never share these buffers, and each
// thread's vectors keep their capacity from call to call.
QueryScratch& Scratch() {
  thread_local QueryScratch scratch;
  return scratch;
}

// Writes hit number n, growing the output to n + 11 when it holds n or fewer.
void Append(Hits& out, int n, double t, int face) {
  // Example: with an empty output, writing hit 0 grows it to 11 records; writing hit 11 into 11
  // records grows it to 22.
  const auto at = static_cast<unsigned int>(n);
  if (out.Size() <= at) out.SetSize(at + 11);
  out[at] = {t, face};
}

// The hits of a query so far and the nearest of them.
struct Found {
  // The number of records written so far; a new hit goes to out[count].
  int count = 0;
  bool any = false;
  // The smallest t among the hits; it means something only when any is true.
  double best = 0.0;
};

void TestFace(const BRepModel3& mesh, int id, const Ray& ray, Hits& out, double tmin, Found& found) {
  double t = 0.0;
  // A tree over faces that were since taken away names ids beyond the faces.
  if (id < 0 || static_cast<std::uint32_t>(id) >= mesh.faces.Count()) return;
  // The face's own test applies the tmin cut and yields the hit parameter t.
  if (!mesh.faces[static_cast<std::uint32_t>(id)].Intersect(ray, mesh.vertices, t, tmin)) return;
  // Every hit is appended, nearer or not; only best is kept as a minimum.
  Append(out, found.count++, t, id);
  if (!found.any || t < found.best) {
    found.any = true;
    found.best = t;
  }
}

void TestLeaf(const BRepModel3& mesh, const Node* leaf, const Ray& ray, Hits& out, double tmin, Found& found) {
  // A leaf's elements are face numbers, tested in their stored order.
  for (std::uint32_t i = 0; i < leaf->elements.Count(); ++i) TestFace(mesh, leaf->elements[i], ray, out, tmin, found);
}

int TestAllFaces(const BRepModel3& mesh, const Ray& ray, Hits& out, double tmin) {
  // A fresh Found, so the records start at out[0] and the count starts from zero.
  Found found;
  for (std::uint32_t f = 0; f < mesh.faces.Count(); ++f) TestFace(mesh, static_cast<int>(f), ray, out, tmin, found);
  return found.count;
}

// The crossing of the ray with the node's box (grown by a rounding margin)
// from distance 0: the entry (0 when the ray starts inside). False when the
// ray does not cross the box.
bool Crossing(const Layout& layout, std::uint32_t index, const zavo::RaySlabs& slabs, LaidCrossing& rec) {
  const LaidNode& laid = layout.Node(index);
  // The node is set even when the box is missed; callers look at rec only on true.
  rec.node = index;
  // Uses the grown box and its scale rather than node.box, so a face touching its box's edge is
  // not lost to rounding.
  return slabs.Cross(laid.grown, laid.grownScale, rec.entryDistance) != 0;
}

// Recursive descent: a leaf tests all its faces; an inner node pushes its crossed children onto
// the shared vector, sorts that segment, and descends nearest first until a child enters beyond
// the best hit.
void DepthFirst(const BRepModel3& mesh, const Layout& layout, std::uint32_t index, const zavo::RaySlabs& slabs,
                Hits& out, double tmin, Found& found, std::vector<LaidCrossing>& crossed) {
  const Ray& ray = slabs.ray();
  const LaidNode& node = layout.Node(index);
  if (node.leaf) {
    TestLeaf(mesh, node.node, ray, out, tmin, found);
    return;
  }
  // This level's records live in crossed[first, end); each deeper call trims the vector back to
  // its own start before returning, so the segment stays intact while its children are visited.
  const std::size_t first = crossed.size();
  for (std::uint32_t c = node.firstChild; c < node.childEnd; ++c) {
    LaidCrossing rec;
    if (Crossing(layout, c, slabs, rec)) crossed.push_back(rec);
  }
  const std::size_t end = crossed.size();
  // Selection sort by entry distance: the first least record from each position on.
  for (std::size_t i = first; i < end; ++i) {
    std::size_t least = i;
    for (std::size_t k = i + 1; k < end; ++k) {
      if (crossed[k].entryDistance < crossed[least].entryDistance) least = k;
    }
    if (least != i) std::swap(crossed[i], crossed[least]);
  }
  for (std::size_t i = first; i < end; ++i) {
    const LaidCrossing rec = crossed[i];  // the vector grows below
    // Break rather than continue: the segment is sorted, so every later child enters at least as
    // far; a child entering exactly at the best hit is still visited.
    if (found.any && rec.entryDistance > found.best) break;
    DepthFirst(mesh, layout, rec.node, slabs, out, tmin, found, crossed);
  }
  // Drops this level's records, so the caller's segment ends where it did before the call.
  crossed.resize(first);
}

}  // namespace

int BRepModel3::Intersect(const Ray& ray, Hits& out, double tmin) const {
  if (hierarchy == nullptr) return TestAllFaces(*this, ray, out, tmin);
  const Layout& layout = layout_.For(hierarchy);
  Found found;
  const zavo::RaySlabs slabs(ray);
  std::vector<std::uint32_t>& walk = Scratch().walk;
  // Cleared because HitBefore returns from its walk with entries still on this stack.
  walk.clear();
  // Index 0 is the root of the layout in every query.
  walk.push_back(0);
  while (!walk.empty()) {
    const LaidNode& node = layout.Node(walk.back());
    walk.pop_back();
    // Tests the node's own box and scale, not the grown box that Crossing uses, and applies no
    // distance pruning, so every hit is reported.
    if (!slabs.Hits(node.box, node.scale)) continue;
    if (node.leaf) {
      TestLeaf(*this, node.node, ray, out, tmin, found);
      continue;
    }
    // Pushed in reverse, so the first child is popped first and children are visited in stored
    // order.
    for (std::uint32_t c = node.childEnd; c > node.firstChild; --c) walk.push_back(c - 1);
  }
  return found.count;
}

int BRepModel3::IntersectFirst(const Ray& ray, Hits& out, double tmin) const {
  if (hierarchy == nullptr) return TestAllFaces(*this, ray, out, tmin);
  const Layout& layout = layout_.For(hierarchy);
  Found found;
  std::vector<LaidCrossing>& crossed = Scratch().crossed;
  crossed.clear();
  // The root's box is not tested here; only the children pass through Crossing.
  DepthFirst(*this, layout, 0, zavo::RaySlabs(ray), out, tmin, found, crossed);
  return found.count;
}

int BRepModel3::IntersectBestFirst(const Ray& ray, Hits& out, double tmin) const {
  if (hierarchy == nullptr) return TestAllFaces(*this, ray, out, tmin);
  const Layout& layout = layout_.For(hierarchy);
  zavo::BasicHierQueue<LaidCrossing> queue(Scratch().queue);
  const zavo::RaySlabs slabs(ray);
  LaidCrossing root;
  // A ray that misses the root's grown box gives 0 without touching out.
  if (!Crossing(layout, 0, slabs, root)) return 0;
  queue.Start(root);
  Found found;
  while (!queue.Empty()) {
    const LaidCrossing rec = queue.Take();
    // A record queued before a nearer hit was found is dropped here if it now enters beyond that
    // hit.
    if (found.any && rec.entryDistance > found.best) continue;
    const LaidNode& node = layout.Node(rec.node);
    if (node.leaf) {
      TestLeaf(*this, node.node, ray, out, tmin, found);
      continue;
    }
    for (std::uint32_t c = node.firstChild; c < node.childEnd; ++c) {
      LaidCrossing child;
      if (!Crossing(layout, c, slabs, child)) continue;
      // Children that already enter beyond the best hit are never queued.
      if (found.any && child.entryDistance > found.best) continue;
      queue.Insert(child);
    }
  }
  return found.count;
}

int BRepModel3::IntersectNearest(int algorithm, const Ray& ray, Hits& out, double tmin) const {
  // Any other algorithm number gives 0 before out is touched.
  if (algorithm < 1 || algorithm > 3) return 0;
  if (const zavo::FaceWideTree* wide = hierarchy != nullptr ? layout_.Wide(hierarchy) : nullptr) {
    double t = 0.0;
    int face = 0;
    switch (wide->Nearest(ray, tmin, algorithm == 1, faces, vertices, t, face)) {
      case zavo::FaceWideTree::Answer::kNone: return 0;
      case zavo::FaceWideTree::Answer::kHit: Append(out, 0, t, face); return 1;
      // An undecided answer falls through to the chosen query itself.
      case zavo::FaceWideTree::Answer::kUndecided: break;
    }
  }
  const int n = algorithm == 1 ? Intersect(ray, out, tmin)
                : algorithm == 2 ? IntersectFirst(ray, out, tmin)
                                 : IntersectBestFirst(ray, out, tmin);
  if (n == 0) return 0;
  // Strict < keeps the earliest record among equal t: with t values 3, 1, 1 the second record is
  // chosen.
  unsigned int least = 0;
  for (unsigned int k = 1; k < static_cast<unsigned int>(n); ++k) {
    if (out[k].t < out[least].t) least = k;
  }
  // Only out[0] is set; the later records stay as the query wrote them.
  out[0] = out[least];
  return 1;
}

bool BRepModel3::HitBefore(const Ray& ray, double tmin, double limit) const {
  if (const zavo::FaceWideTree* wide = hierarchy != nullptr ? layout_.Wide(hierarchy) : nullptr) {
    switch (wide->AnyBefore(ray, tmin, limit, faces, vertices)) {
      case zavo::FaceWideTree::Answer::kNone: return false;
      case zavo::FaceWideTree::Answer::kHit: return true;
      case zavo::FaceWideTree::Answer::kUndecided: break;
    }
  }
  // Same face-number guard as TestFace; a hit counts only beyond tmin and strictly before limit.
  const auto hitBefore = [&](int id) {
    double t = 0.0;
    if (id < 0 || static_cast<std::uint32_t>(id) >= faces.Count()) return false;
    return faces[static_cast<std::uint32_t>(id)].Intersect(ray, vertices, t, tmin) && t < limit;
  };
  if (hierarchy == nullptr) {
    for (std::uint32_t f = 0; f < faces.Count(); ++f) {
      // Without a hierarchy, faces are tried in order and the first qualifying hit ends the
      // search.
      if (hitBefore(static_cast<int>(f))) return true;
    }
    return false;
  }
  const Layout& layout = layout_.For(hierarchy);
  const zavo::RaySlabs slabs(ray);
  std::vector<std::uint32_t>& walk = Scratch().walk;
  walk.clear();
  walk.push_back(0);
  while (!walk.empty()) {
    const std::uint32_t index = walk.back();
    walk.pop_back();
    LaidCrossing rec;
    // Uses the grown box like the other two queries; its entry distance is not used for pruning,
    // since any hit before limit suffices.
    if (!Crossing(layout, index, slabs, rec)) continue;
    const LaidNode& node = layout.Node(index);
    if (node.leaf) {
      for (std::uint32_t i = 0; i < node.node->elements.Count(); ++i) {
        if (hitBefore(node.node->elements[i])) return true;
      }
      continue;
    }
    for (std::uint32_t c = node.childEnd; c > node.firstChild; --c) walk.push_back(c - 1);
  }
  return false;
}
