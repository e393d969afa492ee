#pragma once

// The marks of a walk over a tree read from a file, which must meet every
// node once: a node met again is a node shared or a cycle. The walk may run
// on several threads at once (shared), each over subtrees of its own; then
// the marks are exchanged atomically, so that of two threads meeting one
// node only one finds it new.

#include <atomic>
#include <vector>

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

}  // namespace zavo
