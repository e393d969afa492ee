#pragma once

// A global hierarchy cut below its top levels for the threads: its pre-order
// (a node, then each child's subtree in child order) as a sequence of parts,
// the nodes of the top levels each by itself, then whole subtrees, which the
// threads walk each on its own.

#include <cstddef>
#include <vector>

#include "scene/trace_data.h"

namespace zavo {

struct HierPart {
  const GlobalHierNode* node;
  bool whole;  // the node's subtree, not the node alone
};

// The parts of the pre-order below root, cut at the first level of at least
// `wanted` nodes (null children left out): false, and no parts, when the
// tree has no such level in its top kDeepestCut levels. A node met twice in
// the top levels is a part twice.
bool CutHierarchy(const GlobalHierNode* root, std::size_t wanted, std::vector<HierPart>& parts);

inline constexpr int kDeepestCut = 48;

}  // namespace zavo
