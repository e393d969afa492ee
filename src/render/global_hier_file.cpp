#include "render/global_hier_file.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <ios>
#include <istream>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/address_numbers.h"
#include "foundation/ordered_pieces.h"
#include "geometry/geo_text.h"
#include "render/hier_cache_readers.h"

namespace zavo {

namespace {

// Entries formatted as one piece: some 50 KiB of text.
constexpr std::size_t kEntriesPerPiece = 256;

void AppendNumber(std::string& text, std::size_t value, char after) {
  char digits[24];
  char* const end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  *end = after;
  text.append(digits, end + 1);
}

}  // namespace

void SaveGlobalHierarchy(std::ostream& os, const GlobalHierNode* root, int threads) {
  // Pre-order: a node, then each child's subtree in child order; a node met
  // again keeps its first number.
  std::vector<const GlobalHierNode*> order{nullptr};
  std::vector<const GlobalHierNode*> pending;
  if (root != nullptr) pending.push_back(root);
  AddressNumbers index;
  while (!pending.empty()) {
    const GlobalHierNode* node = pending.back();
    pending.pop_back();
    if (node == nullptr || !index.Add(node, static_cast<std::uint32_t>(order.size()))) continue;
    order.push_back(node);
    for (std::uint32_t c = node->children.Count(); c > 0; --c) pending.push_back(node->children[c - 1]);
  }
  const auto indexOf = [&](const GlobalHierNode* node) -> std::size_t { return index.Find(node, 0); };
  const std::size_t n = order.size();
  std::string header;
  AppendNumber(header, n, '\n');
  header += n > 1 ? "1\n" : "0\n";
  os.write(header.data(), static_cast<std::streamsize>(header.size()));

  const auto entry = [&](std::string& text, std::size_t i) {
    const GlobalHierNode* node = order[i];
    AppendNumber(text, i, '\n');
    if (node->box != nullptr) AppendBound(text, *node->box);
    text += '\n';
    AppendNumber(text, indexOf(node->next), '\n');
    if (node->children.Count() > 0) {
      text += "1\n";
      AppendNumber(text, node->children.Count(), '\n');
      for (std::uint32_t c = 0; c < node->children.Count(); ++c) AppendNumber(text, indexOf(node->children[c]), ' ');
    } else {
      text += "0\n";
      AppendNumber(text, node->elements.Count(), '\n');
      for (std::uint32_t e = 0; e < node->elements.Count(); ++e) {
        const char* name = BoundContMan::Name(node->elements[e]);
        if (name != nullptr) text += name;
        text += ' ';
      }
    }
    text += '\n';
  };
  const std::size_t entries = n - 1;
  FormatInOrder(
      (entries + kEntriesPerPiece - 1) / kEntriesPerPiece, threads,
      [&](std::size_t piece, std::string& text) {
        const std::size_t first = 1 + piece * kEntriesPerPiece;
        const std::size_t last = std::min(n, first + kEntriesPerPiece);
        for (std::size_t i = first; i < last; ++i) entry(text, i);
      },
      [&](std::string_view text) {
        os.write(text.data(), static_cast<std::streamsize>(text.size()));
        return true;
      });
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
