#include "geometry/box_tree.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "foundation/parallel_for.h"

namespace zavo {

namespace {

// Subtrees of at most this many items are built by one thread.
constexpr std::uint32_t kTaskItems = 4096;

// Cells along each axis of the Morton order: 2^21, so that the three
// interleaved cell numbers fit in 63 bits.
constexpr int kCellBits = 21;

// The bits of v spread to every third place.
std::uint64_t Spread(std::uint64_t v) {
  v &= 0x1FFFFF;
  v = (v | v << 32) & 0x1F00000000FFFFull;
  v = (v | v << 16) & 0x1F0000FF0000FFull;
  v = (v | v << 8) & 0x100F00F00F00F00Full;
  v = (v | v << 4) & 0x10C30C30C30C30C3ull;
  v = (v | v << 2) & 0x1249249249249249ull;
  return v;
}

// The cell of c within [lo, lo + extent]: 0 for anything not finite in it.
std::uint64_t Cell(double c, double lo, double extent) {
  const double f = (c - lo) / extent * ((1 << kCellBits) - 1);
  if (!(f > 0.0)) return 0;
  if (!(f < (1 << kCellBits) - 1)) return (1 << kCellBits) - 1;
  return static_cast<std::uint64_t>(f);
}

// Sorts the (key, item) pairs by key, equal keys in their order, 16 bits a
// pass.
void RadixSort(std::vector<std::pair<std::uint64_t, std::uint32_t>>& pairs) {
  std::vector<std::pair<std::uint64_t, std::uint32_t>> other(pairs.size());
  for (int shift = 0; shift < 64; shift += 16) {
    std::vector<std::uint32_t> count((1 << 16) + 1, 0);
    for (const auto& p : pairs) ++count[((p.first >> shift) & 0xFFFF) + 1];
    if (count[1] == pairs.size()) continue;  // every digit 0
    for (std::size_t d = 1; d < count.size(); ++d) count[d] += count[d - 1];
    for (const auto& p : pairs) other[count[(p.first >> shift) & 0xFFFF]++] = p;
    pairs.swap(other);
  }
}

}  // namespace

std::uint32_t BoxTree::Nodes(std::uint32_t items) {
  if (items <= kLeafSize) return 1;
  return 1 + Nodes(items / 2) + Nodes(items - items / 2);
}

BoxTree::BoxTree(RawVector<GEO_Box> boxes, int threads, bool alongX) : boxes_(std::move(boxes)) {
  // A box with a NaN limit holds no point: its item is left out, so that it
  // cannot spoil the boxes of the nodes above it.
  std::vector<std::pair<std::uint64_t, std::uint32_t>> order;
  std::array<double, 3> lo{0, 0, 0}, hi{0, 0, 0};
  bool any = false;
  for (std::uint32_t i = 0; i < boxes_.size(); ++i) {
    const GEO_Box& b = boxes_[i];
    bool plain = true;
    for (const double v : {b.xmin, b.xmax, b.ymin, b.ymax, b.zmin, b.zmax}) plain = plain && !std::isnan(v);
    if (!plain) continue;
    order.push_back({0, i});
    const std::array<double, 3> c{b.xmin * 0.5 + b.xmax * 0.5, b.ymin * 0.5 + b.ymax * 0.5, b.zmin * 0.5 + b.zmax * 0.5};
    if (!(std::isfinite(c[0]) && std::isfinite(c[1]) && std::isfinite(c[2]))) continue;
    for (int a = 0; a < 3; ++a) {
      lo[a] = any ? std::min(lo[a], c[a]) : c[a];
      hi[a] = any ? std::max(hi[a], c[a]) : c[a];
    }
    any = true;
  }
  const auto n = static_cast<std::uint32_t>(order.size());
  if (n == 0) return;
  // The items along the Morton order of their centres; the tree halves that
  // order down to the leaves.
  for (auto& [key, item] : order) {
    const GEO_Box& b = boxes_[item];
    const double c[3] = {b.xmin * 0.5 + b.xmax * 0.5, b.ymin * 0.5 + b.ymax * 0.5, b.zmin * 0.5 + b.zmax * 0.5};
    std::uint64_t code = 0;
    for (int a = alongX ? 0 : 1; a < 3; ++a) {
      const double extent = hi[static_cast<std::size_t>(a)] - lo[static_cast<std::size_t>(a)];
      code |= Spread(extent > 0.0 ? Cell(c[a], lo[static_cast<std::size_t>(a)], extent) : 0) << (2 - a);
    }
    key = code;
  }
  RadixSort(order);
  items_.resize(n);
  for (std::uint32_t k = 0; k < n; ++k) items_[k] = order[k].second;

  nodes_.resize(Nodes(n));
  std::vector<Range> subtrees;
  Link({0, 1, 0, n}, subtrees);
  ParallelFor(subtrees.size(), threads, [&](std::size_t k) { Build(subtrees[k]); });
  JoinTop(0, n);
}

void BoxTree::Link(const Range& r, std::vector<Range>& subtrees) {
  if (r.end - r.begin <= kTaskItems) {
    subtrees.push_back(r);
    return;
  }
  nodes_[r.node].first = r.children;
  nodes_[r.node].count = 0;
  const std::uint32_t middle = r.begin + (r.end - r.begin) / 2;
  Link({r.children, r.children + 2, r.begin, middle}, subtrees);
  Link({r.children + 1, r.children + 1 + Nodes(middle - r.begin), middle, r.end}, subtrees);
}

void BoxTree::Build(const Range& r) {
  Node& here = nodes_[r.node];
  if (r.end - r.begin <= kLeafSize) {
    here.first = r.begin;
    here.count = r.end - r.begin;
    here.box = boxes_[items_[r.begin]];
    for (std::uint32_t k = r.begin + 1; k < r.end; ++k) here.box.ExtendBox(boxes_[items_[k]]);
    return;
  }
  here.first = r.children;
  here.count = 0;
  // The children side by side; the left one's descendants next, then the
  // right one's.
  const std::uint32_t middle = r.begin + (r.end - r.begin) / 2;
  Build({r.children, r.children + 2, r.begin, middle});
  Build({r.children + 1, r.children + 1 + Nodes(middle - r.begin), middle, r.end});
  here.box = nodes_[r.children].box;
  here.box.ExtendBox(nodes_[r.children + 1].box);
}

void BoxTree::JoinTop(std::uint32_t node, std::uint32_t items) {
  if (items <= kTaskItems) return;
  Node& here = nodes_[node];
  JoinTop(here.first, items / 2);
  JoinTop(here.first + 1, items - items / 2);
  here.box = nodes_[here.first].box;
  here.box.ExtendBox(nodes_[here.first + 1].box);
}

}  // namespace zavo
