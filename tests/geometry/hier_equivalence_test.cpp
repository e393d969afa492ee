// The face-hierarchy builders against the plain scans they stand for (kept in
// reference_hier_builders.h): on random box sets of 1 to 3000 faces, with
// ground boxes, duplicates, equal, flat and coincident boxes, every build
// gives the same hierarchy file byte for byte, the same progress texts and
// the same "hierbl2.log".

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "common/hier_comparison.h"
#include "common/random_boxes.h"
#include "foundation/parallel_for.h"
#include "geometry/hier_builder.h"
#include "geometry/hier_builder2.h"
#include "geometry/hier_file.h"
#include "geometry/reference_hier_builders.h"

namespace {

using zavo::test::BoxSeq;

using zavo::test::BuildKind;
using zavo::test::BuildMethod;
using zavo::test::BuildOutcome;

// The log names nodes by address: each address becomes "#" and the number of
// its first appearance.
std::string WithoutAddresses(const std::string& log) {
  static const std::regex address("0x[0-9a-f]+");
  std::map<std::string, int> numbers;
  std::string out;
  auto at = log.cbegin();
  for (std::sregex_iterator it(log.begin(), log.end(), address), end; it != end; ++it) {
    out.append(at, (*it)[0].first);
    const auto inserted = numbers.emplace(it->str(), static_cast<int>(numbers.size()));
    out += "#" + std::to_string(inserted.first->second);
    at = (*it)[0].second;
  }
  out.append(at, log.cend());
  return out;
}

template <class Level, class Grid2>
BuildOutcome BuildWith(const BuildMethod& m, BoxSeq& seq) {
  BuildOutcome out = zavo::test::RunBuild([&](GeoInterface& texts) {
    HierNode<int, GEO_Box>* root = nullptr;
    if (m.kind == BuildKind::kPairing) {
      Level builder(&seq);
      builder.SetInterface(&texts);
      builder.SetName("mesh");
      root = builder.Build(m.factor);
    } else {
      Grid2 builder(&seq);
      builder.SetInterface(&texts);
      builder.SetName("mesh");
      builder.SetMode(m.mode);
      builder.SetGridDimension(m.dimension);
      root = m.kind == BuildKind::kMedian ? builder.BuildAll() : builder.Build(m.factor);
    }
    std::ostringstream file;
    if (root != nullptr) zavo::SaveHierarchy(file, root);
    delete root;
    return file.str();
  });
  out.log = WithoutAddresses(out.log);
  return out;
}

using Level = HierBuilder<int, BoxSeq, GEO_Box, BoxContMan>;
using Grid2 = HierBuilder2<int, BoxSeq, GEO_Box, BoxContMan2>;
using RefLevel = zavo::reference::ReferenceHierBuilder<int, BoxSeq, GEO_Box, BoxContMan>;
using RefGrid2 = zavo::reference::ReferenceHierBuilder2<int, BoxSeq, GEO_Box, BoxContMan2>;

const BuildMethod kMethods[] = {
    {"level 1.3", BuildKind::kPairing, 1.3, 0, 0},   {"level 1.0", BuildKind::kPairing, 1.0, 0, 0},
    {"level 2.5", BuildKind::kPairing, 2.5, 0, 0},   {"grid mode 0", BuildKind::kGrid, 1.3, 0, 20},
    {"grid mode 1", BuildKind::kGrid, 1.3, 1, 20},   {"grid mode 2", BuildKind::kGrid, 1.1, 2, 20},
    {"grid coarse", BuildKind::kGrid, 1.5, 1, 3},    {"grid fine", BuildKind::kGrid, 1.3, 0, 100},
    {"grid mode 9", BuildKind::kGrid, 1.3, 9, 20},   {"median", BuildKind::kMedian, 0.0, 0, 0},
};

class SameAsTheScans : public zavo::test::SameAsTheScansTest {
protected:
  static void Compare(const std::vector<GEO_Box>& boxes, const std::string& what) {
    BoxSeq seq(boxes);
    CompareEachMethod(
        kMethods, [&](const BuildMethod& m) { return BuildWith<Level, Grid2>(m, seq); },
        [&](const BuildMethod& m) { return BuildWith<RefLevel, RefGrid2>(m, seq); }, what);
  }
};

TEST_F(SameAsTheScans, RandomFacesOneTo3000) {
  const std::uint32_t sizes[] = {1, 2, 3, 5, 9, 40, 128, 500, 1500, 3000};
  std::uint32_t seed = 100;
  for (const std::uint32_t n : sizes) {
    for (int k = 0; k < 2; ++k, ++seed) {
      Compare(zavo::test::RandomBoxes(n, seed), std::to_string(n) + " faces, seed " + std::to_string(seed));
    }
  }
}

// A planar mesh (every box of volume 0) and coincident faces.
TEST_F(SameAsTheScans, FlatAndCoincidentFaces) {
  zavo::test::RandomBoxesOptions flat;
  flat.allFlat = true;
  Compare(zavo::test::RandomBoxes(1000, 7, flat), "planar faces");
  Compare(std::vector<GEO_Box>(1200, GEO_Box{0.1, 0.7, -0.2, 0.3, 1.1, 1.9}), "coincident faces");
  Compare(std::vector<GEO_Box>(1200, GEO_Box{0.1, 0.7, 0.3, 0.3, 1.1, 1.9}), "coincident flat faces");
}

// A long row along x: every node splits on x as the one above it did, so
// its run comes already in order, with runs of four equal minimums met in
// every order; and a row whose halves turn to another axis further down.
TEST_F(SameAsTheScans, RowsSplitOnOneAxis) {
  std::vector<GEO_Box> row;
  for (int i = 0; i < 2000; ++i) {
    const double x = (i * 7919 % 500) * 1.0;
    row.push_back({x, x + 0.5 + 0.25 * (i % 3), 0.1 * (i % 5), 0.3, 0.0, 0.2});
  }
  Compare(row, "a row along x");
  for (std::size_t i = 0; i < row.size(); i += 3) row[i].ymax = 40.0 + 0.01 * static_cast<double>(i % 11);
  Compare(row, "a row with tall boxes");
}

TEST_F(SameAsTheScans, BoxesBeyondTheIndexRange) {
  std::vector<GEO_Box> boxes = zavo::test::RandomBoxes(300, 3);
  boxes[40] = {-1e200, 1e200, 0, 1, 0, 1};
  Compare(boxes, "a face far out");
}

// The median build hands the nodes of long runs to the loading threads: the
// file is the one of the calling thread alone (the scan's, as the tests above
// show for shorter runs) on three and eight of them, for meshes long enough
// to be shared out, with runs of equal keys (a grid of equal boxes, the
// triangles of a height field, copies, -0 beside 0, keys a few last bits
// apart, a long row in pairs) and keys that are not numbers; and it is the
// scan's file.
TEST(MedianOnThreads, SameFileAsOnOneThread) {
  std::vector<std::pair<std::string, std::vector<GEO_Box>>> meshes;
  meshes.emplace_back("random", zavo::test::RandomBoxes(20000, 11));
  std::vector<GEO_Box> grid;
  for (int i = 0; i < 18000; ++i) {
    const double x = (i % 60) * 0.37, y = (i / 60 % 60) * 0.37, z = (i / 3600) * 1.1;
    grid.push_back({x, x + 0.37, y, y + 0.37, z, z + 0.9});
    if (i % 120 == 0) grid.back().xmin = -0.0;
  }
  meshes.emplace_back("grid", grid);
  // The two triangles of each quad of a wavy height field share corners:
  // equal minimums come mostly in pairs, some in longer runs.
  std::vector<GEO_Box> triangles;
  const auto height = [](int i, int j) { return std::round(std::sin(i * 0.3) * std::cos(j * 0.2) * 64) / 64; };
  for (int i = 0; i < 100; ++i) {
    for (int j = 0; j < 90; ++j) {
      const double x0 = i * 0.5, x1 = x0 + 0.5, y0 = j * 0.5, y1 = y0 + 0.5;
      const double z00 = height(i, j), z10 = height(i + 1, j), z01 = height(i, j + 1), z11 = height(i + 1, j + 1);
      triangles.push_back({x0, x1, y0, y1, std::min({z00, z10, z01}), std::max({z00, z10, z01})});
      triangles.push_back({x0, x1, y0, y1, std::min({z10, z01, z11}), std::max({z10, z01, z11})});
    }
  }
  meshes.emplace_back("triangles of quads", triangles);
  std::vector<GEO_Box> odd = zavo::test::RandomBoxes(17000, 12);
  for (std::size_t i = 0; i < odd.size(); i += 7) odd[i] = odd[i / 2];
  odd[123].xmin = std::numeric_limits<double>::quiet_NaN();
  meshes.emplace_back("copies and a NaN", odd);
  // An odd count, whose last minimum stands alone after the others' pairs,
  // with a minimum that is not a number first in a pair on x and last of
  // all on z, and a zero below nought first of all on y.
  std::vector<GEO_Box> lone = zavo::test::RandomBoxes(12001, 14);
  lone[4000].xmin = std::numeric_limits<double>::quiet_NaN();
  lone[12000].zmin = std::numeric_limits<double>::quiet_NaN();
  lone[0].ymin = -0.0;
  lone[0].ymax = std::max(lone[0].ymax, 0.5);
  meshes.emplace_back("an odd count, NaNs in a pair and last", lone);
  // Minimums a few last bits apart, in no order, many of them equal: they
  // agree in their leading bits, and a mesh this long is ranked in parts.
  std::vector<GEO_Box> near = zavo::test::RandomBoxes(140000, 13);
  for (std::size_t i = 0; i < near.size(); ++i) {
    const double x = 1.0 + static_cast<double>(i * 7919 % 23) * 0x1p-40;
    const double y = -2.0 - static_cast<double>(i * 104729 % 5) * 0x1p-38;
    near[i].xmin = x;
    near[i].xmax = x + 0.5 + 0.001 * static_cast<double>(i % 997);
    near[i].ymin = y;
    near[i].ymax = y + 3.0 + 0.001 * static_cast<double>(i % 1009);
  }
  meshes.emplace_back("minimums a few bits apart", near);
  // A run long enough to be united in stretches on the threads, whose least
  // x and greatest y are zeros of either sign in every stretch: of equal
  // bounds the first in order wins (here 0 and -0, which the file shows).
  std::vector<GEO_Box> zeros;
  for (int i = 0; i < 150000; ++i) {
    const double x = 0.25 + (i % 977) * 0.001, y = -1.0 - (i % 983) * 0.001, z = (i % 4001) * 0.01;
    zeros.push_back({x, x + 0.5, y, -0.25 - (i % 991) * 0.0001, z, z + 0.3});
    if (i % 1024 == 0) {
      const bool negative = i / 1024 % 3 != 0;
      zeros.back().xmin = negative ? -0.0 : 0.0;
      zeros.back().ymax = negative ? 0.0 : -0.0;
    }
  }
  meshes.emplace_back("zeros of either sign in every stretch", zeros);
  // A long row, whose run is put in order along it while the other axes are
  // ranked: its minimums come in pairs out of order, and one across the row
  // is not a number (an axis left unranked beside the order).
  std::vector<GEO_Box> row;
  for (int i = 0; i < 70000; ++i) {
    const double x = (i * 7919 % 35000) * 0.01, y = (i * 37 % 101) * 0.01, z = (i * 53 % 89) * 0.01;
    row.push_back({x, x + 0.02, y, y + 0.05, z, z + 0.05});
  }
  row[4321].ymin = std::numeric_limits<double>::quiet_NaN();
  meshes.emplace_back("a long row in pairs, a minimum across it not a number", row);
  const int before = zavo::LoadingThreads();
  for (const auto& [what, boxes] : meshes) {
    BoxSeq seq(boxes);
    std::string expected;
    for (const int threads : {1, 3, 8}) {
      zavo::SetLoadingThreads(threads);
      Grid2 builder(&seq);
      HierNode<int, GEO_Box>* root = builder.BuildAll();
      std::ostringstream file;
      zavo::SaveHierarchy(file, root);
      delete root;
      if (threads == 1) {
        expected = file.str();
        EXPECT_GT(expected.size(), 100000u) << what;
        RefGrid2 reference(&seq);
        HierNode<int, GEO_Box>* scanned = reference.BuildAll();
        std::ostringstream scannedFile;
        zavo::SaveHierarchy(scannedFile, scanned);
        delete scanned;
        EXPECT_TRUE(scannedFile.str() == expected) << what << ", the scan";
        continue;
      }
      EXPECT_TRUE(file.str() == expected) << what << ", " << threads << " threads";
    }
  }
  zavo::SetLoadingThreads(before);
}

// The median build's node boxes, bit for bit, against the scan's: the file
// keeps six digits, which hides a sign of zero or a last bit. Boxes whose
// ends are zeros of either sign (a flat side from 0 to -0 among them), flat
// boxes, boxes turned inside out and a coordinate that is not a number: the
// union of each node is the one extending box by box gives.
TEST(MedianBoxes, SameBitsAsTheScan) {
  const auto sameBits = [](const HierNode<int, GEO_Box>* a, const HierNode<int, GEO_Box>* b, auto& self) -> bool {
    if (a->children.Count() != b->children.Count() || a->elements.Count() != b->elements.Count()) return false;
    if (std::memcmp(&a->box, &b->box, sizeof(GEO_Box)) != 0) return false;
    for (std::uint32_t e = 0; e < a->elements.Count(); ++e) {
      if (a->elements[e] != b->elements[e]) return false;
    }
    for (std::uint32_t c = 0; c < a->children.Count(); ++c) {
      if (!self(a->children[c], b->children[c], self)) return false;
    }
    return true;
  };
  // Sides that end at zeros of either sign.
  const double sides[][2] = {{0.0, 0.0}, {-0.0, -0.0}, {-0.0, 0.0}, {-0.5, 0.0},
                             {-0.5, -0.0}, {0.0, 0.5}, {-0.0, 0.5}, {-0.25, 0.25}};
  std::vector<std::pair<std::string, std::vector<GEO_Box>>> meshes;
  std::vector<GEO_Box> signed0;
  for (int i = 0; i < 700; ++i) {
    const auto& x = sides[i % 8];
    const auto& y = sides[i / 8 % 8];
    const auto& z = sides[(i * 5 + i / 64) % 8];
    signed0.push_back({x[0], x[1], y[0], y[1], z[0], z[1]});
  }
  meshes.emplace_back("zeros of either sign", signed0);
  // Boxes with min < max on every axis, their minimums (maximums) zeros of
  // random sign or above (below) them, so that runs of every length hold
  // ties anywhere in them: of equal bounds the first in order wins. z is the
  // widest: the runs are ordered on z, and the ties on x and y stay where
  // they fall.
  unsigned state = 5;
  const auto coin = [&state] {
    state = state * 1103515245u + 12345u;
    return (state >> 16) & 1u;
  };
  for (const bool minimums : {true, false}) {
    std::vector<GEO_Box> scattered;
    for (int i = 0; i < 800; ++i) {
      double v[6];
      for (int a = 0; a < 3; ++a) {
        const double end = coin() ? 0.125 : coin() ? -0.0 : 0.0;
        const double length = (a == 2 ? 2.0 : 0.25) * (1 + (i * 7 + a) % 3);
        v[2 * a] = minimums ? end : -end - length;
        v[2 * a + 1] = minimums ? end + length : -end;
      }
      scattered.push_back({v[0], v[1], v[2], v[3], v[4], v[5]});
    }
    meshes.emplace_back(minimums ? "minimums of zeros" : "maximums of zeros", scattered);
  }
  std::vector<GEO_Box> mixed = zavo::test::RandomBoxes(900, 21);
  for (std::size_t i = 0; i < mixed.size(); i += 9) mixed[i].ymax = mixed[i].ymin;
  meshes.emplace_back("flat", mixed);
  // Left of x = 0 but for one box from 0 to -0, which extending makes the
  // maximum of its nodes: the first of its ends, 0.
  std::vector<GEO_Box> left;
  for (int i = 0; i < 400; ++i) left.push_back({-1.0 - i * 0.01, -0.5, 0.01 * (i % 7), 1.0, 0.0, 0.3 * (i % 3)});
  left[77] = {0.0, -0.0, 0.5, 0.6, 0.5, 0.6};
  meshes.emplace_back("0 to -0", left);
  left[77] = {0.9, 0.1, 0.5, 0.6, 0.5, 0.6};
  meshes.emplace_back("inside out", left);
  left[77].zmax = std::numeric_limits<double>::quiet_NaN();
  meshes.emplace_back("not a number", left);
  for (const auto& [what, boxes] : meshes) {
    BoxSeq seq(boxes);
    Grid2 builder(&seq);
    RefGrid2 reference(&seq);
    HierNode<int, GEO_Box>* root = builder.BuildAll();
    HierNode<int, GEO_Box>* scanned = reference.BuildAll();
    EXPECT_TRUE(sameBits(root, scanned, sameBits)) << what;
    delete root;
    delete scanned;
  }
}

}  // namespace
