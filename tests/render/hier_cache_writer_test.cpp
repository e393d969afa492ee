// The cache text of the global hierarchy, formatted in blocks on 1 to 8
// threads, against the writer as it was before (reference_hier_cache_writer.h):
// the same bytes for the trees of every method on random scenes, and for odd
// trees (a node met twice, a node without a bound, a missing child, a level
// link out of the tree, an element without a name), also where a large
// tree is numbered on several threads (a node met twice deep down, a tree
// too narrow to cut); and the ends of subtrees the numbers keep.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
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
#include "render/hier_cache_numbers.h"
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

// A made tree of some thousand nodes, two to four children each down to
// leaves of one element, its level links to nodes all over (some out of the
// tree, some none), then changed as the case says.
TEST_F(CacheWriter, SameBytesAsBeforeForLargeMadeTrees) {
  enum class Change { kNone, kMissingChildren, kMetTwiceBelow, kMetTwiceAtTop, kNarrow };
  const struct {
    const char* what;
    Change change;
  } cases[] = {
      {"made tree", Change::kNone},
      {"missing children", Change::kMissingChildren},
      {"a node met twice deep down", Change::kMetTwiceBelow},
      {"a node met twice near the root", Change::kMetTwiceAtTop},
      {"a tree too narrow to cut", Change::kNarrow},
  };
  constexpr std::uint32_t kLeaves = 3000;
  std::vector<GEO_Box> boxes;
  for (std::uint32_t i = 0; i < kLeaves; ++i) boxes.push_back(zavo::test::UnitBox(i * 0.5, -1.0 / (i + 3)));
  Elements e(boxes);
  const BoundingBox spare(GEO_Box{-2.5, 1e-3, 0.25, 7.0 / 3, -1e9, 1e9});
  GlobalHierNode outside;
  for (const auto& c : cases) {
    std::vector<std::unique_ptr<GlobalHierNode>> nodes;
    const auto node = [&] {
      nodes.push_back(std::make_unique<GlobalHierNode>());
      nodes.back()->box = &spare;
      return nodes.back().get();
    };
    std::vector<GlobalHierNode*> level;
    for (std::uint32_t i = 0; i < kLeaves; ++i) {
      GlobalHierNode* leaf = node();
      leaf->elements.SetSize(1);
      leaf->elements[0] = e.seq[i];
      level.push_back(leaf);
    }
    std::uint32_t state = 12345;
    const auto random = [&state](std::uint32_t n) {
      state = state * 1664525u + 1013904223u;
      return (state >> 8) % n;
    };
    // Parents of 2 to 4 children (of 1 or 2 in a narrow tree) up to one root.
    while (level.size() > 1) {
      std::vector<GlobalHierNode*> above;
      for (std::size_t i = 0; i < level.size();) {
        const std::size_t count = c.change == Change::kNarrow ? (i == 0 ? 2 : 1) : 2 + random(3);
        const std::size_t taken = std::min(count, level.size() - i);
        GlobalHierNode* parent = node();
        parent->children.SetSize(static_cast<std::uint32_t>(taken));
        for (std::size_t k = 0; k < taken; ++k) parent->children[static_cast<std::uint32_t>(k)] = level[i + k];
        above.push_back(parent);
        i += taken;
      }
      if (c.change == Change::kNarrow && above.size() > 40) {
        above.resize(40);  // the rest of the leaves are left out
      }
      level = above;
    }
    GlobalHierNode* root = level[0];
    for (const auto& n : nodes) {
      const std::uint32_t r = random(10);
      n->next = r == 0 ? nullptr : r == 1 ? &outside : nodes[random(static_cast<std::uint32_t>(nodes.size()))].get();
    }
    if (c.change == Change::kMissingChildren) {
      for (std::size_t i = kLeaves; i < nodes.size(); i += 7) nodes[i]->children[0] = nullptr;
    } else if (c.change == Change::kMetTwiceBelow) {
      nodes[kLeaves + 5]->children[1] = nodes[kLeaves + 900]->children[0];
    } else if (c.change == Change::kMetTwiceAtTop) {
      root->children[1] = root->children[0];
    }
    ExpectSameAsBefore(root, c.what);
    for (const auto& n : nodes) {
      for (std::uint32_t k = 0; k < n->children.Count(); ++k) n->children[k] = nullptr;
    }
  }
}

}  // namespace

namespace {

// The nodes of the subtree below node in the numbering: each met once.
std::size_t SubtreeSize(const GlobalHierNode* node) {
  if (node == nullptr) return 0;
  std::size_t size = 1;
  for (std::uint32_t c = 0; c < node->children.Count(); ++c) size += SubtreeSize(node->children[c]);
  return size;
}

// Whether the ends of the numbers' tree give every child the number the
// table gives it, and every node the end of its subtree.
void ExpectEndsAsTheTable(const zavo::HierCacheNumbers& numbers, const std::string& what) {
  ASSERT_TRUE(numbers.HasEnds()) << what;
  for (std::size_t i = 1; i < numbers.Count(); ++i) {
    const GlobalHierNode* node = numbers.Node(i);
    ASSERT_EQ(numbers.End(i), i + SubtreeSize(node)) << what << ", node " << i;
    std::size_t child = i + 1;
    for (std::uint32_t c = 0; c < node->children.Count(); ++c) {
      if (node->children[c] == nullptr) continue;
      ASSERT_EQ(numbers.Of(node->children[c]), child) << what << ", node " << i << " child " << c;
      child = numbers.End(child);
    }
    ASSERT_EQ(child, numbers.End(i)) << what << ", node " << i;
  }
}

// A tree of `leaves` leaves under parents of 1 to 5 children, some of them
// missing (one in `missing`, none for 0), owned by nodes.
GlobalHierNode* MadeTree(std::uint32_t leaves, std::uint32_t missing, std::uint32_t seed,
                         std::vector<std::unique_ptr<GlobalHierNode>>& nodes) {
  std::uint32_t state = seed;
  const auto random = [&state](std::uint32_t n) {
    state = state * 1664525u + 1013904223u;
    return (state >> 8) % n;
  };
  std::vector<GlobalHierNode*> level;
  for (std::uint32_t i = 0; i < leaves; ++i) {
    nodes.push_back(std::make_unique<GlobalHierNode>());
    level.push_back(nodes.back().get());
  }
  while (level.size() > 1) {
    std::vector<GlobalHierNode*> above;
    for (std::size_t i = 0; i < level.size();) {
      const std::size_t taken = std::min<std::size_t>(1 + random(5), level.size() - i);
      nodes.push_back(std::make_unique<GlobalHierNode>());
      GlobalHierNode* parent = nodes.back().get();
      parent->children.SetSize(static_cast<std::uint32_t>(taken));
      for (std::size_t k = 0; k < taken; ++k) {
        const bool gone = missing != 0 && random(missing) == 0;
        parent->children[static_cast<std::uint32_t>(k)] = gone ? nullptr : level[i + k];
      }
      above.push_back(parent);
      i += taken;
    }
    level = above;
  }
  return level[0];
}

TEST(HierCacheNumbers, EndsGiveEachChildTheTablesNumber) {
  // The builders' trees, and made ones of every width with children
  // missing, on one thread and cut for several.
  for (const std::uint32_t n : {1u, 2u, 150u, 5000u}) {
    Elements e(zavo::test::RandomBoxes(n, 70 + n));
    const zavo::GlobalHierarchyPtr grid = Grid(e.seq, 1, 30, 1.1);
    const zavo::GlobalHierarchyPtr pairing = Builder(&e.seq).Build(1.1);
    for (const int threads : {1, 2, 8}) {
      ExpectEndsAsTheTable(zavo::HierCacheNumbers(grid.get(), threads), "grid " + std::to_string(n));
      ExpectEndsAsTheTable(zavo::HierCacheNumbers(pairing.get(), threads), "pairing " + std::to_string(n));
    }
  }
  for (const std::uint32_t missing : {0u, 3u, 9u}) {
    for (const std::uint32_t leaves : {1u, 40u, 7000u}) {
      std::vector<std::unique_ptr<GlobalHierNode>> nodes;
      const GlobalHierNode* root = MadeTree(leaves, missing, leaves + missing, nodes);
      for (const int threads : {1, 3, 8}) {
        ExpectEndsAsTheTable(zavo::HierCacheNumbers(root, threads),
                             "made " + std::to_string(leaves) + "/" + std::to_string(missing));
      }
      for (const auto& node : nodes) {
        for (std::uint32_t c = 0; c < node->children.Count(); ++c) node->children[c] = nullptr;
      }
    }
  }
}

TEST(HierCacheNumbers, NodesMetTwiceHaveNoEnds) {
  // Met twice deep down and near the root: the table numbers them, as the
  // cache text (above) shows.
  for (const bool nearRoot : {false, true}) {
    std::vector<std::unique_ptr<GlobalHierNode>> nodes;
    GlobalHierNode* root = MadeTree(7000, 0, 5, nodes);
    GlobalHierNode* at = root;
    for (int depth = 0; depth < (nearRoot ? 1 : 6) && at->children.Count() > 1; ++depth) at = at->children[1];
    at->children[0] = root->children[0]->children[0];
    for (const int threads : {1, 8}) {
      const zavo::HierCacheNumbers numbers(root, threads);
      EXPECT_FALSE(numbers.HasEnds()) << nearRoot << ", " << threads << " threads";
      EXPECT_EQ(numbers.Of(root), 1u);
      EXPECT_LT(numbers.Count(), nodes.size() + 1);
    }
    for (const auto& node : nodes) {
      for (std::uint32_t c = 0; c < node->children.Count(); ++c) node->children[c] = nullptr;
    }
  }
}

}  // namespace
