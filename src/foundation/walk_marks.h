#pragma once

// The marks of a walk over a tree read from a file, which must meet every
// node once: a node met again is a node shared or a cycle. The walk may run
// on several threads at once (shared), each over subtrees of its own; then
// the marks are exchanged atomically, so that of two threads meeting one
// node only one finds it new.

#include <atomic>
#include <cstddef>
#include <vector>

#include "foundation/parallel_for.h"

namespace zavo {

// Sets a mark, telling whether it was set already.
template <bool kShared>
bool SetWalkMark(char& mark) {
  if constexpr (kShared) return std::atomic_ref<char>(mark).exchange(1, std::memory_order_relaxed) != 0;
  const bool was = mark != 0;
  mark = 1;
  return was;
}

// Visits what is on the stack, depth first: visit(item, push) visits one
// item, handing its children to push; false at the first visit that fails.
template <class Item, class Visit>
bool WalkDepthFirst(std::vector<Item>& stack, const Visit& visit) {
  const auto push = [&stack](const Item& child) { stack.push_back(child); };
  while (!stack.empty()) {
    const Item item = stack.back();
    stack.pop_back();
    if (!visit(item, push)) return false;
  }
  return true;
}

// Walks a tree from the items on pending, its top on the calling thread and
// the rest on up to `threads` threads: the top breadth first, visit(item,
// push) for each item, until `wanted` items wait below it or more() answers
// false; then waiting(count) is told how many wait, and each one's subtree
// is walked by subtree(k, item), k = 0 .. count - 1, one on a thread at a
// time. False at the first visit or walk that fails (the subtrees not begun
// then are left).
template <class Item, class Visit, class More, class Waiting, class Subtree>
bool WalkTopThenSubtrees(std::vector<Item>& pending, std::size_t wanted, int threads, const Visit& visit,
                         const More& more, const Waiting& waiting, const Subtree& subtree) {
  const auto push = [&pending](const Item& child) { pending.push_back(child); };
  std::size_t head = 0;
  while (head < pending.size() && pending.size() - head < wanted && more()) {
    const Item item = pending[head++];
    if (!visit(item, push)) return false;
  }
  waiting(pending.size() - head);
  std::atomic<bool> fine{true};
  ParallelFor(pending.size() - head, threads, [&](std::size_t k) {
    if (fine.load(std::memory_order_relaxed) && !subtree(k, pending[head + k])) {
      fine.store(false, std::memory_order_relaxed);
    }
  });
  return fine.load();
}

}  // namespace zavo
