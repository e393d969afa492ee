// The cache text of the global hierarchy, formatted in blocks on 1 to 8
// threads, against the writer as it was before (reference_hier_cache_writer.h):
// the same bytes for the trees of every method on random scenes, and for odd
// trees (a node met twice, a node without a bound, a missing child, a level
// link out of the tree, an element without a name).

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/random_boxes.h"
#include "common/temp_dir.h"
#include "render/bound_hier_builder.h"
#include "render/bound_hier_builder2.h"
#include "render/global_hier_file.h"
#include "render/hier_fixtures.h"
#include "render/reference_hier_cache_writer.h"

namespace {

using zavo::test::Elements;
using Builder = BoundHierBuilder<CG_GraphicObjectQZData*, SeqGraphicObject>;
using Builder2 = BoundHierBuilder2<CG_GraphicObjectQZData*, SeqGraphicObject>;
using zavo::GlobalHierNode;

std::string Saved(const GlobalHierNode* root, int threads) {
  std::ostringstream os;
  zavo::SaveGlobalHierarchy(os, root, threads);
  return os.str();
}

std::string SavedBefore(const GlobalHierNode* root) {
  std::ostringstream os;
  zavo::reference::ReferenceSaveGlobalHierarchy(os, root);
  return os.str();
}

// Whether the writer gives the reference's bytes on every thread count (the
// texts are too long to show whole when they differ).
void ExpectSameAsBefore(const GlobalHierNode* root, const std::string& what) {
  const std::string before = SavedBefore(root);
  for (const int threads : {1, 2, 3, 8}) {
    const std::string text = Saved(root, threads);
    const auto parted = std::mismatch(text.begin(), text.end(), before.begin(), before.end());
    EXPECT_TRUE(parted.first == text.end() && parted.second == before.end())
        << what << ", " << threads << " threads: parts at byte " << (parted.first - text.begin()) << " of "
        << text.size() << " (reference " << before.size() << ")";
  }
}

struct Method {
  const char* name;
  std::function<zavo::GlobalHierarchyPtr(SeqGraphicObject&)> build;
};

zavo::GlobalHierarchyPtr Grid(SeqGraphicObject& seq, int order, int dimension, double factor) {
  Builder2 builder(&seq);
  builder.SetSeedOrder(order);
  builder.SetGridDimension(dimension);
  return builder.Build(factor);
}

class CacheWriter : public ::testing::Test {
protected:
  zavo::test::TempDir dir;
  zavo::test::ScopedCwd cwd{dir.path()};  // the grid builds write their log
};

TEST_F(CacheWriter, SameBytesAsBeforeForTheTreesOfEveryMethod) {
  const Method methods[] = {
      {"hier", [](SeqGraphicObject& s) { return Builder(&s).Build(1.1); }},
      {"auto order 0", [](SeqGraphicObject& s) { return Grid(s, 0, 30, 1.1); }},
      {"auto order 1", [](SeqGraphicObject& s) { return Grid(s, 1, 30, 1.1); }},
      {"auto order 2 coarse", [](SeqGraphicObject& s) { return Grid(s, 2, 4, 1.5); }},
      {"median", [](SeqGraphicObject& s) { return Builder2(&s).BuildMedian(); }},
  };
  const std::uint32_t sizes[] = {1, 2, 7, 150, 1234, 5000};
  std::uint32_t seed = 40;
  for (const std::uint32_t n : sizes) {
    // Volumes of another class are searched by plain scans: small scenes only.
    for (const bool otherClass : {false, true}) {
      if (otherClass && n > 150) continue;
      Elements e(zavo::test::RandomBoxes(n, ++seed), otherClass);
      for (const Method& m : methods) {
        const zavo::GlobalHierarchyPtr root = m.build(e.seq);
        ExpectSameAsBefore(root.get(), std::to_string(n) + " boxes, " + m.name + (otherClass ? ", another class" : ""));
      }
    }
  }
  ExpectSameAsBefore(nullptr, "no tree");
}

TEST_F(CacheWriter, SameBytesAsBeforeForOddTrees) {
  Elements e({zavo::test::UnitBox(0), zavo::test::UnitBox(2), zavo::test::UnitBox(4, 1, 2, 0.5)});
  e.Object(2).name = nullptr;  // an element without a name
  const BoundingBox spare(GEO_Box{-1e-7, 123456.5, 0.1, 2.0 / 3, -1e21, 5e-5});
  GlobalHierNode outside;  // a level link's target that is not in the tree
  std::vector<std::unique_ptr<GlobalHierNode>> nodes;
  const auto node = [&](const BoundingObject* box) {
    nodes.push_back(std::make_unique<GlobalHierNode>());
    nodes.back()->box = box;
    return nodes.back().get();
  };
  GlobalHierNode* leafA = node(&spare);
  leafA->elements.SetSize(2);
  leafA->elements[0] = e.seq[0];
  leafA->elements[1] = e.seq[2];
  GlobalHierNode* leafB = node(nullptr);  // no bound
  leafB->elements.SetSize(1);
  leafB->elements[0] = e.seq[1];
  leafB->next = &outside;
  leafA->next = leafB;
  GlobalHierNode* inner = node(&spare);
  inner->children.SetSize(3);
  inner->children[0] = leafA;
  inner->children[1] = nullptr;  // a missing child
  inner->children[2] = leafB;
  GlobalHierNode* root = node(&spare);
  root->children.SetSize(3);
  root->children[0] = inner;
  root->children[1] = leafA;  // met twice
  root->children[2] = inner;
  ExpectSameAsBefore(root, "odd tree");
  // The nodes are owned here, not by one another.
  for (const auto& n : nodes) {
    for (std::uint32_t c = 0; c < n->children.Count(); ++c) n->children[c] = nullptr;
  }
}

TEST_F(CacheWriter, SameBytesAsBeforeForEntriesLongerThanAnEntrysBuffer) {
  // Hundreds of children of one node, and a leaf of hundreds of long names,
  // one of them longer than a kilobyte.
  constexpr std::uint32_t kCount = 300;
  std::vector<GEO_Box> boxes;
  for (std::uint32_t i = 0; i < kCount; ++i) boxes.push_back(zavo::test::UnitBox(i * 1.25, 0.5, -3.0 / (i + 1)));
  Elements e(boxes);
  for (std::uint32_t i = 0; i < kCount; ++i) {
    const std::string name = std::string(i == 7 ? 3000 : 40, static_cast<char>('a' + i % 26)) + std::to_string(i);
    e.Object(i).name = name.c_str();
  }
  const BoundingBox spare(GEO_Box{-1.5, 1e-5, 0, 2.0 / 3, -1e21, 1e21});
  std::vector<std::unique_ptr<GlobalHierNode>> nodes;
  const auto node = [&] {
    nodes.push_back(std::make_unique<GlobalHierNode>());
    nodes.back()->box = &spare;
    return nodes.back().get();
  };
  GlobalHierNode* all = node();  // every element in one leaf
  all->elements.SetSize(kCount);
  for (std::uint32_t i = 0; i < kCount; ++i) all->elements[i] = e.seq[i];
  GlobalHierNode* root = node();
  root->children.SetSize(kCount + 1);
  for (std::uint32_t i = 0; i < kCount; ++i) {
    GlobalHierNode* leaf = node();
    leaf->elements.SetSize(1);
    leaf->elements[0] = e.seq[i];
    root->children[i] = leaf;
  }
  root->children[kCount] = all;
  ExpectSameAsBefore(root, "long entries");
  for (const auto& n : nodes) {
    for (std::uint32_t c = 0; c < n->children.Count(); ++c) n->children[c] = nullptr;
  }
}

}  // namespace
