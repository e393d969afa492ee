// The ray queries' own hierarchy against the tree's walks: on random scenes
// (spheres, boxes, a ground box, duplicates, equal boxes, groups, transforms,
// transparent materials; glass heaped in a small room; trees made by hand)
// and every hierarchy method, the nearest hit and the shadow search answer
// the same for thousands of rays, and images come out the same byte for byte.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "render/ray_bvh_scenes.h"
#include "render/render_fixtures.h"
#include "scene/ray_bvh.h"
#include "scene/ray_hierarchy.h"

namespace zavo::test {
namespace {

// Forces the tree's walks for the life of the object.
struct TreeWalks {
  TreeWalks() { ForceTreeWalks(true); }
  ~TreeWalks() { ForceTreeWalks(false); }
};

Point3D RandomDirection(std::mt19937& gen) {
  std::uniform_real_distribution<double> unit(-1, 1), pick(0, 1);
  for (;;) {
    Point3D d{unit(gen), unit(gen), unit(gen)};
    const double choice = pick(gen);
    if (choice < 0.05) d.x = 0;                    // parallel to a plane
    else if (choice < 0.08) d = {0, 0, d.z};       // along an axis
    else if (choice < 0.15) d.y = 1e-12 * d.y;     // nearly parallel
    else if (choice < 0.2) d.x = d.z = 1e-9 * d.x;  // nearly along an axis
    const double l = Length(d);
    if (l > 0) return d * (1.0 / l);
  }
}

struct Method {
  const char* optimiz;
  int buildhier;
};

void PrintTo(const Method& m, std::ostream* os) { *os << m.optimiz << " " << m.buildhier; }

// Queries of the scene's hierarchy, fast against the tree's walks.
class QueryComparison {
protected:

  CG_GraphicObjectQZData* Nearest(const Ray& ray, bool tree) {
    if (!tree) return scene.FirstIntersection(ray);
    TreeWalks walks;
    return scene.FirstIntersection(ray);
  }

  struct Shadow {
    int value = 0;
    long count = 0;
    std::vector<CG_GraphicObjectQZData*> hits;
  };
  Shadow Shadows(const Point3D& point, const CG_LightSourceBase& lamp, bool opaqueStops, bool tree) {
    static const ShadowStopTest stop = [](const SceneHitRecord& hit) { return hit.material->Kt == 0.0 ? 1 : 0; };
    std::optional<TreeWalks> walks;
    if (tree) walks.emplace();
    Shadow s;
    Ray ray;
    ShadowHitList list;
    s.value = scene.ShadowIntersections(point, lamp, ray, list, s.count, stop, opaqueStops);
    walks.reset();
    if (s.value == 0) {
      for (long i = 0; i < s.count; ++i) s.hits.push_back(list[i]);
    }
    return s;
  }

  // A ray far from every scene, and the count and values of a record.
  static inline const Ray kElsewhere = Ray::FromDirection({1e6, 1e6, 1e6}, {1, 0, 0});
  static std::vector<double> RecordOf(const CG_GraphicObjectQZData& entry) {
    const CG_GraphicObjectIntrInfo& record = *entry.Record();
    std::vector<double> values{static_cast<double>(record.Count())};
    for (int i = 0; i < record.Count(); ++i) values.push_back(record.Value(i));
    return values;
  }

  // Nearest hits and shadows of random rays, fast against the tree's walks;
  // the number of rays that hit something.
  int Compare(int rays, std::uint32_t seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> inside(-5.5, 5.5), outside(-30, 30), pick(0, 1);
    FragmentedSeq<CG_LightSourceBase*, long>& lamps = scene.GetLampSequence();
    int hits = 0;
    for (int k = 0; k < rays; ++k) {
      const Point3D origin = pick(gen) < 0.6 ? Point3D{inside(gen), inside(gen), inside(gen)}
                                             : Point3D{outside(gen), outside(gen), outside(gen)};
      const Ray ray = Ray::FromDirection(origin, RandomDirection(gen));
      CG_GraphicObjectQZData* tree = Nearest(ray, true);
      // The record of the entry answered, which the caller reads: the fast
      // search fills it as the walk does, whatever another ray left there.
      std::vector<double> treeRecord;
      if (tree != nullptr) {
        treeRecord = RecordOf(*tree);
        tree->object->IntersectAny(kElsewhere, *tree->Record());
      }
      CG_GraphicObjectQZData* fast = Nearest(ray, false);
      EXPECT_EQ(fast, tree) << "ray " << k;
      if (fast != tree) return hits;
      if (fast != nullptr) {
        EXPECT_EQ(RecordOf(*fast), treeRecord) << "ray " << k;
      }
      // Shadows from the hit point, as the shading asks them, or from the origin.
      Point3D from = origin;
      if (tree != nullptr) {
        ++hits;
        from = ray.PointAt(tree->Record()->Value(0));
      }
      for (long l = 0; l < lamps.Size(); ++l) {
        for (bool opaqueStops : {false, true}) {
          const Shadow a = Shadows(from, *lamps[l], opaqueStops, true);
          const Shadow b = Shadows(from, *lamps[l], opaqueStops, false);
          EXPECT_EQ(b.value, a.value) << "ray " << k << " lamp " << l;
          EXPECT_EQ(b.hits, a.hits) << "ray " << k << " lamp " << l;
          if (a.value == 0) {
            EXPECT_EQ(b.count, a.count) << "ray " << k << " lamp " << l;
          }
        }
      }
    }
    return hits;
  }

  ~QueryComparison() { scene.ReleaseTraceData(); }

  RenderScene fixture;
  CG_GraphicScene& scene = fixture.scene;
};


// Whether every item of the nearest hit's hierarchy has its entry's own box
// grown for rays.
bool ItemsOfOwnBoxes(const RayBvh& bvh) {
  for (std::uint32_t i = 0; i < bvh.Size(); ++i) {
    GEO_Box own;
    if (!CG_GraphicObject::GetBox(bvh.Entry(i)->object, own)) return false;
    if (Values(bvh.ItemBox(i)) != Values(GrownForRays(own))) return false;
  }
  return true;
}

class BvhQueries : public QueryComparison, public ::testing::TestWithParam<Method> {
protected:
  void Make(int n, std::uint32_t seed) { MakeOf(RandomScene(n, seed)); }
  void MakeOf(const std::string& text) {
    ASSERT_EQ(fixture.Load(text), 1);
    scene.GetParam()._general_optimiz = GetParam().optimiz;
    scene.GetParam().buildhier = GetParam().buildhier;
    scene.PrepareTraceData();
    scene.BuildGlobalHierarchy();
    ASSERT_NE(scene.GetHierarchyRoot(), nullptr);
    ASSERT_NE(scene.GetRayHierarchy(), nullptr);
  }
};

TEST_P(BvhQueries, AnswerAsTheTreeWalksOnRandomScenes) {
  for (const int n : {3, 40, 400}) {
    SCOPED_TRACE(n);
    Make(n, 1000 + n);
    ASSERT_NE(scene.GetRayHierarchy()->NearestBvh(), nullptr);
    ASSERT_NE(scene.GetRayHierarchy()->ShadowBvh(), nullptr);
    EXPECT_GT(Compare(n < 100 ? 1500 : 3000, 7 + n), 300);
  }
}

TEST_P(BvhQueries, AnswerAsTheTreeWalksThroughHeapedGlass) {
  for (const int n : {30, 250}) {
    SCOPED_TRACE(n);
    MakeOf(GlassHeap(n, 0, 500 + n, 0.3, 1.2));
    const RayHierarchy& tree = *scene.GetRayHierarchy();
    ASSERT_NE(tree.NearestBvh(), nullptr);
    ASSERT_EQ(tree.ShadowBvh(), tree.NearestBvh());
    EXPECT_TRUE(ItemsOfOwnBoxes(*tree.NearestBvh()));
    EXPECT_GT(Compare(2000, 11 + n), 300);
  }
}

INSTANTIATE_TEST_SUITE_P(Methods, BvhQueries,
                         ::testing::Values(Method{"hier", 1}, Method{"fasthier", 1}, Method{"median", 1},
                                           Method{"hier", 2}, Method{"auto", 2}, Method{"median", 2}),
                         [](const auto& info) {
                           return std::string(info.param.optimiz) + "_" + std::to_string(info.param.buildhier);
                         });

class HandMadeTree : public QueryComparison, public ::testing::Test {
protected:
  GlobalHierNode* Make(std::vector<CG_GraphicObjectQZData*> entries, int depth) {
    return maker.Make(std::move(entries), depth);
  }

  HandMadeTreeMaker maker;
  std::mt19937& gen = maker.gen;
};

TEST_F(HandMadeTree, AnswersAsTheTreeWalks) {
  ASSERT_EQ(fixture.Load(RandomScene(200, 77)), 1);
  scene.PrepareTraceData();
  std::vector<CG_GraphicObjectQZData*> entries;
  for (CG_GraphicObjectQZData& entry : scene.GetTraceList()) entries.push_back(&entry);
  std::shuffle(entries.begin(), entries.end(), gen);
  scene.SetHierarchyRoot(GlobalHierarchyPtr(Make(entries, 0)));
  const RayHierarchy& tree = *scene.GetRayHierarchy();
  ASSERT_NE(tree.ShadowBvh(), nullptr);
  ASSERT_NE(tree.ShadowBvh(), tree.NearestBvh());
  EXPECT_FALSE(tree.Unboxed().empty());
  scene.GetParam().buildhier = 2;  // method 1 ends at a root without a box
  EXPECT_GT(Compare(3000, 3), 50);
}

// A tree as the builders make it, by hand: every node with the box of the
// entries below it, the entries (shuffled) in leaves of one to four, the
// children of a node in no order of place. Its queries take the entries' own
// boxes; with one node's box grown past its parent's or an entry in an inner
// node, the intersections of the boxes on the entries' paths. Either way they answer as the tree's walks.
TEST_F(HandMadeTree, OfTheBuildersShapeAnswersAsTheTreeWalks) {
  ASSERT_EQ(fixture.Load(GlassHeap(150, 0, 79, 0.3, 1.2)), 1);
  scene.PrepareTraceData();
  std::vector<CG_GraphicObjectQZData*> entries;
  for (CG_GraphicObjectQZData& entry : scene.GetTraceList()) entries.push_back(&entry);
  std::shuffle(entries.begin(), entries.end(), gen);
  enum class Change { kNone, kParentCut, kInnerEntry };
  for (const Change change : {Change::kNone, Change::kParentCut, Change::kInnerEntry}) {
    SCOPED_TRACE(static_cast<int>(change));
    std::vector<GlobalHierNode*> level;
    std::vector<GEO_Box> boxes;
    const auto add = [&](GlobalHierNode* node, const GEO_Box& box) {
      node->box = new BoundingBox(box);
      level.push_back(node);
      boxes.push_back(box);
    };
    const auto join = [](const GEO_Box& a, const GEO_Box& b) {
      return GEO_Box{std::min(a.xmin, b.xmin), std::max(a.xmax, b.xmax), std::min(a.ymin, b.ymin),
                     std::max(a.ymax, b.ymax), std::min(a.zmin, b.zmin), std::max(a.zmax, b.zmax)};
    };
    for (std::size_t i = 0; i < entries.size();) {
      const std::size_t n = std::min<std::size_t>(entries.size() - i, 1 + gen() % 4);
      auto* leaf = new GlobalHierNode();
      leaf->elements.SetSize(static_cast<std::uint32_t>(n));
      GEO_Box box;
      for (std::size_t k = 0; k < n; ++k) {
        GEO_Box own;
        ASSERT_EQ(CG_GraphicObject::GetBox(entries[i + k]->object, own), 1);
        box = k == 0 ? own : join(box, own);
        leaf->elements[static_cast<std::uint32_t>(k)] = entries[i + k];
      }
      add(leaf, box);
      i += n;
    }
    while (level.size() > 1) {
      std::vector<GlobalHierNode*> below;
      std::vector<GEO_Box> belowBoxes;
      below.swap(level);
      belowBoxes.swap(boxes);
      for (std::size_t i = 0; i < below.size();) {
        const std::size_t n = std::min<std::size_t>(below.size() - i, 2 + gen() % 3);
        auto* node = new GlobalHierNode();
        node->children.SetSize(static_cast<std::uint32_t>(n));
        GEO_Box box = belowBoxes[i];
        for (std::size_t k = 0; k < n; ++k) {
          node->children[static_cast<std::uint32_t>(k)] = below[i + k];
          box = join(box, belowBoxes[i + k]);
        }
        add(node, box);
        i += n;
      }
    }
    GlobalHierNode* root = level[0];
    if (change == Change::kParentCut) {
      // The root's first child grown past the root on one side.
      GlobalHierNode* child = root->children[0];
      GEO_Box box = child->box->GetBox();
      box.xmin -= 1.0;
      delete child->box;
      child->box = new BoundingBox(box);
    } else if (change == Change::kInnerEntry) {
      // An entry of a leaf moved up to the root.
      GlobalHierNode* leaf = root;
      while (leaf->children.Count() != 0) leaf = leaf->children[leaf->children.Count() - 1];
      root->elements.SetSize(1);
      root->elements[0] = leaf->elements[0];
      leaf->elements[0] = nullptr;
    }
    scene.SetHierarchyRoot(GlobalHierarchyPtr(root));
    const RayHierarchy& tree = *scene.GetRayHierarchy();
    ASSERT_NE(tree.NearestBvh(), nullptr);
    ASSERT_NE(tree.ShadowBvh(), nullptr);
    EXPECT_EQ(ItemsOfOwnBoxes(*tree.NearestBvh()), change == Change::kNone);
    for (const int method : {1, 2}) {
      scene.GetParam().buildhier = method;
      EXPECT_GT(Compare(1500, 5 + method), 200);
    }
  }
}

// A root over leaves of one entry each, each leaf's box the entry's own but
// that of leaf `narrow` (none if out of range), which is cut to half its width:
// an entry that its path's boxes do not hold leaves both queries to the tree's
// walks, wherever it comes in the walk's order.
TEST_F(HandMadeTree, AnEntryItsBoxesDoNotHoldLeavesTheQueriesToTheTree) {
  ASSERT_EQ(fixture.Load(RandomScene(120, 78)), 1);
  scene.PrepareTraceData();
  std::vector<std::pair<CG_GraphicObjectQZData*, GEO_Box>> boxed;
  for (CG_GraphicObjectQZData& entry : scene.GetTraceList()) {
    GEO_Box b;
    if (entry.object != nullptr && entry.object->toll >= 0.0 && CG_GraphicObject::GetBox(entry.object, b) &&
        b.xmin < b.xmax) {
      boxed.emplace_back(&entry, b);
    }
  }
  ASSERT_GE(boxed.size(), 40u);
  boxed.resize(40);
  for (const std::size_t narrow : {std::size_t{40}, std::size_t{0}, std::size_t{17}, std::size_t{39}}) {
    SCOPED_TRACE(narrow);
    auto* root = new GlobalHierNode();
    GEO_Box all = boxed[0].second;
    root->children.SetSize(static_cast<std::uint32_t>(boxed.size()));
    for (std::size_t i = 0; i < boxed.size(); ++i) {
      GEO_Box b = boxed[i].second;
      all = {std::min(all.xmin, b.xmin), std::max(all.xmax, b.xmax), std::min(all.ymin, b.ymin),
             std::max(all.ymax, b.ymax), std::min(all.zmin, b.zmin), std::max(all.zmax, b.zmax)};
      if (i == narrow) b.xmax = 0.5 * (b.xmin + b.xmax);
      auto* leaf = new GlobalHierNode();
      leaf->box = new BoundingBox(b);
      leaf->elements.SetSize(1);
      leaf->elements[0] = boxed[i].first;
      root->children[static_cast<std::uint32_t>(i)] = leaf;
    }
    root->box = new BoundingBox(all);
    scene.SetHierarchyRoot(GlobalHierarchyPtr(root));
    const RayHierarchy& tree = *scene.GetRayHierarchy();
    ASSERT_EQ(tree.EntryCount(), boxed.size());
    const bool held = narrow >= boxed.size();
    EXPECT_EQ(tree.NearestBvh() != nullptr, held);
    EXPECT_EQ(tree.ShadowBvh() != nullptr, held);
  }
}

// The image bytes of the scene rendered fast or by the tree's walks.
std::string RenderedBytes(const std::string& text, int threads, bool tree) {
  RenderScene f;
  EXPECT_EQ(f.Load(text), 1);
  f.scene.SetThreadCount(threads);
  TempDir dir;
  ScopedCwd cwd(dir.path());
  f.scene.SetName("img");
  ForceTreeWalks(tree);
  f.scene.Render();
  ForceTreeWalks(false);
  const std::filesystem::path image = dir.path() / "img.bmp";
  return std::filesystem::exists(image) ? ReadFile(image) : std::string();
}

TEST(BvhImages, AreTheTreeWalksImagesByteForByte) {
  const std::string scenes[] = {RandomScene(60, 5, 96, 72), RandomScene(300, 6, 96, 72)};
  for (const std::string& text : scenes) {
    for (const int threads : {1, 4}) {
      const std::string tree = RenderedBytes(text, threads, true);
      ASSERT_GT(tree.size(), 1000u);
      EXPECT_TRUE(RenderedBytes(text, threads, false) == tree) << threads << " threads";
    }
  }
}

}  // namespace
}  // namespace zavo::test
