#include "render/global_hier_file.h"

#include <charconv>
#include <cstdint>
#include <ios>
#include <istream>
#include <ostream>
#include <streambuf>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "geometry/geo_text.h"
#include "render/hier_cache_readers.h"

namespace zavo {

void SaveGlobalHierarchy(std::ostream& os, const GlobalHierNode* root) {
  // Pre-order: a node, then each child's subtree in child order.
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
  // The text between two bounds goes out in one write.
  std::string text;
  const auto number = [&text](std::size_t value, char after) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text.append(digits, end);
    text += after;
  };
  const auto flush = [&] {
    os.write(text.data(), static_cast<std::streamsize>(text.size()));
    text.clear();
  };
  number(n, '\n');
  text += n > 1 ? "1\n" : "0\n";
  for (std::size_t i = 1; i < n; ++i) {
    const GlobalHierNode* node = order[i];
    number(i, '\n');
    if (node->box != nullptr) {
      flush();
      WriteBound(os, *node->box);
    }
    text += '\n';
    number(static_cast<std::size_t>(indexOf(node->next)), '\n');
    if (node->children.Count() > 0) {
      text += "1\n";
      number(node->children.Count(), '\n');
      for (std::uint32_t c = 0; c < node->children.Count(); ++c) {
        number(static_cast<std::size_t>(indexOf(node->children[c])), ' ');
      }
    } else {
      text += "0\n";
      number(node->elements.Count(), '\n');
      for (std::uint32_t e = 0; e < node->elements.Count(); ++e) {
        const char* name = BoundContMan::Name(node->elements[e]);
        if (name != nullptr) text += name;
        text += ' ';
      }
    }
    text += '\n';
    if (text.size() >= (1u << 16)) flush();
  }
  flush();
}

GlobalHierarchyPtr LoadGlobalHierarchy(std::istream& in, const SeqGraphicObject& objects,
                                       const List<BoundingObjectModule>& modules) {
  // A text of another layout is read again from where it began.
  std::streambuf* const buffer = in.rdbuf();
  const std::streampos start =
      buffer != nullptr ? buffer->pubseekoff(0, std::ios::cur, std::ios::in) : std::streampos(-1);
  if (start == std::streampos(-1)) return LoadScannedCache(in, objects, modules);
  LayoutLoad load = LoadWrittenCache(in, objects, modules);
  if (load.verdict != LayoutVerdict::kOtherLayout) return std::move(load.tree);
  if (buffer->pubseekpos(start, std::ios::in) != start) return nullptr;
  return LoadScannedCache(in, objects, modules);
}

}  // namespace zavo
