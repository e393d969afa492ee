/*
 * Tests the cell table that the grid build uses and the grid path of BoxHierBuilder2 end to end.
 * Grid tests cover the padded span, how boxes are clamped into cells (even when they lie outside
 * the grid or hold NaN), the mark and used flags, and which dimensions and boxes CanMake accepts.
 * Builder tests check several things: how neighbours in the grid are grouped at the first level,
 * the seed order of each mode, how BuildNextLevel pairs slots, the fallback to BuildAll when no
 * grid can be made, and what a break does. Shape turns a tree into text for exact comparison, and
 * Collect checks every stored box against its subtree. Builder tests run inside a temporary
 * working directory, because the build log file hierbl2.log is looked for there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "common/temp_dir.h"
#include "foundation/user_break.h"
#include "geometry/grid.h"
#include "geometry/hier_builder2.h"
#include "geometry/hier_reporting.h"
#include "geometry/seqf.h"
#include "mesh_fixtures.h"

namespace {

using Node = HierNode<int, GEO_Box>;
using zavo::test::BoxFaces;
using zavo::test::Recorder;

// A leaf shows as its element ids in parentheses and an inner node as its children's shapes in
// brackets, so "[(0 2) (1)]" is an inner node over two leaves.
std::string Shape(const Node* node) {
  std::string s;
  if (node->children.Count() == 0) {
    s = "(";
    for (std::uint32_t i = 0; i < node->elements.Count(); ++i) s += (i ? " " : "") + std::to_string(node->elements[i]);
    return s + ")";
  }
  s = "[";
  for (std::uint32_t i = 0; i < node->children.Count(); ++i) s += (i ? " " : "") + Shape(node->children[i]);
  return s + "]";
}

// Every id below node, in order; every box the union of what is below it.
GEO_Box Collect(const Node* node, const std::vector<GEO_Box>& boxes, std::vector<int>& ids) {
  // The first element or child replaces this default box instead of being merged into it, so the
  // result is exactly the union of what lies below.
  GEO_Box box;
  if (node->children.Count() == 0) {
    for (std::uint32_t i = 0; i < node->elements.Count(); ++i) {
      const int id = node->elements[i];
      ids.push_back(id);
      if (i == 0) box = boxes[static_cast<std::size_t>(id)];
      box.ExtendBox(boxes[static_cast<std::size_t>(id)]);
    }
  } else {
    for (std::uint32_t i = 0; i < node->children.Count(); ++i) {
      const GEO_Box b = Collect(node->children[i], boxes, ids);
      if (i == 0) box = b;
      box.ExtendBox(b);
    }
  }
  // Because Collect recurses, this check runs at every depth, not only at the root.
  EXPECT_EQ(node->box, box);
  return box;
}

TEST(Grid, SpanCellsAndRegistration) {
  Grid<int> grid(2, {0, 1, 0, 1, 0, 1});
  // Each side of the unit cube is pushed out by 1.1, giving a width of 3.2 on every axis, which
  // the next line also expects as CellSize.
  EXPECT_EQ(grid.Box(), (GEO_Box{-1.1, 2.1, -1.1, 2.1, -1.1, 2.1}));
  for (int a = 0; a < 3; ++a) EXPECT_DOUBLE_EQ(grid.CellSize(a), 3.2);
  grid.Insert(7, {0, 1, 0, 1, 0, 1});
  grid.Insert(9, {3, 3, 3, 3, 3, 3});  // beyond the upper cells: clamped to the last
  for (int i = 0; i < 2; ++i) {
    for (int j = 0; j < 2; ++j) {
      for (int k = 0; k < 2; ++k) {
        // Only cell (1,1,1) lists both registrations: the unit box covers all eight cells, and the
        // box at 3 is clamped into the last cell on each axis.
        const std::vector<std::uint32_t> expected = (i == 1 && j == 1 && k == 1) ? std::vector<std::uint32_t>{0, 1}
                                                                                 : std::vector<std::uint32_t>{0};
        EXPECT_EQ(grid.Cell(i, j, k), expected) << i << j << k;
      }
    }
  }
  // Cells store registration slots 0 and 1, not ids; Id maps slot 1 back to id 9.
  EXPECT_EQ(grid.ObjectCount(), 2);
  EXPECT_EQ(grid.Id(1), 9);

  // Boxes outside the grid, or no numbers at all, still give cells within the table.
  Grid<int> fine(10, {0, 1, 0, 1, 0, 1});
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // These boxes lie wholly below the grid, wholly above it, or hold NaN on x; each must still give
  // a range inside 0..9 with first <= last, and Insert must accept it.
  const GEO_Box odd[] = {{-50, -40, 0, 1, 0, 1}, {40, 50, 0, 1, 0, 1}, {nan, nan, 0, 1, 0, 1}};
  for (const GEO_Box& b : odd) {
    int first = -1, last = -1;
    fine.CellRange(b, 0, first, last);
    EXPECT_GE(first, 0);
    EXPECT_LE(last, 9);
    EXPECT_LE(first, last);
    fine.Insert(1, b);
  }
}

TEST(Grid, UsedFlagsAndScanMarks) {
  Grid<int> grid(3, {0, 1, 0, 1, 0, 1});
  grid.Insert(0, {0, 1, 0, 1, 0, 1});
  grid.Insert(1, {0, 1, 0, 1, 0, 1});
  EXPECT_FALSE(grid.Marked(0));
  grid.Mark(0);
  EXPECT_TRUE(grid.Marked(0));
  EXPECT_FALSE(grid.Marked(1));
  grid.ClearMarks();
  EXPECT_FALSE(grid.Marked(0));
  grid.SetUsed(1);
  EXPECT_TRUE(grid.Used(1));
  EXPECT_FALSE(grid.Used(0));
  grid.ClearUsed();
  EXPECT_FALSE(grid.Used(1));
}

TEST(Grid, WhichGridsCanBeMade) {
  const GEO_Box cube{0, 1, 0, 1, 0, 1};
  EXPECT_TRUE(Grid<int>::CanMake(2, cube));
  EXPECT_TRUE(Grid<int>::CanMake(Grid<int>::kMaxDimension, cube));
  EXPECT_FALSE(Grid<int>::CanMake(1, cube));
  EXPECT_FALSE(Grid<int>::CanMake(0, cube));
  EXPECT_FALSE(Grid<int>::CanMake(Grid<int>::kMaxDimension + 1, cube));
  // The boxes that are rejected here are either flat on one axis or have x limits near the largest
  // double.
  EXPECT_FALSE(Grid<int>::CanMake(20, {0, 1, 0, 1, 3, 3}));
  EXPECT_FALSE(Grid<int>::CanMake(20, {-1e308, 1e308, 0, 1, 0, 1}));
  EXPECT_FALSE(Grid<int>::CanMake(20, {-1.7e308, -1.2e308, 0, 1, 0, 1}));
}

// Faces flat in z, in the planes z = 0 and z = 10: within a plane every
// union has volume 0, so a seed takes the first free face met in its cells.
std::vector<GEO_Box> TwoPlanes() {
  // Face 1 (x 8..9) is the only one with no face touching it in its plane.
  return {{5, 6, 0, 1, 0, 0}, {8, 9, 0, 1, 0, 0}, {4, 5, 0, 1, 0, 0}, {4, 5, 0, 1, 10, 10}, {5, 6, 0, 1, 10, 10}};
}

TEST(BoxHierBuilder2Grid, FirstLevelGroupsNeighboursInTheGrid) {
  zavo::test::TempDir dir;
  zavo::test::ScopedCwd cwd(dir.path());
  const std::vector<GEO_Box> boxes = TwoPlanes();
  auto mesh = BoxFaces(boxes);
  Seqf seqf(mesh->faces, mesh->vertices);
  BoxHierBuilder2<int, Seqf> builder(&seqf);
  Recorder recorder;
  builder.SetInterface(&recorder);
  builder.SetName("g");
  builder.SetGridDimension(10);
  // Mode 0 is what a new builder reports before SetMode is called.
  EXPECT_EQ(builder.Mode(), 0);
  // The argument is the factor that bounds joiners, as a multiple of the pair's volume.
  Node* root = builder.Build(1.3);
  ASSERT_NE(root, nullptr);
  // Face 2 lies in lower cells than face 1, so face 0 meets it first; face 1
  // has no free face near it and stays alone while faces 3 and 4 remain.
  EXPECT_EQ(Shape(root), "[[(0 2) (1)] [(3 4)]]");
  // Each seed's percentage counts the faces placed, the seed included. Level 0 has 5 faces: seed 0
  // gives 1/5 = 20%, seed 1 comes after 0 and 2 and gives 3/5 = 60%, and seed 3 gives 4/5 = 80%.
  // Level 1 has three nodes: its first seed gives 33%, and the seed of the lone node gives 100%.
  // Level 2 reports once, with one seed of two.
  EXPECT_EQ(recorder.texts, (std::vector<std::string>{"Creating grid", "g: level 0 - 20%  [0]",
                                                      "g: level 0 - 60%  [1]", "g: level 0 - 80%  [3]",
                                                      "hierarchy level 1", "g: level 1 - 33%", "g: level 1 - 100%",
                                                      "hierarchy level 2", "g: level 2 - 50%"}));
  std::vector<int> ids;
  Collect(root, boxes, ids);
  // The first level, linked in the order made, is in the log.
  const Node* a = root->children[0]->children[0];
  const Node* b = root->children[0]->children[1];
  const Node* c = root->children[1]->children[0];
  EXPECT_EQ(a->next, b);
  EXPECT_EQ(b->next, c);
  EXPECT_EQ(c->next, nullptr);
  EXPECT_EQ(root->children[0]->next, root->children[1]);
  // Each first-level node is logged with its address, its box, its volume V and its member ids.
  EXPECT_EQ(zavo::test::ReadFile(dir / "hierbl2.log"),
            "S) " + zavo::AddressText(a) + "  ([ 4 , 6 , 0 , 1 , 0 , 0 ])\nV=0\n[ 0 , 2 ]\n" +
                "S) " + zavo::AddressText(b) + "  ([ 8 , 9 , 0 , 1 , 0 , 0 ])\nV=0\n[ 1 ]\n" +
                "S) " + zavo::AddressText(c) + "  ([ 4 , 6 , 0 , 1 , 10 , 10 ])\nV=0\n[ 3 , 4 ]\n");
  builder.Free(root);
}

TEST(BoxHierBuilder2Grid, JoinersComeFromThePairsCellsInVisitOrder) {
  zavo::test::TempDir dir;
  zavo::test::ScopedCwd cwd(dir.path());
  // Face 1 is the partner; 3 and 2 join under 1.5 times the pair's volume,
  // in the order the cells are visited (3 lies in lower x cells than 2).
  const std::vector<GEO_Box> boxes = {
      {2, 3, 0, 1, 0, 1}, {2, 3, 0, 1, 0, 1.05}, {2.6, 3, 0, 1, 0, 1.2}, {1.9, 2.5, 0, 1, 0.2, 1}, {9, 10, 9, 10, 9, 10}};
  auto mesh = BoxFaces(boxes);
  Seqf seqf(mesh->faces, mesh->vertices);
  BoxHierBuilder2<int, Seqf> builder(&seqf);
  builder.SetGridDimension(12);
  Node* root = builder.Build(1.5);
  // The leaf lists the seed, then its partner, then the joiners in the order they were met.
  EXPECT_EQ(Shape(root), "[(0 1 3 2) (4)]");
  builder.Free(root);
}

TEST(BoxHierBuilder2Grid, SeedModes) {
  zavo::test::TempDir dir;
  zavo::test::ScopedCwd cwd(dir.path());
  // Far apart, so that every first-level node holds one face: the status
  // texts give the order of the seeds.
  const std::vector<GEO_Box> boxes = {{0, 2, 0, 2, 0, 2}, {10, 11, 10, 11, 10, 11}, {20, 24, 20, 20.1, 20, 20.1},
                                      {30, 30.5, 30, 31.5, 30, 30.5}};
  auto mesh = BoxFaces(boxes);
  // Mode 1 takes seeds by rising volume (0.04, 0.375, 1, 8), mode 2 by rising largest side (1,
  // 1.5, 2, 4), and modes 0 and 7 in face order.
  const struct {
    int mode;
    std::vector<std::string> seeds;
  } cases[] = {
      {0, {"[0]", "[1]", "[2]", "[3]"}},
      {1, {"[2]", "[3]", "[1]", "[0]"}},  // volumes 8, 1, 0.04, 0.375
      {2, {"[1]", "[3]", "[0]", "[2]"}},  // largest sides 2, 1, 4, 1.5
      {7, {"[0]", "[1]", "[2]", "[3]"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    Seqf seqf(mesh->faces, mesh->vertices);
    BoxHierBuilder2<int, Seqf> builder(&seqf);
    Recorder recorder;
    builder.SetInterface(&recorder);
    builder.SetGridDimension(30);
    builder.SetMode(c.mode);
    Node* root = builder.Build(1.3);
    std::vector<std::string> seeds;
    for (const std::string& t : recorder.texts) {
      // Only level-0 texts name a seed; the bracketed id is kept from each.
      if (t.rfind(": level 0 - ") != std::string::npos) seeds.push_back(t.substr(t.find('[')));
    }
    EXPECT_EQ(seeds, c.seeds);
    std::vector<int> ids;
    Collect(root, boxes, ids);
    std::sort(ids.begin(), ids.end());
    // In every mode each face appears exactly once in the tree.
    EXPECT_EQ(ids, (std::vector<int>{0, 1, 2, 3}));
    builder.Free(root);
  }
}

TEST(BoxHierBuilder2Grid, UpperLevelsLookOnlyAfterTheSeedsSlot) {
  auto mesh = BoxFaces({});
  Seqf seqf(mesh->faces, mesh->vertices);
  BoxHierBuilder2<int, Seqf> builder(&seqf);
  Recorder recorder;
  builder.SetInterface(&recorder);
  builder.SetName("u");
  builder.SetMode(1);
  // Volumes 1, 8, 0.125, 27: the seed of least volume is slot 2, whose only
  // later slot is 3; then slot 0 pairs with slot 1.
  const GEO_Box boxes[] = {{0, 1, 0, 1, 0, 1}, {5, 7, 0, 2, 0, 2}, {0, 0.5, 0, 0.5, 0, 0.5}, {9, 12, 0, 3, 0, 3}};
  Node* nodes[4];
  for (int i = 0; i < 4; ++i) {
    nodes[i] = new Node;
    nodes[i]->box = boxes[i];
    if (i > 0) nodes[i - 1]->next = nodes[i];
  }
  Node* level = builder.BuildNextLevel(nodes[0], 1.0);
  ASSERT_NE(level, nullptr);
  ASSERT_EQ(level->children.Count(), 2u);
  EXPECT_EQ(level->children[0], nodes[2]);
  EXPECT_EQ(level->children[1], nodes[3]);
  Node* second = level->next;
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(second->children.Count(), 2u);
  EXPECT_EQ(second->children[0], nodes[0]);
  EXPECT_EQ(second->children[1], nodes[1]);
  EXPECT_EQ(second->next, nullptr);
  // First seed, slot 2: 1 of 4 = 25%. The next seed comes after slots 2 and 3 are placed: 3 of 4 =
  // 75%.
  EXPECT_EQ(recorder.texts, (std::vector<std::string>{"u: level 0 - 25%", "u: level 0 - 75%"}));
  // The hand-made nodes are released only through the two new nodes that hold them.
  builder.Free(level);
  builder.Free(second);
}

TEST(BoxHierBuilder2Grid, ALevelWhereNoSeedFindsAPartnerIsGroupedFromTheFirstSlot) {
  auto mesh = BoxFaces({});
  Seqf seqf(mesh->faces, mesh->vertices);
  BoxHierBuilder2<int, Seqf> builder(&seqf);
  builder.SetMode(1);
  // Volumes falling slot by slot: each seed of least volume is the last node
  // left, with no slot after it. Grouped so, the level would stay the same
  // for ever.
  Node* nodes[4];
  for (int i = 0; i < 4; ++i) {
    nodes[i] = new Node;
    const double side = 4.0 - i;
    // Node i starts at x = 10i with side 4 - i, giving volumes 64, 27, 8 and 1.
    nodes[i]->box = {10.0 * i, 10.0 * i + side, 0, side, 0, side};
    if (i > 0) nodes[i - 1]->next = nodes[i];
  }
  Node* level = builder.BuildNextLevel(nodes[0], 1.0);
  int count = 0;
  for (Node* p = level; p != nullptr; p = p->next) ++count;
  // There are two groups: slots 0 and 1 together, then the remaining two.
  EXPECT_EQ(count, 2);
  EXPECT_EQ(level->children[0], nodes[0]);
  EXPECT_EQ(level->children[1], nodes[1]);
  builder.Free(level->next);
  builder.Free(level);

  // Whole builds in either keyed mode end, every face in the tree once.
  zavo::test::TempDir dir;
  zavo::test::ScopedCwd cwd(dir.path());
  std::vector<GEO_Box> falling;
  for (int i = 0; i < 40; ++i) {
    const double side = 40.0 - i;
    // There are 40 cubes, 100 apart, with sides falling from 40 to 1, so each least-volume seed is
    // again the last free slot.
    falling.push_back({100.0 * i, 100.0 * i + side, 0, side, 0, side});
  }
  auto many = BoxFaces(falling);
  for (int mode : {1, 2}) {
    Seqf all(many->faces, many->vertices);
    BoxHierBuilder2<int, Seqf> b(&all);
    b.SetMode(mode);
    b.SetGridDimension(8);
    Node* root = b.Build(1.3);
    std::vector<int> ids;
    Collect(root, falling, ids);
    std::sort(ids.begin(), ids.end());
    ASSERT_EQ(ids.size(), 40u);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(ids[static_cast<std::size_t>(i)], i);
    b.Free(root);
  }
}

TEST(BoxHierBuilder2Grid, GridsThatCannotBeMadeTakeTheMedianBuild) {
  zavo::test::TempDir dir;
  zavo::test::ScopedCwd cwd(dir.path());
  std::mt19937 gen(3);
  std::uniform_real_distribution<double> pos(0, 10);
  // Every face is flat in z, which CanMake rejects, so this case falls back even at dimension 20.
  std::vector<GEO_Box> flat;  // every face in the plane z = 2
  for (int i = 0; i < 30; ++i) {
    const double x = pos(gen), y = pos(gen);
    flat.push_back({x, x + 0.5, y, y + 0.5, 2, 2});
  }
  std::vector<GEO_Box> solid = flat;
  // One face given depth, so only the bad dimensions in the cases below block the grid.
  solid[0].zmax = 3;
  const struct {
    const std::vector<GEO_Box>* boxes;
    int dimension;
  } cases[] = {{&flat, 20}, {&solid, 1}, {&solid, 0}, {&solid, -5}, {&solid, Grid<int>::kMaxDimension + 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dimension);
    auto mesh = BoxFaces(*c.boxes);
    Seqf seqf(mesh->faces, mesh->vertices);
    BoxHierBuilder2<int, Seqf> builder(&seqf);
    Recorder recorder;
    builder.SetInterface(&recorder);
    builder.SetGridDimension(c.dimension);
    Node* grid = builder.Build(1.3);
    Node* median = builder.BuildAll();
    // A build that falls back must produce the same shape as BuildAll, report only "Creating grid"
    // and leave no log.
    EXPECT_EQ(Shape(grid), Shape(median));
    EXPECT_EQ(recorder.texts, std::vector<std::string>{"Creating grid"});
    EXPECT_FALSE(std::filesystem::exists(dir / "hierbl2.log"));
    builder.Free(grid);
    builder.Free(median);
  }
}

TEST(BoxHierBuilder2Grid, TreesOfRandomFaces) {
  zavo::test::TempDir dir;
  zavo::test::ScopedCwd cwd(dir.path());
  for (int n : {1, 2, 3, 50, 400}) {
    // The face count doubles as the random seed, so each size gets a fixed mesh.
    auto mesh = zavo::test::RandomTriangles(n, static_cast<unsigned>(n));
    std::vector<GEO_Box> boxes;
    for (std::uint32_t i = 0; i < mesh->faces.Count(); ++i) boxes.push_back(mesh->faces[i].GetBox(mesh->vertices));
    for (int dimension : {2, 5, 20}) {
      Seqf seqf(mesh->faces, mesh->vertices);
      BoxHierBuilder2<int, Seqf> builder(&seqf);
      builder.SetGridDimension(dimension);
      Node* root = builder.Build(1.3);
      ASSERT_NE(root, nullptr);
      std::vector<int> ids;
      Collect(root, boxes, ids);
      std::sort(ids.begin(), ids.end());
      ASSERT_EQ(ids.size(), static_cast<std::size_t>(n));
      for (int i = 0; i < n; ++i) EXPECT_EQ(ids[static_cast<std::size_t>(i)], i);
      builder.Free(root);
    }
  }
  auto none = BoxFaces({});
  Seqf seqf(none->faces, none->vertices);
  BoxHierBuilder2<int, Seqf> builder(&seqf);
  builder.SetGridDimension(10);
  // With no faces there is no tree.
  EXPECT_EQ(builder.Build(1.3), nullptr);
}

}  // namespace

// A break that comes once the upper levels are begun, after the first level's
// log was written: the tree is thrown away, and the log with it.
class BreakAtUpperLevels : public Recorder {
public:
  BreakAtUpperLevels() {
    // Breaks are reported only once the upper levels are under way; the destructor clears the
    // source so that later tests are not broken.
    zavo::SetBreakSource([this] { return upper; });
  }
  ~BreakAtUpperLevels() override { zavo::SetBreakSource({}); }
  void Status(const char* text) override {
    Recorder::Status(text);
    // The first "hierarchy level " text comes after the first level and its log are done.
    if (std::string(text).rfind("hierarchy level ", 0) == 0 && !upper) {
      upper = true;
      // The source is asked at most every few milliseconds: let the next
      // question reach it.
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  bool upper = false;
};

TEST(BoxHierBuilder2Grid, ABreakWhileTheUpperLevelsAreBuiltLeavesNoLog) {
  zavo::test::TempDir dir;
  zavo::test::ScopedCwd cwd(dir.path());
  const std::vector<GEO_Box> boxes = TwoPlanes();
  auto mesh = BoxFaces(boxes);
  Seqf seqf(mesh->faces, mesh->vertices);
  BoxHierBuilder2<int, Seqf> builder(&seqf);
  BreakAtUpperLevels recorder;
  const zavo::BreakWatch watch;
  builder.SetInterface(&recorder);
  builder.SetGridDimension(10);
  Node* root = builder.Build(1.3);
  // This guards against a pass that would hold only because the build ended before any break was
  // seen.
  EXPECT_TRUE(recorder.upper) << "the build ended before its upper levels";
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "hierbl2.log"));
  builder.Free(root);
}
