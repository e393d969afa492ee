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
  std::size_t first = 0;  // the number of its first node
  std::vector<const GlobalHierNode*> nodes;
};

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
  };
  std::vector<At> pending{{root, 0}};
  while (!pending.empty()) {
    const At at = pending.back();
    pending.pop_back();
    if (at.node == nullptr) continue;
    if (at.depth == cut) {
      parts.push_back({at.node, true, 0, {}});
      continue;
    }
    parts.push_back({at.node, false, 0, {}});
    for (std::uint32_t c = at.node->children.Count(); c > 0; --c) {
      pending.push_back({at.node->children[c - 1], at.depth + 1});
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
  order_.assign(1, nullptr);
  std::vector<const GlobalHierNode*> pending;
  // The nodes listed in pre-order as they are met: in a tree, where each is
  // met once, that is the numbering (a walk stopped at a bound, in case
  // nodes are met again and again).
  if (root != nullptr) pending.push_back(root);
  while (!pending.empty() && order_.size() <= kMostCounted) {
    const GlobalHierNode* node = pending.back();
    pending.pop_back();
    if (node == nullptr) continue;
    order_.push_back(node);
    for (std::uint32_t c = node->children.Count(); c > 0; --c) pending.push_back(node->children[c - 1]);
  }
  if (pending.empty()) {
    MakeSlots(order_.size());
    std::memset(static_cast<void*>(slots_.data()), 0, slots_.size() * sizeof(Numbered));
    std::size_t i = 1;
    for (; i < order_.size() && AddSlot(order_[i], i); ++i) {
    }
    if (i == order_.size()) {
      shared_ = true;
      return;
    }
    RawVector<Numbered>().swap(slots_);
  }
  // A node met twice keeps its first number: the nodes met are counted,
  // then numbered.
  const std::size_t reached = order_.size() - 1;
  order_.assign(1, nullptr);
  pending.clear();
  if (root != nullptr) pending.push_back(root);
  serial_ = AddressNumbers(reached);
  while (!pending.empty()) {
    const GlobalHierNode* node = pending.back();
    pending.pop_back();
    if (node == nullptr || !serial_.Add(node, static_cast<std::uint32_t>(order_.size()))) continue;
    order_.push_back(node);
    for (std::uint32_t c = node->children.Count(); c > 0; --c) pending.push_back(node->children[c - 1]);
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
    std::vector<const GlobalHierNode*> pending{part.node};
    while (!pending.empty()) {
      const GlobalHierNode* node = pending.back();
      pending.pop_back();
      if (node == nullptr) continue;
      part.nodes.push_back(node);
      if (part.nodes.size() % kTold == 0 &&
          (met.fetch_add(kTold, std::memory_order_relaxed) > kMostCounted || failed.load(std::memory_order_relaxed))) {
        failed.store(true, std::memory_order_relaxed);
        return;
      }
      for (std::uint32_t c = node->children.Count(); c > 0; --c) pending.push_back(node->children[c - 1]);
    }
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
      if (!add(part.node, part.first)) failed.store(true, std::memory_order_relaxed);
      return;
    }
    if (failed.load(std::memory_order_relaxed)) return;
    for (std::size_t i = 0; i < part.nodes.size(); ++i) {
      if (!add(part.nodes[i], part.first + i)) {
        failed.store(true, std::memory_order_relaxed);
        return;
      }
    }
  });
  if (failed.load()) {
    RawVector<Numbered>().swap(slots_);
    return false;
  }
  shared_ = true;
  return true;
}

}  // namespace zavo
