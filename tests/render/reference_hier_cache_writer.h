#pragma once

// The writer of the global hierarchy's cache "<scene>.qz_" as it was before
// the entries were formatted in blocks: one stream write after another, the
// pre-order numbers in a hash map, the bounds through WriteBound with each
// real in the C locale's default stream format. Kept as the reference the
// writer of src/ is compared with, byte for byte.

#include <charconv>
#include <cstdint>
#include <locale>
#include <ostream>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "geometry/bounding_object.h"
#include "render/seq_graphic_object.h"
#include "scene/trace_data.h"

namespace zavo::reference {

// A bound's text with every real as the classic stream writes it.
inline std::string ReferenceBoundText(const BoundingObject& volume) {
  std::ostringstream os;
  os.imbue(std::locale::classic());
  os << "{ bound\n\tmodel ";
  const auto* box = dynamic_cast<const BoundingBox*>(&volume);
  if (box == nullptr) {
    volume.Save(os);
  } else {
    const GEO_Box& b = box->box;
    os << "\t{ box\n\t\txmin " << b.xmin << ";\n\t\txmax " << b.xmax << ";\n\t\tymin " << b.ymin << ";\n\t\tymax "
       << b.ymax << ";\n\t\tzmin " << b.zmin << ";\n\t\tzmax " << b.zmax << ";\n\t}\n";
  }
  os << "}\n";
  return os.str();
}

inline void ReferenceSaveGlobalHierarchy(std::ostream& os, const GlobalHierNode* root) {
  std::vector<const GlobalHierNode*> order{nullptr};
  std::unordered_map<const GlobalHierNode*, int> index;
  std::vector<const GlobalHierNode*> pending;
  if (root != nullptr) pending.push_back(root);
  while (!pending.empty()) {
    const GlobalHierNode* node = pending.back();
    pending.pop_back();
    if (node == nullptr || !index.try_emplace(node, static_cast<int>(order.size())).second) continue;
    order.push_back(node);
    for (std::uint32_t c = node->children.Count(); c > 0; --c) pending.push_back(node->children[c - 1]);
  }
  const auto indexOf = [&](const GlobalHierNode* node) {
    const auto it = index.find(node);
    return it == index.end() ? 0 : it->second;
  };
  const std::size_t n = order.size();
  os << n << '\n' << (n > 1 ? "1\n" : "0\n");
  for (std::size_t i = 1; i < n; ++i) {
    const GlobalHierNode* node = order[i];
    os << i << '\n';
    if (node->box != nullptr) os << ReferenceBoundText(*node->box);
    os << '\n' << indexOf(node->next) << '\n';
    if (node->children.Count() > 0) {
      os << "1\n" << node->children.Count() << '\n';
      for (std::uint32_t c = 0; c < node->children.Count(); ++c) os << indexOf(node->children[c]) << ' ';
    } else {
      os << "0\n" << node->elements.Count() << '\n';
      for (std::uint32_t e = 0; e < node->elements.Count(); ++e) {
        const char* name = BoundContMan::Name(node->elements[e]);
        if (name != nullptr) os << name;
        os << ' ';
      }
    }
    os << '\n';
  }
}

}  // namespace zavo::reference
