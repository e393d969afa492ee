#pragma once

// What the readers of the hierarchy cache "<scene>.qz_" make of its text
// before the tree is checked and made: the entries in text order, each with
// its run of items (the leaves' names matched to the elements of the object
// sequence through a CacheNameTable). Both readers (the scanner's, for any
// text, and the one of the text as SaveGlobalHierarchy writes it) fill the
// same entries, and TreeOfEntries makes the one tree of them.

#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/bounding_object.h"
#include "render/seq_graphic_object.h"
#include "scene/trace_data.h"

namespace zavo {

// One entry as read: its index, level link, kind and run of items (child
// indices, or element indices of the sequence: [first, first + count) of
// CacheEntries::items), and its bound's box.
struct CacheEntry {
  GEO_Box box;
  int index = 0;
  int link = 0;
  std::uint32_t first = 0;
  std::uint32_t count : 31 = 0;
  bool interior : 1 = false;
};

// The entries of a text in text order, the items of every entry one after
// the other, N and the root's index. A plain box bound (what the system's box
// reader makes) is kept as its box alone; any other bound also as its volume,
// at the entry's place in volumes (which is empty while every bound is plain).
struct CacheEntries {
  std::vector<CacheEntry> entries;
  std::vector<std::uint32_t> items;
  std::vector<std::unique_ptr<BoundingObject>> volumes;
  int n = 0;
  int root = 0;

  // Keeps the bound of entries[e] as said above.
  void SetBound(std::size_t e, std::unique_ptr<BoundingObject> bound);
  // The volume of entries[e]; null for a plain box.
  BoundingObject* Volume(std::size_t e) const { return e < volumes.size() ? volumes[e].get() : nullptr; }
};

// The tree of entries read whole (every leaf item an element matched by
// name), or null when they do not make the tree LoadGlobalHierarchy accepts:
// an element not matched, an index filled twice or not at all, a node not
// reached from the root exactly once or too deep, a bound that does not hold
// what lies below it within the rounding of its digits. The bounds that lost
// that little are widened. The entries' volumes are taken over.
GlobalHierarchyPtr TreeOfEntries(CacheEntries& read, const SeqGraphicObject& objects);

}  // namespace zavo
