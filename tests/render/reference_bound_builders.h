#pragma once

// The global-hierarchy builders as first written: every partner and joiner
// search scans all free members (the grid-first leaves scan the cells near
// the seed). Kept as the reference that the builders of
// render/bound_hier_builder.h and render/bound_hier_builder2.h must match tree
// for tree, cache file for cache file; quadratic, so only for tests and
// benchmarks.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <ios>
#include <memory>
#include <numeric>
#include <ostream>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/runtime_error_box.h"
#include "geometry/box.h"
#include "geometry/geo_text.h"
#include "geometry/grid.h"
#include "geometry/log_support.h"
#include "geometry/real_text.h"
#include "geometry/selection_order.h"
#include "render/global_hier_builder_base.h"
#include "render/seq_graphic_object.h"

namespace zavo::reference {

class ReferenceBoundHierBuilder : public zavo::GlobalHierBuilderBase,
                                                                     public LogSupport {
public:
  using zavo::GlobalHierBuilderBase::GlobalHierBuilderBase;

  // The tree over every element of the sequence; null when it is empty.
  zavo::GlobalHierarchyPtr Build(double factor);

  // Groups the nodes of the current level (in level-link order; the vector
  // owns them and gives them up) into the nodes of the next level, chained in
  // the order made; the current level number grows by one. The level must
  // not be empty.
  Level BuildNextLevel(Level level, double factor);

private:
  Level BuildLeaves(double factor);
  // Writes the level to the log while it is on.
  void WriteLevel(const Level& level);

  // The elements not yet placed, in ascending order; while the upper levels
  // are grouped, the positions of the nodes not yet placed.
  std::vector<std::uint32_t> free_;
  std::vector<std::uint32_t> members_;
  // For the log: the elements' indices, and the positions of the nodes of the
  // level written last.
  std::unordered_map<const CG_GraphicObjectQZData*, std::uint32_t> elementIndex_;
  std::unordered_map<const zavo::GlobalHierNode*, std::size_t> below_;
};

class ReferenceBoundHierBuilder2 : public zavo::GlobalHierBuilderBase {
public:
  using zavo::GlobalHierBuilderBase::GlobalHierBuilderBase;

  // The seed order ("_general_hsort"; default 1).
  void SetSeedOrder(std::int32_t order) { seedOrder_ = order; }
  std::int32_t SeedOrder() const { return seedOrder_; }
  // Cells along each axis of the grid ("_general_grid_dim"; default 30).
  void SetGridDimension(std::int32_t dimension) { gridDimension_ = dimension; }
  std::int32_t GridDimension() const { return gridDimension_; }

  // The grid-first tree over every element; null when there is none.
  zavo::GlobalHierarchyPtr Build(double factor);
  // The median-split tree over every element; null when there is none.
  zavo::GlobalHierarchyPtr BuildMedian();

  // Groups the nodes of the current level (in level-link order; the vector
  // owns them and gives them up) into the nodes of the next level, chained in
  // the order made; the current level number grows by one. The level must
  // not be empty.
  Level BuildNextLevel(Level level, double factor);

  // The box the grid is made over for a union box: flat axes made as said
  // above.
  static GEO_Box GridBox(const GEO_Box& all);

private:
  Level BuildLeaves(double factor);
  zavo::GlobalHierarchyPtr MedianNode(const std::uint32_t* run, std::uint32_t count);
  void WriteGridLog(const Level& leaves) const;
  // The seed key of an element or node under orders 1 and 2.
  double SeedKey(const zavo::BoundRef& ref) const;

  std::int32_t seedOrder_ = 1;
  std::int32_t gridDimension_ = 30;
  std::vector<std::uint32_t> members_;
};




namespace pairing {

// The position of the partner among free[1 ..]: the least union volume with
// the seed, the earliest of equals; 0 when there is none.
inline std::size_t FindPartner(const std::vector<std::uint32_t>& free, const zavo::GlobalHierBuilderBase::Refs& refs,
                        const zavo::BoundRef& seed) {
  std::size_t partnerAt = 0;
  double best = 0.0;
  for (std::size_t p = 1; p < free.size(); ++p) {
    const double v = zavo::UnionVolume(seed, refs[free[p]]);
    if (partnerAt == 0 || v < best) {
      partnerAt = p;
      best = v;
    }
  }
  return partnerAt;
}

// With seed free[0] and its partner at partnerAt: the group's members (seed,
// partner, joiners in order) and bound; free keeps the others.
inline void FormGroup(std::vector<std::uint32_t>& free, std::size_t partnerAt, const zavo::GlobalHierBuilderBase::Refs& refs,
               double factor, std::vector<std::uint32_t>& members, std::unique_ptr<zavo::BoundUnion>& bound) {
  const std::uint32_t seed = free[0];
  const std::uint32_t partner = free[partnerAt];
  const zavo::BoundUnion pair(refs[seed], refs[partner]);
  const zavo::BoundRef p = pair.Ref();
  const double limit = factor * zavo::VolumeOf(p);
  bound = std::make_unique<zavo::BoundUnion>(refs[seed], refs[partner]);
  members.assign({seed, partner});
  std::size_t kept = 0;
  for (std::size_t q = 1; q < free.size(); ++q) {
    if (q == partnerAt) continue;
    const std::uint32_t k = free[q];
    if (limit > zavo::UnionVolume(p, refs[k])) {
      bound->Add(refs[k]);
      members.push_back(k);
    } else {
      free[kept++] = k;
    }
  }
  free.resize(kept);
}

}  // namespace pairing

inline zavo::GlobalHierarchyPtr ReferenceBoundHierBuilder::Build(double factor) {
  if (ElementCount() == 0) return nullptr;
  TakeElements();
  level_ = 0;
  elementIndex_.clear();
  below_.clear();
  if (Log() != nullptr) {
    for (std::uint32_t i = 0; i < ElementCount(); ++i) elementIndex_.try_emplace((*objects_)[i], i);
  }
  Level level = BuildLeaves(factor);
  refs_.clear();
  WriteLevel(level);
  while (level.size() > 1) {
    Status("hierarchy level " + std::to_string(level_ + 1));
    level = BuildNextLevel(std::move(level), factor);
    WriteLevel(level);
  }
  elementIndex_.clear();
  below_.clear();
  return std::move(level[0]);
}

inline ReferenceBoundHierBuilder::Level ReferenceBoundHierBuilder::BuildLeaves(double factor) {
  const std::uint32_t n = ElementCount();
  free_.resize(n);
  for (std::uint32_t i = 0; i < n; ++i) free_[i] = i;
  Level leaves;
  while (!free_.empty()) {
    const std::uint32_t seed = free_[0];
    Status(LevelText(0, seed, n));
    const std::size_t partnerAt = pairing::FindPartner(free_, refs_, refs_[seed]);
    if (partnerAt == 0) {
      free_.clear();
      members_.assign({seed});
      zavo::BoundUnion bound(refs_[seed]);
      leaves.push_back(NewLeaf(members_, bound));
      continue;
    }
    std::unique_ptr<zavo::BoundUnion> bound;
    pairing::FormGroup(free_, partnerAt, refs_, factor, members_, bound);
    leaves.push_back(NewLeaf(members_, *bound));
  }
  LinkLevel(leaves);
  return leaves;
}

inline ReferenceBoundHierBuilder::Level ReferenceBoundHierBuilder::BuildNextLevel(Level level, double factor) {
  if (level.empty()) RuntimeErrorBox("BoundHierBuilder::BuildNextLevel");
  const Refs refs = BoundsOf(level);
  const auto m = static_cast<std::uint32_t>(level.size());
  free_.resize(m);
  for (std::uint32_t i = 0; i < m; ++i) free_[i] = i;
  Level next;
  while (!free_.empty()) {
    const std::uint32_t seed = free_[0];
    Status(LevelText(level_ + 1, seed, m));
    const std::size_t partnerAt = pairing::FindPartner(free_, refs, refs[seed]);
    if (partnerAt == 0) {
      free_.clear();
      members_.assign({seed});
      zavo::BoundUnion bound(refs[seed]);
      next.push_back(NewParent(level, members_, bound));
      continue;
    }
    std::unique_ptr<zavo::BoundUnion> bound;
    pairing::FormGroup(free_, partnerAt, refs, factor, members_, bound);
    next.push_back(NewParent(level, members_, *bound));
  }
  ++level_;
  LinkLevel(next);
  return next;
}

inline void ReferenceBoundHierBuilder::WriteLevel(const Level& level) {
  std::ostream* os = Log();
  if (os == nullptr) return;
  *os << "level = " << std::to_string(level_) << "\n\n";
  for (std::size_t i = 0; i < level.size(); ++i) {
    const zavo::GlobalHierNode* node = level[i].get();
    *os << "S) " << zavo::NodeIdentity(i) << "  (";
    WriteBound(*os, *node->box);
    *os << ")\nV=";
    zavo::WriteReal(*os, node->box->Volume());
    *os << "\n[ ";
    if (node->children.Count() > 0) {
      // A child's identity is its position in the level below.
      for (std::uint32_t c = 0; c < node->children.Count(); ++c) {
        if (c > 0) *os << " , ";
        const auto it = below_.find(node->children[c]);
        *os << (it != below_.end() ? zavo::NodeIdentity(it->second) : std::string("?"));
      }
    } else {
      for (std::uint32_t e = 0; e < node->elements.Count(); ++e) {
        if (e > 0) *os << " , ";
        const auto it = elementIndex_.find(node->elements[e]);
        *os << (it != elementIndex_.end() ? std::to_string(it->second) : std::string("?"));
      }
    }
    *os << " ]\n";
  }
  below_.clear();
  for (std::size_t i = 0; i < level.size(); ++i) below_[level[i].get()] = i;
}





namespace gridfirst {

using ElementGrid = Grid<std::uint32_t>;

// The seeds of one level in the order the seed order gives them. Positions
// only ever become taken, so the first position of the order that is not
// taken is the seed: the first free one (order 0), or the free one of least
// key, the first of equals. Keys that are not numbers have no order: then
// every seed is looked for among all positions.
class SeedPicker {
public:
  // Order 0 when keys is empty.
  explicit SeedPicker(std::vector<double> keys, std::size_t count) : keys_(std::move(keys)), count_(count) {
    if (keys_.empty()) return;
    scan_ = std::any_of(keys_.begin(), keys_.end(), [](double k) { return std::isnan(k); });
    if (scan_) return;
    order_.resize(count_);
    std::iota(order_.begin(), order_.end(), std::size_t{0});
    std::stable_sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) { return keys_[a] < keys_[b]; });
  }

  // The next seed, or -1 when every position is taken.
  template <class Taken>
  long Next(const Taken& taken) {
    if (scan_) {
      long best = -1;
      for (std::size_t p = 0; p < count_; ++p) {
        if (taken(p)) continue;
        if (best < 0 || keys_[p] < keys_[static_cast<std::size_t>(best)]) best = static_cast<long>(p);
      }
      return best;
    }
    const bool keyed = !keys_.empty();
    while (cursor_ < count_ && taken(keyed ? order_[cursor_] : cursor_)) ++cursor_;
    if (cursor_ == count_) return -1;
    return static_cast<long>(keyed ? order_[cursor_] : cursor_);
  }

private:
  std::vector<double> keys_;
  std::size_t count_;
  bool scan_ = false;
  std::vector<std::size_t> order_;
  std::size_t cursor_ = 0;
};

inline double Min(const GEO_Box& b, int axis) { return axis == 0 ? b.xmin : (axis == 1 ? b.ymin : b.zmin); }

}  // namespace gridfirst

inline GEO_Box ReferenceBoundHierBuilder2::GridBox(const GEO_Box& all) {
  double lo[3] = {all.xmin, all.ymin, all.zmin};
  double hi[3] = {all.xmax, all.ymax, all.zmax};
  double largest = 0.0;
  for (int a = 0; a < 3; ++a) {
    if (hi[a] - lo[a] > largest) largest = hi[a] - lo[a];
  }
  if (!(largest > 0.0)) largest = 1.0;
  for (int a = 0; a < 3; ++a) {
    if (hi[a] - lo[a] > 0.0) continue;
    lo[a] -= largest / 2;
    hi[a] += largest / 2;
  }
  return {lo[0], hi[0], lo[1], hi[1], lo[2], hi[2]};
}

inline double ReferenceBoundHierBuilder2::SeedKey(const zavo::BoundRef& ref) const {
  if (seedOrder_ == 2) {
    const GEO_Box& b = ref.box;
    double side = b.xmax - b.xmin;
    if (b.ymax - b.ymin > side) side = b.ymax - b.ymin;
    if (b.zmax - b.zmin > side) side = b.zmax - b.zmin;
    return side;
  }
  return zavo::VolumeOf(ref);  // order 1, and any order but 0 and 2
}

inline zavo::GlobalHierarchyPtr ReferenceBoundHierBuilder2::Build(double factor) {
  if (ElementCount() == 0) return nullptr;
  TakeElements();
  level_ = 0;
  Level level = BuildLeaves(factor);
  refs_.clear();
  WriteGridLog(level);
  while (level.size() > 1) {
    Status("hierarchy level " + std::to_string(level_ + 1));
    level = BuildNextLevel(std::move(level), factor);
  }
  return std::move(level[0]);
}

inline ReferenceBoundHierBuilder2::Level ReferenceBoundHierBuilder2::BuildLeaves(double factor) {
  const std::uint32_t n = ElementCount();
  Status("Creating grid");
  GEO_Box all = refs_[0].box;
  for (std::uint32_t i = 1; i < n; ++i) all = zavo::UnionOfBoxes(all, refs_[i].box);
  const int dimension = std::clamp(gridDimension_, 2, gridfirst::ElementGrid::kMaxDimension);
  gridfirst::ElementGrid grid(dimension, GridBox(all));
  for (std::uint32_t i = 0; i < n; ++i) grid.Insert(i, refs_[i].box);
  grid.ClearUsed();

  std::vector<double> keys;
  if (seedOrder_ != 0) {
    keys.resize(n);
    for (std::uint32_t i = 0; i < n; ++i) keys[i] = SeedKey(refs_[i]);
  }
  gridfirst::SeedPicker seeds(std::move(keys), n);
  const auto taken = [&](std::size_t p) { return grid.Used(static_cast<std::uint32_t>(p)); };
  long placed = 0;
  Level leaves;
  for (long s = seeds.Next(taken); s >= 0; s = seeds.Next(taken)) {
    const auto seed = static_cast<std::uint32_t>(s);
    ++placed;
    Status(LevelText(0, static_cast<double>(placed), n) + "  [" + std::to_string(seed) + "]");
    grid.SetUsed(seed);
    grid.ClearMarks();
    long partner = -1;
    double best = 0.0;
    grid.VisitFresh(refs_[seed].box, [&](std::uint32_t number) {
      const double v = zavo::UnionVolume(refs_[seed], refs_[number]);
      if (partner < 0 || v < best) {
        partner = number;
        best = v;
      }
    });
    if (partner < 0) {
      members_.assign({seed});
      zavo::BoundUnion bound(refs_[seed]);
      leaves.push_back(NewLeaf(members_, bound));
      continue;
    }
    const auto p = static_cast<std::uint32_t>(partner);
    ++placed;
    grid.SetUsed(p);
    const zavo::BoundUnion pair(refs_[seed], refs_[p]);
    const zavo::BoundRef pairRef = pair.Ref();
    const double limit = factor * zavo::VolumeOf(pairRef);
    zavo::BoundUnion bound(refs_[seed], refs_[p]);
    members_.assign({seed, p});
    grid.ClearMarks();
    grid.VisitFresh(pairRef.box, [&](std::uint32_t number) {
      if (limit > zavo::UnionVolume(pairRef, refs_[number])) {
        grid.SetUsed(number);
        ++placed;
        bound.Add(refs_[number]);
        members_.push_back(number);
      }
    });
    leaves.push_back(NewLeaf(members_, bound));
  }
  LinkLevel(leaves);
  return leaves;
}

inline ReferenceBoundHierBuilder2::Level ReferenceBoundHierBuilder2::BuildNextLevel(Level level, double factor) {
  if (level.empty()) RuntimeErrorBox("BoundHierBuilder2::BuildNextLevel");
  const Refs refs = BoundsOf(level);
  const auto m = static_cast<std::uint32_t>(level.size());
  std::vector<double> keys;
  if (seedOrder_ != 0) {
    keys.resize(m);
    for (std::uint32_t i = 0; i < m; ++i) keys[i] = SeedKey(refs[i]);
  }
  gridfirst::SeedPicker seeds(std::move(keys), m);
  std::vector<char> placedFlag(m, 0);
  const auto taken = [&](std::size_t p) { return placedFlag[p] != 0; };
  // The positions not yet placed, ascending.
  std::vector<std::uint32_t> remaining(m);
  std::iota(remaining.begin(), remaining.end(), 0u);
  long placed = 0;
  Level next;
  for (long s = seeds.Next(taken); s >= 0; s = seeds.Next(taken)) {
    const auto seed = static_cast<std::uint32_t>(s);
    ++placed;
    Status(LevelText(level_ + 1, static_cast<double>(placed), m));
    placedFlag[seed] = 1;
    const std::size_t at =
        static_cast<std::size_t>(std::lower_bound(remaining.begin(), remaining.end(), seed) - remaining.begin());
    // Partner and joiners come from after the seed's place only.
    std::size_t partnerAt = 0;
    double best = 0.0;
    for (std::size_t r = at + 1; r < remaining.size(); ++r) {
      const double v = zavo::UnionVolume(refs[seed], refs[remaining[r]]);
      if (partnerAt == 0 || v < best) {
        partnerAt = r;
        best = v;
      }
    }
    if (partnerAt == 0) {
      remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(at));
      members_.assign({seed});
      zavo::BoundUnion bound(refs[seed]);
      next.push_back(NewParent(level, members_, bound));
      continue;
    }
    const std::uint32_t partner = remaining[partnerAt];
    placedFlag[partner] = 1;
    ++placed;
    const zavo::BoundUnion pair(refs[seed], refs[partner]);
    const zavo::BoundRef pairRef = pair.Ref();
    const double limit = factor * zavo::VolumeOf(pairRef);
    zavo::BoundUnion bound(refs[seed], refs[partner]);
    members_.assign({seed, partner});
    std::size_t kept = at;
    for (std::size_t r = at + 1; r < remaining.size(); ++r) {
      if (r == partnerAt) continue;
      const std::uint32_t position = remaining[r];
      if (limit > zavo::UnionVolume(pairRef, refs[position])) {
        placedFlag[position] = 1;
        ++placed;
        bound.Add(refs[position]);
        members_.push_back(position);
      } else {
        remaining[kept++] = position;
      }
    }
    remaining.resize(kept);
    next.push_back(NewParent(level, members_, bound));
  }
  ++level_;
  LinkLevel(next);
  return next;
}

inline zavo::GlobalHierarchyPtr ReferenceBoundHierBuilder2::BuildMedian() {
  const std::uint32_t n = ElementCount();
  if (n == 0) return nullptr;
  TakeElements();
  std::vector<std::uint32_t> run(n);
  std::iota(run.begin(), run.end(), 0u);
  zavo::GlobalHierarchyPtr root = MedianNode(run.data(), n);
  refs_.clear();
  return root;
}

inline zavo::GlobalHierarchyPtr ReferenceBoundHierBuilder2::MedianNode(const std::uint32_t* run, std::uint32_t count) {
  zavo::BoundUnion bound(refs_[run[0]]);
  GEO_Box box = refs_[run[0]].box;
  for (std::uint32_t i = 1; i < count; ++i) {
    bound.Add(refs_[run[i]]);
    GEO_Box::Union(box, box, refs_[run[i]].box);
  }
  if (count <= 4) {
    const std::vector<std::uint32_t> members(run, run + count);
    return NewLeaf(members, bound);
  }
  zavo::GlobalHierarchyPtr node(new zavo::GlobalHierNode);
  node->box = bound.Take().release();

  const double ex = box.xmax - box.xmin;
  const double ey = box.ymax - box.ymin;
  const double ez = box.zmax - box.zmin;
  int axis = 0;
  double widest = ex;
  if (ey > widest) {
    axis = 1;
    widest = ey;
  }
  if (ez > widest) axis = 2;

  std::vector<std::uint32_t> order(run, run + count);
  {
    std::vector<double> keys(count);
    for (std::uint32_t i = 0; i < count; ++i) keys[i] = gridfirst::Min(refs_[order[i]].box, axis);
    zavo::SelectionSortByKey(order.data(), keys.data(), count);
  }
  const std::uint32_t half = count / 2;
  node->children.SetSize(2);
  node->children[0] = MedianNode(order.data(), half).release();
  node->children[1] = MedianNode(order.data() + half, count - half).release();
  return node;
}

inline void ReferenceBoundHierBuilder2::WriteGridLog(const Level& leaves) const {
  std::ofstream os("hierbl2.log", std::ios::out | std::ios::trunc);
  if (!os) return;  // a diagnostic file: not writing it is no failure
  std::unordered_map<const CG_GraphicObjectQZData*, std::uint32_t> index;
  for (std::uint32_t i = 0; i < ElementCount(); ++i) index.try_emplace((*objects_)[i], i);
  for (std::size_t l = 0; l < leaves.size(); ++l) {
    const zavo::GlobalHierNode* leaf = leaves[l].get();
    os << "S) " << zavo::NodeIdentity(l) << "  (";
    WriteBound(os, *leaf->box);
    os << ")\nV=";
    zavo::WriteReal(os, leaf->box->Volume());
    os << "\n[ ";
    for (std::uint32_t e = 0; e < leaf->elements.Count(); ++e) {
      if (e > 0) os << " , ";
      os << std::to_string(index[leaf->elements[e]]);
    }
    os << " ]\n";
  }
}

}  // namespace zavo::reference
