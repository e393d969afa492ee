#include "scene/ray_hierarchy.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <typeinfo>

#include "foundation/parallel_for.h"
#include "geometry/bounding_object.h"
#include "geometry/hot_inline.h"
#include "geometry/ray_slabs.h"
#include "scene/graphic_object.h"

namespace zavo {

// The tree in the order of the layout, before the nodes are filled.
struct RayHierarchy::Shape {
  std::vector<const GlobalHierNode*> order;  // breadth first
  // Node k's children are nodes [child[k], child[k + 1]), its entries
  // [entry[k], entry[k + 1]) (one more at the end).
  std::vector<std::uint32_t> child, entry;
  std::vector<std::uint8_t> flags;  // kBoxed, kLeaf
  static constexpr std::uint8_t kBoxed = 1, kLeaf = 2;

  // Breadth first: the children of each node are laid out together. The
  // nodes some places ahead in the order are asked for, then their arrays of
  // children and elements, so that their memory comes in meanwhile.
  explicit Shape(const GlobalHierNode* root) {
    order.push_back(root);
    std::uint32_t entries = 0;
    constexpr std::size_t kAhead = 8;
    for (std::size_t k = 0; k < order.size(); ++k) {
      if (k + 2 * kAhead < order.size()) __builtin_prefetch(order[k + 2 * kAhead]);
      if (k + kAhead < order.size()) {
        const GlobalHierNode* ahead = order[k + kAhead];
        __builtin_prefetch(ahead->children.Data());
        __builtin_prefetch(ahead->elements.Data());
      }
      const GlobalHierNode* node = order[k];
      child.push_back(static_cast<std::uint32_t>(order.size()));
      entry.push_back(entries);
      flags.push_back(static_cast<std::uint8_t>((node->box != nullptr ? kBoxed : 0) |
                                                (node->children.Count() == 0 ? kLeaf : 0)));
      for (std::uint32_t i = 0; i < node->children.Count(); ++i) {
        if (node->children[i] != nullptr) order.push_back(node->children[i]);
      }
      for (std::uint32_t i = 0; i < node->elements.Count(); ++i) entries += node->elements[i] != nullptr;
    }
    child.push_back(static_cast<std::uint32_t>(order.size()));
    entry.push_back(entries);
  }

  bool Boxed(std::size_t k) const { return (flags[k] & kBoxed) != 0; }
  bool Leaf(std::size_t k) const { return (flags[k] & kLeaf) != 0; }

  // Node k laid out.
  RayHierNode Laid(std::size_t k) const {
    const GlobalHierNode* node = order[k];
    RayHierNode laid;
    laid.volume = node->box;
    laid.hasBox = node->box != nullptr;
    laid.plainBox = laid.hasBox && typeid(*node->box) == typeid(BoundingBox);
    if (laid.hasBox) {
      laid.box = node->box->GetBox();
      laid.scale = BoxScale(laid.box);
      laid.grownScale = BoxScale(laid.Grown());
    }
    laid.leaf = Leaf(k);
    laid.firstChild = child[k];
    laid.childEnd = child[k + 1];
    laid.firstEntry = entry[k];
    laid.entryEnd = entry[k + 1];
    return laid;
  }
};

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

// The node's own box met, in place.
void Enter(Visit& visit, const RayHierNode& node) {
  if (node.hasBox) {
    const GEO_Box grown = node.Grown();
    visit.nearBox = visit.boxedNear ? Meet(visit.nearBox, grown) : grown;
    visit.shadowBox = visit.boxedShadow ? Meet(visit.shadowBox, node.box) : node.box;
    visit.boxedNear = visit.boxedShadow = true;
  }
}

// A check of the first walk of a piece: that the entry's own box is held by
// the box of its shadow item (when shadow) and by that of its item of the
// nearest hit (when near is not null).
struct Check {
  CG_GraphicObjectQZData* entry;
  const CG_GraphicObject* object;  // entry->object, once asked for
  bool shadow;
  const GEO_Box* near;
  GEO_Box shadowBox;
};

// A piece of the preorder: a node with its entries, or everything below a
// node, with the rank of its first entry and where its first items go.
struct Piece {
  Visit visit;  // the node's own box not met yet
  bool whole;
  std::uint32_t rank, near, shadow, unboxed;
};

// Whether the box has min <= max on every axis.
bool Proper(const GEO_Box& b) { return b.xmin <= b.xmax && b.ymin <= b.ymax && b.zmin <= b.zmax; }

// Fewer entries than this are searched as fast by the tree's walk as by a
// hierarchy of their own.
constexpr std::size_t kFewest = 8;

// Whether the node holds an entry of its own.
bool HasEntries(const GlobalHierNode* node) {
  for (std::uint32_t i = 0; i < node->elements.Count(); ++i) {
    if (node->elements[i] != nullptr) return true;
  }
  return false;
}

// A node to walk, with its volume's box.
struct Boxed {
  const GlobalHierNode* node;
  GEO_Box box;
};

// Whether the node's children (those that are there) all have a volume whose
// box lies within box; each pushed with its box when so. The children, then
// their volumes, are asked for before they are read.
template <class Push>
bool ChildrenHeld(const GlobalHierNode* node, const GEO_Box& box, Push&& push) {
  const std::uint32_t count = node->children.Count();
  for (std::uint32_t i = 0; i < count; ++i) __builtin_prefetch(node->children[i]);
  for (std::uint32_t i = 0; i < count; ++i) {
    const GlobalHierNode* child = node->children[i];
    if (child != nullptr) __builtin_prefetch(child->box);
  }
  for (std::uint32_t i = 0; i < count; ++i) {
    const GlobalHierNode* child = node->children[i];
    if (child == nullptr) continue;
    if (child->box == nullptr) return false;
    const GEO_Box childBox = child->box->GetBox();
    if (!box.Contains(childBox)) return false;
    push(Boxed{child, childBox});
  }
  return true;
}

// The entries below a subtree in the shadow walk's order, each with the box
// of its leaf.
struct Gathered {
  RawVector<CG_GraphicObjectQZData*> entries;
  RawVector<std::uint32_t> leaf;  // the entry's leaf in leafBoxes
  std::vector<GEO_Box> leafBoxes;
  std::size_t nodes = 0;
  bool held = true;
};

// Walks the subtree below top: false when a node is not as MakeFromOwnBoxes
// needs it. The nodes are met breadth first, each node's box checked against
// its parent's when the node itself comes: the nodes some places ahead are
// asked for, then their volumes and their arrays of children and elements,
// so that their memory comes in meanwhile instead of at each child. Then the
// entries are put out depth first, the children in order.
bool Gather(const Boxed& top, Gathered& out) {
  // Node k of the breadth-first order: its parent, its box, its children
  // [child[k], child[k + 1]), and a leaf's entries [entry[k], entry[k + 1])
  // of flat (none for an inner node).
  std::vector<const GlobalHierNode*> order{top.node};
  std::vector<std::uint32_t> parent{0}, child, entry;
  std::vector<GEO_Box> boxes;
  RawVector<CG_GraphicObjectQZData*> flat;
  constexpr std::size_t kAhead = 8;
  for (std::size_t k = 0; k < order.size(); ++k) {
    if (k + 2 * kAhead < order.size()) __builtin_prefetch(order[k + 2 * kAhead]);
    if (k + kAhead < order.size()) {
      const GlobalHierNode* ahead = order[k + kAhead];
      __builtin_prefetch(ahead->box);
      __builtin_prefetch(ahead->children.Data());
      __builtin_prefetch(ahead->elements.Data());
    }
    const GlobalHierNode* node = order[k];
    if (k == 0) {
      boxes.push_back(top.box);
    } else {
      if (node->box == nullptr) return false;
      boxes.push_back(node->box->GetBox());
      if (!boxes[parent[k]].Contains(boxes[k])) return false;
    }
    child.push_back(static_cast<std::uint32_t>(order.size()));
    entry.push_back(static_cast<std::uint32_t>(flat.size()));
    const std::uint32_t count = node->children.Count();
    if (count != 0) {
      if (HasEntries(node)) return false;
      for (std::uint32_t i = 0; i < count; ++i) {
        if (const GlobalHierNode* c = node->children[i]) {
          order.push_back(c);
          parent.push_back(static_cast<std::uint32_t>(k));
        }
      }
      continue;
    }
    for (std::uint32_t i = 0; i < node->elements.Count(); ++i) {
      if (CG_GraphicObjectQZData* e = node->elements[i]) flat.push_back(e);
    }
  }
  child.push_back(static_cast<std::uint32_t>(order.size()));
  entry.push_back(static_cast<std::uint32_t>(flat.size()));
  out.nodes += order.size();

  // A leaf without entries puts out nothing: its box would serve no entry.
  std::size_t put = out.entries.size();
  out.entries.resize(put + flat.size());
  out.leaf.resize(put + flat.size());
  std::vector<std::uint32_t> stack{0};
  while (!stack.empty()) {
    const std::uint32_t k = stack.back();
    stack.pop_back();
    // The children stacked last first, so that the first is walked first.
    for (std::uint32_t c = child[k + 1]; c > child[k]; --c) stack.push_back(c - 1);
    if (entry[k] == entry[k + 1]) continue;
    const auto at = static_cast<std::uint32_t>(out.leafBoxes.size());
    out.leafBoxes.push_back(boxes[k]);
    for (std::uint32_t i = entry[k]; i < entry[k + 1]; ++i, ++put) {
      out.entries[put] = flat[i];
      out.leaf[put] = at;
    }
  }
  return true;
}

// The items of the gathered entries, ranks from `first` on, written from
// `items` (none without kWrite: the boxes are only checked): false when an
// entry's queried box is not a proper one within its leaf's. The entry, its
// object and the object's volume are asked for some entries before they are
// read.
template <bool kWrite>
bool ItemsOf(const Gathered& gathered, std::uint32_t first, RayBvh::Item* items) {
  constexpr std::size_t kEntryAt = 12, kObjectAt = 8, kVolumeAt = 4;
  const std::size_t n = gathered.entries.size();
  CG_GraphicObjectQZData* const* entries = gathered.entries.data();
  for (std::size_t i = 0; i < n; ++i) {
    if (i + kEntryAt < n) __builtin_prefetch(entries[i + kEntryAt]);
    if (i + kObjectAt < n) __builtin_prefetch(entries[i + kObjectAt]->object);
    if (i + kVolumeAt < n) {
      if (const CG_GraphicObject* object = entries[i + kVolumeAt]->object) {
        __builtin_prefetch(object->GetBoundingObject());
      }
    }
    CG_GraphicObjectQZData* entry = entries[i];
    GEO_Box own;
    if (!QueriedBox(entry, own) || !Proper(own) || !gathered.leafBoxes[gathered.leaf[i]].Contains(own)) {
      return false;
    }
    if constexpr (kWrite) items[i] = {GrownForRays(own), entry, first + static_cast<std::uint32_t>(i)};
  }
  return true;
}

}  // namespace

// The tree as the builders make it: every node with a volume, whose box lies
// within its parent's, the entries in the leaves only, each with a proper
// queried box (QueriedBox) within its leaf's. Then the entry's own box lies
// within every box on its path, the grown boxes (GrownForRays) included: an
// own box o within b has BoxScale(o) <= BoxScale(b), so the pad of o is not
// beyond that of b, and the rounded subtraction and addition keep the order.
// Each entry is an item of both queries, with its own box grown for rays:
// it holds every hit of the entry, and lies within the intersection of the
// grown boxes on the entry's path, the box the items of Make below are
// given, so that what holds of those (see NearestThroughBvh and
// ShadowThroughBvh) holds of these. The ranks are the places in the shadow
// walk's preorder, the entries of the leaves in the order of a depth-first
// walk with the children in order. The tree's top levels are cut in
// subtrees, in that order, each gathered on its own, then their items made;
// false where the tree is not such a tree, or has fewer entries than a
// hierarchy of their own is worth (Make then clears what was made).
bool RayHierarchy::MakeFromOwnBoxes(const GlobalHierNode* root, int threads, bool queries, const EntryRuns* runs) {
  if (root->box == nullptr) return false;
  const GEO_Box rootBox = root->box->GetBox();
  threads = std::max(threads, 1);
  std::vector<Boxed> cut{{root, rootBox}};
  std::size_t topNodes = 0;  // the nodes cut in their children
  const std::size_t enough = threads <= 1 ? 1 : 32 * static_cast<std::size_t>(threads);
  for (bool deeper = true; deeper && cut.size() < enough;) {
    deeper = false;
    std::vector<Boxed> next;
    next.reserve(cut.size() * 4);
    for (const Boxed& at : cut) {
      const GlobalHierNode* node = at.node;
      if (node->children.Count() == 0) {
        next.push_back(at);
        continue;
      }
      if (HasEntries(node)) return false;
      if (!ChildrenHeld(node, at.box, [&](const Boxed& child) { next.push_back(child); })) return false;
      ++topNodes;
      deeper = true;
    }
    cut.swap(next);
  }

  std::vector<Gathered> gathered(cut.size());
  ParallelFor(cut.size(), threads, [&](std::size_t c) { gathered[c].held = Gather(cut[c], gathered[c]); });
  std::vector<std::size_t> at(cut.size() + 1, 0);
  std::size_t nodes = topNodes;
  for (std::size_t c = 0; c < cut.size(); ++c) {
    if (!gathered[c].held) return false;
    at[c + 1] = at[c] + gathered[c].entries.size();
    nodes += gathered[c].nodes;
  }
  const std::size_t entries = at[cut.size()];
  if (entries < kFewest || entries > std::numeric_limits<std::uint32_t>::max()) return false;
  // The walks alone need no items: their boxes are checked.
  RawVector<RayBvh::Item> items(queries ? entries : 0);
  std::vector<char> held(cut.size(), 1);
  ParallelFor(cut.size(), threads, [&](std::size_t c) {
    const auto first = static_cast<std::uint32_t>(at[c]);
    held[c] = queries ? ItemsOf<true>(gathered[c], first, items.data() + at[c])
                      : ItemsOf<false>(gathered[c], first, nullptr);
    if (held[c] && runs != nullptr && *runs) {
      held[c] = (*runs)(first, gathered[c].entries.data(), gathered[c].entries.size());
    }
    gathered[c] = Gathered{};
  });
  if (std::find(held.begin(), held.end(), 0) != held.end()) return false;
  std::vector<Gathered>().swap(gathered);
  if (queries && !nearest_.Build(std::move(items), threads)) return false;

  // Node 0 as the layout makes it: its children nodes 1 on, its entries
  // first; the rest laid out when a walk first asks.
  RayHierNode& top = top_;
  top.volume = root->box;
  top.hasBox = true;
  top.plainBox = typeid(*root->box) == typeid(BoundingBox);
  top.box = rootBox;
  top.scale = BoxScale(rootBox);
  top.grownScale = BoxScale(top.Grown());
  top.leaf = root->children.Count() == 0;
  std::uint32_t children = 0, rootEntries = 0;
  for (std::uint32_t i = 0; i < root->children.Count(); ++i) children += root->children[i] != nullptr;
  for (std::uint32_t i = 0; i < root->elements.Count(); ++i) rootEntries += root->elements[i] != nullptr;
  top.firstChild = 1;
  top.childEnd = 1 + children;
  top.firstEntry = 0;
  top.entryEnd = rootEntries;
  nodeCount_ = nodes;
  entryCount_ = entries;
  root_ = root;
  laid_.store(false, std::memory_order_relaxed);
  shadowOn_ = queries;
  shadowShared_ = queries;
  return true;
}

bool RayHierarchy::MakeWalks(const GlobalHierNode* root, int threads, const EntryRuns& runs) {
  Clear();
  if (root != nullptr && MakeFromOwnBoxes(root, threads, false, &runs)) return true;
  Clear();
  return false;
}

// The entries of each thread that makes an early hierarchy: it is made while
// the grouping starts beside it, and for fewer entries the threads it waits
// for cost more than they save.
constexpr std::size_t kEarlyPerThread = 8192;

bool RayHierarchy::MakeFromEntries(const std::vector<CG_GraphicObjectQZData*>& entries, int threads) {
  Clear();
  constexpr std::size_t kBlock = 4096;
  const std::size_t n = entries.size();
  if (n < kFewest || n > std::numeric_limits<std::uint32_t>::max()) return false;
  threads = static_cast<int>(std::clamp<std::size_t>(n / kEarlyPerThread, 1, std::max(threads, 1)));
  RawVector<RayBvh::Item> items(n);
  const std::size_t blocks = (n + kBlock - 1) / kBlock;
  std::vector<GEO_Box> boxes(blocks);
  std::vector<char> proper(blocks, 1);
  ParallelFor(blocks, std::max(threads, 1), [&](std::size_t b) {
    const std::size_t end = std::min(n, (b + 1) * kBlock);
    for (std::size_t i = b * kBlock; i < end; ++i) {
      GEO_Box own;
      if (!QueriedBox(entries[i], own) || !Proper(own)) {
        proper[b] = 0;
        return;
      }
      if (i == b * kBlock) {
        boxes[b] = own;
      } else {
        boxes[b].ExtendBox(own);
      }
      items[i] = {GrownForRays(own), entries[i], static_cast<std::uint32_t>(i)};
    }
  });
  if (std::find(proper.begin(), proper.end(), 0) != proper.end()) return false;
  GEO_Box all = boxes[0];
  for (std::size_t b = 1; b < blocks; ++b) all.ExtendBox(boxes[b]);
  if (!nearest_.Build(std::move(items), threads)) {
    Clear();
    return false;
  }
  top_.hasBox = true;
  top_.box = all;
  top_.scale = BoxScale(all);
  top_.grownScale = BoxScale(top_.Grown());
  entryCount_ = n;
  shadowOn_ = true;
  shadowShared_ = true;
  return true;
}

void RayHierarchy::Clear() {
  root_ = nullptr;
  top_ = RayHierNode{};
  nodeCount_ = entryCount_ = 0;
  nodes_.clear();
  entries_.clear();
  laid_.store(true, std::memory_order_relaxed);
  nearest_.Clear();
  shadow_.Clear();
  unboxed_.clear();
  shadowOn_ = false;
  shadowShared_ = false;
}

// The order of the layout comes first, on this thread. Then the preorder of
// the shadow walk is cut in pieces, whole subtrees and single nodes, each
// with the places of its nodes (from the order) and of its items (from the
// counts of entries below each node): the pieces are laid out and walked for
// their items on all threads, each alone.
void RayHierarchy::Make(const GlobalHierNode* root, int threads) {
  Clear();
  if (root == nullptr) return;
  if (MakeFromOwnBoxes(root, threads)) return;
  Clear();
  // The shape and the counts below each node are dropped once the nodes are
  // laid out, before the queries' hierarchies are built, which then reuse
  // their memory.
  std::optional<Shape> made(std::in_place, root);
  const Shape& shape = *made;
  const std::size_t count = shape.order.size();
  const std::size_t work = count + shape.entry[count];
  threads = static_cast<int>(std::clamp<std::size_t>(work / kPerThread, 1, std::max(threads, 1)));
  nodeCount_ = count;
  entryCount_ = shape.entry[count];
  nodes_.resize(count);
  entries_.resize(entryCount_);

  // Below each node: its entries, and the items of the nearest hit among
  // them when the node is reached.
  RawVector<std::uint32_t> below(count), nearBelow(count);
  for (std::size_t k = count; k-- > 0;) {
    std::uint32_t entries = shape.entry[k + 1] - shape.entry[k];
    std::uint32_t near = shape.Leaf(k) && shape.Boxed(k) ? entries : 0;
    for (std::uint32_t c = shape.child[k]; c < shape.child[k + 1]; ++c) {
      entries += below[c];
      if (shape.Boxed(c)) near += nearBelow[c];
    }
    below[k] = entries;
    nearBelow[k] = near;
  }

  // Whole the subtrees of nodes with a box and not too many entries below.
  const std::uint32_t wholeMost = threads <= 1 ? std::numeric_limits<std::uint32_t>::max()
                                               : std::max<std::uint32_t>(1024, below[0] / (8 * threads));
  std::vector<Piece> pieces;
  std::uint32_t rank = 0, nearCount = 0, shadowCount = 0, unboxedCount = 0;
  std::vector<Visit> pending;
  pending.push_back({0, true, false, false, {}, {}});
  while (!pending.empty()) {
    const Visit visit = pending.back();
    pending.pop_back();
    const std::uint32_t k = visit.node;
    if (shape.Boxed(k) && below[k] <= wholeMost) {
      pieces.push_back({visit, true, rank, nearCount, shadowCount, unboxedCount});
      rank += below[k];
      nearCount += visit.reached ? nearBelow[k] : 0;
      shadowCount += below[k];
      continue;
    }
    pieces.push_back({visit, false, rank, nearCount, shadowCount, unboxedCount});
    Visit at = visit;
    Enter(at, shape.Laid(k));
    const std::uint32_t entries = shape.entry[k + 1] - shape.entry[k];
    rank += entries;
    (at.boxedShadow ? shadowCount : unboxedCount) += entries;
    if (shape.Leaf(k) && at.reached && at.boxedNear) nearCount += entries;
    for (std::uint32_t i = shape.child[k + 1]; i > shape.child[k]; --i) {
      Visit child = at;
      child.node = i - 1;
      child.reached = at.reached && shape.Boxed(i - 1);
      pending.push_back(child);
    }
  }
  RawVector<std::uint32_t>().swap(below);
  RawVector<std::uint32_t>().swap(nearBelow);

  // Walks a piece: the first walk (near) writes its items of the nearest
  // hit, checking that the boxes of the items of both queries hold their
  // entries; the second (!near) writes its items of shadows and the unboxed
  // ones. The checks are made some entries after their entries are met: the
  // entry's record, its object and the object's volume are asked for
  // meanwhile, each some entries before it is read.
  RawVector<RayBvh::Item> items;
  std::vector<char> nearSound(pieces.size(), 1), shadowSound(pieces.size(), 1);
  const auto walk = [&](std::size_t p, bool near) {
    const Piece& piece = pieces[p];
    std::uint32_t r = piece.rank, nearAt = piece.near, shadowAt = piece.shadow, unboxedAt = piece.unboxed;
    bool nearHeld = true, shadowHeld = true;
    constexpr std::uint32_t kChecks = 16, kObjectAt = 5, kVolumeAt = 10;
    Check checks[kChecks];
    std::uint32_t met = 0, checked = 0;
    const auto check = [&](const Check& c) {
      GEO_Box own;
      int ownKnown = -1;  // not asked yet
      const auto holds = [&](const GEO_Box& box) ZAVO_INLINE_LAMBDA {
        if (ownKnown < 0) ownKnown = QueriedBox(c.entry, own) ? 1 : 0;
        return ownKnown != 0 && box.Contains(own) != 0;
      };
      if (c.shadow) shadowHeld = shadowHeld && holds(c.shadowBox);
      if (c.near != nullptr) nearHeld = nearHeld && holds(*c.near);
    };
    const auto meet = [&](CG_GraphicObjectQZData* entry, bool shadow, const GEO_Box& shadowBox,
                          const GEO_Box* nearBox) {
      if (met - checked == kChecks) check(checks[checked++ % kChecks]);
      Check& c = checks[met % kChecks];
      c.entry = entry;
      c.object = nullptr;
      c.shadow = shadow;
      c.near = nearBox;
      if (shadow) c.shadowBox = shadowBox;
      __builtin_prefetch(entry);
      if (met >= kObjectAt) {
        Check& ahead = checks[(met - kObjectAt) % kChecks];
        ahead.object = ahead.entry->object;
        __builtin_prefetch(ahead.object);
      }
      if (met >= kVolumeAt) {
        const Check& ahead = checks[(met - kVolumeAt) % kChecks];
        if (ahead.object != nullptr) __builtin_prefetch(ahead.object->GetBoundingObject());
      }
      ++met;
    };
    std::vector<Visit> stack{piece.visit};
    while (!stack.empty()) {
      const std::uint32_t k = stack.back().node;
      const RayHierNode& node = nodes_[k];
      Visit visit = stack.back();
      stack.pop_back();
      Enter(visit, node);
      for (std::uint32_t i = node.firstEntry; i < node.entryEnd; ++i, ++r) {
        CG_GraphicObjectQZData* entry = entries_[i];
        if (!visit.boxedShadow) {
          if (!near) unboxed_[unboxedAt] = {GEO_Box{}, entry, r};
          ++unboxedAt;
        } else {
          if (!near) items[shadowAt] = {visit.shadowBox, entry, r};
          ++shadowAt;
        }
        const GEO_Box* nearBox = nullptr;
        if (node.leaf && visit.reached) {
          if (!visit.boxedNear) {
            nearHeld = false;  // a leaf root without a box: nothing to hold its entries
          } else if (near) {
            items[nearAt] = {visit.nearBox, entry, r};
            nearBox = &items[nearAt++].box;
          }
        }
        if (near && (visit.boxedShadow || nearBox != nullptr)) meet(entry, visit.boxedShadow, visit.shadowBox, nearBox);
      }
      if (!piece.whole) break;
      for (std::uint32_t i = node.childEnd; i > node.firstChild; --i) {
        Visit child = visit;
        child.node = i - 1;
        child.reached = visit.reached && nodes_[i - 1].hasBox;
        stack.push_back(child);
      }
    }
    while (checked != met) check(checks[checked++ % kChecks]);
    nearSound[p] = nearHeld;
    shadowSound[p] = shadowHeld;
  };
  LayOut(shape, threads);
  top_ = nodes_[0];
  made.reset();
  items.resize(nearCount);
  ParallelFor(pieces.size(), threads, [&](std::size_t p) { walk(p, true); });
  root_ = root;

  // A tree of a few entries (a mesh on a ground, whose faces have their own
  // hierarchy) is walked as fast as a hierarchy of its own would be.
  if (entryCount_ < kFewest) return;
  const bool nearHeld = std::find(nearSound.begin(), nearSound.end(), 0) == nearSound.end();
  const bool shadowHeld = std::find(shadowSound.begin(), shadowSound.end(), 0) == shadowSound.end();
  // Both queries about to have the one hierarchy, which the root's box lets
  // the nearest hit of either method use: the nodes and entries are dropped
  // before it is built, and laid out again only if it cannot be.
  if (nearHeld && nearCount != 0 && shadowHeld && unboxedCount == 0 && nearCount == shadowCount && top_.hasBox) {
    RawVector<RayHierNode>().swap(nodes_);
    RawVector<CG_GraphicObjectQZData*>().swap(entries_);
    laid_.store(false, std::memory_order_relaxed);
  }
  if (nearHeld && nearCount != 0 && !nearest_.Build(std::move(items), threads)) nearest_.Clear();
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
  Walkable();
  items = RawVector<RayBvh::Item>(shadowCount);
  unboxed_.resize(unboxedCount);
  ParallelFor(pieces.size(), threads, [&](std::size_t p) { walk(p, false); });
  shadowOn_ = shadow_.Build(std::move(items), threads);
  if (!shadowOn_) {
    shadow_.Clear();
    unboxed_.clear();
  }
}

void RayHierarchy::LayOut(const Shape& shape, int threads) {
  // The nodes laid out and their entries put in place, in the order of the
  // layout, in blocks: the tree's nodes, their volumes and their elements
  // asked for some nodes ahead, so that their memory comes in together.
  constexpr std::size_t kBlock = 4096, kAhead = 8;
  const std::size_t count = shape.order.size();
  ParallelFor((count + kBlock - 1) / kBlock, threads, [&](std::size_t b) {
    const std::size_t begin = b * kBlock, end = std::min(count, begin + kBlock);
    for (std::size_t k = begin; k < std::min(end, begin + kAhead); ++k) __builtin_prefetch(shape.order[k]);
    for (std::size_t k = begin; k < end; ++k) {
      if (k + 2 * kAhead < end) __builtin_prefetch(shape.order[k + 2 * kAhead]);
      if (k + kAhead < end) {
        const GlobalHierNode* ahead = shape.order[k + kAhead];
        __builtin_prefetch(ahead->box);
        __builtin_prefetch(ahead->elements.Data());
      }
      nodes_[k] = shape.Laid(k);
      const GlobalHierNode* tree = shape.order[k];
      std::uint32_t at = shape.entry[k];
      for (std::uint32_t i = 0; i < tree->elements.Count(); ++i) {
        if (tree->elements[i] != nullptr) entries_[at++] = tree->elements[i];
      }
    }
  });
}

void RayHierarchy::LayOutAgain() const {
  const std::lock_guard<std::mutex> lock(layingOut_);
  if (laid_.load(std::memory_order_relaxed)) return;
  auto& self = const_cast<RayHierarchy&>(*this);
  const Shape shape(root_);
  self.nodes_.resize(nodeCount_);
  self.entries_.resize(entryCount_);
  self.LayOut(shape, 1);
  laid_.store(true, std::memory_order_release);
}

}  // namespace zavo
