#include "render/global_hier_file.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <ios>
#include <istream>
#include <ostream>
#include <span>
#include <streambuf>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "foundation/atomic_file.h"
#include "foundation/ordered_pieces.h"
#include "geometry/bounding_box_text.h"
#include "geometry/bounding_object.h"
#include "geometry/geo_text.h"
#include "render/count_text.h"
#include "render/hier_cache_numbers.h"
#include "render/hier_cache_readers.h"

namespace zavo {

namespace {

// Entries formatted as one piece: some 50 KiB of text.
constexpr std::size_t kEntriesPerPiece = 256;

// Room for a number and the character after it.
constexpr std::size_t kNumberMax = kCountTextMax;
// The room made in the buffer before an entry: its index, its bound and
// the next four numbers always fit.
constexpr std::size_t kEntryRoom = 1024;
static_assert(kEntryRoom >= 4 * kNumberMax + kBoxBoundMax + 8);
// The buffer that gathers a piece's entries: a few of them, copied to the
// text together in small copies.
constexpr std::size_t kBuffer = 4000;
// The room a piece's text is given at once: most pieces fit.
constexpr std::size_t kPieceRoom = 48 * 1024;

}  // namespace

void SaveGlobalHierarchy(std::ostream& os, const GlobalHierNode* root, int threads) {
  SaveGlobalHierarchy(os, HierCacheNumbers(root, threads), threads);
}

void SaveGlobalHierarchy(std::ostream& os, const HierCacheNumbers& numbers, int threads) {
  const auto indexOf = [&](const GlobalHierNode* node) -> std::size_t { return numbers.Of(node); };
  const std::size_t n = numbers.Count();
  char header[kNumberMax + 2];
  char* end = PutCount(header, n, '\n');
  *end++ = n > 1 ? '1' : '0';
  *end++ = '\n';
  os.write(header, end - header);

  // The entries of a piece are gathered in a buffer, which goes to the
  // piece's text whenever what comes next might not fit.
  const auto piece = [&](std::size_t first, std::size_t last, std::string& text) {
    text.reserve(kPieceRoom);
    char buffer[kBuffer];
    char* p = buffer;
    // Room for `size` more characters, the buffer emptied into the text if
    // need be.
    const auto room = [&](std::size_t size) {
      if (static_cast<std::size_t>(buffer + kBuffer - p) >= size) return;
      text.append(buffer, p);
      p = buffer;
    };
    // What the entries read is gathered first, pass by pass over the
    // piece's nodes, each pass asking for the memory the next one reads, so
    // that the processor waits for many at once: the nodes; their volumes,
    // their arrays and the places of their level links' numbers; those
    // numbers, and the elements; their objects; and their names.
    constexpr std::uint32_t kElementsAsked = 8;  // of a leaf, at most
    for (std::size_t i = first; i < last; ++i) __builtin_prefetch(numbers.Node(i));
    for (std::size_t i = first; i < last; ++i) {
      const GlobalHierNode* node = numbers.Node(i);
      __builtin_prefetch(node->box);
      __builtin_prefetch(node->elements.Data());
      if (node->children.Count() > 0) __builtin_prefetch(node->children.Data());
      numbers.PrefetchOf(node->next);
    }
    std::uint32_t nexts[kEntriesPerPiece];
    for (std::size_t i = first; i < last; ++i) {
      const GlobalHierNode* node = numbers.Node(i);
      nexts[i - first] = numbers.Of(node->next);
      const std::uint32_t count = std::min(node->elements.Count(), kElementsAsked);
      for (std::uint32_t e = 0; e < count; ++e) __builtin_prefetch(node->elements[e]);
    }
    for (std::size_t i = first; i < last; ++i) {
      const GlobalHierNode* node = numbers.Node(i);
      const std::uint32_t count = std::min(node->elements.Count(), kElementsAsked);
      for (std::uint32_t e = 0; e < count; ++e) {
        if (const CG_GraphicObjectQZData* entry = node->elements[e]) __builtin_prefetch(entry->object);
      }
    }
    for (std::size_t i = first; i < last; ++i) {
      const GlobalHierNode* node = numbers.Node(i);
      const std::uint32_t count = std::min(node->elements.Count(), kElementsAsked);
      for (std::uint32_t e = 0; e < count; ++e) {
        if (const char* name = BoundContMan::Name(node->elements[e])) __builtin_prefetch(name);
      }
    }
    const bool ends = numbers.HasEnds();
    for (std::size_t i = first; i < last; ++i) {
      const GlobalHierNode* node = numbers.Node(i);
      room(kEntryRoom);
      p = PutCount(p, i, '\n');
      if (node->box != nullptr) {
        if (typeid(*node->box) == typeid(BoundingBox)) {
          p = PutBoxBound(p, static_cast<const BoundingBox&>(*node->box).box);
        } else {
          text.append(buffer, p);
          p = buffer;
          AppendBound(text, *node->box);
        }
      }
      *p++ = '\n';
      p = PutCount(p, nexts[i - first], '\n');
      if (node->children.Count() > 0) {
        *p++ = '1';
        *p++ = '\n';
        p = PutCount(p, node->children.Count(), '\n');
        if (ends) {
          // In a tree each child that is there follows the subtree of the
          // one before.
          std::size_t child = i + 1;
          for (std::uint32_t c = 0; c < node->children.Count(); ++c) {
            room(kNumberMax);
            if (node->children[c] == nullptr) {
              p = PutCount(p, 0, ' ');
            } else {
              p = PutCount(p, child, ' ');
              child = numbers.End(child);
            }
          }
        } else {
          for (std::uint32_t c = 0; c < node->children.Count(); ++c) {
            room(kNumberMax);
            p = PutCount(p, indexOf(node->children[c]), ' ');
          }
        }
      } else {
        *p++ = '0';
        *p++ = '\n';
        p = PutCount(p, node->elements.Count(), '\n');
        for (std::uint32_t e = 0; e < node->elements.Count(); ++e) {
          const char* name = BoundContMan::Name(node->elements[e]);
          const std::size_t length = name != nullptr ? std::strlen(name) : 0;
          room(length + 1);
          if (length + 1 > kBuffer) {
            text.append(name, length);
          } else if (length > 0) {
            std::memcpy(p, name, length);
            p += length;
          }
          *p++ = ' ';
        }
      }
      room(1);
      *p++ = '\n';
    }
    text.append(buffer, p);
  };
  const std::size_t entries = n - 1;
  FormatRunsInOrder(
      (entries + kEntriesPerPiece - 1) / kEntriesPerPiece, threads, kFileRun,
      [&](std::size_t index, std::string& text) {
        const std::size_t first = 1 + index * kEntriesPerPiece;
        piece(first, std::min(n, first + kEntriesPerPiece), text);
      },
      [&os](std::span<const std::string_view> texts) { return WriteTexts(os, texts); });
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
