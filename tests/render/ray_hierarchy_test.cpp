// The layout of the global hierarchy for the ray walks: the nodes and entries
// it drops once both queries share one hierarchy of their own come back as
// the tree has them, to readers on several threads at once.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "geometry/ray_slabs.h"
#include "render/ray_bvh_scenes.h"
#include "render/render_fixtures.h"
#include "scene/ray_hierarchy.h"

namespace zavo::test {
namespace {

// Every node and entry of the layout, read through Node and Entry.
struct Read {
  std::vector<std::vector<double>> nodes;
  std::vector<const void*> pointers;  // the volumes, then the entries
  bool operator==(const Read&) const = default;
};

Read ReadAll(const RayHierarchy& tree) {
  Read read;
  for (std::uint32_t i = 0; i < tree.NodeCount(); ++i) {
    const RayHierNode& n = tree.Node(i);
    read.nodes.push_back(Values(n));
    read.pointers.push_back(n.volume);
  }
  for (std::uint32_t i = 0; i < tree.EntryCount(); ++i) read.pointers.push_back(tree.Entry(i));
  return read;
}

// Node k of the layout is node k of the tree breadth first: its volume and
// box, the places of its children and entries, its flags.
void ExpectTheTreeBreadthFirst(const RayHierarchy& tree, const GlobalHierNode* root) {
  std::vector<const GlobalHierNode*> order{root};
  std::uint32_t entries = 0;
  for (std::uint32_t k = 0; k < order.size(); ++k) {
    SCOPED_TRACE(k);
    const GlobalHierNode* node = order[k];
    ASSERT_LT(k, tree.NodeCount());
    const RayHierNode& laid = tree.Node(k);
    ASSERT_EQ(laid.volume, node->box);
    ASSERT_EQ(laid.hasBox, node->box != nullptr);
    if (laid.hasBox) {
      ASSERT_EQ(Values(laid.box), Values(node->box->GetBox()));
      ASSERT_EQ(laid.scale, BoxScale(laid.box));
      ASSERT_EQ(laid.grownScale, BoxScale(laid.Grown()));
    }
    ASSERT_EQ(laid.leaf, node->children.Count() == 0);
    ASSERT_EQ(laid.firstChild, order.size());
    for (std::uint32_t i = 0; i < node->children.Count(); ++i) {
      if (node->children[i] != nullptr) order.push_back(node->children[i]);
    }
    ASSERT_EQ(laid.childEnd, order.size());
    ASSERT_EQ(laid.firstEntry, entries);
    for (std::uint32_t i = 0; i < node->elements.Count(); ++i) {
      if (node->elements[i] != nullptr) {
        ASSERT_EQ(tree.Entry(entries++), node->elements[i]);
      }
    }
    ASSERT_EQ(laid.entryEnd, entries);
  }
  EXPECT_EQ(tree.NodeCount(), order.size());
  EXPECT_EQ(tree.EntryCount(), entries);
}

TEST(RayHierarchyLayout, NodesDroppedForTheSharedHierarchyComeBackAsTheTreeHasThemOnEveryThread) {
  RenderScene fixture;
  CG_GraphicScene& scene = fixture.scene;
  ASSERT_EQ(fixture.Load(RandomScene(20000, 47)), 1);
  scene.PrepareTraceData();
  for (const char* method : {"hier", "median"}) {
    SCOPED_TRACE(method);
    scene.GetParam()._general_optimiz = method;
    scene.BuildGlobalHierarchy();
    const RayHierarchy* tree = scene.GetRayHierarchy();
    ASSERT_NE(tree, nullptr);
    ASSERT_NE(tree->NearestBvh(), nullptr);
    ASSERT_EQ(tree->ShadowBvh(), tree->NearestBvh());
    // Eight readers at once: one lays the nodes out again, the others wait
    // for it.
    std::vector<Read> seen(8);
    std::vector<std::thread> readers;
    for (Read& read : seen) readers.emplace_back([&read, tree] { read = ReadAll(*tree); });
    for (std::thread& reader : readers) reader.join();
    for (const Read& read : seen) EXPECT_TRUE(read == seen[0]);
    ExpectTheTreeBreadthFirst(*tree, scene.GetHierarchyRoot());
  }
  scene.ReleaseTraceData();
}

// The entries of the tree depth first, children in order.
std::vector<CG_GraphicObjectQZData*> Preorder(const GlobalHierNode* root) {
  std::vector<CG_GraphicObjectQZData*> entries;
  std::vector<const GlobalHierNode*> stack{root};
  while (!stack.empty()) {
    const GlobalHierNode* node = stack.back();
    stack.pop_back();
    for (std::uint32_t i = 0; i < node->elements.Count(); ++i) {
      if (node->elements[i] != nullptr) entries.push_back(node->elements[i]);
    }
    for (std::uint32_t i = node->children.Count(); i-- > 0;) {
      if (node->children[i] != nullptr) stack.push_back(node->children[i]);
    }
  }
  return entries;
}

// The runs told while the walks are laid out, on one thread and on several:
// together, by their first ranks, every entry of the tree once in the walk's
// order; a run refused fails the layout and keeps nothing.
TEST(RayHierarchyLayout, TheWalksTellTheEntriesInTheirOrderRunByRun) {
  RenderScene fixture;
  CG_GraphicScene& scene = fixture.scene;
  ASSERT_EQ(fixture.Load(RandomScene(20000, 47)), 1);
  scene.PrepareTraceData();
  for (const char* method : {"hier", "auto"}) {
    SCOPED_TRACE(method);
    scene.GetParam()._general_optimiz = method;
    scene.BuildGlobalHierarchy();
    const GlobalHierNode* root = scene.GetHierarchyRoot();
    ASSERT_NE(root, nullptr);
    const std::vector<CG_GraphicObjectQZData*> preorder = Preorder(root);
    for (const int threads : {1, 4}) {
      SCOPED_TRACE(threads);
      std::mutex mutex;
      std::map<std::uint32_t, std::vector<CG_GraphicObjectQZData*>> runs;
      RayHierarchy walks;
      ASSERT_TRUE(walks.MakeWalks(root, threads, [&](std::uint32_t first, CG_GraphicObjectQZData* const* entries,
                                                      std::size_t n) {
        const std::lock_guard<std::mutex> lock(mutex);
        return runs.emplace(first, std::vector<CG_GraphicObjectQZData*>(entries, entries + n)).second;
      }));
      EXPECT_TRUE(walks.Fits(root));
      std::vector<CG_GraphicObjectQZData*> told;
      for (const auto& [first, entries] : runs) {
        ASSERT_EQ(first, told.size());
        told.insert(told.end(), entries.begin(), entries.end());
      }
      EXPECT_TRUE(told == preorder);

      const std::uint32_t refused = runs.rbegin()->first;
      EXPECT_FALSE(walks.MakeWalks(root, threads, [&](std::uint32_t first, CG_GraphicObjectQZData* const*,
                                                      std::size_t) { return first != refused; }));
      EXPECT_FALSE(walks.Fits(root));
      EXPECT_EQ(walks.EntryCount(), 0u);
    }
  }
  scene.ReleaseTraceData();
}

}  // namespace
}  // namespace zavo::test
