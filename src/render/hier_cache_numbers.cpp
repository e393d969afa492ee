#include "render/hier_cache_numbers.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

#include "foundation/parallel_for.h"

namespace zavo {

namespace {

// The walks stop at this many nodes met, in case nodes are met again and
// again (a node below itself).
constexpr std::size_t kMostCounted = std::size_t{1} << 24;

// The cut below the top levels gives each thread this many subtrees, so
// that uneven ones even out.
constexpr std::size_t kSubtreesPerThread = 16;

// The deepest level the tree is cut at.
constexpr int kDeepestCut = 48;

// A piece of the pre-order: a node of the top levels by itself, or a whole
// subtree below the cut, its nodes listed in pre-order.
struct Part {
  const GlobalHierNode* node;
  bool whole;
  std::size_t parent;     // the part of the node's parent (kNoPart for the root)
  std::size_t first = 0;  // the number of its first node
  std::vector<const GlobalHierNode*> nodes;
  // A whole part's subtree ends, by place in nodes, counted from its first.
  std::vector<std::uint32_t> ends;
};

constexpr std::size_t kNoPart = ~std::size_t{0};

// The end of each node's subtree (the place after its last node), by place
// in a pre-order whose nodes' parents are at parents (before them; the
// first node has none), at ends.
template <class Ends>
void EndsOf(const std::uint32_t* parents, std::size_t count, Ends& ends) {
  for (std::size_t i = 0; i < count; ++i) ends[i] = static_cast<std::uint32_t>(i + 1);
  for (std::size_t i = count; i-- > 1;) ends[parents[i]] = std::max(ends[parents[i]], ends[i]);
}

// The parts of the pre-order below root (null children left out), cut at
// the first level of at least `wanted` nodes: false, and no parts, when the
// tree has no such level in its top kDeepestCut levels. A node met twice in
// the top levels is a part twice.
bool CutHierarchy(const GlobalHierNode* root, std::size_t wanted, std::vector<Part>& parts) {
  parts.clear();
  int cut = 0;
  for (std::vector<const GlobalHierNode*> level{root}; level.size() < wanted;) {
    std::vector<const GlobalHierNode*> below;
    for (const GlobalHierNode* node : level) {
      for (std::uint32_t c = 0; c < node->children.Count(); ++c) {
        if (node->children[c] != nullptr) below.push_back(node->children[c]);
      }
    }
    if (below.empty() || ++cut > kDeepestCut) return false;
    level.swap(below);
  }
  struct At {
    const GlobalHierNode* node;
    int depth;
    std::size_t parent;
  };
  std::vector<At> pending{{root, 0, kNoPart}};
  while (!pending.empty()) {
    const At at = pending.back();
    pending.pop_back();
    if (at.node == nullptr) continue;
    if (at.depth == cut) {
      parts.push_back({at.node, true, at.parent, 0, {}, {}});
      continue;
    }
    parts.push_back({at.node, false, at.parent, 0, {}, {}});
    for (std::uint32_t c = at.node->children.Count(); c > 0; --c) {
      pending.push_back({at.node->children[c - 1], at.depth + 1, parts.size() - 1});
    }
  }
  return true;
}

}  // namespace

HierCacheNumbers::HierCacheNumbers(const GlobalHierNode* root, int threads) {
  if (root != nullptr && threads > 1 && NumberOnThreads(root, threads)) return;
  NumberInOrder(root);
}

void HierCacheNumbers::NumberInOrder(const GlobalHierNode* root) {
  shared_ = false;
  RawVector<std::uint32_t>().swap(ends_);
  order_.assign(1, nullptr);
  struct Met {
    const GlobalHierNode* node;
    std::uint32_t parent;  // its number
  };
  std::vector<Met> pending;
  RawVector<std::uint32_t> parents(1);
  parents[0] = 0;
  // The nodes listed in pre-order as they are met: in a tree, where each is
  // met once, that is the numbering (a walk stopped at a bound, in case
  // nodes are met again and again).
  if (root != nullptr) pending.push_back({root, 0});
  while (!pending.empty() && order_.size() <= kMostCounted) {
    const Met met = pending.back();
    pending.pop_back();
    if (met.node == nullptr) continue;
    const auto number = static_cast<std::uint32_t>(order_.size());
    order_.push_back(met.node);
    parents.push_back(met.parent);
    for (std::uint32_t c = met.node->children.Count(); c > 0; --c) {
      pending.push_back({met.node->children[c - 1], number});
    }
  }
  if (pending.empty()) {
    MakeSlots(order_.size());
    std::memset(static_cast<void*>(slots_.data()), 0, slots_.size() * sizeof(Numbered));
    std::size_t i = 1;
    for (; i < order_.size() && AddSlot(order_[i], i); ++i) {
    }
    if (i == order_.size()) {
      shared_ = true;
      ends_.resize(order_.size());
      EndsOf(parents.data(), order_.size(), ends_);
      ends_[0] = 0;
      return;
    }
    RawVector<Numbered>().swap(slots_);
  }
  // A node met twice keeps its first number: the nodes met are counted,
  // then numbered.
  const std::size_t reached = order_.size() - 1;
  order_.assign(1, nullptr);
  std::vector<const GlobalHierNode*> again;
  if (root != nullptr) again.push_back(root);
  serial_ = AddressNumbers(reached);
  while (!again.empty()) {
    const GlobalHierNode* node = again.back();
    again.pop_back();
    if (node == nullptr || !serial_.Add(node, static_cast<std::uint32_t>(order_.size()))) continue;
    order_.push_back(node);
    for (std::uint32_t c = node->children.Count(); c > 0; --c) again.push_back(node->children[c - 1]);
  }
}

void HierCacheNumbers::MakeSlots(std::size_t count) {
  std::size_t size = 16;
  while (2 * size < 3 * count) size *= 2;
  shift_ = 64;
  for (std::size_t s = size; s > 1; s /= 2) --shift_;
  slots_.resize(size);
}

bool HierCacheNumbers::AddSlot(const GlobalHierNode* node, std::size_t number) {
  for (std::size_t k = Slot(node);; k = (k + 1) & (slots_.size() - 1)) {
    if (slots_[k].key == nullptr) {
      slots_[k] = {node, static_cast<std::uint32_t>(number)};
      return true;
    }
    if (slots_[k].key == node) return false;
  }
}

// The parts of the tree's cut (CutHierarchy): the whole parts are walked on
// the threads, then every node is given its number in a table shared by the
// threads. False, for NumberInOrder, when the tree is too small or too
// narrow to cut, or a node is met twice.
bool HierCacheNumbers::NumberOnThreads(const GlobalHierNode* root, int threads) {
  std::vector<Part> parts;
  if (!CutHierarchy(root, kSubtreesPerThread * static_cast<std::size_t>(threads), parts)) return false;
  std::vector<std::size_t> wholes;
  for (std::size_t p = 0; p < parts.size(); ++p) {
    if (parts[p].whole) wholes.push_back(p);
  }
  std::atomic<std::size_t> met{parts.size()};
  std::atomic<bool> failed{false};
  ParallelFor(wholes.size(), threads, [&](std::size_t w) {
    Part& part = parts[wholes[w]];
    constexpr std::size_t kTold = 4096;  // nodes met between two looks at the count
    struct Met {
      const GlobalHierNode* node;
      std::uint32_t parent;  // its place in part.nodes
    };
    std::vector<Met> pending{{part.node, 0}};
    std::vector<std::uint32_t> parents;
    while (!pending.empty()) {
      const Met at = pending.back();
      pending.pop_back();
      if (at.node == nullptr) continue;
      const auto place = static_cast<std::uint32_t>(part.nodes.size());
      part.nodes.push_back(at.node);
      parents.push_back(at.parent);
      if (part.nodes.size() % kTold == 0 &&
          (met.fetch_add(kTold, std::memory_order_relaxed) > kMostCounted || failed.load(std::memory_order_relaxed))) {
        failed.store(true, std::memory_order_relaxed);
        return;
      }
      for (std::uint32_t c = at.node->children.Count(); c > 0; --c) {
        pending.push_back({at.node->children[c - 1], place});
      }
    }
    part.ends.resize(part.nodes.size());
    EndsOf(parents.data(), parents.size(), part.ends);
  });
  if (failed.load()) return false;
  std::size_t count = 1;
  for (Part& part : parts) {
    part.first = count;
    count += part.whole ? part.nodes.size() : 1;
  }
  if (count > kMostCounted) return false;

  MakeSlots(count);
  const std::size_t size = slots_.size();
  order_.resize(count);
  order_[0] = nullptr;
  ends_.resize(count);
  ends_[0] = 0;
  // The ends of the top levels' nodes: a part's subtree ends where the last
  // part below it ends.
  std::vector<std::uint32_t> partEnds(parts.size());
  for (std::size_t p = 0; p < parts.size(); ++p) {
    partEnds[p] = static_cast<std::uint32_t>(parts[p].first + (parts[p].whole ? parts[p].nodes.size() : 1));
  }
  for (std::size_t p = parts.size(); p-- > 0;) {
    if (parts[p].parent != kNoPart) partEnds[parts[p].parent] = std::max(partEnds[parts[p].parent], partEnds[p]);
  }
  constexpr std::size_t kBlock = 1 << 15;
  ParallelFor((size + kBlock - 1) / kBlock, threads, [&](std::size_t b) {
    const std::size_t begin = b * kBlock;
    std::memset(static_cast<void*>(slots_.data() + begin), 0, std::min(kBlock, size - begin) * sizeof(Numbered));
  });
  const auto add = [&](const GlobalHierNode* node, std::size_t number) {
    for (std::size_t k = Slot(node);; k = (k + 1) & (size - 1)) {
      const void* expected = nullptr;
      if (std::atomic_ref<const void*>(slots_[k].key)
              .compare_exchange_strong(expected, node, std::memory_order_relaxed)) {
        slots_[k].number = static_cast<std::uint32_t>(number);
        order_[number] = node;
        return true;
      }
      if (expected == node) return false;
    }
  };
  ParallelFor(parts.size(), threads, [&](std::size_t p) {
    const Part& part = parts[p];
    if (!part.whole) {
      ends_[part.first] = partEnds[p];
      if (!add(part.node, part.first)) failed.store(true, std::memory_order_relaxed);
      return;
    }
    if (failed.load(std::memory_order_relaxed)) return;
    const auto first = static_cast<std::uint32_t>(part.first);
    for (std::size_t i = 0; i < part.nodes.size(); ++i) {
      ends_[first + i] = first + part.ends[i];
      if (!add(part.nodes[i], first + i)) {
        failed.store(true, std::memory_order_relaxed);
        return;
      }
    }
  });
  if (failed.load()) {
    RawVector<Numbered>().swap(slots_);
    RawVector<std::uint32_t>().swap(ends_);
    return false;
  }
  shared_ = true;
  return true;
}

}  // namespace zavo
