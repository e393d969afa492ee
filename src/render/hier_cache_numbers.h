#pragma once

// The numbers of the nodes of a global hierarchy in its cache text
// (global_hier_file.h): pre-order from the root, which is 1, each child's
// subtree in child order; a node met again keeps its first number.

#include <cstddef>
#include <cstdint>

#include "foundation/address_numbers.h"
#include "foundation/raw_vector.h"
#include "scene/trace_data.h"

namespace zavo {

class HierCacheNumbers {
public:
  // Numbers the tree below root (none for a null root). On more than one
  // thread, a large tree is cut below its top levels and the subtrees are
  // numbered on the threads, unless a node is met twice; the numbers are
  // the same for every thread count.
  HierCacheNumbers(const GlobalHierNode* root, int threads);

  // N: the nodes numbered and one (0 stands for no node).
  std::size_t Count() const { return order_.size(); }
  // The node of number i, 1 <= i < Count().
  const GlobalHierNode* Node(std::size_t i) const { return order_[i]; }
  // The number of the node, 0 for null or a node not in the tree.
  std::uint32_t Of(const GlobalHierNode* node) const {
    if (!shared_) return serial_.Find(node, 0);
    if (node == nullptr) return 0;
    for (std::size_t k = Slot(node);; k = (k + 1) & (slots_.size() - 1)) {
      if (slots_[k].key == node) return slots_[k].number;
      if (slots_[k].key == nullptr) return 0;
    }
  }
  // The memory where Of(node) looks first asked for.
  void PrefetchOf(const GlobalHierNode* node) const {
    if (shared_ && node != nullptr) __builtin_prefetch(&slots_[Slot(node)]);
  }
  // Where every node is met once (a tree): the number after the last one of
  // node i's subtree, 1 <= i < Count(). The children of node i that are
  // there are then numbered i + 1, End(i + 1), End(End(i + 1)) ... in
  // order, with no look at the table. No ends where a node is met twice.
  bool HasEnds() const { return !ends_.empty(); }
  std::uint32_t End(std::size_t i) const { return ends_[i]; }

private:
  void NumberInOrder(const GlobalHierNode* root);
  bool NumberOnThreads(const GlobalHierNode* root, int threads);
  // slots_ sized for count numbers (not cleared), shift_ to match.
  void MakeSlots(std::size_t count);
  // The node's number put in slots_ on this thread; false when it has one.
  bool AddSlot(const GlobalHierNode* node, std::size_t number);
  std::size_t Slot(const void* p) const {
    return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(p) * 0x9E3779B97F4A7C15ull) >> shift_);
  }

  RawVector<const GlobalHierNode*> order_;
  RawVector<std::uint32_t> ends_;  // by number, where shared_
  // The numbers where a node is met twice; or (shared_) those of a tree, in
  // slots_ (filled on one thread or on several at once).
  AddressNumbers serial_;
  bool shared_ = false;
  // A node's number beside it: one look at the memory finds both.
  struct Numbered {
    const void* key;
    std::uint32_t number;
  };
  RawVector<Numbered> slots_;
  int shift_ = 64;
};

}  // namespace zavo
