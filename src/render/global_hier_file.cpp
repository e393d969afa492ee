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

namespace {

// A text read from memory is at most this long for a sequence of so many
// elements: many times what a tree over them takes as SaveGlobalHierarchy
// writes it. A longer text is read from its stream by the scanned reader.
std::streamoff MemoryLimit(std::uint32_t elements) {
  return (std::streamoff{1} << 20) + std::streamoff{4096} * elements;
}

// The rest of the stream as one text, when its length is known and within
// the limit; false, with nothing read, otherwise.
bool ReadWhole(std::istream& in, std::streamoff limit, std::string& text) {
  std::streambuf* const buffer = in.rdbuf();
  if (buffer == nullptr) return false;
  const std::streampos here = buffer->pubseekoff(0, std::ios::cur, std::ios::in);
  if (here == std::streampos(-1)) return false;
  const std::streampos end = buffer->pubseekoff(0, std::ios::end, std::ios::in);
  if (buffer->pubseekpos(here, std::ios::in) != here || end == std::streampos(-1)) return false;
  const std::streamoff length = end - here;
  if (length < 0 || length > limit) return false;
  text.resize(static_cast<std::size_t>(length));
  text.resize(static_cast<std::size_t>(buffer->sgetn(text.data(), length)));
  // A file may have grown since its length was taken.
  char more[4096];
  for (std::streamsize got; (got = buffer->sgetn(more, sizeof more)) > 0;) {
    text.append(more, static_cast<std::size_t>(got));
  }
  return true;
}

// A text in memory as a stream.
class MemoryInput : public std::streambuf {
public:
  explicit MemoryInput(std::string& text) { setg(text.data(), text.data(), text.data() + text.size()); }
};

}  // namespace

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
                                       const List<BoundingObjectModule>& modules, int threads) {
  std::string text;
  if (!ReadWhole(in, MemoryLimit(objects.Count()), text)) return LoadScannedCache(in, objects, modules);
  LayoutLoad load = LoadWrittenCache(text, objects, modules, threads);
  if (load.verdict != LayoutVerdict::kOtherLayout) return std::move(load.tree);
  MemoryInput buffer(text);
  std::istream stream(&buffer);
  return LoadScannedCache(stream, objects, modules);
}

}  // namespace zavo
