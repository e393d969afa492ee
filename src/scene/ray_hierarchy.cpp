#include "scene/ray_hierarchy.h"

#include <algorithm>
#include <limits>
#include <typeinfo>

#include "foundation/parallel_for.h"
#include "geometry/bounding_object.h"
#include "geometry/ray_slabs.h"
#include "scene/graphic_object.h"

namespace zavo {

// The order of the layout and what lies below each node, before the nodes
// are filled.
struct RayHierarchy::Shape {
  std::vector<const GlobalHierNode*> order;  // breadth first
  // Node k's children are nodes [child[k], child[k + 1]), its entries
  // [entry[k], entry[k + 1]) (one more at the end).
  std::vector<std::uint32_t> child, entry;
  std::vector<std::uint8_t> flags;  // kBoxed, kLeaf
  static constexpr std::uint8_t kBoxed = 1, kLeaf = 2;
};

namespace {

// Below this many nodes or entries, threads cost more than they save.
constexpr std::size_t kFewestShared = 8192;

int ThreadsForCount(std::size_t count, int threads) { return count < kFewestShared ? 1 : threads; }

}  // namespace

void RayHierarchy::Clear() {
  root_ = nullptr;
  nodes_.clear();
  entries_.clear();
  nearest_.Clear();
  shadow_.Clear();
  unboxed_.clear();
  shadowOn_ = false;
  shadowShared_ = false;
}

void RayHierarchy::Make(const GlobalHierNode* root, int threads) {
  Clear();
  if (root == nullptr) return;
  // Breadth first: the children of each node are laid out together. The
  // order comes first, on this thread; the nodes and entries are filled
  // after, on all threads.
  Shape shape;
  shape.order.push_back(root);
  std::uint32_t entryCount = 0;
  for (std::size_t k = 0; k < shape.order.size(); ++k) {
    const GlobalHierNode* node = shape.order[k];
    shape.child.push_back(static_cast<std::uint32_t>(shape.order.size()));
    shape.entry.push_back(entryCount);
    shape.flags.push_back(static_cast<std::uint8_t>((node->box != nullptr ? Shape::kBoxed : 0) |
                                                    (node->children.Count() == 0 ? Shape::kLeaf : 0)));
    for (std::uint32_t i = 0; i < node->children.Count(); ++i) {
      if (node->children[i] != nullptr) shape.order.push_back(node->children[i]);
    }
    for (std::uint32_t i = 0; i < node->elements.Count(); ++i) entryCount += node->elements[i] != nullptr;
  }
  const std::size_t count = shape.order.size();
  shape.child.push_back(static_cast<std::uint32_t>(count));
  shape.entry.push_back(entryCount);

  nodes_.resize(count);
  entries_.resize(entryCount);
  constexpr std::size_t kPiece = 4096;
  ParallelFor((count + kPiece - 1) / kPiece, ThreadsForCount(count, threads), [&](std::size_t piece) {
    const std::size_t end = std::min(count, (piece + 1) * kPiece);
    for (std::size_t k = piece * kPiece; k < end; ++k) {
      const GlobalHierNode* node = shape.order[k];
      RayHierNode laid;
      laid.volume = node->box;
      laid.hasBox = node->box != nullptr;
      laid.plainBox = laid.hasBox && typeid(*node->box) == typeid(BoundingBox);
      if (laid.hasBox) {
        laid.box = node->box->GetBox();
        laid.grown = GrownForRays(laid.box);
        laid.scale = BoxScale(laid.box);
        laid.grownScale = BoxScale(laid.grown);
      }
      laid.leaf = node->children.Count() == 0;
      laid.firstChild = shape.child[k];
      laid.childEnd = shape.child[k + 1];
      laid.firstEntry = shape.entry[k];
      laid.entryEnd = shape.entry[k + 1];
      nodes_[k] = laid;
      std::uint32_t at = laid.firstEntry;
      for (std::uint32_t i = 0; i < node->elements.Count(); ++i) {
        if (node->elements[i] != nullptr) entries_[at++] = node->elements[i];
      }
    }
  });
  root_ = root;
  MakeBvhs(shape, threads);
}

namespace {

GEO_Box Meet(const GEO_Box& a, const GEO_Box& b) {
  return {std::max(a.xmin, b.xmin), std::min(a.xmax, b.xmax), std::max(a.ymin, b.ymin),
          std::min(a.ymax, b.ymax), std::max(a.zmin, b.zmin), std::min(a.zmax, b.zmax)};
}

// The entry's object's box, when it has one and its hits are taken beyond
// its tolerance only: one below 0 could lie behind the origin, where the
// queries do not look.
bool QueriedBox(const CG_GraphicObjectQZData* entry, GEO_Box& own) {
  if (entry == nullptr || entry->object == nullptr || !CG_GraphicObject::GetBox(entry->object, own)) return false;
  return entry->object->toll >= 0.0;
}

// A node reached in the preorder of the shadow walk: a node's entries, then
// its children in order, each with everything below it.
struct Visit {
  std::uint32_t node;
  bool reached;       // every node on the path but the root has a box
  bool boxedNear;     // the grown boxes on the path: some, met in nearBox
  bool boxedShadow;   // the boxes on the path: some, met in shadowBox
  GEO_Box nearBox, shadowBox;
};

// The visit with the node's own box met.
Visit Entered(Visit visit, const RayHierNode& node) {
  if (node.hasBox) {
    visit.nearBox = visit.boxedNear ? Meet(visit.nearBox, node.grown) : node.grown;
    visit.shadowBox = visit.boxedShadow ? Meet(visit.shadowBox, node.box) : node.box;
    visit.boxedNear = visit.boxedShadow = true;
  }
  return visit;
}

// A piece of the preorder: a node's entries, or everything below a node,
// with the rank of its first entry and where its first items go.
struct Piece {
  Visit visit;  // the node's own box not met yet
  bool whole;
  std::uint32_t rank, near, shadow, unboxed;
};

}  // namespace

void RayHierarchy::MakeBvhs(const Shape& shape, int threads) {
  // A tree of a few entries (a mesh on a ground, whose faces have their own
  // hierarchy) is walked as fast as a hierarchy of its own would be.
  constexpr std::size_t kFewest = 8;
  if (entries_.size() < kFewest) return;
  threads = ThreadsForCount(entries_.size(), threads);

  // Below each node: its entries, and the items of the nearest hit among
  // them when the node is reached.
  const std::size_t count = nodes_.size();
  RawVector<std::uint32_t> below(count), nearBelow(count);
  for (std::size_t k = count; k-- > 0;) {
    std::uint32_t entries = shape.entry[k + 1] - shape.entry[k];
    std::uint32_t near = (shape.flags[k] & Shape::kLeaf) && (shape.flags[k] & Shape::kBoxed) ? entries : 0;
    for (std::uint32_t c = shape.child[k]; c < shape.child[k + 1]; ++c) {
      entries += below[c];
      if (shape.flags[c] & Shape::kBoxed) near += nearBelow[c];
    }
    below[k] = entries;
    nearBelow[k] = near;
  }

  // The preorder cut in pieces: whole the nodes with a box and not too many
  // entries below, the others one by one. The counts say where each piece's
  // items go, so that the pieces can be walked on all threads.
  const std::uint32_t wholeMost = threads <= 1 ? std::numeric_limits<std::uint32_t>::max()
                                               : std::max<std::uint32_t>(1024, below[0] / (8 * threads));
  std::vector<Piece> pieces;
  std::uint32_t rank = 0, nearCount = 0, shadowCount = 0, unboxedCount = 0;
  std::vector<Visit> pending;
  pending.push_back({0, true, false, false, {}, {}});
  while (!pending.empty()) {
    const Visit visit = pending.back();
    pending.pop_back();
    const RayHierNode& node = nodes_[visit.node];
    if (node.hasBox && below[visit.node] <= wholeMost) {
      pieces.push_back({visit, true, rank, nearCount, shadowCount, unboxedCount});
      rank += below[visit.node];
      nearCount += visit.reached ? nearBelow[visit.node] : 0;
      shadowCount += below[visit.node];
      continue;
    }
    pieces.push_back({visit, false, rank, nearCount, shadowCount, unboxedCount});
    const Visit at = Entered(visit, node);
    const std::uint32_t entries = node.entryEnd - node.firstEntry;
    rank += entries;
    (at.boxedShadow ? shadowCount : unboxedCount) += entries;
    if (node.leaf && at.reached && at.boxedNear) nearCount += entries;
    for (std::uint32_t i = node.childEnd; i > node.firstChild; --i) {
      Visit child = at;
      child.node = i - 1;
      child.reached = at.reached && nodes_[i - 1].hasBox;
      pending.push_back(child);
    }
  }

  // Walks a piece: writes its items of the nearest hit (near) or those of
  // shadows and the unboxed ones (!near); when near, checks that the boxes
  // of the items of both hold their entries.
  RawVector<RayBvh::Item> items;
  std::vector<char> nearSound(pieces.size(), 1), shadowSound(pieces.size(), 1);
  const auto walk = [&](std::size_t p, bool near) {
    const Piece& piece = pieces[p];
    std::uint32_t r = piece.rank, nearAt = piece.near, shadowAt = piece.shadow, unboxedAt = piece.unboxed;
    bool nearHeld = true, shadowHeld = true;
    std::vector<Visit> stack{piece.visit};
    while (!stack.empty()) {
      const RayHierNode& node = nodes_[stack.back().node];
      const Visit visit = Entered(stack.back(), node);
      stack.pop_back();
      for (std::uint32_t i = node.firstEntry; i < node.entryEnd; ++i, ++r) {
        CG_GraphicObjectQZData* entry = entries_[i];
        GEO_Box own;
        int ownKnown = -1;  // not asked yet
        const auto holds = [&](const GEO_Box& box) {
          if (ownKnown < 0) ownKnown = QueriedBox(entry, own) ? 1 : 0;
          return ownKnown != 0 && box.Contains(own) != 0;
        };
        if (!visit.boxedShadow) {
          if (!near) unboxed_[unboxedAt] = {GEO_Box{}, entry, r};
          ++unboxedAt;
        } else {
          if (near) {
            shadowHeld = shadowHeld && holds(visit.shadowBox);
          } else {
            items[shadowAt] = {visit.shadowBox, entry, r};
          }
          ++shadowAt;
        }
        if (node.leaf && visit.reached) {
          if (!visit.boxedNear) {
            nearHeld = false;  // a leaf root without a box: nothing to hold its entries
          } else if (near) {
            nearHeld = nearHeld && holds(visit.nearBox);
            items[nearAt++] = {visit.nearBox, entry, r};
          }
        }
      }
      if (!piece.whole) break;
      for (std::uint32_t i = node.childEnd; i > node.firstChild; --i) {
        Visit child = visit;
        child.node = i - 1;
        child.reached = visit.reached && nodes_[i - 1].hasBox;
        stack.push_back(child);
      }
    }
    nearSound[p] = nearHeld;
    shadowSound[p] = shadowHeld;
  };

  items.resize(nearCount);
  ParallelFor(pieces.size(), threads, [&](std::size_t p) { walk(p, true); });
  const bool nearHeld = std::find(nearSound.begin(), nearSound.end(), 0) == nearSound.end();
  const bool shadowHeld = std::find(shadowSound.begin(), shadowSound.end(), 0) == shadowSound.end();
  if (nearHeld && nearCount != 0 && !nearest_.Build(items, threads)) nearest_.Clear();
  if (!shadowHeld) return;
  // Where both have the same items (every entry in a leaf below boxed nodes
  // only, as the builders make them), the shadows use the nearest hit's
  // hierarchy: its boxes hold those of the shadow items, and the items come
  // in the same order with the same ranks.
  if (!nearest_.Empty() && unboxedCount == 0 && nearCount == shadowCount) {
    shadowOn_ = true;
    shadowShared_ = true;
    return;
  }
  items.clear();
  items.resize(shadowCount);
  unboxed_.resize(unboxedCount);
  ParallelFor(pieces.size(), threads, [&](std::size_t p) { walk(p, false); });
  shadowOn_ = shadow_.Build(items, threads);
  if (!shadowOn_) {
    shadow_.Clear();
    unboxed_.clear();
  }
}

}  // namespace zavo
