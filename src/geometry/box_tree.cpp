#include "geometry/box_tree.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/parallel_for.h"

namespace zavo {

namespace {

// A coordinate for ordering: NaN counts as 0, so that the order stays strict.
double Ordered(double v) { return std::isnan(v) ? 0.0 : v; }

double Axis(const Point3D& p, int axis) { return axis == 0 ? p.x : (axis == 1 ? p.y : p.z); }

// Subtrees of at most this many items are built by one thread.
constexpr std::uint32_t kTaskItems = 4096;

}  // namespace

std::uint32_t BoxTree::Nodes(std::uint32_t items) {
  if (items <= kLeafSize) return 1;
  return 1 + Nodes(items / 2) + Nodes(items - items / 2);
}

BoxTree::BoxTree(std::vector<GEO_Box> boxes, int threads) : boxes_(std::move(boxes)) {
  // A box with a NaN limit holds no point: its item is left out, so that it
  // cannot spoil the boxes of the nodes above it.
  const auto total = static_cast<std::uint32_t>(boxes_.size());
  std::vector<Point3D> centres(total);
  for (std::uint32_t i = 0; i < total; ++i) {
    const GEO_Box& b = boxes_[i];
    bool plain = true;
    for (const double v : {b.xmin, b.xmax, b.ymin, b.ymax, b.zmin, b.zmax}) plain = plain && !std::isnan(v);
    if (!plain) continue;
    items_.push_back(i);
    centres[i] = {Ordered(b.xmin * 0.5 + b.xmax * 0.5), Ordered(b.ymin * 0.5 + b.ymax * 0.5),
                  Ordered(b.zmin * 0.5 + b.zmax * 0.5)};
  }
  const auto n = static_cast<std::uint32_t>(items_.size());
  if (n == 0) return;
  nodes_.resize(Nodes(n));
  // The top of the tree on this thread, the subtrees below it on the threads,
  // then the boxes of the top.
  std::vector<Range> subtrees;
  Split(0, 1, 0, n, centres, &subtrees);
  ParallelFor(subtrees.size(), threads, [&](std::size_t k) {
    const Range& r = subtrees[k];
    Split(r.node, r.children, r.begin, r.end, centres, nullptr);
  });
  JoinTop(0, n);
}

void BoxTree::Split(std::uint32_t node, std::uint32_t children, std::uint32_t begin, std::uint32_t end,
                    const std::vector<Point3D>& centres, std::vector<Range>* subtrees) {
  Node& here = nodes_[node];
  if (end - begin <= kLeafSize) {
    here.first = begin;
    here.count = end - begin;
    here.box = boxes_[items_[begin]];
    for (std::uint32_t k = begin + 1; k < end; ++k) here.box.ExtendBox(boxes_[items_[k]]);
    return;
  }
  if (subtrees != nullptr && end - begin <= kTaskItems) {
    subtrees->push_back({node, children, begin, end});
    return;
  }
  Point3D lo = centres[items_[begin]], hi = lo;
  for (std::uint32_t k = begin + 1; k < end; ++k) {
    const Point3D& c = centres[items_[k]];
    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y), std::min(lo.z, c.z)};
    hi = {std::max(hi.x, c.x), std::max(hi.y, c.y), std::max(hi.z, c.z)};
  }
  const Point3D spread = hi - lo;
  const int axis = spread.x >= spread.y && spread.x >= spread.z ? 0 : (spread.y >= spread.z ? 1 : 2);
  const std::uint32_t middle = begin + (end - begin) / 2;
  std::nth_element(items_.begin() + begin, items_.begin() + middle, items_.begin() + end,
                   [&centres, axis](std::uint32_t a, std::uint32_t b) {
                     const double ca = Axis(centres[a], axis), cb = Axis(centres[b], axis);
                     return ca < cb || (ca == cb && a < b);
                   });
  here.first = children;
  here.count = 0;
  // The children side by side; the left one's descendants next, then the
  // right one's.
  Split(children, children + 2, begin, middle, centres, subtrees);
  Split(children + 1, children + 1 + Nodes(middle - begin), middle, end, centres, subtrees);
  if (subtrees == nullptr) {
    here.box = nodes_[children].box;
    here.box.ExtendBox(nodes_[children + 1].box);
  }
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
