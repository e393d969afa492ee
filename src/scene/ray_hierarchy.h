#pragma once

// The global hierarchy laid out for ray walks: the nodes in one array, each
// with its box (and the box grown for rays) stored in it, the children of a
// node next to each other, the trace entries of the leaves in a second array.
// Made from the tree whenever the scene gets a new one; the tree (and what is
// written of it) stays as it is.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "foundation/raw_vector.h"
#include "geometry/box.h"
#include "scene/ray_bvh.h"
#include "scene/trace_data.h"

class BoundingObject;

namespace zavo {

struct RayHierNode {
  GEO_Box box;             // the node's volume
  double scale = 1.0;      // BoxScale(box)
  double grownScale = 1.0;  // BoxScale(Grown())
  // The children that are there, in order: nodes [firstChild, childEnd).
  std::uint32_t firstChild = 0;
  std::uint32_t childEnd = 0;
  // The entries that are there, in order: entries [firstEntry, entryEnd).
  std::uint32_t firstEntry = 0;
  std::uint32_t entryEnd = 0;
  const BoundingObject* volume = nullptr;  // the node's volume (the tree's)
  bool hasBox = false;    // the node has a volume
  bool plainBox = false;  // of the class BoundingBox: its ray test is box's own
  bool leaf = false;    // the node has no child slot at all

  // GrownForRays(box), made when asked: the layout keeps 48 bytes a node
  // fewer.
  GEO_Box Grown() const { return GrownForRaysOfScale(box, scale); }
};

class RayHierarchy {
public:
  // Each thread gets at least this many nodes and entries to lay out: for
  // less, starting it costs more than it saves.
  static constexpr std::size_t kPerThread = 4096;

  // Lays out the tree below root (nothing for a null root), on up to
  // `threads` threads; the layout and the hierarchies below come out the same
  // for every number of threads.
  void Make(const GlobalHierNode* root, int threads);
  // Both queries' hierarchy over the entries before their tree is there:
  // each with its own box grown for rays and its place in entries as its
  // rank (not the walk's), node 0 with the box of them all; no tree to walk
  // (Fits nothing). False, and nothing kept, when an entry has no proper
  // queried box or there are too few of them.
  bool MakeFromEntries(const std::vector<CG_GraphicObjectQZData*>& entries, int threads);
  // The entries of the tree in the shadow walk's order, told run by run on
  // the threads that walk them: the rank of a run's first entry, its entries
  // and their number. False stops the walks (MakeWalks then fails).
  using EntryRuns = std::function<bool(std::uint32_t first, CG_GraphicObjectQZData* const* entries, std::size_t n)>;
  // The tree below root ready to walk, where it is as the builders make it
  // (see MakeFromOwnBoxes), without hierarchies of the queries' own (the
  // early ones of MakeFromEntries serve); false and nothing kept elsewhere.
  // The entries go to runs, when given, as they are met.
  bool MakeWalks(const GlobalHierNode* root, int threads, const EntryRuns& runs = {});
  void Clear();
  // Whether the layout is that of the tree below root.
  bool Fits(const GlobalHierNode* root) const { return root != nullptr && root == root_ && nodeCount_ != 0; }

  // Where both queries have hierarchies of their own, the nodes below the
  // root and the entries are dropped once those are made: the walks of the
  // tree, which only the rays those hierarchies leave to them take, lay them
  // out again (the same) when they first ask for them, on any thread.
  const RayHierNode& Node(std::uint32_t i) const {
    if (i == 0) return top_;
    Walkable();
    return nodes_[i];
  }
  CG_GraphicObjectQZData* Entry(std::uint32_t i) const {
    Walkable();
    return entries_[i];
  }
  std::size_t NodeCount() const { return nodeCount_; }
  std::size_t EntryCount() const { return entryCount_; }

  // The hierarchies of the ray queries' own (see ray_bvh.h), null where the
  // tree's walks answer: for the nearest hit by the ordered walks (methods 1
  // and 2 of "buildhier"), and for shadows. Items of the nearest hit: the
  // entries of the leaves reached through boxed nodes only (the root may have
  // none), each with the intersection of the grown boxes on its path. Items
  // of shadows: every entry of every node, with its rank in the shadow walk's
  // order and the intersection of the boxes on its path; those without any
  // box on their path are kept apart (Unboxed). In a tree as the builders
  // make it (boxes within their parents', entries in the leaves only, each
  // within its leaf's box) both share the items of every entry with its own
  // box grown for rays, which lies within those intersections.
  const RayBvh* NearestBvh() const { return nearest_.Empty() ? nullptr : &nearest_; }
  const RayBvh* ShadowBvh() const { return !shadowOn_ ? nullptr : shadowShared_ ? &nearest_ : &shadow_; }
  const std::vector<RayBvh::Item>& Unboxed() const { return unboxed_; }

private:
  struct Shape;

  // Both queries' hierarchy from the entries' own boxes, where the tree
  // shows they may have it (see the definition); false and nothing kept
  // where it does not.
  // Without queries, the tree is only checked and made ready to walk.
  bool MakeFromOwnBoxes(const GlobalHierNode* root, int threads, bool queries = true,
                        const EntryRuns* runs = nullptr);
  // The nodes and the entries of the shape put in place, on up to `threads`
  // threads.
  void LayOut(const Shape& shape, int threads);
  void Walkable() const {
    if (!laid_.load(std::memory_order_acquire)) LayOutAgain();
  }
  // The nodes and entries dropped laid out again, once.
  void LayOutAgain() const;

  const GlobalHierNode* root_ = nullptr;
  RayHierNode top_;  // node 0, kept when the others are dropped
  std::size_t nodeCount_ = 0, entryCount_ = 0;
  RawVector<RayHierNode> nodes_;
  RawVector<CG_GraphicObjectQZData*> entries_;
  mutable std::atomic<bool> laid_{true};  // nodes_ and entries_ hold the layout
  mutable std::mutex layingOut_;
  RayBvh nearest_;
  RayBvh shadow_;
  std::vector<RayBvh::Item> unboxed_;
  bool shadowOn_ = false;
  bool shadowShared_ = false;  // the shadows use nearest_
};

}  // namespace zavo
