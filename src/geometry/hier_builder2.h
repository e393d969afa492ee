#pragma once

// The grid-variant hierarchy builder.
//
// Build: bottom-up like the level build, but the first level is grouped with
// the help of a uniform grid of the elements: a seed looks for its partner
// and joiners only among the elements listed in the grid cells its box (and
// then the pair's box) touches. Seeds follow the mode: 0 the first element
// not yet placed, 1 the one of least box volume, 2 the one whose largest box
// side is least. Upper levels group nodes by the same greedy rule with the
// mode's seed, looking for partners only after the seed's slot; a level in
// which no seed finds a partner (every node would get a parent of its own,
// level after level, for ever) is grouped again with the first free node as
// seed. The first level is written to "hierbl2.log" in the working directory.
//
// A user break ends either build early (zavo::BuildBreak): the members of a
// level not grouped yet make one node, a run not split yet one leaf, and no
// log is written.
//
// A grid needs a dimension of 2 .. Grid::kMaxDimension and a union box with a
// positive, finite extent on every axis; otherwise Build takes the median
// build instead.
//
// BuildAll: the median build, top-down: a run of at most four ids becomes a
// leaf; a longer run is ordered by the box minimum on the axis of its largest
// spread and split in the middle into two children.
//
// HierBuilder2<E,S,B,CM> builds over an element sequence S (Count(), Id(i),
// BoxOf(id)) with the box policy CM (Union, UnionVolume, Volume, Min, Max,
// Write). The spread of a run on an axis is the extent of the union of its
// boxes; a run without ids (the build over no element) is a leaf with the
// zero box.
//
// The builder does not own the tree it returns.

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <mutex>
#include <sstream>
#include <string>
#include <system_error>
#include <type_traits>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/free_memory.h"
#include "foundation/hier_node.h"
#include "foundation/parallel_for.h"
#include "foundation/raw_vector.h"
#include "foundation/runtime_error_box.h"
#include "foundation/seq.h"
#include "foundation/side_file.h"
#include "foundation/task_queue.h"
#include "geometry/box_cont_man.h"
#include "geometry/build_break.h"
#include "geometry/grid.h"
#include "geometry/grouping_index.h"
#include "geometry/hier_file.h"
#include "geometry/hier_reporting.h"
#include "geometry/hot_inline.h"
#include "geometry/key_radix.h"
#include "geometry/real_text.h"
#include "geometry/scale_lanes.h"
#include "geometry/seed_order.h"
#include "geometry/selection_order.h"
#include "geometry/seqf.h"

template <class E, class S, class B, class CM>
class HierBuilder2 : public zavo::HierReporting {
public:
  using Node = HierNode<E, B>;

  // The elements are not owned and must outlive the builder. Mode 0, no grid
  // dimension yet (the caller sets it before Build).
  explicit HierBuilder2(S* elements) : elements_(elements) {}

  // How seeds are chosen: 0 the first free one, 1 the one of least box
  // volume, 2 the one whose largest box side is least (any other value as 0).
  void SetMode(std::int32_t mode) { mode_ = mode; }
  std::int32_t Mode() const { return mode_; }
  // Cells along each axis of the first level's grid.
  void SetGridDimension(std::int32_t n) { gridDimension_ = n; }
  std::int32_t GridDimension() const { return gridDimension_; }
  // The number of the level being (or last) built.
  std::int32_t Level() const { return level_; }

  // The grid-variant level build; null when there is no element. Sends
  // "Creating grid", name ": level 0 - " p "%  [" seed "]" per first-level
  // node, "hierarchy level " and the number before each upper level and
  // name ": level " level " - " p "%" per upper-level node.
  Node* Build(double factor);

  // The median build over all elements.
  Node* BuildAll() {
    const std::uint32_t n = elements_->Count();
    Seq<E> ids(n);
    for (std::uint32_t i = 0; i < n; ++i) ids[i] = elements_->Id(i);
    stop_ = {};
    return BuildNode(ids, 0, n);
  }
  // The same over elements whose ids are their indices 0 .. Count() - 1
  // (integral ids), without a sequence of them.
  Node* BuildAllByIndex() {
    static_assert(std::is_integral_v<E>);
    stop_ = {};
    MedianRun run;
    return BuildRun(run, elements_->Count());
  }

  // The median build of the run ids[start .. end - 1].
  Node* BuildNode(const Seq<E>& ids, std::uint32_t start, std::uint32_t end);

  // Groups the nodes of one level, linked through next, into the nodes of
  // the next level, linked the same way in the order made. The list must
  // not be empty ("lmtn empty").
  Node* BuildNextLevel(Node* list, double factor);

  // The hierarchy file of a tree (zavo::SaveHierarchy).
  void Save(std::ostream& os, const Node* root) const { zavo::SaveHierarchy(os, root); }
  // A tree read from a hierarchy file over the ids 0 .. Count() - 1, checked
  // as zavo::LoadHierarchy says; null when the file does not fit.
  Node* Load(std::istream& in) const { return zavo::LoadHierarchy(in, elements_->Count()); }

  // Deletes a tree (null does nothing).
  static void Free(Node* root) { delete root; }

protected:
  CM boxPolicy_;
  S* elements_;

private:
  static GEO_Box GridBox(const B& b) {
    return {CM::Min(b, 0), CM::Max(b, 0), CM::Min(b, 1), CM::Max(b, 1), CM::Min(b, 2), CM::Max(b, 2)};
  }
  // The seed key of modes 1 and 2.
  double SeedKey(const B& b) const {
    if (mode_ == 1) return CM::Volume(b);
    double side = CM::Max(b, 0) - CM::Min(b, 0);
    for (int a = 1; a < 3; ++a) {
      const double d = CM::Max(b, a) - CM::Min(b, a);
      if (d > side) side = d;
    }
    return side;
  }
  bool KeyedSeeds() const { return mode_ == 1 || mode_ == 2; }

  using Index = zavo::GroupingIndex<zavo::BoxGrouping<B, CM>>;

  // The seeds of members with these boxes: by key under modes 1 and 2 when
  // keyed, else the first free one.
  zavo::SeedPicker Seeds(const std::vector<B>& boxes, bool keyed) const {
    zavo::RawVector<double> keys;
    if (keyed) {
      keys.resize(boxes.size());
      for (std::size_t i = 0; i < boxes.size(); ++i) keys[i] = SeedKey(boxes[i]);
    }
    return zavo::SeedPicker(std::move(keys), boxes.size());
  }

  // A median build's elements: their ids and boxes, and the positions of
  // the run being split (each node's run is a stretch of at), with room for
  // the sort keys of that stretch.
  struct MedianRun {
    // The ids, the caller's (not owned), or null for ids that are their
    // indices; and their number.
    const E* ids = nullptr;
    std::uint32_t count = 0;
    E Id(std::uint32_t i) const { return IdIn(ids, i); }
    static E IdIn(const E* ids, std::uint32_t i) {
      if constexpr (std::is_integral_v<E>) {
        if (ids == nullptr) return static_cast<E>(i);
      }
      return ids[i];
    }
    zavo::RawVector<B> boxes;
    zavo::RawVector<std::uint32_t> at;
    // The sort keys, made only when an axis has no ranks.
    zavo::RawVector<double> keys;
    // The work lists of the sorts by keys, each sort using the stretch of
    // its run (so that the runs of sibling nodes can be sorted at once);
    // made only for an axis with a minimum that is not a number.
    zavo::RawVector<std::uint32_t> byKey, sortAt, where, outIds;
    zavo::RawVector<double> outKeys;
    // Each element's rank on an axis by its box minimum (equal minimums the
    // same rank), for the axes without a minimum that is not a number.
    zavo::RawVector<std::uint32_t> rank[3];
    bool ranked[3] = {false, false, false};
    // For each ranked axis, each node's elements ordered by rank (equal
    // ranks in any order) in the node's stretch: a node at depth d finds
    // them in byRank[d % 2] and leaves its children's in the other list,
    // split stably from its own. On the axis a node's run was ordered by,
    // its children's are their own runs in at: that list is not made unless
    // a child orders its run otherwise and has children of its own to split
    // it for (the child then copies its run there first).
    zavo::RawVector<std::uint32_t> byRank[2][3];
    // Where each element stands in at: set at the start and kept by the
    // orderings of the runs that split lists (one ordered otherwise sets it
    // again), so that the runs below find it set.
    zavo::RawVector<std::uint32_t> place;
    // The ranked axis the whole run was put in order on while the other
    // axes were ranked (-1: none): the root finds its run ordered.
    int orderedAxis = -1;
    // The union box of the whole run, when found before the root is made
    // (rootBoxKnown): the root takes it as it stands.
    B rootBox{};
    bool rootBoxKnown = false;
    // Every box is ordinary on every axis: min < max, or min and max the
    // same number to the bit (none holds a value that is not a number).
    // The boxes of an ordinary run are kept with their maximums negated when
    // kNegatedMaxima (each axis as (min, -max), as UnionOfOrdinary takes them).
    bool ordinary = false;
  };
  // The least run whose node finds its elements ordered by rank in lists
  // (every one as long has them: its parent's second half was as long).
  // Shorter runs order their ranks on the stack, at most kSmallSelection.
  static constexpr std::uint32_t kLeastListed = 24;
  static_assert(kLeastListed <= zavo::kSmallSelection + 1);
#if defined(__SSE2__)
  static constexpr bool kNegatedMaxima = std::is_same_v<B, GEO_Box> && std::is_base_of_v<BoxContMan, CM>;
#else
  static constexpr bool kNegatedMaxima = false;
#endif
  // The boxes of a mesh's faces, of one triangle each mostly, are made in
  // the build's own layout.
  static constexpr bool kMeshFaces = kNegatedMaxima && std::is_same_v<S, Seqf>;
#if defined(__SSE2__)
  // The box of a face of one triangle whose corners have no coordinate that
  // is not a number, as Face3::GetBox makes it, with its maximums negated;
  // false (box untouched) for another face. Such a box is ordinary: its
  // minimums and maximums only move apart from the first corner's.
  static bool NegatedTriangleBox(const Face3& face, const Point3D* points, GEO_Box& box) {
    const ContourFace3* outer = face.contours.First();
    if (outer == nullptr || List<ContourFace3>::Next(outer) != nullptr || outer->vertices.Count() != 3) return false;
    const int* v = outer->vertices.Data();
    const Point3D& a = points[ContourFace3::VertexIndex(v[0])];
    const Point3D& b = points[ContourFace3::VertexIndex(v[1])];
    const Point3D& c = points[ContourFace3::VertexIndex(v[2])];
    __m128d loxy, hixy, loz, hiz;
    if (!zavo::TriangleBoundLanes(a, b, c, loxy, hixy, loz, hiz)) return false;
    const __m128d flip = _mm_set1_pd(-0.0);
    hixy = _mm_xor_pd(hixy, flip);
    hiz = _mm_xor_pd(hiz, flip);
    _mm_storeu_pd(&box.xmin, _mm_unpacklo_pd(loxy, hixy));
    _mm_storeu_pd(&box.ymin, _mm_unpackhi_pd(loxy, hixy));
    _mm_storeu_pd(&box.zmin, _mm_unpacklo_pd(loz, hiz));
    return true;
  }
#endif
  // The box's maximums negated, or negated back (exactly: the sign bit).
  static void NegateMaxima(GEO_Box& b) {
    b.xmax = -b.xmax;
    b.ymax = -b.ymax;
    b.zmax = -b.zmax;
  }
  static bool Ordinary(double min, double max) {
    return min < max || (min == max && std::bit_cast<std::uint64_t>(min) == std::bit_cast<std::uint64_t>(max));
  }
  // box (the box of at[0]) extended by the boxes of at[1 .. n - 1], all of
  // them ordinary: what CM::Union gives, without its branches. Extending by
  // an ordinary box lowers the minimum to the box's minimum where that is
  // less and raises the maximum to the box's maximum where that is greater
  // (its minimum, which CM::Union tries first, can raise the maximum only to
  // a value its maximum then equals or passes). With SSE2 the boxes, box
  // among them, come with their maximums negated (kNegatedMaxima); box
  // leaves as it is.
#if defined(__SSE2__)
  // The minimums of the pairs of the boxes of at[n - 1] back to at[1] (n at
  // least 2), into x, y and z, the running minimums taken first; kAligned:
  // the boxes lie on 16 bytes.
  template <bool kAligned>
  ZAVO_INLINE static void UniteBackward(const GEO_Box* boxes, const std::uint32_t* at, std::uint32_t n, __m128d& xOut,
                                        __m128d& yOut, __m128d& zOut) {
    const auto load = [](const double* v) {
      if constexpr (kAligned) {
        return _mm_load_pd(v);
      } else {
        return _mm_loadu_pd(v);
      }
    };
    const std::uint32_t* p = at + n - 1;
    __m128d x = load(&boxes[*p].xmin);
    __m128d y = load(&boxes[*p].ymin);
    __m128d z = load(&boxes[*p].zmin);
    const std::uint32_t* const second = at + 1;
    for (; p - second >= 4; p -= 4) {
      const GEO_Box& b1 = boxes[p[-1]];
      x = _mm_min_pd(x, load(&b1.xmin));
      y = _mm_min_pd(y, load(&b1.ymin));
      z = _mm_min_pd(z, load(&b1.zmin));
      const GEO_Box& b2 = boxes[p[-2]];
      x = _mm_min_pd(x, load(&b2.xmin));
      y = _mm_min_pd(y, load(&b2.ymin));
      z = _mm_min_pd(z, load(&b2.zmin));
      const GEO_Box& b3 = boxes[p[-3]];
      x = _mm_min_pd(x, load(&b3.xmin));
      y = _mm_min_pd(y, load(&b3.ymin));
      z = _mm_min_pd(z, load(&b3.zmin));
      const GEO_Box& b4 = boxes[p[-4]];
      x = _mm_min_pd(x, load(&b4.xmin));
      y = _mm_min_pd(y, load(&b4.ymin));
      z = _mm_min_pd(z, load(&b4.zmin));
    }
    while (p != second) {
      const GEO_Box& b = boxes[*--p];
      x = _mm_min_pd(x, load(&b.xmin));
      y = _mm_min_pd(y, load(&b.ymin));
      z = _mm_min_pd(z, load(&b.zmin));
    }
    xOut = x;
    yOut = y;
    zOut = z;
  }
#endif
  // The OrderedBits of the minimums on axis kAxis of boxes[begin, end): the
  // high words into highs, the low words into lows. False if a minimum is
  // not a number (its words then of no use).
  template <int kAxis>
  static bool MinimumWords(const B* boxes, std::uint32_t begin, std::uint32_t end, std::uint32_t* highs,
                           std::uint32_t* lows) {
    std::uint32_t i = begin;
    bool numbers = true;
#if defined(__SSE2__)
    if constexpr (kNegatedMaxima) {
      static_assert(sizeof(GEO_Box) == 6 * sizeof(double) && offsetof(GEO_Box, ymin) == 2 * sizeof(double) &&
                    offsetof(GEO_Box, zmin) == 4 * sizeof(double));
      const double* const minimums = &boxes[0].xmin + 2 * kAxis;
      const __m128i sign = _mm_set1_epi64x(static_cast<long long>(std::uint64_t{1} << 63));
      __m128d unordered = _mm_setzero_pd();
      for (; end - i >= 2; i += 2) {
        const __m128d key =
            _mm_loadh_pd(_mm_load_sd(minimums + 6 * std::size_t{i}), minimums + 6 * std::size_t{i + 1});
        unordered = _mm_or_pd(unordered, _mm_cmpunord_pd(key, key));
        // OrderedBits: -0 made 0, then the negative ones' bits all flipped,
        // the others' sign bit set.
        const __m128i u = _mm_castpd_si128(_mm_add_pd(key, _mm_setzero_pd()));
        const __m128i negative = _mm_shuffle_epi32(_mm_srai_epi32(u, 31), _MM_SHUFFLE(3, 3, 1, 1));
        const __m128i bits =
            _mm_shuffle_epi32(_mm_xor_si128(u, _mm_or_si128(negative, sign)), _MM_SHUFFLE(3, 1, 2, 0));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(lows + i), bits);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(highs + i), _mm_unpackhi_epi64(bits, bits));
      }
      numbers = _mm_movemask_pd(unordered) == 0;
    }
#endif
    for (; i < end; ++i) {
      const double key = CM::Min(boxes[i], kAxis);
      numbers &= !std::isnan(key);
      const std::uint64_t bits = zavo::OrderedBits(key);
      highs[i] = static_cast<std::uint32_t>(bits >> 32);
      lows[i] = static_cast<std::uint32_t>(bits);
    }
    return numbers;
  }
  // box widened to hold b; of equal bounds (zeros of either sign) box keeps
  // its own.
  static void Widen(GEO_Box& box, const GEO_Box& b) {
    box.xmin = b.xmin < box.xmin ? b.xmin : box.xmin;
    box.xmax = b.xmax > box.xmax ? b.xmax : box.xmax;
    box.ymin = b.ymin < box.ymin ? b.ymin : box.ymin;
    box.ymax = b.ymax > box.ymax ? b.ymax : box.ymax;
    box.zmin = b.zmin < box.zmin ? b.zmin : box.zmin;
    box.zmax = b.zmax > box.zmax ? b.zmax : box.zmax;
  }
  static void UnionOfOrdinary(const GEO_Box* boxes, const std::uint32_t* at, std::uint32_t n, GEO_Box& box) {
#if defined(__SSE2__)
    static_assert(offsetof(GEO_Box, xmax) == offsetof(GEO_Box, xmin) + sizeof(double) &&
                      offsetof(GEO_Box, ymax) == offsetof(GEO_Box, ymin) + sizeof(double) &&
                      offsetof(GEO_Box, zmax) == offsetof(GEO_Box, zmin) + sizeof(double),
                  "each axis's two bounds are read as one pair");
    // Each axis as (min, -max): both ends move by one minimum per box
    // (-max < -hi exactly when max > hi).
    const __m128d flip = _mm_set_pd(-0.0, 0.0);
    __m128d x = _mm_loadu_pd(&box.xmin);
    __m128d y = _mm_loadu_pd(&box.ymin);
    __m128d z = _mm_loadu_pd(&box.zmin);
    if (n > 1) {
      // From the last box back to the second, then box: the running
      // minimums taken first, so that of equal bounds (zeros of either sign)
      // the one met last wins, which is the first in order, the one the
      // forward loop keeps. Boxes on 16 bytes (as the build's are made) are
      // read by the minimums themselves; four boxes a round.
      const __m128d first[3] = {x, y, z};
      static_assert(sizeof(GEO_Box) % 16 == 0 && offsetof(GEO_Box, xmin) == 0 && offsetof(GEO_Box, ymin) == 16 &&
                    offsetof(GEO_Box, zmin) == 32);
      if (reinterpret_cast<std::uintptr_t>(boxes) % 16 == 0) {
        UniteBackward<true>(boxes, at, n, x, y, z);
      } else {
        UniteBackward<false>(boxes, at, n, x, y, z);
      }
      x = _mm_min_pd(x, first[0]);
      y = _mm_min_pd(y, first[1]);
      z = _mm_min_pd(z, first[2]);
    }
    _mm_storeu_pd(&box.xmin, _mm_xor_pd(x, flip));
    _mm_storeu_pd(&box.ymin, _mm_xor_pd(y, flip));
    _mm_storeu_pd(&box.zmin, _mm_xor_pd(z, flip));
#else
    for (std::uint32_t i = 1; i < n; ++i) Widen(box, boxes[at[i]]);
#endif
  }
  // The boxes of a stretch that UnionInStretches unites on one thread: runs
  // of two stretches and more are united so when their node has threads.
  static constexpr std::uint32_t kUnionStretch = std::uint32_t{1} << 16;
  // UnionOfOrdinary of a long run on up to `threads` threads: each stretch
  // united from its own first box, then the stretches' boxes in order, of
  // equal bounds the earlier kept, as the forward loop keeps it (the same
  // box, to the bit).
  static void UnionInStretches(const GEO_Box* boxes, const std::uint32_t* at, std::uint32_t n, GEO_Box& box,
                               int threads) {
    const std::uint32_t count = (n + kUnionStretch - 1) / kUnionStretch;
    std::vector<GEO_Box> parts(count);
    zavo::ParallelFor(count, threads, [&](std::size_t k) {
      const auto begin = static_cast<std::uint32_t>(k) * kUnionStretch;
      GEO_Box part = boxes[at[begin]];
      UnionOfOrdinary(boxes, at + begin, std::min(kUnionStretch, n - begin), part);
      parts[k] = part;
    });
    box = parts[0];
    for (std::uint32_t k = 1; k < count; ++k) Widen(box, parts[k]);
  }
  // The union of the boxes of at[0 .. n - 1] (n at least 1), long runs on
  // up to `threads` threads.
  ZAVO_INLINE static B RunBox(const MedianRun& run, const std::uint32_t* at, std::uint32_t n, int threads);
  // The axis of a box's largest extent (the first of equal ones).
  ZAVO_INLINE static int WidestAxis(const B& box);
  // The ranks of the run's elements on the three axes, and the root's
  // elements ordered by rank on each ranked axis. A long run on threads is
  // put in order on the root's axis, ranked first, while the other two are
  // ranked.
  static void RankMinimums(MedianRun& run, int threads);
  // Runs from this long on are ordered beside the ranking.
  static constexpr std::uint32_t kOrderBesideRanking = std::uint32_t{1} << 16;
  // The stretch of the node at depth `depth` ordered as SelectionSortByKeyWith
  // orders it by the minimums on the axis, from its elements ordered by
  // rank; each element's place kept.
  static void OrderByRank(MedianRun& run, std::uint32_t first, std::uint32_t n, int axis, std::uint32_t depth);
  // Stretches from this long on split their lists in parts when there are
  // threads for more than one a list.
  static constexpr std::uint32_t kSplitInParts = std::uint32_t{1} << 15;
  // The children's elements ordered by rank on each ranked axis, split from
  // the node's: the first h places of the ordered stretch go to the first
  // child. sortedAxis: the ranked axis the stretch is ordered by, if any (-1),
  // whose lists are the children's runs themselves (not made); placed:
  // whether each element's place is set. On up to `threads` threads.
  static void SplitByRank(MedianRun& run, std::uint32_t first, std::uint32_t n, std::uint32_t h, int sortedAxis,
                          bool placed, std::uint32_t depth, int threads);
  // A run left for later: where its node goes, its positions and depth, and
  // the ranked axis it is in order on (-1: none known).
  struct LaterRun {
    Node** slot;
    std::uint32_t first, n, depth;
    int runAxis;
  };
  // The median build of the n positions from at[first] on, a node at depth
  // `depth`; stop: the break of the thread that builds it; runAxis: as
  // MedianSplit takes it.
  Node* MedianNode(MedianRun& run, std::uint32_t first, std::uint32_t n, std::uint32_t depth, zavo::BuildBreak& stop,
                   int runAxis = -1);
  // The same, except that the runs below shorter than kLeastListed, which
  // never read the lists by rank, are left in later (their slots null)
  // instead of being built; without later, MedianNode.
  Node* MedianNodeLeaving(MedianRun& run, std::uint32_t first, std::uint32_t n, std::uint32_t depth,
                          zavo::BuildBreak& stop, std::vector<LaterRun>* later, int runAxis);
  // Drops the lists by rank and the places, then builds the runs left for
  // later, on up to `threads` threads (stop: the break of one thread).
  void BuildLater(MedianRun& run, const std::vector<LaterRun>& later, int threads, zavo::BuildBreak& stop);
  // A node of the median build made: its box, and its elements (a leaf,
  // true) or its run ordered for the split (its keys on up to sortThreads
  // threads). runAxis: the ranked axis its run is in order on, whose list by
  // rank for this node is its run in at (-1: none), on return the one of its
  // children.
  bool MedianSplit(MedianRun& run, std::uint32_t first, std::uint32_t n, std::uint32_t depth, zavo::BuildBreak& stop,
                   Node* node, int& runAxis, int sortThreads = 1);
  // The median build of the run's ids (the others fields empty).
  Node* BuildRun(MedianRun& run, std::uint32_t n);
  // The median build of the whole run on up to `threads` threads: the runs
  // of sibling nodes are apart, so the nodes of long runs are made each by a
  // task and those below shorter runs by one; the tree is the one the
  // calling thread alone makes.
  Node* MedianTree(MedianRun& run, int threads);

  Node* BuildGridLevel(const GridSpan& span, const std::vector<B>& boxes, double factor);
  Node* GroupLevel(const std::vector<Node*>& nodes, double factor, bool keyedSeeds);
  // After a break: every free member of the index, in order, and their union box.
  void GroupRest(const Index& index, const std::vector<B>& boxes, std::vector<std::uint32_t>& members, B& box) const;
  // Writes the first level's log; whether it wrote it.
  bool WriteGridLog(const Node* list) const;

  std::int32_t mode_ = 0;
  std::int32_t gridDimension_ = 0;
  std::int32_t level_ = 0;
  // Elements placed (first level) or nodes placed (upper levels) so far.
  long placed_ = 0;
  // The searches of the level being grouped (its storage serves every level).
  Index index_;
  std::vector<std::uint32_t> joining_;
  zavo::BuildBreak stop_;
};

// The grid-variant builder over boxes.
template <class E, class S>
class BoxHierBuilder2 : public HierBuilder2<E, S, GEO_Box, BoxContMan2> {
public:
  using HierBuilder2<E, S, GEO_Box, BoxContMan2>::HierBuilder2;
};

template <class E, class S, class B, class CM>
typename HierBuilder2<E, S, B, CM>::Node* HierBuilder2<E, S, B, CM>::BuildNode(const Seq<E>& ids,
                                                                               std::uint32_t start,
                                                                               std::uint32_t end) {
  if (end < start || end > ids.Count()) RuntimeErrorBox("HierBuilder2::BuildNode");
  MedianRun run;
  run.ids = ids.Data() + start;
  return BuildRun(run, end - start);
}

template <class E, class S, class B, class CM>
typename HierBuilder2<E, S, B, CM>::Node* HierBuilder2<E, S, B, CM>::BuildRun(MedianRun& run, std::uint32_t n) {
  // Each element's box is asked once; the runs below are positions in it.
  run.count = n;
  run.boxes.resize(n);
  run.at.resize(n);
  const int threads = zavo::LoadingThreads();
  constexpr std::uint32_t kBlock = 16384;
  std::atomic<bool> ordinary{true};
  // A run to be ranked has each box minimum's OrderedBits made here, where
  // the box is at hand, for the ranking to read in place of the boxes: the
  // high word in the list of positions by rank, the low word in the other.
  const bool ranking = n >= 32;
  std::atomic<bool> numbers[3] = {true, true, true};
  if (ranking) {
    for (int a = 0; a < 3; ++a) {
      run.byRank[0][a].resize(n);
      run.byRank[1][a].resize(n);
    }
  }
  zavo::ParallelFor((n + kBlock - 1) / kBlock, threads, [&](std::size_t block) {
    const std::uint32_t end = std::min(n, static_cast<std::uint32_t>(block + 1) * kBlock);
    bool allOrdinary = true;
    // Taken once: a face's box made out of line could change them, as far as
    // the compiler knows.
    B* const boxes = run.boxes.data();
    std::uint32_t* const at = run.at.data();
    const S* const elements = elements_;
    const E* const ids = run.ids;
    const Face3* faces = nullptr;
    std::uint32_t faceCount = 0;
    const Point3D* points = nullptr;
    if constexpr (kMeshFaces) {
      faces = elements->Faces().Data();
      faceCount = elements->Faces().Count();
      points = elements->Vertices().Data();
    }
    std::uint32_t* highs[3] = {nullptr, nullptr, nullptr};
    std::uint32_t* lows[3] = {nullptr, nullptr, nullptr};
    if (ranking) {
      for (int a = 0; a < 3; ++a) {
        highs[a] = run.byRank[0][a].data();
        lows[a] = run.byRank[1][a].data();
      }
    }
    bool allNumbers[3] = {true, true, true};
    // The keys of each short stretch of boxes are made while its boxes are
    // in the nearest cache.
    constexpr std::uint32_t kStretch = 512;
    for (std::uint32_t from = static_cast<std::uint32_t>(block) * kBlock; from < end; from += kStretch) {
      const std::uint32_t to = std::min(end, from + kStretch);
      for (std::uint32_t i = from; i < to; ++i) {
        const E id = MedianRun::IdIn(ids, i);
        at[i] = i;
#if defined(__SSE2__)
        if constexpr (kMeshFaces) {
          if (id >= 0 && static_cast<std::uint32_t>(id) < faceCount &&
              NegatedTriangleBox(faces[id], points, boxes[i])) {
            continue;
          }
        }
#endif
        B& box = boxes[i];
        box = elements->BoxOf(id);
        for (int a = 0; a < 3; ++a) allOrdinary &= Ordinary(CM::Min(box, a), CM::Max(box, a));
        if constexpr (kNegatedMaxima) NegateMaxima(box);
      }
      if (ranking) {
        allNumbers[0] &= MinimumWords<0>(boxes, from, to, highs[0], lows[0]);
        allNumbers[1] &= MinimumWords<1>(boxes, from, to, highs[1], lows[1]);
        allNumbers[2] &= MinimumWords<2>(boxes, from, to, highs[2], lows[2]);
      }
    }
    if (!allOrdinary) ordinary.store(false, std::memory_order_relaxed);
    for (int a = 0; a < 3; ++a) {
      if (!allNumbers[a]) numbers[a].store(false, std::memory_order_relaxed);
    }
  });
  for (int a = 0; a < 3; ++a) run.ranked[a] = ranking && numbers[a].load();
  run.ordinary = ordinary.load();
  if constexpr (kNegatedMaxima) {
    // A run that is not ordinary keeps its boxes as they are.
    if (!run.ordinary) {
      zavo::ParallelFor((n + kBlock - 1) / kBlock, threads, [&](std::size_t block) {
        const std::uint32_t end = std::min(n, static_cast<std::uint32_t>(block + 1) * kBlock);
        for (std::uint32_t i = static_cast<std::uint32_t>(block) * kBlock; i < end; ++i) NegateMaxima(run.boxes[i]);
      });
    }
  }
  if (n >= 32) RankMinimums(run, threads);
  // The sorts by keys serve only the axes left without ranks.
  if (!run.ranked[0] || !run.ranked[1] || !run.ranked[2]) {
    run.keys.resize(n);
    if (n >= 32) {
      run.byKey.resize(n);
      run.sortAt.resize(n);
      run.where.resize(n);
      run.outIds.resize(n);
      run.outKeys.resize(n);
    }
  }
  return MedianTree(run, threads);
}

template <class E, class S, class B, class CM>
typename HierBuilder2<E, S, B, CM>::Node* HierBuilder2<E, S, B, CM>::MedianTree(MedianRun& run, int threads) {
  const auto n = static_cast<std::uint32_t>(run.at.size());
  // Runs of fewer positions are built below their node by one task: for
  // less, handing them out costs more than it saves.
  constexpr std::uint32_t kTaskLeast = 8192;
  // The lists by rank serve only the runs near the root: the many short runs
  // below them, most of the tree's nodes, are built once the lists are gone.
  std::vector<LaterRun> later;
  std::vector<LaterRun>* const leave = run.ranked[0] || run.ranked[1] || run.ranked[2] ? &later : nullptr;
  if (threads <= 1 || n < 2 * kTaskLeast) {
    Node* root = MedianNodeLeaving(run, 0, n, 0, stop_, leave, -1);
    BuildLater(run, later, 1, stop_);
    return root;
  }
  std::mutex laterMutex;
  struct Task {
    Node** slot;
    std::uint32_t first, n, depth;
    int runAxis;
  };
  Node* root = nullptr;
  zavo::TaskQueue<Task> queue;
  // The long runs near the root, which few tasks share, order their keys and
  // split their lists on their share of the threads: they are split here,
  // the two halves of each on threads of their own, while the other threads
  // are free to take part; the runs below them are the queue's tasks.
  const std::function<void(Task, int)> top = [&](Task task, int share) {
    if (task.n < kTaskLeast || share < 2) {
      queue.Push(task);
      return;
    }
    zavo::BuildBreak stop;
    Node* node = new Node;
    *task.slot = node;
    if (MedianSplit(run, task.first, task.n, task.depth, stop, node, task.runAxis, share)) return;
    const std::uint32_t h = task.n / 2;
    node->children.SetSize(2);
    node->children[0] = nullptr;
    node->children[1] = nullptr;
    const Task halves[2] = {{&node->children[0], task.first, h, task.depth + 1, task.runAxis},
                            {&node->children[1], task.first + h, task.n - h, task.depth + 1, task.runAxis}};
    zavo::ParallelFor(2, 2, [&](std::size_t half) { top(halves[half], share / 2); });
  };
  top({&root, 0, n, 0, -1}, threads);
  queue.Run(threads, [&](Task task) {
    // Each task asks for the user's break itself: a broken build is thrown
    // away whatever its shape.
    zavo::BuildBreak stop;
    for (;;) {
      if (task.n < kTaskLeast) {
        std::vector<LaterRun> own;
        *task.slot = MedianNodeLeaving(run, task.first, task.n, task.depth, stop, leave != nullptr ? &own : nullptr,
                                       task.runAxis);
        const std::lock_guard<std::mutex> lock(laterMutex);
        later.insert(later.end(), own.begin(), own.end());
        return;
      }
      Node* node = new Node;
      *task.slot = node;
      // The long runs near the root, which few tasks share, order their keys
      // and split their lists on their share of the threads.
      const int sortThreads =
          std::max(1, static_cast<int>(static_cast<std::uint64_t>(threads) * task.n / n));
      if (MedianSplit(run, task.first, task.n, task.depth, stop, node, task.runAxis, sortThreads)) return;
      const std::uint32_t h = task.n / 2;
      node->children.SetSize(2);
      node->children[0] = nullptr;
      node->children[1] = nullptr;
      queue.Push({&node->children[1], task.first + h, task.n - h, task.depth + 1, task.runAxis});
      task = {&node->children[0], task.first, h, task.depth + 1, task.runAxis};
    }
  });
  zavo::BuildBreak stop;
  BuildLater(run, later, threads, stop);
  return root;
}

template <class E, class S, class B, class CM>
void HierBuilder2<E, S, B, CM>::BuildLater(MedianRun& run, const std::vector<LaterRun>& later, int threads,
                                           zavo::BuildBreak& stop) {
  // Released, not only emptied; after a long run handed back to the system
  // too, since the nodes made below come on the threads from memory of
  // their own and would leave the lists' place unused.
  for (auto& lists : run.byRank) {
    for (auto& list : lists) zavo::RawVector<std::uint32_t>().swap(list);
  }
  zavo::RawVector<std::uint32_t>().swap(run.place);
  if (run.count >= (1u << 18)) zavo::GiveBackFreeMemory();
  if (threads <= 1) {
    for (const LaterRun& r : later) *r.slot = MedianNode(run, r.first, r.n, r.depth, stop, r.runAxis);
    return;
  }
  constexpr std::size_t kBlock = 1024;
  zavo::ParallelFor((later.size() + kBlock - 1) / kBlock, threads, [&](std::size_t block) {
    zavo::BuildBreak own;
    const std::size_t end = std::min(later.size(), (block + 1) * kBlock);
    for (std::size_t k = block * kBlock; k < end; ++k) {
      const LaterRun& r = later[k];
      *r.slot = MedianNode(run, r.first, r.n, r.depth, own, r.runAxis);
    }
  });
}

template <class E, class S, class B, class CM>
B HierBuilder2<E, S, B, CM>::RunBox(const MedianRun& run, const std::uint32_t* at, std::uint32_t n, int threads) {
  B box = run.boxes[at[0]];
  if constexpr (std::is_base_of_v<BoxContMan, CM>) {
    if (run.ordinary) {
      if (n >= 2 * kUnionStretch && threads > 1) {
        UnionInStretches(run.boxes.data(), at, n, box, threads);
      } else {
        UnionOfOrdinary(run.boxes.data(), at, n, box);
      }
      return box;
    }
  }
  for (std::uint32_t i = 1; i < n; ++i) CM::Union(box, box, run.boxes[at[i]]);
  return box;
}

template <class E, class S, class B, class CM>
int HierBuilder2<E, S, B, CM>::WidestAxis(const B& box) {
  const double sx = CM::Max(box, 0) - CM::Min(box, 0);
  const double sy = CM::Max(box, 1) - CM::Min(box, 1);
  const double sz = CM::Max(box, 2) - CM::Min(box, 2);
  int axis = 0;
  double widest = sx;
  if (sy > widest) {
    axis = 1;
    widest = sy;
  }
  if (sz > widest) axis = 2;
  return axis;
}

template <class E, class S, class B, class CM>
bool HierBuilder2<E, S, B, CM>::MedianSplit(MedianRun& run, std::uint32_t first, std::uint32_t n,
                                            std::uint32_t depth, zavo::BuildBreak& stop, Node* node,
                                            int& runAxis, int sortThreads) {
  if (n == 0) return true;
  const std::uint32_t* at = run.at.data() + first;

  const B box = depth == 0 && run.rootBoxKnown ? run.rootBox : RunBox(run, at, n, sortThreads);
  node->box = box;

  if (n <= 4 || stop()) {
    node->elements.SetSize(n);
    for (std::uint32_t i = 0; i < n; ++i) node->elements[i] = run.Id(at[i]);
    return true;
  }

  const int axis = WidestAxis(box);

  // The run ordered in place: its halves are the children's runs. The
  // children's elements ordered by rank are made only for runs of
  // kLeastListed and more (shorter ones order their few ranks directly).
  const std::uint32_t h = n / 2;
  const bool lists = n - h >= kLeastListed;
  // The list by rank that is this run is made before the run is ordered on
  // another axis, where the children split it.
  const int ownAxis = runAxis;
  const auto keepRunList = [&] {
    if (lists && ownAxis >= 0) {
      std::copy(at, at + n, run.byRank[depth % 2][ownAxis].data() + first);
    }
  };
  runAxis = -1;
  if (run.ranked[axis]) {
    // A run already in order (its node split on the same axis as the one
    // above it) is left as the swap loop leaves it: as it is. A run of
    // kLeastListed and more is so when it is its list by rank, as it is on
    // the axis its parent ordered its run by (a run in order whose equal
    // ranks stand otherwise than in its list is ordered into itself).
    const std::uint32_t* const rank = run.rank[axis].data();
    if (n >= kLeastListed) {
      if (axis != ownAxis) {
        keepRunList();
        const std::uint32_t* const byRank = run.byRank[depth % 2][axis].data() + first;
        const bool ordered = depth == 0 && run.orderedAxis == axis;
        if (!ordered && !std::equal(at, at + n, byRank)) OrderByRank(run, first, n, axis, depth);
      }
      if (lists) SplitByRank(run, first, n, h, axis, true, depth, sortThreads);
      runAxis = axis;
      return false;
    }
    // Its children's runs are in order on the axis, however it comes.
    runAxis = axis;
    if (axis == ownAxis) return false;
    std::uint32_t i = 1;
    while (i < n && rank[at[i - 1]] <= rank[at[i]]) ++i;
    if (i == n) return false;
    // The ranks order as the minimums do.
    std::uint32_t ranks[zavo::kSmallSelection];
    std::uint32_t* const ids = run.at.data() + first;
    for (std::uint32_t i = 0; i < n; ++i) ranks[i] = rank[ids[i]];
    if (run.count <= zavo::kSmallSelectionKeys) {
      zavo::SelectionSortSmall(ids, ranks, n);
    } else {
      zavo::SelectionSortPlain(ids, ranks, n);
    }
    return false;
  }
  keepRunList();
  double* keys = run.keys.data() + first;
  for (std::uint32_t i = 0; i < n; ++i) keys[i] = CM::Min(run.boxes[at[i]], axis);
  std::uint32_t* const ids = run.at.data() + first;
  if (zavo::SelectionSortIsPlain(keys, n)) {
    zavo::SelectionSortPlain(ids, keys, n);
  } else {
    thread_local std::vector<std::uint32_t> equalKeys;
    zavo::SelectionSortByKeyWith(ids, keys, n,
                                 zavo::SelectionWork<std::uint32_t>{run.byKey.data() + first, run.sortAt.data() + first,
                                                                    run.where.data() + first, run.outIds.data() + first,
                                                                    run.outKeys.data() + first, &equalKeys},
                                 sortThreads);
  }
  if (lists) SplitByRank(run, first, n, h, -1, false, depth, sortThreads);
  return false;
}

namespace zavo {
// The run of equal high words `high` of a list (see MarkKeyChanges) from
// `start` on, marked up to `at` (where its low words are found out of order):
// ordered by low word and marked to its end, changes set right. Returns where
// the run ends.
[[gnu::noinline]] inline std::uint32_t OrderRunByLowWord(std::uint64_t* values, const std::uint32_t* lows,
                                                         std::uint32_t start, std::uint32_t at, std::uint32_t end,
                                                         std::uint64_t high, std::uint32_t& changes) {
  const auto lowOf = [lows](std::uint64_t v) { return lows[static_cast<std::uint32_t>(v)]; };
  for (std::uint32_t j = start; j < at; ++j) changes -= static_cast<std::uint32_t>(values[j] >> 32);
  std::uint32_t last = at + 1;
  while (last < end && values[last] >> 32 == high) ++last;
  std::sort(values + start, values + last, [&](std::uint64_t x, std::uint64_t y) { return lowOf(x) < lowOf(y); });
  const std::uint32_t first = start > 0 ? 1u : 0u;  // a new high word is a new key
  values[start] = static_cast<std::uint64_t>(first) << 32 | static_cast<std::uint32_t>(values[start]);
  changes += first;
  for (std::uint32_t j = start + 1; j < last; ++j) {
    const std::uint32_t change = lowOf(values[j]) != lowOf(values[j - 1]) ? 1u : 0u;
    values[j] = static_cast<std::uint64_t>(change) << 32 | static_cast<std::uint32_t>(values[j]);
    changes += change;
  }
  return last;
}

// The values [begin, end) (at least one) of a list ordered by high words,
// each high word the high word of a key and each low word the place in lows
// of the key's low word: each run of equal high words ordered by low word
// (equal keys in any order), and each high word made 1 where the key differs
// from the one before (the first of all none), else 0; begin is the first of
// its run. Returns the number of ones.
inline std::uint32_t MarkKeyChanges(std::uint64_t* values, const std::uint32_t* lows, std::uint32_t begin,
                                    std::uint32_t end) {
  std::uint32_t changes = begin > 0 ? 1u : 0u;  // a new high word is a new key
  std::uint32_t start = begin;
  std::uint64_t high = values[begin] >> 32;
  std::uint32_t before = lows[static_cast<std::uint32_t>(values[begin])];
  values[begin] = static_cast<std::uint64_t>(changes) << 32 | static_cast<std::uint32_t>(values[begin]);
  for (std::uint32_t k = begin + 1; k < end; ++k) {
    const std::uint64_t v = values[k];
    const std::uint32_t low = lows[static_cast<std::uint32_t>(v)];
    std::uint32_t change = 1;
    if (v >> 32 == high) {
      if (low < before) {
        k = OrderRunByLowWord(values, lows, start, k, end, high, changes) - 1;
        before = lows[static_cast<std::uint32_t>(values[k])];
        continue;
      }
      change = low != before ? 1u : 0u;
    } else {
      start = k;
      high = v >> 32;
    }
    values[k] = static_cast<std::uint64_t>(change) << 32 | static_cast<std::uint32_t>(v);
    changes += change;
    before = low;
  }
  return changes;
}
}  // namespace zavo

template <class E, class S, class B, class CM>
void HierBuilder2<E, S, B, CM>::RankMinimums(MedianRun& run, int threads) {
  const auto n = run.count;
  // The packed values (the high word of each minimum's OrderedBits over its
  // element) and their work list serve only here; the low words wait in the
  // list the root's children take later.
  zavo::RawVector<std::uint64_t> packed(n), packedWork(n);
  std::uint64_t* const values = packed.data();
  constexpr std::uint32_t kBlock = 1u << 16;
  const std::size_t blocks = (n + kBlock - 1) / kBlock;
  const auto range = [n](std::size_t block) {
    return std::pair<std::uint32_t, std::uint32_t>(static_cast<std::uint32_t>(block) * kBlock,
                                                   std::min(n, static_cast<std::uint32_t>(block + 1) * kBlock));
  };
  // The sorted values are cut at the starts of runs of equal high words: a
  // block's part runs from the first start in it to the first start of a
  // later block (none: the block has no part).
  constexpr std::uint32_t kNone = UINT32_MAX;
  std::vector<std::uint32_t> partStart(blocks + 1, kNone), partEnd(blocks, n), firstRank(blocks + 1, 0);
  // One axis ranked on up to axisThreads threads, from the high and low
  // words of its minimums' OrderedBits (see BuildRun).
  const auto rankAxis = [&](int axis, int axisThreads) {
    if (!run.ranked[axis]) {
      run.byRank[0][axis] = {};
      run.byRank[1][axis] = {};
      return;
    }
    // The high words are read by the sort before their list takes the
    // positions.
    std::uint32_t* const positions = run.byRank[0][axis].data();
    const std::uint32_t* const lows = run.byRank[1][axis].data();
    zavo::SortHighWordsOf(positions, values, packedWork.data(), n, axisThreads);
    zavo::ParallelFor(blocks, axisThreads, [&](std::size_t block) {
      const auto [begin, end] = range(block);
      std::uint32_t k = begin;
      if (k > 0) {
        while (k < end && values[k] >> 32 == values[k - 1] >> 32) ++k;
      }
      partStart[block] = k < end ? k : kNone;
    });
    std::uint32_t next = n;
    for (std::size_t b = blocks; b-- > 0;) {
      partEnd[b] = next;
      if (partStart[b] != kNone) next = partStart[b];
    }
    // Each part's runs ordered by key and its changes of key marked and
    // counted; a key's rank: the number of changes up to it.
    zavo::ParallelFor(blocks, axisThreads, [&](std::size_t block) {
      firstRank[block + 1] =
          partStart[block] == kNone ? 0 : zavo::MarkKeyChanges(values, lows, partStart[block], partEnd[block]);
    });
    for (std::size_t b = 0; b < blocks; ++b) firstRank[b + 1] += firstRank[b];
    zavo::RawVector<std::uint32_t>& rank = run.rank[axis];
    rank.resize(n);
    zavo::ParallelFor(blocks, axisThreads, [&](std::size_t block) {
      if (partStart[block] == kNone) return;
      std::uint32_t r = firstRank[block];
      for (std::uint32_t k = partStart[block]; k < partEnd[block]; ++k) {
        const std::uint64_t v = values[k];
        r += static_cast<std::uint32_t>(v >> 32);
        positions[k] = static_cast<std::uint32_t>(v);
        rank[static_cast<std::uint32_t>(v)] = r;
      }
    });
  };
  // A long run on threads: the root's axis is known from the boxes alone.
  // It is ranked first and the run put in order on it (as the root orders
  // it) on one thread, while the others rank the other two axes.
  // Where at puts each element.
  const auto setPlaces = [&] {
    run.place.resize(n);
    zavo::ParallelFor(blocks, threads, [&](std::size_t block) {
      const auto [begin, end] = range(block);
      for (std::uint32_t i = begin; i < end; ++i) run.place[i] = i;
    });
  };
  int rootAxis = -1;
  if (threads > 1 && n >= kOrderBesideRanking) {
    run.rootBox = RunBox(run, run.at.data(), n, threads);
    run.rootBoxKnown = true;
    rootAxis = WidestAxis(run.rootBox);
  }
  bool orderedBeside = false;
  if (rootAxis >= 0) {
    rankAxis(rootAxis, threads);
    orderedBeside = run.ranked[rootAxis];
  }
  if (orderedBeside) {
    setPlaces();
    zavo::ParallelFor(2, 2, [&](std::size_t task) {
      if (task == 0) {
        const std::uint32_t* const at = run.at.data();
        if (!std::equal(at, at + n, run.byRank[0][rootAxis].data())) OrderByRank(run, 0, n, rootAxis, 0);
        run.orderedAxis = rootAxis;
        return;
      }
      for (int axis = 0; axis < 3; ++axis) {
        if (axis != rootAxis) rankAxis(axis, std::max(1, threads - 1));
      }
    });
  } else {
    for (int axis = 0; axis < 3; ++axis) {
      if (axis != rootAxis) rankAxis(axis, threads);
    }
  }
  packed = {};
  packedWork = {};
  if (!orderedBeside && (run.ranked[0] || run.ranked[1] || run.ranked[2])) setPlaces();
}

namespace zavo {
// The element e, at from, goes to step, the one at step to from.
inline void TakeTo(std::uint32_t* __restrict ids, std::uint32_t* __restrict place, std::uint32_t e,
                   std::uint32_t from, std::uint32_t step) {
  const std::uint32_t moved = ids[step];
  ids[from] = moved;
  place[moved] = from;
  ids[step] = e;
  place[e] = step;
}

// The swap loop's moves of the runs of equal ranks from byRank[k] on (see
// TakeInRankOrder) up to end or to the first run of more than 16, where it
// returns.
inline std::uint32_t TakeRunsOfFew(const std::uint32_t* __restrict byRank, const std::uint32_t* __restrict rank,
                                   std::uint32_t* __restrict ids, std::uint32_t* __restrict place, std::uint32_t k,
                                   std::uint32_t end) {
  std::uint32_t e = byRank[k];
  std::uint32_t r = rank[e];
  for (;;) {
    if (k + 1 == end) {
      TakeTo(ids, place, e, place[e], k);
      return end;
    }
    const std::uint32_t second = byRank[k + 1];
    const std::uint32_t secondRank = rank[second];
    if (secondRank != r) {
      TakeTo(ids, place, e, place[e], k);  // a rank of its own
      ++k;
      e = second;
      r = secondRank;
      continue;
    }
    if (k + 2 == end || rank[byRank[k + 2]] != r) {
      // A pair (the commonest run of a mesh: two faces whose lowest corner
      // is the same vertex): the lower place first (the other one stands
      // above both places and keeps its place meanwhile).
      const std::uint32_t ePlace = place[e], secondPlace = place[second];
      const bool secondFirst = secondPlace < ePlace;
      const std::uint32_t lowPlace = secondFirst ? secondPlace : ePlace;
      const std::uint32_t highPlace = secondFirst ? ePlace : secondPlace;
      TakeTo(ids, place, ids[lowPlace], lowPlace, k);
      TakeTo(ids, place, ids[highPlace], highPlace, k + 1);
      k += 2;
    } else {
      std::uint32_t last = k + 3;
      while (last < end && rank[byRank[last]] == r) ++last;
      const std::uint32_t size = last - k;
      if (size > 16) return k;
      // A few: their places sorted by insertion on the stack, after a zero
      // that no place passes.
      std::uint32_t sorted[17];
      sorted[0] = 0;
      std::uint32_t* const from = sorted + 1;
      for (std::uint32_t m = 0; m < size; ++m) {
        const std::uint32_t w = place[byRank[k + m]];
        std::uint32_t* j = from + m;
        for (; j[-1] > w; --j) *j = j[-1];
        *j = w;
      }
      for (std::uint32_t m = 0; m < size; ++m) TakeTo(ids, place, ids[from[m]], from[m], k + m);
      k = last;
    }
    if (k == end) return end;
    e = byRank[k];
    r = rank[e];
  }
}

// The run of more than 16 equal ranks from byRank[k] on taken: places k on
// filled with its members in the order of their places; returns where the
// run ends.
[[gnu::noinline]] inline std::uint32_t TakeManyEqualRanks(const std::uint32_t* __restrict byRank,
                                                          const std::uint32_t* __restrict rank,
                                                          std::uint32_t* __restrict ids,
                                                          std::uint32_t* __restrict place, std::uint32_t k,
                                                          std::uint32_t end, std::vector<std::uint32_t>& equalRanks) {
  const std::uint32_t r = rank[byRank[k]];
  equalRanks.clear();
  for (std::uint32_t m = k; m < end && rank[byRank[m]] == r; ++m) equalRanks.push_back(place[byRank[m]]);
  std::sort(equalRanks.begin(), equalRanks.end());
  const auto size = static_cast<std::uint32_t>(equalRanks.size());
  for (std::uint32_t m = 0; m < size; ++m) TakeTo(ids, place, ids[equalRanks[m]], equalRanks[m], k + m);
  return k + size;
}

// The swap loop's order of ids[begin .. end - 1], whose places in ids
// place gives, from them ordered by rank in byRank[begin .. end - 1] (at
// least one): places are filled in turn, each with the element of least
// rank there, the one of least place among equal ranks; place follows what
// moves.
inline void TakeInRankOrder(const std::uint32_t* __restrict byRank, const std::uint32_t* __restrict rank,
                            std::uint32_t* __restrict ids, std::uint32_t* __restrict place, std::uint32_t begin,
                            std::uint32_t end, std::vector<std::uint32_t>& equalRanks) {
  std::uint32_t k = begin;
  for (;;) {
    k = TakeRunsOfFew(byRank, rank, ids, place, k, end);
    if (k == end) return;
    k = TakeManyEqualRanks(byRank, rank, ids, place, k, end, equalRanks);
    if (k == end) return;
  }
}

}  // namespace zavo

// The swap loop followed element by element: the elements are taken in
// rising rank, one run of equal ranks at a time; place tracks where each
// element stands (as SelectionPlacesOf's where does), and the element taken
// at a step is settled there.
template <class E, class S, class B, class CM>
void HierBuilder2<E, S, B, CM>::OrderByRank(MedianRun& run, std::uint32_t first, std::uint32_t n, int axis,
                                            std::uint32_t depth) {
  thread_local std::vector<std::uint32_t> equalRanks;
  zavo::TakeInRankOrder(run.byRank[depth % 2][axis].data(), run.rank[axis].data(), run.at.data(), run.place.data(),
                        first, first + n, equalRanks);
}

namespace zavo {
// from[0 .. n - 1] into to: the h whose place is below bound first, the
// others after them, both in the order given.
ZAVO_INLINE void SplitStably(const std::uint32_t* __restrict from, std::uint32_t* __restrict to,
                             const std::uint32_t* __restrict place, std::uint32_t n, std::uint32_t h,
                             std::uint32_t bound) {
  std::uint32_t* low = to;
  std::uint32_t* high = to + h;
  std::uint32_t* const lowEnd = to + h;
  std::uint32_t* const highEnd = to + n;
  const std::uint32_t* const last = from + n;
  // Which side an element goes to is as good as a coin toss, which a branch
  // would lose half the time: each element is written to the next place on
  // both sides, and only its own side's place moves on (the other place is
  // written over by the next element of that side, which comes while both
  // sides have places left). Four a round while both have four.
  const auto take = [&](std::uint32_t e) {
    const bool lowSide = place[e] < bound;
    *low = e;
    *high = e;
    low += lowSide;
    high += !lowSide;
  };
  while (lowEnd - low >= 4 && highEnd - high >= 4) {
    take(from[0]);
    take(from[1]);
    take(from[2]);
    take(from[3]);
    from += 4;
  }
  for (; from != last; ++from) {
    const std::uint32_t e = *from;
    if (place[e] < bound) {
      *low++ = e;
    } else {
      *high++ = e;
    }
  }
}

// A list to be split by SplitStablyInParts: from into to.
struct ListToSplit {
  const std::uint32_t* from;
  std::uint32_t* to;
};

// The lists (each of n elements, h of them with a place below bound) split as
// SplitStably splits them, each cut in about `parts` parts of whole words of
// 64 elements, the parts of all lists on up to `threads` threads. A first
// pass notes each element's side in a bit and counts each part's low ones; a
// second writes each part's elements after those of the parts before it,
// reading the sides from the bits. A list whose low ones are not h is split
// by SplitStably.
inline void SplitStablyInParts(const ListToSplit* lists, std::size_t listCount, const std::uint32_t* place,
                               std::uint32_t n, std::uint32_t h, std::uint32_t bound, std::size_t parts,
                               int threads) {
  if (listCount == 0 || n == 0) return;
  const std::uint32_t words = (n + 63) / 64;
  const std::uint32_t partWords = static_cast<std::uint32_t>((words + parts - 1) / std::max<std::size_t>(parts, 1));
  const std::uint32_t partSize = 64 * partWords;
  const std::uint32_t partCount = (n + partSize - 1) / partSize;
  std::vector<std::uint64_t> sides(listCount * std::size_t{words});
  std::vector<std::uint32_t> lows(listCount * std::size_t{partCount});
  const auto span = [&](std::size_t task) {
    const std::uint32_t begin = static_cast<std::uint32_t>(task % partCount) * partSize;
    return std::pair<std::uint32_t, std::uint32_t>(begin, std::min(n, begin + partSize));
  };
  ParallelFor(listCount * partCount, threads, [&](std::size_t task) {
    const auto [begin, end] = span(task);
    const std::uint32_t* const from = lists[task / partCount].from;
    std::uint64_t* word = sides.data() + task / partCount * words + begin / 64;
    std::uint32_t count = 0;
    for (std::uint32_t i = begin; i < end; i += 64) {
      const std::uint32_t stop = std::min(end, i + 64);
      std::uint64_t bits = 0;
      for (std::uint32_t j = i; j < stop; ++j) bits |= static_cast<std::uint64_t>(place[from[j]] < bound) << (j - i);
      count += static_cast<std::uint32_t>(std::popcount(bits));
      *word++ = bits;
    }
    lows[task] = count;
  });
  // Where each part's low and high ones start: lows[task] becomes the low
  // ones of the parts before it.
  std::vector<char> even(listCount, 1);
  for (std::size_t l = 0; l < listCount; ++l) {
    std::uint32_t before = 0;
    for (std::uint32_t p = 0; p < partCount; ++p) {
      const std::uint32_t own = lows[l * partCount + p];
      lows[l * partCount + p] = before;
      before += own;
    }
    even[l] = before == h;
  }
  ParallelFor(listCount * partCount, threads, [&](std::size_t task) {
    const std::size_t l = task / partCount;
    const std::uint32_t* const from = lists[l].from;
    if (!even[l]) {
      if (task % partCount == 0) SplitStably(from, lists[l].to, place, n, h, bound);
      return;
    }
    const auto [begin, end] = span(task);
    const std::uint32_t lowsBefore = lows[task];
    const std::uint32_t lowsAfter = task % partCount + 1 < partCount ? lows[task + 1] : h;
    std::uint32_t* low = lists[l].to + lowsBefore;
    std::uint32_t* high = lists[l].to + h + (begin - lowsBefore);
    std::uint32_t* const lowEnd = lists[l].to + lowsAfter;
    std::uint32_t* const highEnd = high + (end - begin) - (lowsAfter - lowsBefore);
    const std::uint64_t* word = sides.data() + l * words + begin / 64;
    // As SplitStably: each element written to the next place of both sides
    // while both have four left in this part (the other place is written
    // over by this part's next element of that side).
    for (std::uint32_t i = begin; i < end; i += 64) {
      const std::uint32_t stop = std::min(end, i + 64);
      std::uint64_t bits = *word++;
      std::uint32_t j = i;
      for (; j < stop && lowEnd - low >= 4 && highEnd - high >= 4; ++j, bits >>= 1) {
        const std::uint32_t e = from[j];
        const bool lowSide = (bits & 1) != 0;
        *low = e;
        *high = e;
        low += lowSide;
        high += !lowSide;
      }
      for (; j < stop; ++j, bits >>= 1) {
        if ((bits & 1) != 0) {
          *low++ = from[j];
        } else {
          *high++ = from[j];
        }
      }
    }
  });
}
}  // namespace zavo

template <class E, class S, class B, class CM>
void HierBuilder2<E, S, B, CM>::SplitByRank(MedianRun& run, std::uint32_t first, std::uint32_t n, std::uint32_t h,
                                            int sortedAxis, bool placed, std::uint32_t depth, int threads) {
  const std::uint32_t* const ids = run.at.data() + first;
  std::uint32_t* const place = run.place.data();
  const bool split = run.ranked[0] + run.ranked[1] + run.ranked[2] > (sortedAxis >= 0 ? 1 : 0);
  if (!placed && split) {
    for (std::uint32_t i = 0; i < n; ++i) place[ids[i]] = first + i;
  }
  const auto axisLists = [&](std::size_t axis) {
    if (!run.ranked[axis]) return;
    // The stretch is in rank order on its own axis: the children's lists on
    // it are their runs.
    if (static_cast<int>(axis) == sortedAxis) return;
    std::uint32_t* const to = run.byRank[(depth + 1) % 2][axis].data() + first;
    const std::uint32_t* const from = run.byRank[depth % 2][axis].data() + first;
    zavo::SplitStably(from, to, place, n, h, first + h);
  };
  if (threads > 1) {
    // A long stretch with more threads than lists: each list in parts.
    zavo::ListToSplit lists[3];
    std::size_t listCount = 0;
    for (int axis = 0; axis < 3; ++axis) {
      if (!run.ranked[axis] || axis == sortedAxis) continue;
      lists[listCount++] = {run.byRank[depth % 2][axis].data() + first,
                            run.byRank[(depth + 1) % 2][axis].data() + first};
    }
    const auto parts = listCount > 0 ? static_cast<std::size_t>(threads) / listCount : 0;
    if (n >= kSplitInParts && parts >= 2) {
      zavo::SplitStablyInParts(lists, listCount, place, n, h, first + h, parts, threads);
      return;
    }
    zavo::ParallelFor(3, std::min(threads, 3), axisLists);
  } else {
    for (std::size_t axis = 0; axis < 3; ++axis) axisLists(axis);
  }
}

template <class E, class S, class B, class CM>
typename HierBuilder2<E, S, B, CM>::Node* HierBuilder2<E, S, B, CM>::MedianNode(MedianRun& run,
                                                                                std::uint32_t first,
                                                                                std::uint32_t n,
                                                                                std::uint32_t depth,
                                                                                zavo::BuildBreak& stop,
                                                                                int runAxis) {
  Node* node = new Node;
  if (MedianSplit(run, first, n, depth, stop, node, runAxis)) return node;
  const std::uint32_t h = n / 2;
  node->children.SetSize(2);
  node->children[0] = MedianNode(run, first, h, depth + 1, stop, runAxis);
  node->children[1] = MedianNode(run, first + h, n - h, depth + 1, stop, runAxis);
  return node;
}

template <class E, class S, class B, class CM>
typename HierBuilder2<E, S, B, CM>::Node* HierBuilder2<E, S, B, CM>::MedianNodeLeaving(
    MedianRun& run, std::uint32_t first, std::uint32_t n, std::uint32_t depth, zavo::BuildBreak& stop,
    std::vector<LaterRun>* later, int runAxis) {
  if (later == nullptr) return MedianNode(run, first, n, depth, stop, runAxis);
  Node* node = new Node;
  if (MedianSplit(run, first, n, depth, stop, node, runAxis)) return node;
  const std::uint32_t h = n / 2;
  node->children.SetSize(2);
  const auto child = [&](std::uint32_t c, std::uint32_t at, std::uint32_t size) {
    if (size < kLeastListed) {
      later->push_back({&node->children[c], at, size, depth + 1, runAxis});
    } else {
      node->children[c] = MedianNodeLeaving(run, at, size, depth + 1, stop, later, runAxis);
    }
  };
  child(0, first, h);
  child(1, first + h, n - h);
  return node;
}

template <class E, class S, class B, class CM>
typename HierBuilder2<E, S, B, CM>::Node* HierBuilder2<E, S, B, CM>::Build(double factor) {
  const std::uint32_t n = elements_->Count();
  if (n == 0) return nullptr;
  level_ = 0;
  stop_ = {};
  Status("Creating grid");
  Node* head = nullptr;
  {
    std::vector<B> boxes(n);
    for (std::uint32_t i = 0; i < n; ++i) boxes[i] = elements_->BoxOf(elements_->Id(i));
    B all = boxes[0];
    for (std::uint32_t i = 1; i < n; ++i) CM::Union(all, all, boxes[i]);
    if (!Grid<E>::CanMake(gridDimension_, GridBox(all))) return BuildAll();
    head = BuildGridLevel(GridSpan(gridDimension_, GridBox(all)), boxes, factor);
  }
  const bool logged = WriteGridLog(head);
  while (head->next != nullptr) {
    Status("hierarchy level " + std::to_string(level_ + 1));
    ++level_;
    head = BuildNextLevel(head, factor);
  }
  // The log of a tree that is thrown away goes with it: a break while the
  // upper levels are built leaves none. The name is the plain file the log
  // was just written to.
  if (logged && zavo::BreakRequested()) {
    std::error_code ignored;
    std::filesystem::remove("hierbl2.log", ignored);
  }
  return head;
}

// The first level. An element meets the others only in the grid cells its
// box is listed in: a seed's partner is looked for among the free elements
// listed in the seed's cells, the joiners among those listed in the pair's;
// the cells are scanned x outermost, then y, then z, each in registration
// order, so that order settles ties and orders the joiners.
template <class E, class S, class B, class CM>
typename HierBuilder2<E, S, B, CM>::Node* HierBuilder2<E, S, B, CM>::BuildGridLevel(const GridSpan& span,
                                                                                     const std::vector<B>& boxes,
                                                                                     double factor) {
  const auto count = static_cast<std::uint32_t>(boxes.size());
  std::vector<zavo::CellBox> cells(count);
  for (std::uint32_t i = 0; i < count; ++i) cells[i] = zavo::CellBox::Of(span, GridBox(boxes[i]));
  Index& index = index_;
  index.Reset(boxes.data(), count, cells.data());
  zavo::SeedPicker seeds = Seeds(boxes, KeyedSeeds());
  const auto taken = [&](std::size_t i) { return !index.Free(static_cast<std::uint32_t>(i)); };
  placed_ = 0;
  Node* head = nullptr;
  Node* tail = nullptr;
  for (long s = seeds.Next(taken); s >= 0; s = seeds.Next(taken)) {
    const auto seed = static_cast<std::uint32_t>(s);
    if (stop_()) {
      Node* node = new Node;
      (head == nullptr ? head : tail->next) = node;
      GroupRest(index, boxes, joining_, node->box);
      const auto rest = static_cast<std::uint32_t>(joining_.size());
      node->elements.SetSize(rest);
      for (std::uint32_t j = 0; j < rest; ++j) node->elements[j] = elements_->Id(joining_[j]);
      break;
    }
    ++placed_;
    if (ShowsStatus()) {
      Status(LevelText(0, static_cast<double>(placed_), static_cast<double>(count)) + "  [" + std::to_string(seed) +
             "]");
    }
    index.Take(seed);
    const B& seedBox = boxes[seed];
    zavo::GroupQuery query;
    query.cells = &cells[seed];
    const long partner = index.Partner(seedBox, query);

    Node* node = new Node;
    (head == nullptr ? head : tail->next) = node;
    tail = node;
    if (partner < 0) {
      node->elements.SetSize(1);
      node->elements[0] = elements_->Id(seed);
      node->box = seedBox;
      continue;
    }
    const auto p = static_cast<std::uint32_t>(partner);
    index.Take(p);
    ++placed_;
    B pair;
    CM::Union(seedBox, pair, boxes[p]);
    const double limit = factor * CM::Volume(pair);
    B box = pair;
    const zavo::CellBox pairCells = zavo::CellBox::Of(span, GridBox(pair));
    query.cells = &pairCells;
    index.Joiners(pair, limit, query, joining_);
    for (const std::uint32_t k : joining_) {
      index.Take(k);
      CM::Union(box, box, boxes[k]);
      ++placed_;
    }
    const auto joined = static_cast<std::uint32_t>(joining_.size());
    node->elements.SetSize(2 + joined);
    node->elements[0] = elements_->Id(seed);
    node->elements[1] = elements_->Id(p);
    for (std::uint32_t j = 0; j < joined; ++j) node->elements[2 + j] = elements_->Id(joining_[j]);
    node->box = box;
  }
  return head;
}

template <class E, class S, class B, class CM>
typename HierBuilder2<E, S, B, CM>::Node* HierBuilder2<E, S, B, CM>::BuildNextLevel(Node* list, double factor) {
  if (list == nullptr) RuntimeErrorBox("lmtn empty");
  std::vector<Node*> nodes;
  for (Node* p = list; p != nullptr; p = p->next) nodes.push_back(p);
  const std::size_t size = nodes.size();
  Node* head = GroupLevel(nodes, factor, KeyedSeeds());
  if (!KeyedSeeds() || size < 2) return head;
  std::size_t made = 0;
  for (Node* p = head; p != nullptr; p = p->next) ++made;
  if (made < size) return head;
  // Every seed found no partner after its slot, so every node got a parent
  // of its own: the next level would be the same again, for ever. Take the
  // parents back and group this level with the first free node as seed,
  // which always pairs.
  while (head != nullptr) {
    Node* parent = head;
    head = head->next;
    parent->children.SetSize(0);
    delete parent;
  }
  return GroupLevel(nodes, factor, false);
}

// One upper level: the seed by the mode (or the first free node), its partner
// and joiners only among the free nodes after it.
template <class E, class S, class B, class CM>
typename HierBuilder2<E, S, B, CM>::Node* HierBuilder2<E, S, B, CM>::GroupLevel(const std::vector<Node*>& nodes,
                                                                                 double factor, bool keyedSeeds) {
  const auto m = static_cast<std::uint32_t>(nodes.size());
  std::vector<B> boxes(m);
  for (std::uint32_t i = 0; i < m; ++i) boxes[i] = nodes[i]->box;
  Index& index = index_;
  index.Reset(boxes.data(), m);
  zavo::SeedPicker seeds = Seeds(boxes, keyedSeeds);
  const auto taken = [&](std::size_t i) { return !index.Free(static_cast<std::uint32_t>(i)); };
  placed_ = 0;
  Node* head = nullptr;
  Node* tail = nullptr;
  for (long s = seeds.Next(taken); s >= 0; s = seeds.Next(taken)) {
    const auto seed = static_cast<std::uint32_t>(s);
    if (stop_()) {
      Node* parent = new Node;
      (head == nullptr ? head : tail->next) = parent;
      GroupRest(index, boxes, joining_, parent->box);
      const auto rest = static_cast<std::uint32_t>(joining_.size());
      parent->children.SetSize(rest);
      for (std::uint32_t j = 0; j < rest; ++j) parent->children[j] = nodes[joining_[j]];
      break;
    }
    ++placed_;
    if (ShowsStatus()) Status(LevelText(level_, static_cast<double>(placed_), static_cast<double>(m)));
    index.Take(seed);
    zavo::GroupQuery query;
    query.after = seed;
    const long partner = index.Partner(boxes[seed], query);

    Node* parent = new Node;
    (head == nullptr ? head : tail->next) = parent;
    tail = parent;
    if (partner < 0) {
      parent->children.SetSize(1);
      parent->children[0] = nodes[seed];
      parent->box = boxes[seed];
      continue;
    }
    const auto p = static_cast<std::uint32_t>(partner);
    index.Take(p);
    ++placed_;
    B pair;
    CM::Union(boxes[seed], pair, boxes[p]);
    const double limit = factor * CM::Volume(pair);
    B box = pair;
    index.Joiners(pair, limit, query, joining_);
    for (const std::uint32_t k : joining_) {
      index.Take(k);
      CM::Union(box, box, boxes[k]);
      ++placed_;
    }
    const auto joined = static_cast<std::uint32_t>(joining_.size());
    parent->children.SetSize(2 + joined);
    parent->children[0] = nodes[seed];
    parent->children[1] = nodes[p];
    for (std::uint32_t j = 0; j < joined; ++j) parent->children[2 + j] = nodes[joining_[j]];
    parent->box = box;
  }
  return head;
}

template <class E, class S, class B, class CM>
void HierBuilder2<E, S, B, CM>::GroupRest(const Index& index, const std::vector<B>& boxes,
                                          std::vector<std::uint32_t>& members, B& box) const {
  members.clear();
  for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(boxes.size()); ++i) {
    if (!index.Free(i)) continue;
    if (members.empty()) {
      box = boxes[i];
    } else {
      CM::Union(box, box, boxes[i]);
    }
    members.push_back(i);
  }
}

template <class E, class S, class B, class CM>
bool HierBuilder2<E, S, B, CM>::WriteGridLog(const Node* list) const {
  if (zavo::BreakRequested()) return false;  // the tree of a broken build is thrown away
  std::ostringstream os;
  for (const Node* node = list; node != nullptr; node = node->next) {
    os << "S) " << zavo::AddressText(node) << "  (";
    CM::Write(os, node->box);
    os << ")\nV=";
    zavo::WriteReal(os, CM::Volume(node->box));
    os << "\n[ ";
    for (std::uint32_t i = 0; i < node->elements.Count(); ++i) {
      if (i > 0) os << " , ";
      os << zavo::IdText(node->elements[i]);
    }
    os << " ]\n";
  }
  // A diagnostic log: no log is no failure.
  return zavo::WriteLogFile("hierbl2.log", os.str());
}
