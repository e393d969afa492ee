#pragma once

// A global hierarchy written out bit for bit, so that two trees compare as
// texts: each node in pre-order with its bound's class, its box's bits, its
// level link and children by pre-order number, and its elements by their
// places in the sequence. Used by the tests and the fuzz targets alike.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "geometry/bounding_object.h"
#include "render/global_hier_file.h"
#include "render/seq_graphic_object.h"

namespace zavo::test {

// The nodes in pre-order.
inline std::vector<const GlobalHierNode*> PreOrder(const GlobalHierNode* root) {
  std::vector<const GlobalHierNode*> order;
  std::vector<const GlobalHierNode*> pending;
  if (root != nullptr) pending.push_back(root);
  while (!pending.empty()) {
    const GlobalHierNode* node = pending.back();
    pending.pop_back();
    order.push_back(node);
    for (std::uint32_t c = node->children.Count(); c > 0; --c) pending.push_back(node->children[c - 1]);
  }
  return order;
}

inline std::string DumpTree(const GlobalHierNode* root, const SeqGraphicObject& seq) {
  if (root == nullptr) return "null";
  const std::vector<const GlobalHierNode*> order = PreOrder(root);
  std::map<const GlobalHierNode*, int> number{{nullptr, 0}};
  for (std::size_t i = 0; i < order.size(); ++i) number[order[i]] = static_cast<int>(i) + 1;
  std::map<const CG_GraphicObjectQZData*, std::uint32_t> place;
  for (std::uint32_t i = 0; i < seq.Count(); ++i) place[seq[i]] = i;
  std::ostringstream out;
  out << std::hex;
  for (const GlobalHierNode* node : order) {
    const GEO_Box b = node->box->GetBox();
    out << typeid(*node->box).name();
    for (double v : {b.xmin, b.xmax, b.ymin, b.ymax, b.zmin, b.zmax}) out << ' ' << std::bit_cast<std::uint64_t>(v);
    out << " next " << number.at(node->next) << " children";
    for (std::uint32_t c = 0; c < node->children.Count(); ++c) out << ' ' << number.at(node->children[c]);
    out << " elements";
    for (std::uint32_t e = 0; e < node->elements.Count(); ++e) out << ' ' << place.at(node->elements[e]);
    out << '\n';
  }
  return out.str();
}

}  // namespace zavo::test
