#include "geometry/grouping_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <vector>

#include "geometry/box.h"
#include "geometry/box_cont_man.h"
#include "geometry/grid.h"

namespace {

using Index = zavo::GroupingIndex<zavo::BoxGrouping<GEO_Box, BoxContMan2>>;

// Boxes of a few sizes scattered over a cube, some of equal volume and
// place (ties), from a fixed sequence.
std::vector<GEO_Box> ScatteredBoxes(std::uint32_t n) {
  std::uint64_t state = 12345;
  const auto next = [&state](std::uint32_t range) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>((state >> 33) % range);
  };
  std::vector<GEO_Box> boxes(n);
  for (GEO_Box& b : boxes) {
    const double x = next(40), y = next(40), z = next(8);
    const double w = 1 + next(3), h = 1 + next(2), d = 1 + next(2);
    b = {x, x + w, y, y + h, z, z + d};
  }
  return boxes;
}

// Small boxes, one at each point of a lattice (a side of 20 points), of
// sizes from a fixed sequence: a search's region of interest is small
// beside the tree's, as in scenes of many small objects.
std::vector<GEO_Box> LatticeBoxes(std::uint32_t n) {
  std::uint64_t state = 777;
  std::vector<GEO_Box> boxes(n);
  for (std::uint32_t i = 0; i < n; ++i) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    const double r = 0.1 + 0.05 * static_cast<double>((state >> 33) % 4);
    const double x = i % 20, y = (i / 20) % 20, z = i / 400;
    boxes[i] = {x - r, x + r, y - r, y + r, z - r, z + r};
  }
  return boxes;
}

// The plain scan the index stands for: the first free member (after
// `after`) of least union volume.
long ScanPartner(const std::vector<GEO_Box>& boxes, const std::vector<char>& taken, const GEO_Box& with,
                 std::int64_t after) {
  long found = -1;
  double best = 0.0;
  for (std::uint32_t i = 0; i < boxes.size(); ++i) {
    if (taken[i] != 0 || static_cast<std::int64_t>(i) <= after) continue;
    const double v = BoxContMan2::UnionVolume(with, boxes[i]);
    if (found < 0 || v < best) {
      found = i;
      best = v;
    }
  }
  return found;
}

std::vector<std::uint32_t> ScanJoiners(const std::vector<GEO_Box>& boxes, const std::vector<char>& taken,
                                       const GEO_Box& pair, double limit, std::int64_t after) {
  std::vector<std::uint32_t> out;
  for (std::uint32_t i = 0; i < boxes.size(); ++i) {
    if (taken[i] == 0 && static_cast<std::int64_t>(i) > after && BoxContMan2::UnionVolume(pair, boxes[i]) < limit) {
      out.push_back(i);
    }
  }
  return out;
}

// A greedy pass over the members, seed by seed in their order: the seed,
// its partner and the pair's joiners (limit: factor times the pair's
// volume) are taken at once, or (refreshEvery > 0) two seeds in three are
// listed for a refresh made every refreshEvery seeds. Every search answers
// as the scan over the members still free (after the seed only, when
// `after`).
void ExpectPassAsTheScan(Index& index, const std::vector<GEO_Box>& boxes, int refreshEvery, bool after,
                         double factor) {
  const auto n = static_cast<std::uint32_t>(boxes.size());
  std::vector<char> taken(n, 0);
  std::vector<std::uint32_t> joiners;
  int seeds = 0;
  for (std::uint32_t seed = 0; seed < n; ++seed) {
    if (taken[seed] != 0) continue;
    const bool later = refreshEvery > 0 && seed % 3 != 0;
    const auto take = [&](std::uint32_t m) {
      taken[m] = 1;
      if (later) {
        index.TakeLater(m);
      } else {
        index.Take(m);
      }
    };
    if (refreshEvery > 0 && ++seeds % refreshEvery == 0) index.Refresh();
    take(seed);
    zavo::GroupQuery query;
    query.after = after ? static_cast<std::int64_t>(seed) : -1;
    const long expected = ScanPartner(boxes, taken, boxes[seed], query.after);
    ASSERT_EQ(index.Partner(boxes[seed], query, seed), expected) << seed;
    ASSERT_EQ(index.Partner(boxes[seed], query), expected) << seed;
    if (expected < 0) continue;
    take(static_cast<std::uint32_t>(expected));
    GEO_Box pair;
    BoxContMan2::Union(boxes[seed], pair, boxes[static_cast<std::size_t>(expected)]);
    const double limit = factor * BoxContMan2::Volume(pair);
    index.Joiners(pair, limit, query, joiners, seed);
    ASSERT_EQ(joiners, ScanJoiners(boxes, taken, pair, limit, query.after)) << seed;
    for (const std::uint32_t k : joiners) take(k);
  }
}

// The same over a new index of the boxes, which has a tree.
void ExpectPassAsTheScan(const std::vector<GEO_Box>& boxes, int refreshEvery, bool after, double factor) {
  Index index(boxes.data(), static_cast<std::uint32_t>(boxes.size()));
  ASSERT_TRUE(index.Indexed());
  ExpectPassAsTheScan(index, boxes, refreshEvery, after, factor);
}

// Members are taken seed by seed, the seed and its partner at once or
// later (listed for a refresh, every few seeds), both ways mixed on the same
// leaves: every search answers as the scan over the members still free.
TEST(GroupingIndex, SearchesAfterTakesAndRefreshesAnswerAsTheScan) {
  struct Case {
    std::uint32_t members;
    int refreshEvery;  // 0: every take at once
    bool after;        // only members after the seed
    bool lattice = false;  // LatticeBoxes, not ScatteredBoxes
  };
  // (Lattices of 6000 members: a tree deep enough that a search going up
  // may stop at either height it asks at.)
  const Case cases[] = {{700, 0, false},       {700, 5, false},        {700, 5, true}, {2000, 16, true},
                        {37, 3, false},        {6000, 64, false, true}, {6000, 64, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.members);
    const std::vector<GEO_Box> boxes = c.lattice ? LatticeBoxes(c.members) : ScatteredBoxes(c.members);
    ExpectPassAsTheScan(boxes, c.refreshEvery, c.after, 1.1);
  }
}

// The tree's splits come from the members' centres quantized over a span
// judged by a sample of the members: members the sample misses may lie far
// beyond it on either side, the sampled ones may all coincide, the limits
// may be huge. Every search still answers as the scan.
TEST(GroupingIndex, SearchesAnswerAsTheScanWhateverTheSampledSpan) {
  struct Case {
    const char* name;
    std::vector<GEO_Box> boxes;
  };
  std::vector<Case> cases;
  {
    // Every fifth member is sampled; of the others some lie far beyond
    // the lattice in both directions, some coincide, some are flat.
    std::vector<GEO_Box> boxes = LatticeBoxes(6000);
    for (std::uint32_t i = 0; i < boxes.size(); ++i) {
      GEO_Box& b = boxes[i];
      if (i % 5 == 2) {
        const double dx = (i % 3 == 0 ? -1e6 : 1e6) * (1 + i % 4);
        b.xmin += dx;
        b.xmax += dx;
      } else if (i % 5 == 3 && i % 7 == 0) {
        b.ymin -= 5e5;
        b.ymax -= 5e5;
      } else if (i % 5 == 4 && i % 11 == 0) {
        b.zmax = b.zmin;
      } else if (i % 5 == 1 && i % 13 == 0) {
        b = boxes[i - 1];
      }
    }
    cases.push_back({"beyond the sample", std::move(boxes)});
  }
  {
    // Every other member is sampled, and those all coincide.
    std::vector<GEO_Box> boxes = ScatteredBoxes(3000);
    for (std::uint32_t i = 0; i < boxes.size(); i += 2) boxes[i] = {3, 4, 3, 4, 3, 4};
    cases.push_back({"sample coincides", std::move(boxes)});
  }
  {
    std::vector<GEO_Box> boxes = LatticeBoxes(4000);
    for (GEO_Box& b : boxes) b = {b.xmin * 1e98, b.xmax * 1e98, b.ymin * 1e98, b.ymax * 1e98, b.zmin, b.zmax};
    cases.push_back({"huge limits", std::move(boxes)});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool after : {false, true}) ExpectPassAsTheScan(c.boxes, 0, after, 1.5);
  }
}

// Boxes at the extremes of what the bound holds for: limits near the
// largest bounded size (1e100), huge beside tiny extents, extents far below
// their limits' size (volumes that differ in their last places), limits
// near the range of single floats, of negative and mixed signs, and every
// seventh box flat on an axis. Every search still answers as the scan, with
// members taken at once and between refreshes.
TEST(GroupingIndex, SearchesAnswerAsTheScanAtExtremeLimits) {
  struct Case {
    const char* name;
    double scale[3];   // per axis: the lattice's coordinate times this,
    double offset[3];  // plus this
  };
  const Case cases[] = {
      {"largest bounded", {-5e98, 5e98, 4.9e98}, {0, 0, 0}},
      {"near 3.4e38", {3.4e37, -2e37, 1}, {-3.35e38, 3.38e38, 0}},
      {"near 1e-40", {1e-40, -3e-44, 1e-39}, {0, 0, -2e-39}},
      {"close together", {1e-7, 3e-8, 1e-6}, {1000, -250, 1e5}},
      {"huge beside tiny", {5e98, 1e-41, 1e30}, {-4.9e99, 0, 0}},
  };
  const std::vector<GEO_Box> lattice = LatticeBoxes(3000);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<GEO_Box> boxes(lattice.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      const GEO_Box& l = lattice[i];
      double lo[3] = {l.xmin, l.ymin, l.zmin};
      double hi[3] = {l.xmax, l.ymax, l.zmax};
      for (int a = 0; a < 3; ++a) {
        lo[a] = lo[a] * c.scale[a] + c.offset[a];
        hi[a] = hi[a] * c.scale[a] + c.offset[a];
        if (lo[a] > hi[a]) std::swap(lo[a], hi[a]);
        // Every seventh member flat on one axis.
        if (i % 7 == static_cast<std::size_t>(a)) hi[a] = lo[a];
      }
      boxes[i] = {lo[0], hi[0], lo[1], hi[1], lo[2], hi[2]};
    }
    for (const int refreshEvery : {0, 16}) {
      for (const bool after : {false, true}) ExpectPassAsTheScan(boxes, refreshEvery, after, 1.3);
    }
  }
}

// The unions of the boxes `size` by `size` in order (the last of fewer).
std::vector<GEO_Box> Unions(const std::vector<GEO_Box>& boxes, std::size_t size) {
  std::vector<GEO_Box> out;
  for (std::size_t i = 0; i < boxes.size(); i += size) {
    GEO_Box u = boxes[i];
    for (std::size_t j = i + 1; j < std::min(boxes.size(), i + size); ++j) BoxContMan2::Union(u, u, boxes[j]);
    out.push_back(u);
  }
  return out;
}

// An index laid out along the tree of its last use (members taken and
// listed for a refresh there): over the unions of those members (a level
// above them), of many of them (a tree far less deep), over members of
// which a few lie far beyond, over members that lie elsewhere (too many in
// a few of the last tree's nodes: a tree made anew), as many as before or
// one, and again along that tree. Every search answers as the scan. A
// member that is not bounded gives the scan; an index without a tree lays
// out its next one anew.
TEST(GroupingIndex, SearchesAlongTheLastTreeAnswerAsTheScan) {
  const std::vector<GEO_Box> lattice = LatticeBoxes(6000);
  std::vector<GEO_Box> far = Unions(lattice, 3);
  for (std::size_t i = 0; i < far.size(); i += 50) {
    const double dx = (i % 2 == 0 ? -1e6 : 1e6) * static_cast<double>(1 + i % 5);
    far[i].xmin += dx;
    far[i].xmax += dx;
  }
  struct Case {
    const char* name;
    std::vector<GEO_Box> boxes;
  };
  const Case cases[] = {{"unions of two", Unions(lattice, 2)},
                        {"unions of sixteen", Unions(lattice, 16)},
                        {"elsewhere, as many", ScatteredBoxes(6000)},
                        {"far beyond", far},
                        {"one", {lattice[17]}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Index index(lattice.data(), static_cast<std::uint32_t>(lattice.size()));
    index.Take(3);
    index.TakeLater(4000);
    for (const bool after : {false, true}) {
      index.ResetAlong(c.boxes.data(), static_cast<std::uint32_t>(c.boxes.size()));
      ASSERT_TRUE(index.Indexed());
      ExpectPassAsTheScan(index, c.boxes, 16, after, 1.1);
    }
  }
  std::vector<GEO_Box> unbounded = Unions(lattice, 2);
  std::swap(unbounded[1234].xmin, unbounded[1234].xmax);
  Index index(lattice.data(), static_cast<std::uint32_t>(lattice.size()));
  index.ResetAlong(unbounded.data(), static_cast<std::uint32_t>(unbounded.size()));
  EXPECT_FALSE(index.Indexed());
  ExpectPassAsTheScan(index, unbounded, 16, true, 1.1);
  index.ResetAlong(lattice.data(), static_cast<std::uint32_t>(lattice.size()));
  ASSERT_TRUE(index.Indexed());
  ExpectPassAsTheScan(index, lattice, 16, true, 1.1);
}

// The tie key of a member under a query limited to cells: the first of the
// query's cells (x, then y, then z) the member is met in, then its number.
std::tuple<int, int, int, std::uint32_t> CellKey(const zavo::CellBox& member, const zavo::CellBox& query,
                                                 std::uint32_t i) {
  return {std::max(member.first[0], query.first[0]), std::max(member.first[1], query.first[1]),
          std::max(member.first[2], query.first[2]), i};
}

// The free members whose cells meet the query's (on every axis), in key
// order.
std::vector<std::uint32_t> ScanInCells(const std::vector<zavo::CellBox>& cells, const std::vector<char>& taken,
                                       const zavo::CellBox& query) {
  const auto meets = [&](const zavo::CellBox& c) {
    for (int a = 0; a < 3; ++a) {
      if (c.last[a] < query.first[a] || c.first[a] > query.last[a]) return false;
    }
    return true;
  };
  std::vector<std::uint32_t> out;
  for (std::uint32_t i = 0; i < cells.size(); ++i) {
    if (taken[i] == 0 && meets(cells[i])) out.push_back(i);
  }
  std::sort(out.begin(), out.end(), [&](std::uint32_t a, std::uint32_t b) {
    return CellKey(cells[a], query, a) < CellKey(cells[b], query, b);
  });
  return out;
}

// Searches limited to cells, over grids of a few sizes up to the largest
// (made over the box of the first members only, so that the others lie in
// the grid's last and first cells): every search answers as the scan over
// the free members listed in those cells, in their key order.
TEST(GroupingIndex, SearchesInCellsAnswerAsTheScanUpToTheLargestGrid) {
  const std::uint32_t n = 3000;
  const std::vector<GEO_Box> boxes = LatticeBoxes(n);
  GEO_Box part = boxes[0];
  for (std::uint32_t i = 1; i < n / 2; ++i) BoxContMan2::Union(part, part, boxes[i]);
  for (const int dimension : {2, 30, kGridMaxDimension}) {
    SCOPED_TRACE(dimension);
    const GridSpan span(dimension, part);
    std::vector<zavo::CellBox> cells(n);
    int greatest = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
      cells[i] = zavo::CellBox::Of(span, boxes[i]);
      greatest = std::max<int>(greatest, cells[i].last[2]);
    }
    ASSERT_EQ(greatest, dimension - 1);
    Index index(boxes.data(), n, cells.data());
    ASSERT_TRUE(index.Indexed());
    std::vector<char> taken(n, 0);
    std::vector<std::uint32_t> joiners;
    for (std::uint32_t seed = 0; seed < n; ++seed) {
      if (taken[seed] != 0) continue;
      taken[seed] = 1;
      index.Take(seed);
      zavo::GroupQuery query;
      query.cells = &cells[seed];
      long expected = -1;
      for (const std::uint32_t i : ScanInCells(cells, taken, cells[seed])) {
        if (expected < 0 || BoxContMan2::UnionVolume(boxes[seed], boxes[i]) <
                                BoxContMan2::UnionVolume(boxes[seed], boxes[static_cast<std::size_t>(expected)])) {
          expected = i;
        }
      }
      ASSERT_EQ(index.Partner(boxes[seed], query, seed), expected) << seed;
      if (expected < 0) continue;
      taken[static_cast<std::size_t>(expected)] = 1;
      index.Take(static_cast<std::uint32_t>(expected));
      GEO_Box pair;
      BoxContMan2::Union(boxes[seed], pair, boxes[static_cast<std::size_t>(expected)]);
      const zavo::CellBox pairCells = zavo::CellBox::Of(span, pair);
      query.cells = &pairCells;
      const double limit = 3.0 * BoxContMan2::Volume(pair);
      std::vector<std::uint32_t> scan;
      for (const std::uint32_t i : ScanInCells(cells, taken, pairCells)) {
        if (BoxContMan2::UnionVolume(pair, boxes[i]) < limit) scan.push_back(i);
      }
      index.Joiners(pair, limit, query, joiners, seed);
      ASSERT_EQ(joiners, scan) << seed;
      for (const std::uint32_t k : joiners) {
        taken[k] = 1;
        index.Take(k);
      }
    }
  }
}

// The cells of two boxes' union taken from theirs are the cells of the union
// box itself, on grids of a few sizes, for boxes within the grid, across its
// edges and beyond it.
TEST(GroupingIndex, CellsOfAUnionComeFromTheCellsOfItsBoxes) {
  const std::vector<GEO_Box> boxes = ScatteredBoxes(400);
  const GEO_Box grid = {5, 30, 5, 30, 2, 6};
  for (const int dimension : {2, 7, 30, kGridMaxDimension}) {
    SCOPED_TRACE(dimension);
    const GridSpan span(dimension, grid);
    for (std::size_t i = 0; i + 1 < boxes.size(); i += 2) {
      GEO_Box both;
      BoxContMan2::Union(boxes[i], both, boxes[i + 1]);
      const zavo::CellBox expected = zavo::CellBox::Of(span, both);
      const zavo::CellBox got =
          zavo::CellBox::Spanning(zavo::CellBox::Of(span, boxes[i]), zavo::CellBox::Of(span, boxes[i + 1]));
      for (int a = 0; a < 3; ++a) {
        ASSERT_EQ(got.first[a], expected.first[a]) << i;
        ASSERT_EQ(got.last[a], expected.last[a]) << i;
      }
    }
  }
}

}  // namespace
