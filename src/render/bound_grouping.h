#pragma once

// The members of the global-hierarchy builders' grouping searches: the
// bounding volumes of elements or nodes, weighed as the builders weigh them
// (zavo::UnionVolume). Plain boxes within the index's range are searched
// through the tree of zavo::GroupingIndex; any other volume makes the
// searches scan.

#include "geometry/grouping_index.h"
#include "render/bound_union.h"

namespace zavo {

struct BoundGrouping {
  using Item = BoundRef;
  // A bounded member is a plain box with min <= max on every axis: its box
  // tells all a union with it needs.
  using Slot = GEO_Box;
  static GEO_Box BoxOf(const BoundRef& ref) { return ref.box; }
  static double UnionVolume(const BoundRef& with, const BoundRef& member) { return zavo::UnionVolume(with, member); }
  static bool Bounded(const BoundRef& ref) { return ref.plain && BoundedBox(ref.box); }
  static GEO_Box SlotOf(const BoundRef& ref) { return ref.box; }
  static GEO_Box BoxOfSlot(const GEO_Box& box) { return box; }
  static double UnionVolumeWithSlot(const BoundRef& with, const GEO_Box& member) {
    return zavo::UnionVolumeWithBox(with, member);
  }
};

using BoundGroupingIndex = GroupingIndex<BoundGrouping>;

}  // namespace zavo
