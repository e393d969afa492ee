/*
 * Checks two builders of box hierarchies over faces, and the ordering helpers used by the second.
 * BoxHierBuilder is run through Build and is also fed hand-made chains through BuildNextLevel. Its
 * expected trees group each level's nodes by least union volume, take further joiners only while
 * they stay under factor times the pair's volume, and link every level through next.
 * BoxHierBuilder2 builds median trees through BuildAll, BuildAllByIndex and BuildNode. FaceSet
 * turns boxes into faces, Seqf wraps them, Shape prints trees for comparison and Recorder collects
 * reporter texts; the SelectionOrder tests compare each faster sort or split against the plain
 * swap loop or SplitStably.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/parallel_for.h"
#include "foundation/seq.h"
#include "geometry/face3.h"
#include "geometry/geo_interface.h"
#include "geometry/hier_builder.h"
#include "geometry/hier_builder2.h"
#include "geometry/hier_reporting.h"
#include "geometry/selection_order.h"
#include "geometry/seqf.h"

namespace {

using Node = HierNode<int, GEO_Box>;

// Faces with chosen boxes: each face is a contour through two opposite
// corners of its box.
struct FaceSet {
  // Two corners per box: slot 2i holds the min corner of box i and slot 2i + 1 its max corner.
  Seq<Point3D> vertices;
  // One face per box, in the boxes' order, so face i is the id the expected shapes use for box i.
  Seq<Face3> faces;

  explicit FaceSet(const std::vector<GEO_Box>& boxes) {
    const auto n = static_cast<std::uint32_t>(boxes.size());
    vertices.SetSize(2 * n);
    faces.SetSize(n);
    for (std::uint32_t i = 0; i < n; ++i) {
      const GEO_Box& b = boxes[i];
      vertices[2 * i] = {b.xmin, b.ymin, b.zmin};
      vertices[2 * i + 1] = {b.xmax, b.ymax, b.zmax};
      auto* c = new ContourFace3;
      c->vertices.SetSize(3);
      // The contour entries are one above the corner slots, and the third repeats the first,
      // negated: box 1 has its corners in slots 2 and 3 and gets the entries 3, 4, -3.
      c->vertices[0] = static_cast<int>(2 * i + 1);
      c->vertices[1] = static_cast<int>(2 * i + 2);
      c->vertices[2] = -static_cast<int>(2 * i + 1);
      faces[i].contours.Append(c);
    }
  }
};

// Cube(lo, hi) spans the same range on all three axes, so its volume is (hi - lo) cubed. Slab
// spans x0..x1 on x and the unit range on y and z, so its volume is x1 - x0. Slab(1, 2) next to
// Cube(0, 1) unites to Slab(0, 2), which has volume 2.
GEO_Box Cube(double lo, double hi) { return {lo, hi, lo, hi, lo, hi}; }
GEO_Box Slab(double x0, double x1) { return {x0, x1, 0, 1, 0, 1}; }

// Boxes flat on z, scattered in the plane z = 0.
std::vector<GEO_Box> FlatBoxes(int n) {
  std::vector<GEO_Box> boxes;
  for (int i = 0; i < n; ++i) {
    // x alternates in sign and shrinks in size: for n = 4 the boxes start at x = 12, -9, 6, -3.
    // Box i is 2 + i tall on y, and z runs from 0 to 0, so every box and every union of them has
    // zero volume.
    const double x = (n - i) * 3.0 * ((i % 2) != 0 ? -1 : 1);
    boxes.push_back({x, x + 1, 0, 2.0 + i, 0, 0});
  }
  return boxes;
}

// "(ids)" for a leaf, "[children]" for an interior node.
std::string Shape(const Node* node) {
  std::string s;
  // A node counts as a leaf only when it has no children. Its ids print in stored order, so "(0 2
  // 1)" means id 2 was stored before id 1. An interior node prints only its children.
  if (node->children.Count() == 0) {
    s = "(";
    for (std::uint32_t i = 0; i < node->elements.Count(); ++i) {
      if (i > 0) s += " ";
      s += std::to_string(node->elements[i]);
    }
    return s + ")";
  }
  s = "[";
  for (std::uint32_t i = 0; i < node->children.Count(); ++i) {
    if (i > 0) s += " ";
    s += Shape(node->children[i]);
  }
  return s + "]";
}

int MaxMembers(const Node* node) {
  // This is the widest member list anywhere in the subtree: at each node, its child list or its id
  // list, whichever is longer, then the same for each child.
  int m = static_cast<int>(std::max(node->children.Count(), node->elements.Count()));
  for (std::uint32_t i = 0; i < node->children.Count(); ++i) m = std::max(m, MaxMembers(node->children[i]));
  return m;
}

// Keeps every text in the order it arrives: status texts as given, and messages with "message " in
// front. UserBreak returns 0 on every call.
class Recorder : public GeoInterface {
public:
  std::vector<std::string> texts;
  void Status(const char* text) override { texts.emplace_back(text); }
  void Message(const char* text) override { texts.emplace_back(std::string("message ") + text); }
  std::int32_t UserBreak() override { return 0; }
};

std::vector<GEO_Box> RandomBoxes(int n, unsigned seed) {
  // The generator is seeded, so equal seeds give equal boxes; tests that build twice over one seed
  // rely on this.
  std::mt19937 gen(seed);
  // Each box has its min corner in [0, 10) and a side length in [0.1, 1.5) on each axis, all drawn
  // separately.
  std::uniform_real_distribution<double> pos(0, 10), size(0.1, 1.5);
  std::vector<GEO_Box> boxes;
  for (int i = 0; i < n; ++i) {
    const double x = pos(gen), y = pos(gen), z = pos(gen);
    boxes.push_back({x, x + size(gen), y, y + size(gen), z, z + size(gen)});
  }
  return boxes;
}

// In "least union volume", seed 0 unites with boxes 1, 2 and 3 to volumes 216, 2 and 343. It pairs
// with 2, and then 1 pairs with 3 in a box of volume 8.
TEST(BoxHierBuilder, LevelBuilds) {
  const struct {
    const char* what;
    // In "equal union volumes", box 0 unites with 1 to Slab(0, 2) and with 2 to Slab(-1, 1). Both
    // have volume 2, and the tie goes to the earlier box, 1.
    std::vector<GEO_Box> boxes;
    // With three equal unit cubes the pair has volume 1, and the third box unites with it to 1.
    // That is below 1.3 × 1 but not below 1 × 1. In "exactly factor times V", the pair 0 1 has V =
    // 2, and box 2 makes Slab(0, 4) of volume 4, equal to 2 × 2, so it stays out.
    double factor;
    // In "joiner listed after", 0 pairs with 2 (volume 1.2), and 1 joins at 1.5 < 1.56, after its
    // partner. In "joiners against the pair box", the pair 0 1 has V = 2 and limit 6. Boxes 2 and
    // 3 each unite with the pair box to volume 4 and join. Against the box already grown by 2, box
    // 3 would make 8.
    const char* shape;
  } cases[] = {
      {"one face", {Cube(0, 1)}, 1.3, "(0)"},
      {"two faces", {Cube(0, 1), Cube(5, 6)}, 1.3, "(0 1)"},
      {"flat, even", FlatBoxes(4), 1.3, "[(0 1) (2 3)]"},
      {"flat, odd last face", FlatBoxes(5), 1.3, "[[(0 1) (2 3)] [(4)]]"},
      {"flat, seven", FlatBoxes(7), 5.0, "[[(0 1) (2 3)] [(4 5) (6)]]"},
      {"equal boxes, factor 1.3", {Cube(0, 1), Cube(0, 1), Cube(0, 1)}, 1.3, "(0 1 2)"},
      {"equal boxes, factor 1", {Cube(0, 1), Cube(0, 1), Cube(0, 1)}, 1.0, "[(0 1) (2)]"},
      {"least union volume, not the next", {Cube(0, 1), Cube(5, 6), Slab(1, 2), Cube(6, 7)}, 1.0,
       "[(0 2) (1 3)]"},
      {"equal union volumes keep the earlier", {Cube(0, 1), Slab(1, 2), Slab(-1, 0)}, 1.0, "[(0 1) (2)]"},
      {"joiner listed after the partner",
       {Cube(0, 1), {0, 1, 0, 1, 0, 1.5}, {0, 1, 0, 1, 0, 1.2}},
       1.3,
       "(0 2 1)"},
      {"joiners against the pair box",
       {Cube(0, 1), Slab(1, 2), {0, 2, 0, 1, 1, 2}, {0, 2, 1, 2, 0, 1}},
       3.0,
       "(0 1 2 3)"},
      {"a union of exactly factor times V stays out", {Cube(0, 1), Slab(1, 2), Slab(2, 4)}, 2.0,
       "[(0 1) (2)]"},
  };
  // Each case makes its own faces, Seqf and builder, so nothing carries over from one case to the
  // next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FaceSet set(c.boxes);
    Seqf seqf(set.faces, set.vertices);
    BoxHierBuilder<int, Seqf> builder(&seqf);
    Node* root = builder.Build(c.factor);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Shape(root), c.shape);
    // The root is expected to stand alone on its level, with no next.
    EXPECT_EQ(root->next, nullptr);
    builder.Free(root);
  }
}

TEST(BoxHierBuilder, NodesLinkTheirLevelAndHoldTheUnionBox) {
  // With factor 1, box 0 pairs with 1 in Slab(0, 2), box 2 pairs with 3, and box 4 is left alone.
  // On level 1, the first two nodes unite to volume 216 against 1000 with the third, so they pair
  // and the third gets a parent of its own.
  FaceSet set({Cube(0, 1), Slab(1, 2), Cube(5, 6), {5, 6, 0, 1, 5, 6}, Cube(9, 10)});
  Seqf seqf(set.faces, set.vertices);
  BoxHierBuilder<int, Seqf> builder(&seqf);
  Node* root = builder.Build(1.0);
  // Level 0: (0 1) (2 3) (4); level 1: [(0 1) (2 3)] [(4)].
  ASSERT_EQ(Shape(root), "[[(0 1) (2 3)] [(4)]]");
  // Level reads 2 here: level 0 holds the leaves, level 1 the two nodes below the root, and the
  // root comes last.
  EXPECT_EQ(builder.Level(), 2);
  Node* p = root->children[0];
  Node* q = root->children[1];
  EXPECT_EQ(p->next, q);
  EXPECT_EQ(q->next, nullptr);
  EXPECT_EQ(p->children[0]->next, p->children[1]);
  // next runs across a whole level, past parent boundaries: the last child of p links to the first
  // child of q.
  EXPECT_EQ(p->children[1]->next, q->children[0]);
  EXPECT_EQ(q->children[0]->next, nullptr);
  EXPECT_EQ(p->children[0]->box, Slab(0, 2));
  EXPECT_EQ(p->children[1]->box, (GEO_Box{5, 6, 0, 6, 5, 6}));
  EXPECT_EQ(p->box, (GEO_Box{0, 6, 0, 6, 0, 6}));
  EXPECT_EQ(q->box, Cube(9, 10));
  EXPECT_EQ(root->box, Cube(0, 10));
  builder.Free(root);
}

TEST(BoxHierBuilder, FactorOneOrBelowNeverMakesLargerNodes) {
  for (double factor : {1.0, 0.5}) {
    FaceSet set(RandomBoxes(200, 7));
    Seqf seqf(set.faces, set.vertices);
    BoxHierBuilder<int, Seqf> builder(&seqf);
    Node* root = builder.Build(factor);
    EXPECT_LE(MaxMembers(root), 2);
    builder.Free(root);
  }
  FaceSet set(RandomBoxes(200, 7));
  Seqf seqf(set.faces, set.vertices);
  BoxHierBuilder<int, Seqf> builder(&seqf);
  Node* root = builder.Build(3.0);
  EXPECT_GT(MaxMembers(root), 2);  // the rule above is not vacuous
  builder.Free(root);
}

TEST(BoxHierBuilder, NoElementsNoTree) {
  FaceSet set({});
  Seqf seqf(set.faces, set.vertices);
  BoxHierBuilder<int, Seqf> builder(&seqf);
  // An empty face set gives a null root, while BoxHierBuilder2's BuildAll gives an empty leaf.
  // Free is also handed nullptr.
  EXPECT_EQ(builder.Build(1.3), nullptr);
  builder.Free(nullptr);
}

TEST(BoxHierBuilder, UpperLevelsGroupTheNodesOfTheLevelBelow) {
  FaceSet none({});
  Seqf seqf(none.faces, none.vertices);
  // This builder has no faces; here it only serves BuildNextLevel on nodes chained by next below.
  BoxHierBuilder<int, Seqf> builder(&seqf);
  Recorder recorder;
  builder.SetInterface(&recorder);
  builder.SetName("u");
  // Seed 0 unites with boxes 1 to 4 to volumes 216, 2, 4 and 729. Box 2 gives the least, so V = 2
  // and the limit is 6, and box 3 joins the pair at volume 4.
  const GEO_Box boxes[] = {Cube(0, 1), Cube(5, 6), Slab(1, 2), {0, 2, 0, 1, 1, 2}, Cube(8, 9)};
  Node* nodes[5];
  for (int i = 0; i < 5; ++i) {
    nodes[i] = new Node;
    nodes[i]->box = boxes[i];
    // Each node links to the one after it, forming the level that BuildNextLevel reads from its
    // first node.
    if (i > 0) nodes[i - 1]->next = nodes[i];
  }
  // Seed 0 takes slot 2 (least union), slot 3 joins under 3 × V; then 1 with 4.
  Node* level = builder.BuildNextLevel(nodes[0], 3.0);
  ASSERT_NE(level, nullptr);
  ASSERT_EQ(level->children.Count(), 3u);
  EXPECT_EQ(level->children[0], nodes[0]);
  EXPECT_EQ(level->children[1], nodes[2]);
  EXPECT_EQ(level->children[2], nodes[3]);
  // This is the union of boxes 0, 2 and 3.
  EXPECT_EQ(level->box, (GEO_Box{0, 2, 0, 1, 0, 2}));
  Node* second = level->next;
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(second->children.Count(), 2u);
  EXPECT_EQ(second->children[0], nodes[1]);
  EXPECT_EQ(second->children[1], nodes[4]);
  EXPECT_EQ(second->next, nullptr);
  // Each percent is the seed's place in the level times 100 over the level's count. The second
  // seed, nodes[1], sits at place 1 of 5, which gives 20. Each text starts with the name set
  // above.
  EXPECT_EQ(recorder.texts, (std::vector<std::string>{"u: level 0 - 0%", "u: level 0 - 20%"}));

  // A lone node gets a parent of its own.
  Node* lone = new Node;
  lone->box = Cube(3, 4);
  // A level of one node; no other box is there to join it, whatever the factor.
  Node* parent = builder.BuildNextLevel(lone, 1.3);
  ASSERT_EQ(parent->children.Count(), 1u);
  EXPECT_EQ(parent->children[0], lone);
  EXPECT_EQ(parent->box, Cube(3, 4));
  EXPECT_EQ(parent->next, nullptr);

  // The two parents of the first level share no root, so each built parent is freed on its own.
  builder.Free(level);
  builder.Free(second);
  builder.Free(parent);
}

TEST(BoxHierBuilderDeathTest, AnEmptyLevelIsAnInternalError) {
  FaceSet none({});
  Seqf seqf(none.faces, none.vertices);
  BoxHierBuilder<int, Seqf> builder(&seqf);
  // BuildNextLevel on an empty level ends the process with exit code 1 and prints this text to
  // stderr.
  EXPECT_EXIT(builder.BuildNextLevel(nullptr, 1.3), ::testing::ExitedWithCode(1), "Runtime Error: lmtn empty");
}

TEST(BoxHierBuilder, ProgressTexts) {
  // With 4 flat faces, level 0 pairs to (0 1) (2 3), so its seeds sit at places 0 and 2 of 4,
  // which gives 0% and 50%. Level 1 has one seed. With 3 faces the second seed is at 2 of 3, which
  // rounds down to 66.
  const struct {
    int faces;
    std::vector<std::string> texts;
  } cases[] = {
      {4, {"m: level 0 - 0%", "m: level 0 - 50%", "hierarchy level 1", "m: level 1 - 0%"}},
      {3, {"m: level 0 - 0%", "m: level 0 - 66%", "hierarchy level 1", "m: level 1 - 0%"}},
      {1, {"m: level 0 - 0%"}},
      {5,
       {"m: level 0 - 0%", "m: level 0 - 40%", "m: level 0 - 80%", "hierarchy level 1", "m: level 1 - 0%",
        "m: level 1 - 66%", "hierarchy level 2", "m: level 2 - 0%"}},
  };
  // One face is already the root, so no "hierarchy level" text follows. With 5 faces, level 1 has
  // three nodes with seeds at places 0 and 2, which gives 0% and 66%.
  for (const auto& c : cases) {
    FaceSet set(FlatBoxes(c.faces));
    Seqf seqf(set.faces, set.vertices);
    BoxHierBuilder<int, Seqf> builder(&seqf);
    Recorder recorder;
    builder.SetInterface(&recorder);
    builder.SetName("m");
    builder.Free(builder.Build(1.3));
    EXPECT_EQ(recorder.texts, c.texts);
  }

  // Without a reporter, or after taking it back, the build is silent.
  FaceSet set(FlatBoxes(4));
  Seqf seqf(set.faces, set.vertices);
  BoxHierBuilder<int, Seqf> builder(&seqf);
  // Name is the empty string until SetName is called.
  EXPECT_STREQ(builder.Name(), "");
  builder.Free(builder.Build(1.3));
  Recorder recorder;
  builder.SetInterface(&recorder);
  // SetInterface(nullptr) drops the reporter set just before, so the second build reports to none.
  builder.SetInterface(nullptr);
  builder.Free(builder.Build(1.3));
  EXPECT_TRUE(recorder.texts.empty());
}

// A reporter that shows no texts gets none of the per-seed ones (they are not
// even made), only the rare texts of the build's stages; the trees are the
// same.
TEST(BoxHierBuilder, NoSeedTextsForAReporterThatShowsNone) {
  class Quiet : public Recorder {
  public:
    // ShowsStatus returning false is the only way Quiet differs from Recorder.
    bool ShowsStatus() const override { return false; }
  };
  FaceSet set(RandomBoxes(60, 7));
  Seqf seqf(set.faces, set.vertices);
  // Keeps only the per-seed progress texts, the ones shaped "name: level N - P%".
  const auto texts = [](const std::vector<std::string>& all) {
    std::vector<std::string> seedTexts;
    for (const auto& t : all) {
      if (t.find(": level ") != std::string::npos) seedTexts.push_back(t);
    }
    return seedTexts;
  };
  // The same build told to a reporter that shows its texts and to one that
  // shows none.
  const auto compare = [&](auto& shown, auto& quiet) {
    // Fresh reporters on each call. The generic lambda lets one body drive both builder types.
    Recorder seen;
    Quiet unseen;
    shown.SetInterface(&seen);
    quiet.SetInterface(&unseen);
    auto* a = shown.Build(1.3);
    auto* b = quiet.Build(1.3);
    EXPECT_EQ(Shape(a), Shape(b));
    EXPECT_FALSE(texts(seen.texts).empty());
    EXPECT_TRUE(texts(unseen.texts).empty());
    // The quiet reporter still receives some texts, just none of the per-seed ones.
    EXPECT_FALSE(unseen.texts.empty());
    shown.Free(a);
    quiet.Free(b);
  };
  BoxHierBuilder<int, Seqf> shown(&seqf), quiet(&seqf);
  compare(shown, quiet);
  BoxHierBuilder2<int, Seqf> shownGrid(&seqf), quietGrid(&seqf);
  // Both grid builders get the same grid dimension before their Build, so their trees can be
  // compared.
  shownGrid.SetGridDimension(4);
  quietGrid.SetGridDimension(4);
  compare(shownGrid, quietGrid);
}

TEST(BoxHierBuilder, LogOfEveryLevel) {
  FaceSet set({Cube(0, 1), Slab(1, 2), Slab(5, 6.5)});
  Seqf seqf(set.faces, set.vertices);
  BoxHierBuilder<int, Seqf> builder(&seqf);
  std::ostringstream log;
  // With log level 1, the build writes every level to the stream.
  builder.SetLog(1, &log);
  Node* root = builder.Build(1.0);
  ASSERT_EQ(Shape(root), "[(0 1) (2)]");
  std::string text = log.str();
  // Node addresses change from run to run, so each address text is replaced with a fixed name
  // before the log is compared.
  const std::pair<const Node*, std::string> names[] = {
      {root->children[0], "A"}, {root->children[1], "B"}, {root, "R"}};
  for (const auto& [node, name] : names) {
    const std::string address = zavo::AddressText(node);
    // The search starts over from the beginning after each replacement. The names contain no
    // address text, so the loop ends.
    for (auto at = text.find(address); at != std::string::npos; at = text.find(address)) {
      text.replace(at, address.size(), name);
    }
  }
  // V is the volume of the node's box: Slab(0, 2) gives 2, Slab(5, 6.5) gives 1.5, and the root
  // box gives 6.5 × 1 × 1. Leaves list their ids and the upper node its children's names. Box 2
  // unites with the pair to 6.5, which is not below 1 × 2, so it stays out.
  EXPECT_EQ(text,
            "level = 0\n\n"
            "S) A  ([ 0 , 2 , 0 , 1 , 0 , 1 ])\nV=2\n[ 0 , 1 ]\n"
            "S) B  ([ 5 , 6.5 , 0 , 1 , 0 , 1 ])\nV=1.5\n[ 2 ]\n"
            "level = 1\n\n"
            "S) R  ([ 0 , 6.5 , 0 , 1 , 0 , 1 ])\nV=6.5\n[ A , B ]\n");

  std::ostringstream quiet;
  // At log level 0 the build writes nothing.
  builder.SetLog(0, &quiet);
  builder.Free(builder.Build(1.0));
  EXPECT_EQ(quiet.str(), "");
  // The tree from the first build is freed last, after the tree from the second build.
  builder.Free(root);
}

// The median build: leaves of at most four ids, interior nodes of two children.
std::vector<GEO_Box> PointBoxes(const std::vector<Point3D>& points) {
  std::vector<GEO_Box> boxes;
  // Each point becomes a box of zero size at that point.
  for (const Point3D& p : points) boxes.push_back({p.x, p.x, p.y, p.y, p.z, p.z});
  return boxes;
}

// A null shape means only the root box is checked. In "five ids", x order gives 1, 3, 4, 2, 0,
// split with two ids on the left and three on the right. In "equal keys", ids 0 and 1 share x and
// the tree holds 1 before 0, the same pattern as the swap loop's example {1, 1, 0, 2, 3} further
// down.
TEST(BoxHierBuilder2, MedianBuilds) {
  const struct {
    const char* what;
    std::vector<GEO_Box> boxes;
    const char* shape;
  } cases[] = {
      {"four ids", {Cube(3, 4), Cube(0, 1), Cube(2, 3), Cube(1, 2)}, "(0 1 2 3)"},
      {"five ids", {Cube(4, 5), Cube(0, 1), Cube(3, 4), Cube(1, 2), Cube(2, 3)}, "[(1 3) (4 2 0)]"},
      {"equal keys change places",
       {Slab(1, 1.5), Slab(1, 1.5), Slab(0, 0.5), Slab(2, 2.5), Slab(3, 3.5)},
       "[(2 1) (0 3 4)]"},
      {"nine ids", RandomBoxes(9, 3), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FaceSet set(c.boxes);
    Seqf seqf(set.faces, set.vertices);
    BoxHierBuilder2<int, Seqf> builder(&seqf);
    Node* root = builder.BuildAll();
    if (c.shape != nullptr) {
      EXPECT_EQ(Shape(root), c.shape);
    }
    // The root box must be the union of all the input boxes; extending by boxes[0] a second time
    // leaves the box unchanged.
    GEO_Box all = c.boxes[0];
    for (const GEO_Box& b : c.boxes) all.ExtendBox(b);
    EXPECT_EQ(root->box, all);
    builder.Free(root);
  }
}

// The build over ids that are the faces' indices makes the tree of the build
// over a sequence of them: short runs, runs long enough for the lists by
// rank, and a mesh long enough for the tasks of several threads.
TEST(BoxHierBuilder2, MedianBuildByIndexIsTheBuildOverIds) {
  // The thread setting is saved here and put back at the end, so the test leaves it as it found
  // it.
  const int before = zavo::LoadingThreads();
  for (const int n : {1, 9, 100, 20000}) {
    FaceSet set(RandomBoxes(n, 11));
    Seqf seqf(set.faces, set.vertices);
    for (const int threads : {1, 8}) {
      zavo::SetLoadingThreads(threads);
      // Each thread count gets a new builder. BuildAll and BuildAllByIndex on the same builder are
      // compared by Shape and by root box.
      BoxHierBuilder2<int, Seqf> builder(&seqf);
      Node* byIds = builder.BuildAll();
      Node* byIndex = builder.BuildAllByIndex();
      EXPECT_EQ(Shape(byIndex), Shape(byIds)) << n << " " << threads;
      EXPECT_EQ(byIndex->box, byIds->box) << n << " " << threads;
      builder.Free(byIds);
      builder.Free(byIndex);
    }
  }
  zavo::SetLoadingThreads(before);
}

TEST(BoxHierBuilder2, SplitAxis) {
  // x orders the points 0 1 2 3 4, y 4 3 2 1 0, z 1 3 0 4 2: the left child
  // shows the axis taken.
  const double z[] = {2, 0, 4, 1, 3};
  // sx, sy and sz set the spread on x, y and z. {1, 1, 1} takes x; {1, 2, 2} takes y over an equal
  // z; and {2, 1, 2} takes x over an equal z. So the widest axis is taken, and a tie goes to the
  // earlier axis.
  const struct {
    double sx, sy, sz;
    const char* left;
  } cases[] = {
      {1, 1, 1, "(0 1)"}, {1, 2, 1, "(4 3)"}, {1, 2, 2, "(4 3)"},
      {2, 1, 2, "(0 1)"}, {1, 1, 2, "(1 3)"}, {2, 1, 3, "(1 3)"},
  };
  for (const auto& c : cases) {
    std::vector<Point3D> points;
    for (int i = 0; i < 5; ++i) points.push_back({c.sx * i / 4, c.sy * (4 - i) / 4, c.sz * z[i] / 4});
    FaceSet set(PointBoxes(points));
    Seqf seqf(set.faces, set.vertices);
    BoxHierBuilder2<int, Seqf> builder(&seqf);
    Node* root = builder.BuildAll();
    // The root's left child holds the first two ids in the order of the axis taken.
    EXPECT_EQ(Shape(root->children[0]), c.left) << c.sx << " " << c.sy << " " << c.sz;
    builder.Free(root);
  }
}

// Every id once, leaves of one to four ids, interior nodes of two children
// and no next link, every box the union of what is below it.
GEO_Box CheckMedianNode(const Node* node, const std::vector<GEO_Box>& boxes, std::vector<int>& seen) {
  EXPECT_EQ(node->next, nullptr);
  GEO_Box box;
  if (node->children.Count() == 0) {
    EXPECT_GE(node->elements.Count(), 1u);
    EXPECT_LE(node->elements.Count(), 4u);
    for (std::uint32_t i = 0; i < node->elements.Count(); ++i) {
      const int id = node->elements[i];
      // Counts each id per leaf, so the caller can check that every id appears exactly once.
      ++seen[id];
      // The first id sets the box; extending it by that same box changes nothing.
      if (i == 0) box = boxes[id];
      box.ExtendBox(boxes[id]);
    }
  } else {
    EXPECT_EQ(node->children.Count(), 2u);
    EXPECT_EQ(node->elements.Count(), 0u);
    box = CheckMedianNode(node->children[0], boxes, seen);
    box.ExtendBox(CheckMedianNode(node->children[1], boxes, seen));
  }
  EXPECT_EQ(node->box, box);
  // Returns the union it computed, so the parent can check its own box against its children's.
  return box;
}

TEST(BoxHierBuilder2, MedianTreeOfManyFaces) {
  for (int n : {5, 37, 500}) {
    // The seed is n, so each size gets its own boxes.
    const std::vector<GEO_Box> boxes = RandomBoxes(n, static_cast<unsigned>(n));
    FaceSet set(boxes);
    Seqf seqf(set.faces, set.vertices);
    BoxHierBuilder2<int, Seqf> builder(&seqf);
    Node* root = builder.BuildAll();
    std::vector<int> seen(n, 0);
    CheckMedianNode(root, boxes, seen);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), n);
    builder.Free(root);
  }

  // A run of the ids handed in; an empty run is a leaf with the zero box.
  FaceSet set({Cube(0, 1), Cube(2, 3), Cube(4, 5)});
  Seqf seqf(set.faces, set.vertices);
  BoxHierBuilder2<int, Seqf> builder(&seqf);
  Seq<int> ids(3);
  ids[0] = 2;
  ids[1] = 0;
  ids[2] = 1;
  // The run is half-open: ids[1] and ids[2] are 0 and 1, which gives "(0 1)" with the box Cube(0,
  // 1) ∪ Cube(2, 3) = Cube(0, 3).
  Node* run = builder.BuildNode(ids, 1, 3);
  EXPECT_EQ(Shape(run), "(0 1)");
  EXPECT_EQ(run->box, Cube(0, 3));
  builder.Free(run);
  Node* empty = builder.BuildNode(ids, 2, 2);
  EXPECT_EQ(empty->elements.Count(), 0u);
  EXPECT_EQ(empty->children.Count(), 0u);
  EXPECT_EQ(empty->box, GEO_Box{});
  builder.Free(empty);

  FaceSet none({});
  Seqf noFaces(none.faces, none.vertices);
  BoxHierBuilder2<int, Seqf> emptyBuilder(&noFaces);
  // With no faces, BuildAll gives an empty leaf, not null.
  Node* leaf = emptyBuilder.BuildAll();
  EXPECT_EQ(Shape(leaf), "()");
  EXPECT_EQ(leaf->box, GEO_Box{});
  emptyBuilder.Free(leaf);
  emptyBuilder.Free(nullptr);
}

// SelectionSortPlain is the reference swap loop; SelectionSortByKey must match its id order and
// leave the keys sorted.
TEST(SelectionOrder, TheFastSortLeavesTheOrderOfTheSwapLoop) {
  std::mt19937 gen(2024);
  for (std::uint32_t n : {0u, 1u, 5u, 31u, 32u, 33u, 100u, 1000u, 4099u}) {
    // (n / 2 distinct keys: mostly pairs of equal keys, as a mesh's faces
    // that share their lowest corner give.)
    for (int distinct : {1, 3, 10, 1000, static_cast<int>(n / 2 + 1)}) {
      std::uniform_int_distribution<int> key(0, distinct - 1);
      std::vector<double> keys(n);
      // Keys are multiples of 0.5 shifted down by distinct / 4 in integer division: for distinct
      // 10 they run -2, -1.5, … 2.5.
      for (double& k : keys) k = key(gen) * 0.5 - (distinct / 4);
      // -0.0 compares equal to 0.0, so the ids must still come out in the swap loop's order.
      if (n > 10) keys[3] = -0.0;  // equal to 0 for the comparisons
      std::vector<int> ids(n);
      for (std::uint32_t i = 0; i < n; ++i) ids[i] = static_cast<int>(i);
      std::vector<int> plainIds = ids, fastIds = ids;
      std::vector<double> plainKeys = keys, fastKeys = keys;
      zavo::SelectionSortPlain(plainIds.data(), plainKeys.data(), n);
      zavo::SelectionSortByKey(fastIds.data(), fastKeys.data(), n);
      ASSERT_EQ(fastIds, plainIds) << n << " keys, " << distinct << " distinct";
      ASSERT_TRUE(std::is_sorted(fastKeys.begin(), fastKeys.end()));
    }
  }
  // Ties do not keep their input order.
  int ids[] = {0, 1, 2, 3, 4};
  double keys[] = {1, 1, 0, 2, 3};
  // The swap loop brings id 2 (key 0) to the front by swapping it with id 0, which moves id 0
  // behind id 1.
  zavo::SelectionSortByKey(ids, keys, 5);
  EXPECT_EQ(std::vector<int>(ids, ids + 5), (std::vector<int>{2, 1, 0, 3, 4}));
  // Keys that are no numbers take the swap loop as it is.
  std::vector<double> odd(64);
  // The keys at 3, 10, 17 and every seventh place after are NaN; the rest are i % 5.
  for (std::size_t i = 0; i < odd.size(); ++i) odd[i] = (i % 7 == 3) ? std::nan("") : double(i % 5);
  std::vector<int> a(64), b(64);
  for (int i = 0; i < 64; ++i) a[i] = b[i] = i;
  std::vector<double> oddCopy = odd;
  zavo::SelectionSortPlain(a.data(), odd.data(), 64);
  zavo::SelectionSortByKey(b.data(), oddCopy.data(), 64);
  // Only the ids are compared, since NaN keys never compare equal.
  EXPECT_EQ(a, b);
}

// Few small keys, ties among them, the largest allowed among them: the order
// of the swap loop, the keys left as they were.
TEST(SelectionOrder, FewSmallKeysTakeTheOrderOfTheSwapLoop) {
  std::mt19937 gen(2025);
  // n runs from 0 through kSmallSelection inclusive.
  for (std::uint32_t n = 0; n <= zavo::kSmallSelection; ++n) {
    for (const std::uint32_t distinct : {1u, 2u, 5u, n + 1, zavo::kSmallSelectionKeys}) {
      std::vector<std::uint32_t> keys(n);
      // Keys lie in [kSmallSelectionKeys - distinct, kSmallSelectionKeys - 1]. The top key comes
      // up whenever gen() % distinct is 0.
      for (std::uint32_t& k : keys) k = zavo::kSmallSelectionKeys - 1 - gen() % distinct;
      std::vector<int> plainIds(n);
      // Ids are multiples of 3, so an id differs from its place except at place 0.
      for (std::uint32_t i = 0; i < n; ++i) plainIds[i] = static_cast<int>(i) * 3;
      std::vector<int> smallIds = plainIds;
      std::vector<std::uint32_t> plainKeys = keys;
      const std::vector<std::uint32_t> given = keys;
      zavo::SelectionSortPlain(plainIds.data(), plainKeys.data(), n);
      zavo::SelectionSortSmall(smallIds.data(), keys.data(), n);
      ASSERT_EQ(smallIds, plainIds) << n << " keys, " << distinct << " distinct";
      // SelectionSortSmall must leave the key array as it was passed, while the plain loop
      // reorders its own copy.
      ASSERT_EQ(keys, given);
    }
  }
}

// The keys of a long run ordered on several threads give the order of one
// thread, ties and -0 among them.
TEST(SelectionOrder, KeysOrderedOnSeveralThreadsGiveTheOrderOfOne) {
  std::mt19937 gen(74);
  for (std::uint32_t n : {131079u, 400000u}) {
    for (int distinct : {2, 1000, 1 << 30}) {
      std::uniform_int_distribution<int> key(0, distinct - 1);
      std::vector<double> keys(n);
      // Keys are quarter steps from -3. At distinct 1 << 30 nearly all of them differ, and at
      // distinct 2 they are mostly ties.
      for (double& k : keys) k = key(gen) * 0.25 - 3.0;
      // -0.0 near the front and 0.0 near the end must still order like equal keys.
      keys[17] = -0.0;
      keys[n - 2] = 0.0;
      std::vector<std::uint32_t> ids(n);
      for (std::uint32_t i = 0; i < n; ++i) ids[i] = i * 3;
      std::vector<std::vector<std::uint32_t>> orders;
      for (int threads : {1, 2, 3, 8}) {
        std::vector<std::uint32_t> sorted = ids;
        std::vector<double> sortedKeys = keys;
        std::vector<std::uint32_t> byKey(n), at(n), where(n), outIds(n), run;
        std::vector<double> outKeys(n);
        // SelectionWork carries n-long scratch arrays and a run vector, all fresh for each thread
        // count.
        zavo::SelectionSortByKeyWith(
            sorted.data(), sortedKeys.data(), n,
            zavo::SelectionWork<std::uint32_t>{byKey.data(), at.data(), where.data(), outIds.data(), outKeys.data(), &run},
            threads);
        ASSERT_TRUE(std::is_sorted(sortedKeys.begin(), sortedKeys.end())) << threads;
        orders.push_back(sorted);
        // Each thread count is checked against the one-thread order stored first in orders.
        EXPECT_EQ(orders.back(), orders[0]) << n << " keys, " << distinct << " distinct, " << threads << " threads";
      }
    }
  }
}

// A stretch ordered from its elements ordered by rank takes the order of the
// swap loop over their ranks, whatever the order of equal ranks among them:
// singles, pairs, runs of a few and runs of many (past 16), the elements
// around the stretch untouched and every element's place kept.
TEST(SelectionOrder, RanksTakenInOrderGiveTheSwapLoop) {
  std::mt19937 gen(5150);
  // Three elements before the stretch and two after it must stay where they are.
  constexpr std::uint32_t kBefore = 3, kAfter = 2;
  for (const std::uint32_t n : {1u, 2u, 3u, 17u, 40u, 1000u}) {
    for (const std::uint32_t distinct : {1u, 2u, 7u, 60u, n}) {
      const std::uint32_t total = kBefore + n + kAfter;
      std::vector<std::uint32_t> rank(total);
      for (std::uint32_t& r : rank) r = static_cast<std::uint32_t>(gen() % distinct);
      std::vector<std::uint32_t> ids(total);
      for (std::uint32_t i = 0; i < total; ++i) ids[i] = i;
      // Only the stretch is shuffled; place is the inverse of ids, mapping each element to its
      // slot.
      std::shuffle(ids.begin() + kBefore, ids.begin() + kBefore + n, gen);
      std::vector<std::uint32_t> place(total);
      for (std::uint32_t i = 0; i < total; ++i) place[ids[i]] = i;
      std::vector<std::uint32_t> byRank(ids);
      // The stretch is shuffled again and then stably sorted by rank, so elements of equal rank
      // end up in random order.
      std::shuffle(byRank.begin() + kBefore, byRank.begin() + kBefore + n, gen);
      std::stable_sort(byRank.begin() + kBefore, byRank.begin() + kBefore + n,
                       [&](std::uint32_t a, std::uint32_t b) { return rank[a] < rank[b]; });

      std::vector<std::uint32_t> expected(ids);
      std::vector<std::uint32_t> keys(n);
      // The expected ids come from the swap loop over the stretch, keyed by the rank of each
      // element there.
      for (std::uint32_t i = 0; i < n; ++i) keys[i] = rank[ids[kBefore + i]];
      zavo::SelectionSortPlain(expected.data() + kBefore, keys.data(), n);

      std::vector<std::uint32_t> equalRanks;
      // equalRanks is scratch handed to TakeInRankOrder.
      zavo::TakeInRankOrder(byRank.data(), rank.data(), ids.data(), place.data(), kBefore, kBefore + n, equalRanks);
      ASSERT_EQ(ids, expected) << n << " elements, " << distinct << " ranks";
      // place must stay the inverse of ids after the reordering.
      for (std::uint32_t i = 0; i < total; ++i) ASSERT_EQ(place[ids[i]], i) << n << " elements, " << distinct;
    }
  }
}

// A list split by place keeps the order of each side, whatever the sides'
// pattern (one side first, alternating, at random) and wherever the sides
// run out, and writes nothing outside its stretch.
TEST(SelectionOrder, ListsSplitStablyByPlace) {
  std::mt19937 gen(2024);
  // The stretch of places starts at kFirst; kGuard fills the output slots just outside the list.
  constexpr std::uint32_t kFirst = 5, kGuard = 0xdeadbeefu;
  for (const std::uint32_t n : {1u, 2u, 3u, 4u, 5u, 7u, 8u, 9u, 16u, 31u, 100u, 1001u}) {
    for (const std::uint32_t h : {0u, 1u, n / 2, n - 1, n}) {
      if (h > n) continue;
      for (int pattern = 0; pattern < 4; ++pattern) {
        // Each element's side: true for the h low ones.
        std::vector<bool> low(n, false);
        for (std::uint32_t i = 0; i < h; ++i) low[i] = true;
        if (pattern == 1) std::reverse(low.begin(), low.end());
        if (pattern == 2) {
          // Alternating while both sides last.
          std::uint32_t lows = h, highs = n - h;
          for (std::uint32_t i = 0; i < n; ++i) {
            // For n = 5 and h = 2: i = 0 is low, i = 1 high, i = 2 low, and then, with the lows
            // spent, i = 3 and 4 are high.
            low[i] = lows > 0 && (i % 2 == 0 || highs == 0);
            (low[i] ? lows : highs)--;
          }
        }
        if (pattern == 3) std::shuffle(low.begin(), low.end(), gen);
        // Elements n .. 2n - 1 in a list; the low ones take the places below
        // the bound, in any order.
        std::vector<std::uint32_t> from(n);
        for (std::uint32_t i = 0; i < n; ++i) from[i] = n + i;
        std::vector<std::uint32_t> lowPlaces, highPlaces;
        // Low places are kFirst .. kFirst + h - 1 and high places start at kFirst + h, each group
        // shuffled.
        for (std::uint32_t p = 0; p < n; ++p) (p < h ? lowPlaces : highPlaces).push_back(kFirst + p);
        std::shuffle(lowPlaces.begin(), lowPlaces.end(), gen);
        std::shuffle(highPlaces.begin(), highPlaces.end(), gen);
        // place is indexed by element value, so its entries below n are unused.
        std::vector<std::uint32_t> place(2 * n, 0);
        std::vector<std::uint32_t> expected;
        // The expected result holds the low elements in list order, followed by the high ones.
        for (std::uint32_t i = 0, l = 0, g = 0; i < n; ++i) {
          place[from[i]] = low[i] ? lowPlaces[l++] : highPlaces[g++];
          if (low[i]) expected.push_back(from[i]);
        }
        for (std::uint32_t i = 0; i < n; ++i) {
          if (!low[i]) expected.push_back(from[i]);
        }
        std::vector<std::uint32_t> to(n + 2, kGuard);
        // Output starts one slot past the front guard. kFirst + h is the bound between low places
        // and high places.
        zavo::SplitStably(from.data(), to.data() + 1, place.data(), n, h, kFirst + h);
        ASSERT_EQ(to.front(), kGuard) << n << " " << h << " " << pattern;
        ASSERT_EQ(to.back(), kGuard) << n << " " << h << " " << pattern;
        ASSERT_EQ(std::vector<std::uint32_t>(to.begin() + 1, to.end() - 1), expected)
            << n << " elements, " << h << " low, pattern " << pattern;
      }
    }
  }
}

// Lists split in parts on threads are the lists SplitStably makes, for every
// cut of the parts (parts of one word, parts that end short of a word, more
// parts than words) and sides in runs or at random, and nothing is written
// outside a list's stretch.
TEST(SelectionOrder, ListsSplitInPartsAsInOne) {
  std::mt19937 gen(77);
  constexpr std::uint32_t kFirst = 9, kGuard = 0xdeadbeefu;
  for (const std::uint32_t n : {1u, 63u, 64u, 65u, 200u, 1000u, 4099u, 70000u}) {
    for (const std::uint32_t h : {0u, 1u, n / 2, n - 1, n}) {
      for (int pattern = 0; pattern < 3; ++pattern) {
        // Elements n .. 2n - 1; their places a permutation from kFirst on.
        std::vector<std::uint32_t> place(2 * n, 0);
        std::vector<std::uint32_t> places(n);
        for (std::uint32_t p = 0; p < n; ++p) places[p] = kFirst + p;
        if (pattern == 1) {
          // Runs of sides: the low places in blocks of 100.
          for (std::uint32_t p = 0; p + 200 <= n; p += 200) {
            std::swap_ranges(places.begin() + p, places.begin() + p + 100, places.begin() + p + 100);
          }
        } else if (pattern == 2) {
          std::shuffle(places.begin(), places.end(), gen);
        }
        for (std::uint32_t i = 0; i < n; ++i) place[n + i] = places[i];
        // Two lists over the elements in different orders.
        std::vector<std::uint32_t> fromA(n), fromB(n);
        for (std::uint32_t i = 0; i < n; ++i) fromA[i] = fromB[i] = n + i;
        std::shuffle(fromB.begin(), fromB.end(), gen);
        std::vector<std::uint32_t> expectedA(n), expectedB(n);
        // SplitStably over each list gives the expected output for the split done in parts.
        zavo::SplitStably(fromA.data(), expectedA.data(), place.data(), n, h, kFirst + h);
        zavo::SplitStably(fromB.data(), expectedB.data(), place.data(), n, h, kFirst + h);
        for (const std::size_t parts : {std::size_t{2}, std::size_t{3}, std::size_t{4}, std::size_t{200}}) {
          for (const int threads : {1, 3, 8}) {
            std::vector<std::uint32_t> toA(n + 2, kGuard), toB(n + 2, kGuard);
            // Both lists share one place array, and each has its own guarded output.
            const zavo::ListToSplit lists[2] = {{fromA.data(), toA.data() + 1}, {fromB.data(), toB.data() + 1}};
            zavo::SplitStablyInParts(lists, 2, place.data(), n, h, kFirst + h, parts, threads);
            const std::string what = std::to_string(n) + " elements, " + std::to_string(h) + " low, pattern " +
                                     std::to_string(pattern) + ", " + std::to_string(parts) + " parts, " +
                                     std::to_string(threads) + " threads";
            ASSERT_EQ(toA.front(), kGuard) << what;
            ASSERT_EQ(toA.back(), kGuard) << what;
            ASSERT_EQ(toB.front(), kGuard) << what;
            ASSERT_EQ(toB.back(), kGuard) << what;
            ASSERT_EQ(std::vector<std::uint32_t>(toA.begin() + 1, toA.end() - 1), expectedA) << what;
            ASSERT_EQ(std::vector<std::uint32_t>(toB.begin() + 1, toB.end() - 1), expectedB) << what;
          }
        }
      }
    }
  }
}

}  // namespace
