#pragma once

// The searches of the greedy grouping that the hierarchy builders run for
// every group they form: the free member whose union with a seed has the
// least volume (its partner), and the free members whose union with a pair
// stays below a limit (its joiners).
//
// The members are numbered 0 .. n - 1. A search may be limited to the members
// numbered above a given one, and to the members whose grid cells meet given
// cells. Ties are settled by a key: the number, or, for a search limited to
// cells, the first of those cells that a scan of the cells (x outermost, then
// y, then z) meets the member in, then the number. A partner is the member of
// least (volume, key); joiners come in key order. So the answers are those of
// a scan over the members in key order that keeps the first of equal volumes.
//
// The members are held in a tree of boxes built once over their boxes (split
// at the median of the centres' keys along the widest spread, a few members a
// leaf; a key is the centre quantized to 32 bits over a span judged by a
// sample of the centres); every node keeps, over its free members only, the
// greatest box minimum, the least box maximum and the least extent on each
// axis, the cells they span and the least and greatest number. From these a
// node gives a lower bound of the union volume of a box with any member below
// it, computed with the same rounded operations as the volume itself (a
// difference of the greatest and least limits per axis, then the product of
// the three), so the bound never exceeds a volume that a member gives. A
// search leaves out a node whose bound (or, at an equal bound, whose least
// key) cannot beat what it has found. A search may start from the leaf of a
// member near what it looks for and go up from there, looking at the other
// child of each node on the way: it then meets what it looks for early and
// leaves out more. Every split keeps its axis, the greatest centre the members
// on the left may have there and the least those on the right may (from the
// keys at the median, a little wider than the keys' cells). A member whose
// union with the search box can still count lies in a slab around that box on
// every axis (its union's extent on one axis times the box's extents on the
// others stays below the limit), so its centre does too: a child on the far
// side of its split from that slab is passed over without a look at its bound.
// Every node also keeps a region bounded at its ancestors' splits by the
// limits of their other children: once the slab lies inside a node's region,
// every other child on the way up lies beyond its split from the slab, and a
// search going up stops there. The members of a use that lie where those of
// the last use lay (a level of a hierarchy over the level below) may instead
// be laid out along the last tree's splits, its nodes at their depth the new
// leaves, each split's limits those of its members' centres. A member taken
// out updates the nodes above it, at once (Take) or at the next Refresh
// (TakeLater): until then the nodes know of more free members than there
// are, and their bounds stay lower bounds.
//
// The bound holds for boxes with min <= max on every axis and finite limits
// of at most 1e100 in size (no volume overflows). When a member's box is
// otherwise, or its volume is not the plain product of its box (the policy
// says which), the searches look at every free member in key order instead,
// as the plain scan would.
//
// The policy P gives: Item, the member type; static GEO_Box BoxOf(const Item&);
// static double UnionVolume(const Item& with, const Item& member), the volume
// weighed (called with the seed or the pair first, as the scan would); static
// bool Bounded(const Item&), whether the bound above holds for the item;
// Slot, what the tree keeps of a bounded member beside its leaf (perhaps
// less than the item: the searches read these in turn), with static Slot
// SlotOf(const Item&), static GEO_Box BoxOfSlot(const Slot&) and static
// double UnionVolumeWithSlot(const Item& with, const Slot& member), the same
// volume as UnionVolume(with, item) for the item the slot was made of.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numeric>
#include <vector>

#include <type_traits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/parallel_for.h"
#include "foundation/raw_vector.h"
#include "geometry/box.h"
#include "geometry/box_cont_man.h"
#include "geometry/grid.h"
#include "geometry/hot_inline.h"

namespace zavo {

// The cells of a grid a box is listed in: first .. last on each axis. A
// grid has at most kGridMaxDimension cells an axis, so a cell's number takes
// a byte: the members' cells are held six bytes a member.
struct CellBox {
  static_assert(kGridMaxDimension <= 128);
  std::int8_t first[3] = {0, 0, 0};
  std::int8_t last[3] = {-1, -1, -1};

  static CellBox Of(const GridSpan& span, const GEO_Box& box) {
    CellBox c;
    for (int a = 0; a < 3; ++a) {
      int first = 0, last = 0;
      span.CellRange(box, a, first, last);
      c.first[a] = static_cast<std::int8_t>(first);
      c.last[a] = static_cast<std::int8_t>(last);
    }
    return c;
  }
  // The cells of the least box holding two boxes of finite limits, min <=
  // max on every axis, given theirs: a cell's number only grows with the
  // coordinate, so the least first and the greatest last cells.
  static CellBox Spanning(const CellBox& a, const CellBox& b) {
    CellBox c;
    for (int axis = 0; axis < 3; ++axis) {
      c.first[axis] = std::min(a.first[axis], b.first[axis]);
      c.last[axis] = std::max(a.last[axis], b.last[axis]);
    }
    return c;
  }
  bool Meets(const CellBox& o) const {
    return std::max(first[0], o.first[0]) <= std::min(last[0], o.last[0]) &&
           std::max(first[1], o.first[1]) <= std::min(last[1], o.last[1]) &&
           std::max(first[2], o.first[2]) <= std::min(last[2], o.last[2]);
  }
};

// Which free members a search looks at.
struct GroupQuery {
  // Only the members numbered above this one (-1: all).
  std::int64_t after = -1;
  // Only the members whose cells meet these (null: all); ties then go by the
  // first of these cells a member is met in.
  const CellBox* cells = nullptr;
};

// Whether a box is one the lower bound holds for.
inline bool BoundedBox(const GEO_Box& b) {
  constexpr double kLimit = 1e100;
  const double lo[3] = {b.xmin, b.ymin, b.zmin};
  const double hi[3] = {b.xmax, b.ymax, b.zmax};
  for (int a = 0; a < 3; ++a) {
    if (!(lo[a] <= hi[a]) || !(lo[a] >= -kLimit) || !(hi[a] <= kLimit)) return false;
  }
  return true;
}

template <class P>
class GroupingIndex {
public:
  using Item = typename P::Item;
  using Slot = typename P::Slot;

  GroupingIndex() = default;
  // Reset(items, n, cells).
  GroupingIndex(const Item* items, std::uint32_t n, const CellBox* cells = nullptr) { Reset(items, n, cells); }

  // Over items[0 .. n - 1] (not owned; they must stay while the index is
  // used), all free; cells, when given, one per item (not owned either; the
  // index keeps its own copy in tree order). The storage
  // of the last use is kept. The tree is built on up to `threads` threads
  // (the same tree for every count).
  void Reset(const Item* items, std::uint32_t n, const CellBox* cells = nullptr, int threads = 1) {
    items_ = items;
    n_ = n;
    free_.assign(n, 1);
    cells_ = cells;
    stale_.clear();
    indexed_ = BuildTree(threads);
  }

  // As Reset (without cells), the members laid out along the splits of the
  // tree of the last use: each goes down that tree by its centre, on the
  // side of each split its centre lies on, to the depth its count asks
  // for, and the nodes reached there are the leaves. The answers are the
  // same for any layout; when the members lie where the last ones lay (the
  // nodes of a level over the nodes below them) the splits stay apt, and
  // this layout takes no ordering of keys. Without a tree of the last use
  // it is Reset.
  void ResetAlong(const Item* items, std::uint32_t n, int threads = 1) {
    std::size_t leaves = 1;
    while (leaves * kLeafSize < n) leaves *= 2;
    if (!indexed_ || leaves > leaves_) {
      Reset(items, n, nullptr, threads);
      return;
    }
    items_ = items;
    n_ = n;
    free_.assign(n, 1);
    cells_ = nullptr;
    stale_.clear();
    if (!RouteAlong(leaves, threads)) {
      Reset(items, n, nullptr, threads);
      return;
    }
    leaves_ = leaves;
    indexed_ = BuildTreeInOrder(threads);
  }

  // Whether the searches use the tree (every member bounded).
  bool Indexed() const { return indexed_; }
  bool Free(std::uint32_t i) const { return free_[i] != 0; }

  // Takes a member out of every later search.
  void Take(std::uint32_t i) {
    if (free_[i] == 0) return;
    free_[i] = 0;
    if (!indexed_) return;
    slotFree_[itemSlot_[i]] = 0;
    std::size_t k = leafOf_[i];
    RefreshLeaf(k);
    for (k >>= 1; k >= 1; k >>= 1) Merge(k);
  }
  // The same, the nodes above it updated by the next Refresh.
  void TakeLater(std::uint32_t i) {
    if (free_[i] == 0) return;
    free_[i] = 0;
    if (!indexed_) return;
    slotFree_[itemSlot_[i]] = 0;
    const std::uint32_t leaf = leafOf_[i];
    if (tree_[leaf].stale != 0) return;
    tree_[leaf].stale = 1;
    stale_.push_back(leaf);
  }
  // Updates the nodes above the members taken by TakeLater, each node once.
  void Refresh() {
    if (stale_.empty()) return;
    // A leaf's refresh and a node's merge clear its mark. (A Take between
    // may have cleared a listed leaf's mark already: a leaf listed twice is
    // only refreshed twice.)
    for (const std::uint32_t k : stale_) RefreshLeaf(k);
    // Level by level up the tree (the leaves are all at one depth), each
    // node listed once, by its mark.
    while (stale_.front() > 1) {
      std::size_t out = 0;
      for (std::size_t j = 0; j < stale_.size(); ++j) {
        const std::uint32_t parent = stale_[j] >> 1;
        if (tree_[parent].stale != 0) continue;
        tree_[parent].stale = 1;
        stale_[out++] = parent;
      }
      stale_.resize(out);
      for (const std::uint32_t k : stale_) Merge(k);
    }
    stale_.clear();
  }

  // The free member of least (union volume with `with`, key) among those the
  // query admits; -1 when there is none. `near`, when given, is a member
  // whose box is `with` or lies close to it: the search starts from its leaf.
  long Partner(const Item& with, const GroupQuery& query, std::int64_t near = -1) {
    if (indexed_) {
      Search& q = search_;
      Begin(q, with, query);
      if (query.cells != nullptr) {
        SearchBest<true>(q, near);
      } else {
        SearchBest<false>(q, near);
      }
      return q.found;
    }
    Candidates(query, candidates_);
    long found = -1;
    double best = 0.0;
    for (const std::uint32_t i : candidates_) {
      const double v = P::UnionVolume(with, items_[i]);
      if (found < 0 || v < best) {
        found = i;
        best = v;
      }
    }
    return found;
  }

  // The free members the query admits whose union with `pair` has a volume
  // below limit, in key order (they stay free). `near` as for Partner.
  void Joiners(const Item& pair, double limit, const GroupQuery& query, std::vector<std::uint32_t>& out,
               std::int64_t near = -1) {
    out.clear();
    if (indexed_) {
      JoinersNow(search_, pair, limit, query, out, near);
      return;
    }
    Candidates(query, candidates_);
    for (const std::uint32_t i : candidates_) {
      if (P::UnionVolume(pair, items_[i]) < limit) out.push_back(i);
    }
  }



private:
  static constexpr std::uint32_t kLeafSize = 8;
  // The most members a leaf of a tree laid out along the last one holds.
  static constexpr std::uint32_t kLeafMost = 8 * kLeafSize;
  static constexpr double kInf = std::numeric_limits<double>::infinity();

  // What a node knows of its free members.
  struct Summary {
    double loMax[3];   // the greatest box minimum
    double hiMin[3];   // the least box maximum
    double extMin[3];  // the least extent
    std::int8_t cellMin[3];  // the least first cell
    std::int8_t cellMax[3];  // the greatest last cell
    std::uint32_t minNumber;
    std::uint32_t maxNumber;
    std::uint32_t count;
    // Whether the node is listed for the next Refresh (or in the list of its
    // level while a Refresh goes up); it takes what would be padding.
    std::uint32_t stale;
  };


  static void Clear(Summary& s) {
    for (int a = 0; a < 3; ++a) {
      s.loMax[a] = -kInf;
      s.hiMin[a] = kInf;
      s.extMin[a] = kInf;
      s.cellMin[a] = std::numeric_limits<std::int8_t>::max();
      s.cellMax[a] = std::numeric_limits<std::int8_t>::min();
    }
    s.minNumber = std::numeric_limits<std::uint32_t>::max();
    s.maxNumber = 0;
    s.count = 0;
    s.stale = 0;
  }

  // Adds the member in slot p (kCells: whether the members have cells).
  template <bool kCells>
  ZAVO_INLINE void Add(Summary& s, std::uint32_t p) const {
    const GEO_Box b = P::BoxOfSlot(slotItems_[p]);
    // Axis by axis, written out: the axes' limits are the box's fields.
    s.loMax[0] = std::max(s.loMax[0], b.xmin);
    s.hiMin[0] = std::min(s.hiMin[0], b.xmax);
    s.extMin[0] = std::min(s.extMin[0], b.xmax - b.xmin);
    s.loMax[1] = std::max(s.loMax[1], b.ymin);
    s.hiMin[1] = std::min(s.hiMin[1], b.ymax);
    s.extMin[1] = std::min(s.extMin[1], b.ymax - b.ymin);
    s.loMax[2] = std::max(s.loMax[2], b.zmin);
    s.hiMin[2] = std::min(s.hiMin[2], b.zmax);
    s.extMin[2] = std::min(s.extMin[2], b.zmax - b.zmin);
    AddRest<kCells>(s, p);
  }
  // Add's part past the box: the cells, the number, the count.
  template <bool kCells>
  ZAVO_INLINE void AddRest(Summary& s, std::uint32_t p) const {
    if (kCells) {
      const CellBox& c = slotCells_[p];
      s.cellMin[0] = std::min(s.cellMin[0], c.first[0]);
      s.cellMax[0] = std::max(s.cellMax[0], c.last[0]);
      s.cellMin[1] = std::min(s.cellMin[1], c.first[1]);
      s.cellMax[1] = std::max(s.cellMax[1], c.last[1]);
      s.cellMin[2] = std::min(s.cellMin[2], c.first[2]);
      s.cellMax[2] = std::max(s.cellMax[2], c.last[2]);
    }
    const std::uint32_t i = order_[p];
    s.minNumber = std::min(s.minNumber, i);
    s.maxNumber = std::max(s.maxNumber, i);
    ++s.count;
  }

  void Merge(std::size_t k) {
    const Summary& l = tree_[2 * k];
    const Summary& r = tree_[2 * k + 1];
    Summary& s = tree_[k];
#if defined(__SSE2__)
    // The nine limits two at a time as they lie (loMax 0 and 1, loMax 2
    // alone, hiMin 0 and 1, hiMin 2 with extMin 0, extMin 1 and 2): max(r,
    // l) and min(r, l) answer l where std::max(l, r) and std::min(l, r) do.
    static_assert(offsetof(Summary, hiMin) == 3 * sizeof(double) &&
                  offsetof(Summary, extMin) == 6 * sizeof(double));
    const auto at = [](const Summary& x, int i) {
      return _mm_loadu_pd(reinterpret_cast<const double*>(reinterpret_cast<const char*>(&x) + i * sizeof(double)));
    };
    char* const out = reinterpret_cast<char*>(&s);
    _mm_storeu_pd(reinterpret_cast<double*>(out), _mm_max_pd(at(r, 0), at(l, 0)));
    _mm_store_sd(reinterpret_cast<double*>(out) + 2, _mm_max_sd(at(r, 2), at(l, 2)));
    _mm_storeu_pd(reinterpret_cast<double*>(out) + 3, _mm_min_pd(at(r, 3), at(l, 3)));
    _mm_storeu_pd(reinterpret_cast<double*>(out) + 5, _mm_min_pd(at(r, 5), at(l, 5)));
    _mm_storeu_pd(reinterpret_cast<double*>(out) + 7, _mm_min_pd(at(r, 7), at(l, 7)));
#else
    // Axis by axis, written out.
    s.loMax[0] = std::max(l.loMax[0], r.loMax[0]);
    s.loMax[1] = std::max(l.loMax[1], r.loMax[1]);
    s.loMax[2] = std::max(l.loMax[2], r.loMax[2]);
    s.hiMin[0] = std::min(l.hiMin[0], r.hiMin[0]);
    s.hiMin[1] = std::min(l.hiMin[1], r.hiMin[1]);
    s.hiMin[2] = std::min(l.hiMin[2], r.hiMin[2]);
    s.extMin[0] = std::min(l.extMin[0], r.extMin[0]);
    s.extMin[1] = std::min(l.extMin[1], r.extMin[1]);
    s.extMin[2] = std::min(l.extMin[2], r.extMin[2]);
#endif
    s.cellMin[0] = std::min(l.cellMin[0], r.cellMin[0]);
    s.cellMin[1] = std::min(l.cellMin[1], r.cellMin[1]);
    s.cellMin[2] = std::min(l.cellMin[2], r.cellMin[2]);
    s.cellMax[0] = std::max(l.cellMax[0], r.cellMax[0]);
    s.cellMax[1] = std::max(l.cellMax[1], r.cellMax[1]);
    s.cellMax[2] = std::max(l.cellMax[2], r.cellMax[2]);
    s.minNumber = std::min(l.minNumber, r.minNumber);
    s.maxNumber = std::max(l.maxNumber, r.maxNumber);
    s.count = l.count + r.count;
    s.stale = 0;
  }

  void RefreshLeaf(std::size_t k) {
    const std::size_t leaf = k - leaves_;
    RefreshLeaf(k, leafStart_[leaf], leafStart_[leaf + 1]);
  }
  // Leaf k holding slots begin .. end - 1.
  void RefreshLeaf(std::size_t k, std::uint32_t begin, std::uint32_t end) {
    // Made apart and stored whole (the compiler need not fear that the
    // summary is the slots' members).
    Summary s;
    Clear(s);
    if (slotCells_.empty()) {
      AddFree<false>(s, begin, end);
    } else {
      AddFree<true>(s, begin, end);
    }
    tree_[k] = s;
  }
  // Adds the free members of slots begin .. end - 1, in order.
  template <bool kCells>
  ZAVO_INLINE void AddFree(Summary& s, std::uint32_t begin, std::uint32_t end) const {
#if defined(__SSE2__)
    // The box limits two axes at a time, x and y in one register, z in the
    // low lane of another: max(a, b) and min(a, b), a the member's value,
    // answer b wherever std::max(b, a) and std::min(b, a) do (equal values,
    // values that are not numbers), so each lane is what Add makes.
    __m128d loMax01 = _mm_loadu_pd(s.loMax), loMax2 = _mm_load_sd(s.loMax + 2);
    __m128d hiMin01 = _mm_loadu_pd(s.hiMin), hiMin2 = _mm_load_sd(s.hiMin + 2);
    __m128d extMin01 = _mm_loadu_pd(s.extMin), extMin2 = _mm_load_sd(s.extMin + 2);
    // The cells' least firsts and greatest lasts as bytes, each moved by
    // 128 so that the order of the signed cells is that of unsigned bytes:
    // the firsts in the first three bytes of cellLow, the lasts in the next
    // three of cellHigh (a CellBox and the summary's cells lie alike).
    static_assert(sizeof(CellBox) == 6 && offsetof(Summary, cellMax) == offsetof(Summary, cellMin) + 3);
    const __m128i flip = _mm_set1_epi8(static_cast<char>(0x80));
    const auto cellBytes = [&](const void* at) {
      std::uint64_t bytes = 0;
      std::memcpy(&bytes, at, 6);
      return _mm_xor_si128(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&bytes)), flip);
    };
    char* const summaryCells = reinterpret_cast<char*>(&s) + offsetof(Summary, cellMin);
    __m128i cellLow = kCells ? cellBytes(summaryCells) : _mm_setzero_si128(), cellHigh = cellLow;
    for (std::uint32_t p = begin; p < end; ++p) {
      if (slotFree_[p] == 0) continue;
      const GEO_Box b = P::BoxOfSlot(slotItems_[p]);
      const __m128d lo01 = _mm_set_pd(b.ymin, b.xmin), hi01 = _mm_set_pd(b.ymax, b.xmax);
      const __m128d lo2 = _mm_set_sd(b.zmin), hi2 = _mm_set_sd(b.zmax);
      loMax01 = _mm_max_pd(lo01, loMax01);
      hiMin01 = _mm_min_pd(hi01, hiMin01);
      extMin01 = _mm_min_pd(_mm_sub_pd(hi01, lo01), extMin01);
      loMax2 = _mm_max_sd(lo2, loMax2);
      hiMin2 = _mm_min_sd(hi2, hiMin2);
      extMin2 = _mm_min_sd(_mm_sub_sd(hi2, lo2), extMin2);
      if (kCells) {
        const __m128i c = cellBytes(&slotCells_[p]);
        cellLow = _mm_min_epu8(cellLow, c);
        cellHigh = _mm_max_epu8(cellHigh, c);
      }
      AddRest<false>(s, p);
    }
    if (kCells) {
      const __m128i firsts = _mm_set_epi32(0, 0, 0, 0x00ffffff);
      const __m128i cells =
          _mm_xor_si128(_mm_or_si128(_mm_and_si128(firsts, cellLow), _mm_andnot_si128(firsts, cellHigh)), flip);
      std::uint64_t bytes = 0;
      _mm_storel_epi64(reinterpret_cast<__m128i*>(&bytes), cells);
      std::memcpy(summaryCells, &bytes, 6);
    }
    _mm_storeu_pd(s.loMax, loMax01);
    _mm_store_sd(s.loMax + 2, loMax2);
    _mm_storeu_pd(s.hiMin, hiMin01);
    _mm_store_sd(s.hiMin + 2, hiMin2);
    _mm_storeu_pd(s.extMin, extMin01);
    _mm_store_sd(s.extMin + 2, extMin2);
#else
    for (std::uint32_t p = begin; p < end; ++p) {
      if (slotFree_[p] != 0) Add<kCells>(s, p);
    }
#endif
  }

  // A complete binary tree of 2^d leaves over the members ordered so that
  // every node's members are contiguous: node k (1 the root) has children 2k
  // and 2k + 1, leaves are leaves_ .. 2 leaves_ - 1. A split only orders its
  // own run of members: the subtrees below the top levels are made on
  // several threads as they would be on one. Whether every member is
  // bounded is asked as the members are first read, on those threads too:
  // when one is not, no tree is made (false).
  bool BuildTree(int threads) {
    // Every member's doubled box centre is quantized on each axis to 32
    // bits over a span judged by a sample of evenly spaced members, widened
    // on either side by the widest sampled spread: a key that never
    // decreases as the centre grows (centres beyond the span take the
    // least or the greatest key). The splits order the members' records.
    SetKeys();
    leaves_ = 1;
    while (static_cast<std::size_t>(leaves_) * kLeafSize < n_) leaves_ *= 2;
    // The storage of the last build is kept: most of it is not fresh memory
    // for the next. Whether every member is bounded is asked as the members
    // are first read.
    records_.resize(n_);
    constexpr std::uint32_t kBlock = 16384;
    std::vector<std::uint8_t> unbounded((n_ + kBlock - 1) / kBlock, 0);
    ParallelFor(unbounded.size(), threads, [&](std::size_t block) {
      const auto end = static_cast<std::uint32_t>(std::min<std::size_t>(n_, (block + 1) * kBlock));
      bool bounded = true;
      for (auto i = static_cast<std::uint32_t>(block * kBlock); i < end; ++i) {
        bounded = P::Bounded(items_[i]) && bounded;
        const GEO_Box b = P::BoxOf(items_[i]);
        records_[i] = {{KeyOf(0, b.xmin + b.xmax), KeyOf(1, b.ymin + b.ymax), KeyOf(2, b.zmin + b.zmax)}, i};
      }
      unbounded[block] = bounded ? 0 : 1;
    });
    if (std::find(unbounded.begin(), unbounded.end(), 1) != unbounded.end()) return false;
    order_.resize(n_);
    leafStart_.resize(leaves_ + 1);
    leafOf_.resize(n_);
    slotItems_.resize(n_);
    slotFree_.assign(n_, 1);
    itemSlot_.resize(n_);
    slotCells_.resize(cells_ == nullptr ? 0 : n_);
    if (tree_.size() < 2 * leaves_) tree_.resize(2 * leaves_);
    planes_.resize(leaves_);
    // The top levels, level by level (the nodes of a level each on a
    // thread), until there are a few nodes a thread; then each subtree
    // below on one thread: its splits, its leaves and its nodes.
    std::size_t top = 1;  // the first node of the level reached
    std::vector<std::uint32_t> bounds{0, n_};  // node top + j covers bounds[j] .. bounds[j + 1]
    while (top < leaves_ && top < 2 * static_cast<std::size_t>(threads)) {
      // The nodes of a level split apart, each its own run.
      std::vector<std::uint32_t> next(2 * top + 1, n_);
      ParallelFor(top, threads, [&](std::size_t j) {
        next[2 * j] = bounds[j];
        next[2 * j + 1] = SplitOnce(top + j, bounds[j], bounds[j + 1]);
      });
      bounds = std::move(next);
      top *= 2;
    }
    const std::size_t span = leaves_ / top;  // leaves per subtree
    leafStart_[leaves_] = n_;
    // The regions of the nodes above the leaves: those of the top levels
    // here, those below each subtree's root on its thread.
    regions_.resize(leaves_);
    if (leaves_ > 1) {
      regions_[1] = {{-kInf, -kInf, -kInf}, {kInf, kInf, kInf}};
      for (std::size_t k = 2; k < std::min<std::size_t>(2 * top, leaves_); ++k) SetRegion(k);
    }
    ParallelFor(top, threads, [&](std::size_t j) {
      Split(top + j, bounds[j], bounds[j + 1]);
      for (std::size_t width = 2; (top + j) * width < leaves_; width *= 2) {
        for (std::size_t k = (top + j) * width; k < (top + j + 1) * width; ++k) SetRegion(k);
      }
      for (std::uint32_t p = bounds[j]; p < bounds[j + 1]; ++p) order_[p] = records_[p].number;
      for (std::size_t leaf = j * span; leaf < (j + 1) * span; ++leaf) {
        // The start of the next subtree's first leaf is another thread's.
        const std::uint32_t end = leaf + 1 < (j + 1) * span ? leafStart_[leaf + 1] : bounds[j + 1];
        for (std::uint32_t p = leafStart_[leaf]; p < end; ++p) {
          const std::uint32_t i = order_[p];
          leafOf_[i] = static_cast<std::uint32_t>(leaves_ + leaf);
          slotItems_[p] = P::SlotOf(items_[i]);
          itemSlot_[i] = p;
          if (cells_ != nullptr) slotCells_[p] = cells_[i];
        }
        RefreshLeaf(leaves_ + leaf, leafStart_[leaf], end);
      }
      // The nodes under top + j, bottom up: `width` of them at each depth.
      for (std::size_t width = span / 2; width >= 1; width /= 2) {
        for (std::size_t k = (top + j) * width; k < (top + j + 1) * width; ++k) Merge(k);
      }
    });
    for (std::size_t k = top - 1; k >= 1; --k) Merge(k);
    return true;
  }

  // order_ becomes the members in the order of the nodes they reach going
  // down the current tree to the depth of `leaves` leaves (each node's
  // members by number), leafStart_ the starts of those nodes. A member
  // goes to the right of a split when its centre lies at or beyond the
  // middle of the split's limits. False when a node holds so many that
  // its searches would be slow (the members lie elsewhere than the last
  // ones did).
  bool RouteAlong(std::size_t leaves, int threads) {
    // The splits above that depth, each as the middle of its limits.
    cuts_.resize(leaves);
    for (std::size_t k = 1; k < leaves; ++k) {
      cuts_[k] = {0.5 * planes_[k].leftMost + 0.5 * planes_[k].rightLeast, planes_[k].axis};
    }
    follow_.resize(n_);  // the node reached, by member
    constexpr std::uint32_t kBlock = 16384;
    ParallelFor((n_ + kBlock - 1) / kBlock, threads, [&](std::size_t block) {
      const auto end = static_cast<std::uint32_t>(std::min<std::size_t>(n_, (block + 1) * kBlock));
      for (auto i = static_cast<std::uint32_t>(block * kBlock); i < end; ++i) {
        const GEO_Box b = P::BoxOf(items_[i]);
        const double c[3] = {b.xmin + b.xmax, b.ymin + b.ymax, b.zmin + b.zmax};
        std::size_t k = 1;
        while (k < leaves) {
          const Cut& cut = cuts_[k];
          k = 2 * k + (c[cut.axis] >= cut.at ? 1 : 0);
        }
        follow_[i] = static_cast<std::uint32_t>(k - leaves);
      }
    });
    leafStart_.assign(leaves + 1, 0);
    for (std::uint32_t i = 0; i < n_; ++i) ++leafStart_[follow_[i] + 1];
    std::uint32_t most = 0;
    for (std::size_t j = 0; j < leaves; ++j) {
      most = std::max(most, leafStart_[j + 1]);
      leafStart_[j + 1] += leafStart_[j];
    }
    if (most > kLeafMost) return false;
    starts_.assign(leafStart_.begin(), leafStart_.end() - 1);
    order_.resize(n_);
    for (std::uint32_t i = 0; i < n_; ++i) order_[starts_[follow_[i]]++] = i;
    return true;
  }

  // The tree of leaves_ leaves over the members in the order order_ holds,
  // the leaves' starts in leafStart_: every node's split the axis on which
  // the members' centres on either side lie furthest apart (or overlap
  // least), its limits the greatest centre on the left and the least on
  // the right there. Made on up to `threads` threads, the same for every
  // count. False (no tree) when a member is not bounded.
  bool BuildTreeInOrder(int threads) {
    leafOf_.resize(n_);
    slotItems_.resize(n_);
    slotFree_.assign(n_, 1);
    itemSlot_.resize(n_);
    slotCells_.clear();
    if (tree_.size() < 2 * leaves_) tree_.resize(2 * leaves_);
    planes_.resize(leaves_);
    regions_.resize(leaves_);
    spreads_.resize(2 * leaves_);
    // Subtrees, a few a thread, each with its leaves and its nodes; then
    // the nodes above them.
    std::size_t top = 1;
    while (top < leaves_ && top < 2 * static_cast<std::size_t>(threads)) top *= 2;
    const std::size_t span = leaves_ / top;  // leaves per subtree
    std::vector<std::uint8_t> unbounded(top, 0);
    ParallelFor(top, threads, [&](std::size_t j) {
      bool bounded = true;
      for (std::size_t leaf = j * span; leaf < (j + 1) * span; ++leaf) {
        const std::uint32_t begin = leafStart_[leaf], end = leafStart_[leaf + 1];
        Spread c;
        for (std::uint32_t p = begin; p < end; ++p) {
          const std::uint32_t i = order_[p];
          bounded = P::Bounded(items_[i]) && bounded;
          leafOf_[i] = static_cast<std::uint32_t>(leaves_ + leaf);
          slotItems_[p] = P::SlotOf(items_[i]);
          itemSlot_[i] = p;
          const GEO_Box b = P::BoxOfSlot(slotItems_[p]);
          c.Add(b.xmin + b.xmax, b.ymin + b.ymax, b.zmin + b.zmax);
        }
        spreads_[leaves_ + leaf] = c;
        RefreshLeaf(leaves_ + leaf, begin, end);
      }
      for (std::size_t width = span / 2; width >= 1; width /= 2) {
        for (std::size_t k = (top + j) * width; k < (top + j + 1) * width; ++k) Join(k);
      }
      unbounded[j] = bounded ? 0 : 1;
    });
    for (std::size_t k = top - 1; k >= 1; --k) Join(k);
    if (std::find(unbounded.begin(), unbounded.end(), 1) != unbounded.end()) return false;
    if (leaves_ > 1) {
      regions_[1] = {{-kInf, -kInf, -kInf}, {kInf, kInf, kInf}};
      for (std::size_t k = 2; k < leaves_; ++k) SetRegion(k);
    }
    return true;
  }
  // Node k above the leaves from its children: its summary, its centres'
  // spread and its split. (An empty side has no centres: it lies beyond
  // any slab, and the other side's limit is its own.)
  void Join(std::size_t k) {
    Merge(k);
    const Spread& l = spreads_[2 * k];
    const Spread& r = spreads_[2 * k + 1];
    int axis = 0;
    double gap = r.lo[0] - l.hi[0];
    for (int a = 1; a < 3; ++a) {
      if (r.lo[a] - l.hi[a] > gap) {
        axis = a;
        gap = r.lo[a] - l.hi[a];
      }
    }
    planes_[k] = {l.hi[axis], r.lo[axis], axis};
    Spread& s = spreads_[k];
    for (int a = 0; a < 3; ++a) {
      s.lo[a] = std::min(l.lo[a], r.lo[a]);
      s.hi[a] = std::max(l.hi[a], r.hi[a]);
    }
  }

  // The keys' span on each axis, from a sample of the members' centres
  // (only the tree's shape depends on it).
  void SetKeys() {
    constexpr std::uint32_t kSpanSample = 1024;
    double lo[3] = {kInf, kInf, kInf};
    double hi[3] = {-kInf, -kInf, -kInf};
    const std::uint32_t step = std::max<std::uint32_t>(1, n_ / kSpanSample);
    for (std::uint32_t i = 0; i < n_; i += step) {
      const GEO_Box b = P::BoxOf(items_[i]);
      const double c[3] = {b.xmin + b.xmax, b.ymin + b.ymax, b.zmin + b.zmax};
      for (int a = 0; a < 3; ++a) {
        // (Written so that a centre that is not a number is passed over.)
        if (c[a] < lo[a]) lo[a] = c[a];
        if (c[a] > hi[a]) hi[a] = c[a];
      }
    }
    double widest = 0.0;
    for (int a = 0; a < 3; ++a) {
      if (hi[a] - lo[a] > widest) widest = hi[a] - lo[a];
    }
    for (int a = 0; a < 3; ++a) {
      keyLo_[a] = lo[a] - widest;
      const double span = (hi[a] + widest) - keyLo_[a];
      const bool usable = span >= 1e-200 && span <= 1e300;
      keyScale_[a] = usable ? kKeyMost / span : 0.0;
      keyUnit_[a] = usable ? span / kKeyMost : 0.0;
      keySlack_[a] = usable ? 1e-12 * (span + std::fabs(keyLo_[a])) : 0.0;
    }
  }

  // The key of doubled centre c on axis a.
  std::uint32_t KeyOf(int a, double c) const {
    const double t = (c - keyLo_[a]) * keyScale_[a];
    return static_cast<std::uint32_t>(std::min(kKeyMost, std::max(0.0, t)));
  }
  // The least and the greatest doubled centre on axis a that a member whose
  // key there is `key` may have: between the least and the greatest key,
  // c - lo lies within key / scale and (key + 1) / scale but for a few
  // roundings of at most a few units in the last place of the span and lo,
  // far within the slack.
  double KeyLeast(int a, std::uint32_t key) const {
    if (key == 0 || keyScale_[a] == 0.0) return -kInf;
    return keyLo_[a] + static_cast<double>(key) / keyScale_[a] - keySlack_[a];
  }
  double KeyMost(int a, std::uint32_t key) const {
    if (key == std::numeric_limits<std::uint32_t>::max() || keyScale_[a] == 0.0) return kInf;
    return keyLo_[a] + (static_cast<double>(key) + 1.0) / keyScale_[a] + keySlack_[a];
  }

  // Node k's region: its parent's, bounded by the parent's split on the
  // side of k, so far that the other child lies beyond the split from a
  // slab within it.
  void SetRegion(std::size_t k) {
    const Plane& s = planes_[k >> 1];
    Region r = regions_[k >> 1];
    if ((k & 1) != 0) {
      r.lo[s.axis] = std::max(r.lo[s.axis], s.leftMost);
    } else {
      r.hi[s.axis] = std::min(r.hi[s.axis], s.rightLeast);
    }
    regions_[k] = r;
  }

  // Orders records_[begin .. end) so that its first half (end - begin) / 2
  // members) holds the lesser keys along the axis on which the keys spread
  // most (the shape of the tree only matters for speed: a long run is
  // judged by a sample of evenly spaced members); answers where the second
  // half begins.
  std::uint32_t SplitOnce(std::size_t k, std::uint32_t begin, std::uint32_t end) {
    constexpr std::uint32_t kSample = 16;
    const std::uint32_t mid = begin + (end - begin) / 2;
    if (end - begin < 2) {
      // The first half is empty: beyond any slab; the second never.
      planes_[k] = {-kInf, -kInf, 0};
      return mid;
    }
    std::uint32_t lo[3] = {~0u, ~0u, ~0u};
    std::uint32_t hi[3] = {0, 0, 0};
    const std::uint32_t step = std::max<std::uint32_t>(1, (end - begin) / kSample);
    for (std::uint32_t p = begin; p < end; p += step) {
      const std::uint32_t* c = records_[p].key;
      lo[0] = std::min(lo[0], c[0]);
      hi[0] = std::max(hi[0], c[0]);
      lo[1] = std::min(lo[1], c[1]);
      hi[1] = std::max(hi[1], c[1]);
      lo[2] = std::min(lo[2], c[2]);
      hi[2] = std::max(hi[2], c[2]);
    }
    int axis = 0;
    double widest = static_cast<double>(hi[0] - lo[0]) * keyUnit_[0];
    for (int a = 1; a < 3; ++a) {
      const double spread = static_cast<double>(hi[a] - lo[a]) * keyUnit_[a];
      if (spread > widest) {
        axis = a;
        widest = spread;
      }
    }
    std::nth_element(records_.begin() + begin, records_.begin() + mid, records_.begin() + end,
                     [axis](const Record& x, const Record& y) { return x.key[axis] < y.key[axis]; });
    const std::uint32_t key = records_[mid].key[axis];
    planes_[k] = {KeyMost(axis, key), KeyLeast(axis, key), axis};
    return mid;
  }

  // Orders records_[begin .. end) for node k and the nodes below it.
  void Split(std::size_t k, std::uint32_t begin, std::uint32_t end) {
    if (k >= leaves_) {
      leafStart_[k - leaves_] = begin;
      return;
    }
    const std::uint32_t mid = SplitOnce(k, begin, end);
    Split(2 * k, begin, mid);
    Split(2 * k + 1, mid, end);
  }

  // A search running: its query, its box, and what it found so far.
  struct Search {
    const GroupQuery* query = nullptr;
    const Item* with = nullptr;
    // The box of `with`: its least and greatest limit on each axis.
    double lo[3] = {0.0, 0.0, 0.0};
    double hi[3] = {0.0, 0.0, 0.0};
    double extent[3] = {0.0, 0.0, 0.0};
    double limit = 0.0;
    // The best found (-1: none yet), its volume and key (no volume is
    // infinite: until one is found nothing is beaten).
    long found = -1;
    double best = kInf;
    std::uint64_t bestKey = std::numeric_limits<std::uint64_t>::max();
    // The doubled centres, on each axis, of the members that may still
    // count, and the limit they were found for (not a number: none yet).
    double slabLo[3], slabHi[3];
    double slabFor;
  };

  void Begin(Search& q, const Item& with, const GroupQuery& query) const {
    q.query = &query;
    q.with = &with;
    const GEO_Box box = P::BoxOf(with);
    q.lo[0] = box.xmin;
    q.lo[1] = box.ymin;
    q.lo[2] = box.zmin;
    q.hi[0] = box.xmax;
    q.hi[1] = box.ymax;
    q.hi[2] = box.zmax;
    for (int a = 0; a < 3; ++a) q.extent[a] = q.hi[a] - q.lo[a];
    q.found = -1;
    q.best = kInf;
    q.bestKey = std::numeric_limits<std::uint64_t>::max();
    for (int a = 0; a < 3; ++a) {
      q.slabLo[a] = -kInf;
      q.slabHi[a] = kInf;
    }
    q.slabFor = std::numeric_limits<double>::quiet_NaN();
  }

  // Sets the slab of the members whose union with the search box has a
  // volume of at most `limit`. Its extent e on axis a times the box's
  // extents on the other two stays within limit but for a few roundings
  // (every extent of the union is at least the box's, and the products
  // stay among the normal numbers where they are guarded so), so the
  // member's box lies within that e of the box's far side, and its centre
  // too. The margins are far wider than the roundings of the sums here.
  static void SetSlab(Search& q, double limit) {
    q.slabFor = limit;
    const bool guarded = limit >= 1e-200 && limit <= 1e300;
#if defined(__SSE2__)
    // Axes x and y together, each lane as SetSlabAxis makes it (the same
    // operations in the same order), z by itself.
    if (guarded) {
      const __m128d e01 = _mm_loadu_pd(q.extent), e12 = _mm_loadu_pd(q.extent + 1);
      const __m128d e20 = _mm_shuffle_pd(e12, e01, 1);  // extent 2, extent 0
      const __m128d others = _mm_mul_pd(e12, e20);
      const __m128d usable =
          _mm_and_pd(_mm_cmpge_pd(others, _mm_set1_pd(1e-200)), _mm_cmple_pd(others, _mm_set1_pd(1e250)));
      const __m128d most = _mm_mul_pd(_mm_div_pd(_mm_set1_pd(limit), others), _mm_set1_pd(1.0 + 1e-9));
      const __m128d lo = _mm_loadu_pd(q.lo), hi = _mm_loadu_pd(q.hi);
      const __m128d magnitude = _mm_castsi128_pd(_mm_set1_epi64x(0x7fffffffffffffff));  // all but the sign
      const __m128d sizes = _mm_add_pd(_mm_and_pd(lo, magnitude), _mm_and_pd(hi, magnitude));
      const __m128d slack = _mm_mul_pd(_mm_set1_pd(4e-9), _mm_add_pd(sizes, most));
      const __m128d two = _mm_set1_pd(2.0);
      const __m128d slabLo = _mm_sub_pd(_mm_mul_pd(two, _mm_sub_pd(hi, most)), slack);
      const __m128d slabHi = _mm_add_pd(_mm_mul_pd(two, _mm_add_pd(lo, most)), slack);
      const __m128d inf = _mm_set1_pd(kInf);
      _mm_storeu_pd(q.slabLo, _mm_or_pd(_mm_and_pd(usable, slabLo), _mm_andnot_pd(usable, _mm_set1_pd(-kInf))));
      _mm_storeu_pd(q.slabHi, _mm_or_pd(_mm_and_pd(usable, slabHi), _mm_andnot_pd(usable, inf)));
    } else {
      q.slabLo[0] = q.slabLo[1] = -kInf;
      q.slabHi[0] = q.slabHi[1] = kInf;
    }
#else
    SetSlabAxis(q, 0, limit, q.extent[1] * q.extent[2], guarded);
    SetSlabAxis(q, 1, limit, q.extent[2] * q.extent[0], guarded);
#endif
    SetSlabAxis(q, 2, limit, q.extent[0] * q.extent[1], guarded);
  }
  // Axis a's part, `others` the box's extents on the other two multiplied.
  static void SetSlabAxis(Search& q, int a, double limit, double others, bool guarded) {
    q.slabLo[a] = -kInf;
    q.slabHi[a] = kInf;
    if (!(guarded && others >= 1e-200 && others <= 1e250)) return;
    const double most = limit / others * (1.0 + 1e-9);
    const double lo = q.lo[a];
    const double hi = q.hi[a];
    const double slack = 4e-9 * (std::fabs(lo) + std::fabs(hi) + most);
    q.slabLo[a] = 2.0 * (hi - most) - slack;
    q.slabHi[a] = 2.0 * (lo + most) + slack;
  }
  // The slab of a search for the best, once it has found one: what beats
  // it gives no more than its volume.
  static void Narrow(Search& q) {
    if (q.best != q.slabFor) SetSlab(q, q.best);
  }
  // Whether the child node lies beyond its parent's split from the slab.
  bool Away(const Search& q, std::size_t child) const {
    const Plane& s = planes_[child >> 1];
    return (child & 1) != 0 ? s.rightLeast > q.slabHi[s.axis] : s.leftMost < q.slabLo[s.axis];
  }
  // The node above `leaf` where a search going up from it may stop: the
  // other child of every node above lies beyond its split from the slab
  // (on every axis the slab lies strictly within the region: each split
  // above on the greater side of it, or the lesser). A few nodes at fixed
  // heights are asked, the lowest first; the root when none holds.
  std::size_t WalkEnd(const Search& q, std::size_t leaf) const {
    for (const int height : {4, 8}) {
      const std::size_t k = leaf >> height;
      if (k <= 1) break;
      const Region& r = regions_[k];
      if (q.slabLo[0] > r.lo[0] && q.slabHi[0] < r.hi[0] && q.slabLo[1] > r.lo[1] && q.slabHi[1] < r.hi[1] &&
          q.slabLo[2] > r.lo[2] && q.slabHi[2] < r.hi[2]) {
        return k;
      }
    }
    return 1;
  }

  // The searches below are made for a query limited to cells or not
  // (kCells: whether query.cells is given), each way without asking.
  template <bool kCells>
  void SearchBest(Search& q, std::int64_t near) const {
    if (near < 0) {
      if (Admits<kCells>(q, 1)) SearchPartner<kCells>(q, 1);
      return;
    }
    // The leaf of `near`, then the other child of each node above it:
    // every leaf once, the nearest first.
    std::size_t k = leafOf_[static_cast<std::size_t>(near)];
    if (Admits<kCells>(q, k)) SearchPartner<kCells>(q, k);
    // The slab only narrows from here: where it lies within a region now,
    // it stays there.
    const std::size_t end = WalkEnd(q, k);
    for (; k > end; k >>= 1) {
      if (Away(q, k ^ 1) || Beaten<kCells>(q, k ^ 1, VolumeBound(q, k ^ 1)) || !Admits<kCells>(q, k ^ 1)) continue;
      SearchPartner<kCells>(q, k ^ 1);
    }
  }

  void JoinersNow(Search& q, const Item& pair, double limit, const GroupQuery& query,
                  std::vector<std::uint32_t>& out, std::int64_t near) const {
    Begin(q, pair, query);
    if (query.cells != nullptr) {
      Collect<true>(q, limit, out, near);
    } else {
      Collect<false>(q, limit, out, near);
    }
  }
  template <bool kCells>
  void Collect(Search& q, double limit, std::vector<std::uint32_t>& out, std::int64_t near) const {
    const GroupQuery& query = *q.query;
    q.limit = limit;
    SetSlab(q, limit);
    if (near < 0) {
      CollectJoiners<kCells>(q, 1, out);
    } else {
      std::size_t k = leafOf_[static_cast<std::size_t>(near)];
      CollectJoiners<kCells>(q, k, out);
      const std::size_t end = WalkEnd(q, k);
      for (; k > end; k >>= 1) {
        if (!Away(q, k ^ 1)) CollectJoiners<kCells>(q, k ^ 1, out);
      }
    }
    if (out.size() > 1) SortByKey(query, out);  // most pairs have no joiner
  }

  // The tie key of member i under a query.
  std::uint64_t Key(const GroupQuery& query, std::uint32_t i) const {
    if (query.cells == nullptr) return i;
    const CellBox& q = *query.cells;
    const CellBox& c = cells_[i];
    return PackKey(std::max(c.first[0], q.first[0]), std::max(c.first[1], q.first[1]),
                   std::max(c.first[2], q.first[2]), i);
  }
  static std::uint64_t PackKey(int x, int y, int z, std::uint32_t number) {
    const auto cell = (static_cast<std::uint64_t>(x) << 14) | (static_cast<std::uint64_t>(y) << 7) |
                      static_cast<std::uint64_t>(z);
    return (cell << 32) | number;
  }
  // No member below node k has a smaller key.
  template <bool kCells>
  std::uint64_t KeyBound(const Search& search, std::size_t k) const {
    const Summary& s = tree_[k];
    if (!kCells) return s.minNumber;
    const CellBox& q = *search.query->cells;
    return PackKey(std::max(s.cellMin[0], q.first[0]), std::max(s.cellMin[1], q.first[1]),
                   std::max(s.cellMin[2], q.first[2]), s.minNumber);
  }

  // Whether node k may hold a member the query admits.
  template <bool kCells>
  bool Admits(const Search& search, std::size_t k) const {
    const Summary& s = tree_[k];
    if (s.count == 0) return false;
    const GroupQuery& query = *search.query;
    if (query.after >= 0 && static_cast<std::int64_t>(s.maxNumber) <= query.after) return false;
    if (kCells) {
      const CellBox& q = *query.cells;
      return s.cellMin[0] <= q.last[0] && s.cellMax[0] >= q.first[0] && s.cellMin[1] <= q.last[1] &&
             s.cellMax[1] >= q.first[1] && s.cellMin[2] <= q.last[2] && s.cellMax[2] >= q.first[2];
    }
    return true;
  }
  // Whether the query admits the free member in slot p. (The searches weigh
  // a free member first: most are beaten, and the volume is a pure function
  // of the boxes.)
  template <bool kCells>
  bool AdmitsFreeSlot(const Search& search, std::uint32_t p) const {
    const GroupQuery& query = *search.query;
    if (query.after >= 0 && static_cast<std::int64_t>(order_[p]) <= query.after) return false;
    return !kCells || slotCells_[p].Meets(*query.cells);
  }
  template <bool kCells>
  std::uint64_t SlotKey(const Search& search, std::uint32_t p) const {
    if (!kCells) return order_[p];
    const CellBox& q = *search.query->cells;
    const CellBox& c = slotCells_[p];
    return PackKey(std::max(c.first[0], q.first[0]), std::max(c.first[1], q.first[1]),
                   std::max(c.first[2], q.first[2]), order_[p]);
  }
  bool AdmitsMember(const GroupQuery& query, std::uint32_t i) const {
    if (free_[i] == 0) return false;
    if (query.after >= 0 && static_cast<std::int64_t>(i) <= query.after) return false;
    return query.cells == nullptr || cells_[i].Meets(*query.cells);
  }

  // No free member below node k gives a smaller union volume with the query
  // box: per axis the union spans at least from the least of the query's
  // minimum and the members' greatest minimum to the greatest of the query's
  // maximum and the members' least maximum, and at least the least member
  // extent; rounding keeps the order of these differences and products. (The
  // span so taken is never below the query's own extent: its limits lie
  // outside the query's, and rounding keeps that order too.)
  double VolumeBound(const Search& q, std::size_t k) const {
    const Summary& s = tree_[k];
#if defined(__SSE2__)
    // Axes x and y together: max(a, b) answers a where a > b, else b, as
    // ExtentBound's choices do.
    const __m128d hi = _mm_max_pd(_mm_loadu_pd(q.hi), _mm_loadu_pd(s.hiMin));
    const __m128d lo = _mm_min_pd(_mm_loadu_pd(q.lo), _mm_loadu_pd(s.loMax));
    const __m128d v = _mm_max_pd(_mm_loadu_pd(s.extMin), _mm_sub_pd(hi, lo));
    return _mm_cvtsd_f64(_mm_mul_sd(v, _mm_unpackhi_pd(v, v))) * ExtentBound(q, s, 2);
#else
    return ExtentBound(q, s, 0) * ExtentBound(q, s, 1) * ExtentBound(q, s, 2);
#endif
  }
  // Axis a's part of that bound.
  static double ExtentBound(const Search& q, const Summary& s, int a) {
    const double hi = q.hi[a] > s.hiMin[a] ? q.hi[a] : s.hiMin[a];
    const double lo = q.lo[a] < s.loMax[a] ? q.lo[a] : s.loMax[a];
    double v = hi - lo;
    if (s.extMin[a] > v) v = s.extMin[a];
    return v;
  }

  // Whether nothing below node k, whose volume bound is `bound`, can beat
  // the best found (its key bound is made only at an equal volume).
  template <bool kCells>
  bool Beaten(const Search& q, std::size_t k, double bound) const {
    return bound > q.best || (bound == q.best && KeyBound<kCells>(q, k) >= q.bestKey);
  }

  template <bool kCells>
  void SearchPartner(Search& q, std::size_t k) const {
    if (k >= leaves_) {
      const std::size_t leaf = k - leaves_;
      bool better = false;
      for (std::uint32_t p = leafStart_[leaf]; p < leafStart_[leaf + 1]; ++p) {
        if (slotFree_[p] == 0) continue;
        const double v = P::UnionVolumeWithSlot(*q.with, slotItems_[p]);
        // Beaten whatever its key: the key is not made.
        if (v > q.best || !AdmitsFreeSlot<kCells>(q, p)) continue;
        const std::uint64_t key = SlotKey<kCells>(q, p);
        if (v == q.best && key >= q.bestKey) continue;
        better = true;
        q.found = order_[p];
        q.best = v;
        q.bestKey = key;
      }
      // The slab follows the best found at once: every later look at it
      // sees it narrowed.
      if (better) Narrow(q);
      return;
    }
    std::size_t child[2] = {2 * k, 2 * k + 1};
    double bound[2] = {0.0, 0.0};
    bool open[2];
    for (int c = 0; c < 2; ++c) {
      open[c] = !Away(q, child[c]);
      if (open[c]) bound[c] = VolumeBound(q, child[c]);
    }
    // The more promising child first (the key bounds are made only at equal
    // volume bounds).
    if (open[0] && open[1] &&
        (bound[1] < bound[0] ||
         (bound[1] == bound[0] && KeyBound<kCells>(q, child[1]) < KeyBound<kCells>(q, child[0])))) {
      std::swap(child[0], child[1]);
      std::swap(bound[0], bound[1]);
      std::swap(open[0], open[1]);
    }
    for (int c = 0; c < 2; ++c) {
      if (!open[c] || Beaten<kCells>(q, child[c], bound[c])) continue;
      if (c == 1 && Away(q, child[1])) continue;
      if (!Admits<kCells>(q, child[c])) continue;
      SearchPartner<kCells>(q, child[c]);
    }
  }

  template <bool kCells>
  void CollectJoiners(const Search& q, std::size_t k, std::vector<std::uint32_t>& out) const {
    // The bound before the query's filters, as in the search for the best:
    // most nodes fail the bound (an empty node's bound is infinite).
    if (!(VolumeBound(q, k) < q.limit) || !Admits<kCells>(q, k)) return;
    if (k >= leaves_) {
      const std::size_t leaf = k - leaves_;
      for (std::uint32_t p = leafStart_[leaf]; p < leafStart_[leaf + 1]; ++p) {
        if (slotFree_[p] != 0 && P::UnionVolumeWithSlot(*q.with, slotItems_[p]) < q.limit &&
            AdmitsFreeSlot<kCells>(q, p)) {
          out.push_back(order_[p]);
        }
      }
      return;
    }
    if (!Away(q, 2 * k)) CollectJoiners<kCells>(q, 2 * k, out);
    if (!Away(q, 2 * k + 1)) CollectJoiners<kCells>(q, 2 * k + 1, out);
  }

  void SortByKey(const GroupQuery& query, std::vector<std::uint32_t>& members) const {
    if (query.cells == nullptr) {
      std::sort(members.begin(), members.end());
    } else {
      std::sort(members.begin(), members.end(),
                [&](std::uint32_t x, std::uint32_t y) { return Key(query, x) < Key(query, y); });
    }
  }

  // Every free member the query admits, in key order.
  void Candidates(const GroupQuery& query, std::vector<std::uint32_t>& out) const {
    out.clear();
    for (std::uint32_t i = 0; i < n_; ++i) {
      if (AdmitsMember(query, i)) out.push_back(i);
    }
    if (query.cells != nullptr) SortByKey(query, out);
  }

  const Item* items_ = nullptr;
  std::uint32_t n_ = 0;
  std::vector<std::uint8_t> free_;
  const CellBox* cells_ = nullptr;
  bool indexed_ = false;

  // The tree (while indexed).
  // The arrays of the tree are left unwritten when they grow: each is
  // written in full by the build, most of them on the build's threads, where
  // their memory is then first touched.
  std::size_t leaves_ = 1;
  RawVector<std::uint32_t> order_;
  // While the tree is built (kept for the next build): the members in the
  // order of the splits, each with its keys, and the keys' scale.
  struct Record {
    std::uint32_t key[3];
    std::uint32_t number;
  };
  static constexpr double kKeyMost = 4294967295.0;
  RawVector<Record> records_;
  double keyLo_[3] = {0.0, 0.0, 0.0};
  double keyScale_[3] = {0.0, 0.0, 0.0};
  double keyUnit_[3] = {0.0, 0.0, 0.0};
  double keySlack_[3] = {0.0, 0.0, 0.0};
  RawVector<std::uint32_t> leafStart_;
  RawVector<std::uint32_t> leafOf_;
  // By node above the leaves: the axis of its split, the greatest doubled
  // centre its first half may have there and the least its second may.
  struct Plane {
    double leftMost;
    double rightLeast;
    int axis;
  };
  RawVector<Plane> planes_;
  // By node above the leaves: on each axis, the least and the greatest
  // doubled centre of a slab that lies beyond the split of every ancestor
  // from the other child below it (a slab there lies strictly within).
  struct Region {
    double lo[3];
    double hi[3];
  };
  RawVector<Region> regions_;
  // By node, for a tree laid out in a given order: the least and the
  // greatest doubled centre of its members on each axis (none: infinite
  // the wrong way round).
  struct Spread {
    double lo[3] = {kInf, kInf, kInf};
    double hi[3] = {-kInf, -kInf, -kInf};
    void Add(double x, double y, double z) {
      lo[0] = std::min(lo[0], x);
      hi[0] = std::max(hi[0], x);
      lo[1] = std::min(lo[1], y);
      hi[1] = std::max(hi[1], y);
      lo[2] = std::min(lo[2], z);
      hi[2] = std::max(hi[2], z);
    }
  };
  RawVector<Spread> spreads_;
  // While a tree is laid out along the last: the node each member reaches,
  // and the next slot of each node.
  RawVector<std::uint32_t> follow_;
  RawVector<std::uint32_t> starts_;
  struct Cut {
    double at;
    int axis;
  };
  RawVector<Cut> cuts_;
  // By slot (the members in tree order): the member's slot copy, its cells,
  // whether it is free; and the slot of each member.
  RawVector<Slot> slotItems_;
  RawVector<CellBox> slotCells_;
  std::vector<std::uint8_t> slotFree_;
  RawVector<std::uint32_t> itemSlot_;
  RawVector<Summary> tree_;
  // The leaves of the members taken by TakeLater since the last Refresh.
  std::vector<std::uint32_t> stale_;

  // The search of Partner and Joiners.
  Search search_;
  std::vector<std::uint32_t> candidates_;
};

// The members of the face-hierarchy builders: boxes of type B weighed by the
// box policy CM. The bound holds for the policy of plain boxes (BoxContMan and
// what derives from it).
template <class B, class CM>
struct BoxGrouping {
  using Item = B;
  using Slot = B;
  static GEO_Box BoxOf(const B& b) {
    return {CM::Min(b, 0), CM::Max(b, 0), CM::Min(b, 1), CM::Max(b, 1), CM::Min(b, 2), CM::Max(b, 2)};
  }
  static double UnionVolume(const B& with, const B& member) { return CM::UnionVolume(with, member); }
  static bool Bounded(const B& b) { return std::is_base_of_v<BoxContMan, CM> && BoundedBox(BoxOf(b)); }
  static const B& SlotOf(const B& b) { return b; }
  static GEO_Box BoxOfSlot(const B& b) { return BoxOf(b); }
  static double UnionVolumeWithSlot(const B& with, const B& member) { return CM::UnionVolume(with, member); }
};

}  // namespace zavo
