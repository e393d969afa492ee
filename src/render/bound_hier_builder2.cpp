#include "render/bound_hier_builder2.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <ios>
#include <memory>
#include <vector>
#include <numeric>
#include <string>
#include <span>
#include <string_view>
#include <system_error>
#include <utility>

#include "foundation/address_numbers.h"
#include "foundation/ordered_pieces.h"
#include "foundation/parallel_for.h"
#include "foundation/raw_vector.h"
#include "foundation/runtime_error_box.h"
#include "foundation/side_file.h"
#include "foundation/user_break.h"
#include "foundation/work_aside.h"
#include "geometry/geo_text.h"
#include "geometry/grid.h"
#include "geometry/real_text.h"
#include "geometry/seed_order.h"
#include "geometry/selection_order.h"
#include "render/bound_grouping.h"
#include "render/count_text.h"

using Builder2 = BoundHierBuilder2<CG_GraphicObjectQZData*, SeqGraphicObject>;

namespace {

double Min(const GEO_Box& b, int axis) { return axis == 0 ? b.xmin : (axis == 1 ? b.ymin : b.zmin); }

// The union of the boxes of refs (not empty), taken one after the other
// from the first. Of proper boxes every limit is the last of the extreme
// ones, so the unions of blocks taken on threads, united in their order,
// give it too; a box that is not proper sends the union back to one thread.
GEO_Box BoxOfAll(const zavo::GlobalHierBuilderBase::Refs& refs, int threads) {
  const auto n = static_cast<std::uint32_t>(refs.size());
  constexpr std::uint32_t kBlock = 16384;
  const std::uint32_t blocks = (n + kBlock - 1) / kBlock;
  std::vector<GEO_Box> unions(blocks);
  std::vector<std::uint8_t> proper(blocks, 1);
  if (threads > 1 && blocks > 1) {
    zavo::ParallelFor(blocks, threads, [&](std::size_t block) {
      const auto begin = static_cast<std::uint32_t>(block) * kBlock;
      const std::uint32_t end = std::min(n, begin + kBlock);
      GEO_Box u = refs[begin].box;
      bool ok = zavo::IsProper(u);
      for (std::uint32_t i = begin + 1; i < end; ++i) {
        ok = ok && zavo::IsProper(refs[i].box);
        u = zavo::UnionOfBoxes(u, refs[i].box);
      }
      unions[block] = u;
      proper[block] = ok ? 1 : 0;
    });
    if (std::all_of(proper.begin(), proper.end(), [](std::uint8_t p) { return p != 0; })) {
      GEO_Box all = unions[0];
      for (std::uint32_t b = 1; b < blocks; ++b) all = zavo::UnionOfBoxes(all, unions[b]);
      return all;
    }
  }
  GEO_Box all = refs[0].box;
  for (std::uint32_t i = 1; i < n; ++i) all = zavo::UnionOfBoxes(all, refs[i].box);
  return all;
}

}  // namespace

GEO_Box Builder2::GridBox(const GEO_Box& all) {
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

double Builder2::SeedKey(const zavo::BoundRef& ref) const {
  if (seedOrder_ == 2) {
    const GEO_Box& b = ref.box;
    double side = b.xmax - b.xmin;
    if (b.ymax - b.ymin > side) side = b.ymax - b.ymin;
    if (b.zmax - b.zmin > side) side = b.zmax - b.zmin;
    return side;
  }
  return zavo::VolumeOf(ref);  // order 1, and any order but 0 and 2
}

namespace {

// Seeds grouped between two updates of the index's nodes: the members they
// take are only marked until then (the bounds stay lower bounds). The nodes
// are updated before the search of the seed that comes once that many
// seeds have passed.
constexpr int kRefreshEvery = 128;
// Levels of fewer members build their index's tree on one thread.
constexpr std::uint32_t kLeastMembersShared = 2048;

}  // namespace

zavo::GlobalHierarchyPtr Builder2::Build(double factor) {
  if (ElementCount() == 0) return nullptr;
  TakeElements();
  level_ = 0;
  stop_ = {};
  Level level = BuildLeaves(factor);
  // The elements' volumes give their memory back at once: the next levels'
  // bounds take it again, where they would have taken fresh memory.
  Refs().swap(refs_);
  const bool logged = WriteGridLog(level);
  while (level.size() > 1) {
    Status("hierarchy level " + std::to_string(level_ + 1));
    level = BuildNextLevel(std::move(level), factor);
  }
  // The log of a tree that is thrown away goes with it: a break that comes
  // once the log is begun (while the upper levels are built) leaves none.
  if (logged && zavo::BreakRequested()) DropGridLog();
  return std::move(level[0]);
}

zavo::SeedPicker Builder2::Seeds(const Refs& refs) const {
  zavo::RawVector<double> keys;
  const auto n = static_cast<std::uint32_t>(refs.size());
  if (seedOrder_ != 0) {
    keys.resize(n);
    constexpr std::uint32_t kBlock = 16384;
    zavo::ParallelFor((n + kBlock - 1) / kBlock, ThreadsFor(n), [&](std::size_t block) {
      const std::uint32_t end = std::min(n, static_cast<std::uint32_t>(block + 1) * kBlock);
      for (auto i = static_cast<std::uint32_t>(block) * kBlock; i < end; ++i) keys[i] = SeedKey(refs[i]);
    });
  }
  return zavo::SeedPicker(std::move(keys), n, ThreadsFor(n));
}

int Builder2::ThreadsFor(std::uint32_t members) const { return members >= kLeastMembersShared ? threads_ : 1; }

Builder2::Level Builder2::BuildLeaves(double factor) {
  const std::uint32_t n = ElementCount();
  Status("Creating grid");
  const GEO_Box all = BoxOfAll(refs_, ThreadsFor(n));
  const GridSpan span(std::clamp(gridDimension_, 2, kGridMaxDimension), GridBox(all));
  // Each element's cells, on the threads that build the index's tree (the
  // memory first touched there).
  zavo::RawVector<zavo::CellBox> cells(n);
  constexpr std::uint32_t kBlock = 16384;
  zavo::ParallelFor((n + kBlock - 1) / kBlock, ThreadsFor(n), [&](std::size_t block) {
    const std::uint32_t end = std::min(n, static_cast<std::uint32_t>(block + 1) * kBlock);
    for (auto i = static_cast<std::uint32_t>(block) * kBlock; i < end; ++i) {
      cells[i] = zavo::CellBox::Of(span, refs_[i].box);
    }
  });
  zavo::BoundGroupingIndex& index = index_;
  index.Reset(refs_.data(), n, cells.data(), ThreadsFor(n));
  zavo::SeedPicker seeds = Seeds(refs_);
  if (searchesReady_) searchesReady_();
  const auto taken = [&](std::size_t i) { return !index.Free(static_cast<std::uint32_t>(i)); };
  long placed = 0;
  int sinceRefresh = 0;
  const auto refresh = [&] {
    if (sinceRefresh < kRefreshEvery) return;
    index.Refresh();
    sinceRefresh = 0;
  };
  Level leaves;
  for (long s = seeds.Next(taken); s >= 0; s = seeds.Next(taken)) {
    const auto seed = static_cast<std::uint32_t>(s);
    if (stop_()) {
      leaves.push_back(NewLeaf(members_, *GroupRest(index, refs_, members_)));
      break;
    }
    ++placed;
    ReportLevel(0, static_cast<double>(placed), n, seed);
    ++sinceRefresh;
    index.TakeLater(seed);
    zavo::GroupQuery query;
    query.cells = &cells[seed];
    refresh();
    const long partner = index.Partner(refs_[seed], query, seed);
    if (partner < 0) {
      members_.clear();
      members_.push_back(seed);
      zavo::BoundUnion bound(refs_[seed]);
      leaves.push_back(NewLeaf(members_, bound));
      continue;
    }
    const auto p = static_cast<std::uint32_t>(partner);
    ++placed;
    index.TakeLater(p);
    // The pair's bound, grown by the joiners once they are known.
    zavo::BoundUnion bound(refs_[seed], refs_[p]);
    const zavo::BoundRef pairRef = bound.Ref();
    const double limit = factor * zavo::VolumeOf(pairRef);
    members_.clear();
    members_.push_back(seed);
    members_.push_back(p);
    // The cells of a pair of indexed members (plain proper boxes of finite
    // limits: the pair's box holds their limits) from theirs.
    const zavo::CellBox pairCells = index.Indexed() ? zavo::CellBox::Spanning(cells[seed], cells[p])
                                                    : zavo::CellBox::Of(span, pairRef.box);
    query.cells = &pairCells;
    index.Joiners(pairRef, limit, query, joining_, seed);
    for (const std::uint32_t k : joining_) {
      index.TakeLater(k);
      ++placed;
      bound.Add(refs_[k]);
      members_.push_back(k);
    }
    leaves.push_back(NewLeaf(members_, bound));
  }
  LinkLevel(leaves);
  return leaves;
}

Builder2::Level Builder2::BuildNextLevel(Level level, double factor) {
  if (level.empty()) RuntimeErrorBox("BoundHierBuilder2::BuildNextLevel");
  const Refs refs = BoundsOf(level);
  const auto m = static_cast<std::uint32_t>(level.size());
  zavo::BoundGroupingIndex& index = index_;
  // The nodes lie where the members below them lay: the index's tree of
  // the level below holds them along its splits.
  index.ResetAlong(refs.data(), m, ThreadsFor(m));
  zavo::SeedPicker seeds = Seeds(refs);
  const auto taken = [&](std::size_t i) { return !index.Free(static_cast<std::uint32_t>(i)); };
  long placed = 0;
  int sinceRefresh = 0;
  const auto refresh = [&] {
    if (sinceRefresh < kRefreshEvery) return;
    index.Refresh();
    sinceRefresh = 0;
  };
  Level next;
  for (long s = seeds.Next(taken); s >= 0; s = seeds.Next(taken)) {
    const auto seed = static_cast<std::uint32_t>(s);
    if (stop_()) {
      next.push_back(NewParent(level, members_, *GroupRest(index, refs, members_)));
      break;
    }
    ++placed;
    ReportLevel(level_ + 1, static_cast<double>(placed), m);
    ++sinceRefresh;
    index.TakeLater(seed);
    // Partner and joiners come from after the seed's place only.
    zavo::GroupQuery query;
    query.after = seed;
    refresh();
    const long partner = index.Partner(refs[seed], query, seed);
    if (partner < 0) {
      members_.clear();
      members_.push_back(seed);
      zavo::BoundUnion bound(refs[seed]);
      next.push_back(NewParent(level, members_, bound));
      continue;
    }
    const auto p = static_cast<std::uint32_t>(partner);
    index.TakeLater(p);
    ++placed;
    // The pair's bound, grown by the joiners once they are known.
    zavo::BoundUnion bound(refs[seed], refs[p]);
    const zavo::BoundRef pairRef = bound.Ref();
    const double limit = factor * zavo::VolumeOf(pairRef);
    members_.clear();
    members_.push_back(seed);
    members_.push_back(p);
    index.Joiners(pairRef, limit, query, joining_, seed);
    for (const std::uint32_t k : joining_) {
      index.TakeLater(k);
      ++placed;
      bound.Add(refs[k]);
      members_.push_back(k);
    }
    next.push_back(NewParent(level, members_, bound));
  }
  ++level_;
  LinkLevel(next);
  return next;
}

zavo::GlobalHierarchyPtr Builder2::BuildMedian() {
  const std::uint32_t n = ElementCount();
  if (n == 0) return nullptr;
  TakeElements();
  stop_ = {};
  std::vector<std::uint32_t> run(n);
  std::iota(run.begin(), run.end(), 0u);
  zavo::GlobalHierarchyPtr root = MedianNode(run.data(), n);
  refs_.clear();
  return root;
}

zavo::GlobalHierarchyPtr Builder2::MedianNode(const std::uint32_t* run, std::uint32_t count) {
  zavo::BoundUnion bound(refs_[run[0]]);
  GEO_Box box = refs_[run[0]].box;
  for (std::uint32_t i = 1; i < count; ++i) {
    bound.Add(refs_[run[i]]);
    GEO_Box::Union(box, box, refs_[run[i]].box);
  }
  if (count <= 4 || stop_()) {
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
    for (std::uint32_t i = 0; i < count; ++i) keys[i] = Min(refs_[order[i]].box, axis);
    zavo::SelectionSortByKey(order.data(), keys.data(), count);
  }
  const std::uint32_t half = count / 2;
  node->children.SetSize(2);
  node->children[0] = MedianNode(order.data(), half).release();
  node->children[1] = MedianNode(order.data() + half, count - half).release();
  return node;
}

namespace {

// The owner of the log written aside.
const int gridLogAside = 0;
constexpr char kGridLog[] = "hierbl2.log";

// The log's text of a leaf is gathered in a buffer of this size.
constexpr std::size_t kLogBuffer = 4096;
// The longest text of a leaf before its bound (its position) or from its
// bound to its first element (its volume).
constexpr std::size_t kLeafHeadMax = 4 + zavo::kRealTextMax + 3;
static_assert(kLeafHeadMax >= 3 + zavo::kCountTextMax + 2);
static_assert(kLogBuffer >= kLeafHeadMax + zavo::kCountTextMax + 3);

}  // namespace

void Builder2::FinishGridLog() { zavo::FinishAside(&gridLogAside); }

void Builder2::DropGridLog() {
  FinishGridLog();
  std::error_code ignored;
  std::filesystem::remove(kGridLog, ignored);
}

bool Builder2::WriteGridLog(const Level& leaves) const {
  if (zavo::BreakRequested()) return false;  // the tree of a broken build is thrown away
  // A diagnostic file: not writing it is no failure. It is opened here, in
  // the working directory of the build.
  auto log = std::make_shared<zavo::LogFile>(kGridLog);
  if (!log->Good()) return false;
  // The leaves stay as they are until the tree is freed, which finishes the
  // log first; the sequence is the builder's and goes with the log.
  std::vector<const zavo::GlobalHierNode*> nodes(leaves.size());
  for (std::size_t l = 0; l < leaves.size(); ++l) nodes[l] = leaves[l].get();
  std::vector<const CG_GraphicObjectQZData*> elements(ElementCount());
  for (std::uint32_t i = 0; i < ElementCount(); ++i) elements[i] = (*objects_)[i];
  const int threads = logAside_ ? std::max(1, threads_ / 4) : threads_;
  auto write = [log, nodes = std::move(nodes), elements = std::move(elements), threads] {
    // An element's number is its first place in the sequence.
    zavo::AddressNumbers index(elements.size());
    for (std::uint32_t i = 0; i < elements.size(); ++i) (void)index.Add(elements[i], i);
    constexpr std::size_t kLeavesPerPiece = 256;
    // The log goes to its file in runs of pieces, a few large writes.
    zavo::FormatRunsInOrder(
        (nodes.size() + kLeavesPerPiece - 1) / kLeavesPerPiece, threads, zavo::kFileRun,
        [&](std::size_t piece, std::string& text) {
          // The leaves' text gathered in a buffer, which goes to the text
          // whenever what comes next might not fit.
          char buffer[kLogBuffer];
          char* p = buffer;
          // The leaves' volumes repeat from leaf to leaf.
          thread_local std::unique_ptr<zavo::RealTextMemo> memo;
          zavo::RealTextMemo& reals = zavo::ThreadMemo(memo);
          const auto room = [&](std::size_t size) {
            if (static_cast<std::size_t>(buffer + kLogBuffer - p) >= size) return;
            text.append(buffer, p);
            p = buffer;
          };
          const std::size_t last = std::min(nodes.size(), (piece + 1) * kLeavesPerPiece);
          for (std::size_t l = piece * kLeavesPerPiece; l < last; ++l) {
            const zavo::GlobalHierNode* leaf = nodes[l];
            room(kLeafHeadMax);
            std::memcpy(p, "S) ", 3);
            p = zavo::PutCount(p + 3, l, ' ');
            std::memcpy(p, " (", 2);
            p += 2;
            // The bound goes to the text by itself: the text then grows as
            // the log's always did (its memory laid out the same).
            text.append(buffer, p);
            p = buffer;
            AppendBound(text, *leaf->box);
            std::memcpy(p, ")\nV=", 4);
            p = reals.Put(p + 4, leaf->box->Volume());
            std::memcpy(p, "\n[ ", 3);
            p += 3;
            // Each number followed by a blank, the ones after the first
            // led by ", ".
            for (std::uint32_t e = 0; e < leaf->elements.Count(); ++e) {
              room(2 + zavo::kCountTextMax);
              if (e > 0) {
                std::memcpy(p, ", ", 2);
                p += 2;
              }
              p = zavo::PutCount(p, index.Find(leaf->elements[e], 0), ' ');
            }
            room(3);
            if (leaf->elements.Count() == 0) *p++ = ' ';
            std::memcpy(p, "]\n", 2);
            p += 2;
          }
          text.append(buffer, p);
        },
        [&](std::span<const std::string_view> texts) { return log->Write(texts); });
  };
  if (logAside_) {
    zavo::RunAside(&gridLogAside, std::move(write), {});
  } else {
    write();
  }
  return true;
}
