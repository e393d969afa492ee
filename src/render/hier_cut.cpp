/*
 * Cuts the tree below root at the first level holding at least `wanted` non-null nodes, and lists
 * its pieces in pre-order: each node above that level as a single part, each node at it as a whole
 * subtree.
 */
#include "render/hier_cut.h"

namespace zavo {

bool CutHierarchy(const GlobalHierNode* root, std::size_t wanted, std::vector<HierPart>& parts) {
  parts.clear();
  if (root == nullptr) return false;
  int cut = 0;
  for (std::vector<const GlobalHierNode*> level{root}; level.size() < wanted;) {
    std::vector<const GlobalHierNode*> below;
    for (const GlobalHierNode* node : level) {
      for (std::uint32_t c = 0; c < node->children.Count(); ++c) {
        if (node->children[c] != nullptr) below.push_back(node->children[c]);
      }
    }
    // With wanted 5 and a root of 2 children having 3 each, levels of 1, 2 and then 6 nodes give
    // cut 2.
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
      parts.push_back({at.node, true});
      continue;
    }
    parts.push_back({at.node, false});
    // Pushed last child first, so they pop in child order and parts keep pre-order.
    for (std::uint32_t c = at.node->children.Count(); c > 0; --c) {
      pending.push_back({at.node->children[c - 1], at.depth + 1});
    }
  }
  return true;
}

}  // namespace zavo
