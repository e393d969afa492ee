#pragma once

// A tree of boxes over numbered items (0 .. n - 1), built once: the items
// in the Morton order of their box centres (a curve through the cells of a
// grid over them that keeps near cells near), each node holding half of its
// parent's run of that order, down to a few items a leaf. A walk visits the nodes
// whose box a test accepts and hands out the items of the accepted leaves
// whose own box the test accepts as well; the order is the tree's, not the
// items' numbers.

#include <cstdint>
#include <vector>

#include "foundation/raw_vector.h"
#include "geometry/box.h"

namespace zavo {

class BoxTree {
public:
  BoxTree() = default;
  // The tree over the boxes, built on up to `threads` threads (the same
  // tree on any number); item i has the box boxes[i]. The tree keeps its own
  // copy.
  // Without alongX the order leaves x out: the tree then suits walks that
  // look at y and z only.
  explicit BoxTree(RawVector<GEO_Box> boxes, int threads = 1, bool alongX = true);

  std::uint32_t Size() const { return static_cast<std::uint32_t>(boxes_.size()); }
  const GEO_Box& BoxOf(std::uint32_t item) const { return boxes_[item]; }

  // Calls visit(item) for every item whose box, and the boxes of the nodes
  // above it, `accepts(box)` answers true for. The test must accept every
  // box that holds an accepted box.
  template <class Accepts, class Visit>
  void ForEach(const Accepts& accepts, const Visit& visit) const {
    if (nodes_.empty()) return;
    std::uint32_t stack[kMaxDepth];
    int top = 0;
    stack[top++] = 0;
    while (top > 0) {
      const Node& node = nodes_[stack[--top]];
      if (!accepts(node.box)) continue;
      if (node.count > 0) {
        for (std::uint32_t k = node.first; k < node.first + node.count; ++k) {
          if (accepts(boxes_[items_[k]])) visit(items_[k]);
        }
        continue;
      }
      stack[top++] = node.first + 1;
      stack[top++] = node.first;
    }
  }

  // Whether the two boxes share a point (touching counts).
  static bool Overlap(const GEO_Box& a, const GEO_Box& b) {
    return a.xmin <= b.xmax && b.xmin <= a.xmax && a.ymin <= b.ymax && b.ymin <= a.ymax && a.zmin <= b.zmax &&
           b.zmin <= a.zmax;
  }

  // The box grown by pad on every side.
  static GEO_Box Grown(const GEO_Box& b, double pad) {
    return {b.xmin - pad, b.xmax + pad, b.ymin - pad, b.ymax + pad, b.zmin - pad, b.zmax + pad};
  }

private:
  // An inner node has count 0 and its two children at first and first + 1;
  // a leaf holds items_[first .. first + count).
  struct Node {
    GEO_Box box;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
  };

  // A range of items and the node that holds them, with the place of its
  // children.
  struct Range {
    std::uint32_t node, children, begin, end;
  };

  // Leaves of at most this many items; the depth stays below 64 for any
  // count that fits in 32 bits, and a walk's stack holds at most one node a
  // level besides the one it opens.
  static constexpr std::uint32_t kLeafSize = 4;
  static constexpr int kMaxDepth = 128;

  // The nodes of a tree over this many items: the halves of a range go to
  // the two children of its node, down to leaves of kLeafSize items or fewer.
  static std::uint32_t Nodes(std::uint32_t items);
  // Links the node of the range to its children, down to the ranges of
  // kTaskItems items or fewer, which go to subtrees.
  void Link(const Range& r, std::vector<Range>& subtrees);
  // Builds the node and the nodes below it, boxes included.
  void Build(const Range& r);
  // The boxes of the nodes above the ranges that Build built.
  void JoinTop(std::uint32_t node, std::uint32_t items);

  RawVector<GEO_Box> boxes_;
  std::vector<std::uint32_t> items_;
  RawVector<Node> nodes_;
};

}  // namespace zavo
