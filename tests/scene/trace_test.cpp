/*
 * Tests how CG_GraphicScene builds its trace data and searches for shadows, using fake lamps,
 * objects and containers. The PrepareTraceData tests check three things: the order of the lamp
 * sequence, which objects get trace-list entries and which entries own their object, and that a
 * second call throws away the hierarchy built on the old entries. The ShadowSearch fixture puts
 * FakeObjects on the z axis with a lamp at (0, 0, 5) and calls ShadowIntersections from the
 * origin, with a stop test that accepts opaque materials. Its cases compare the result, the hit
 * list and which objects were intersected, first when the trace list is walked and then when a
 * hand-built GlobalHierNode tree is walked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "geometry/bounding_object.h"
#include "scene/fakes.h"
#include "scene/ray_bvh.h"
#include "scene/scene.h"

namespace {

using zavo::test::FakeCamera;
using zavo::test::FakeContainer;
using zavo::test::FakeLamp;
using zavo::test::FakeLightObject;
using zavo::test::FakeObject;
using zavo::test::ScopedStandInBox;

// Returns the names in trace-list order, so a test can check the whole list and its order in one
// comparison.
std::vector<std::string> TracedNames(CG_GraphicScene& scene) {
  std::vector<std::string> names;
  for (CG_GraphicObjectQZData& e : scene.GetTraceList()) names.emplace_back(e.object->name.Text());
  return names;
}

// The lamps are added apart from each other, yet they come out in the order they were added, with
// the light object after them. Only a and b are traced, so lamps, light objects and the camera get
// no trace entry.
TEST(PrepareTraceData, LampsThenLightObjectsAndTracedObjectsWithoutLampsAndCameras) {
  CG_ModelRegistry registry;
  CG_GraphicScene scene(registry);
  scene.AddLight(std::make_unique<FakeLamp>("l1", Point3D{}, Point3D{}));
  scene.AddObject(std::make_unique<FakeObject>("a"));
  scene.AddObject(std::make_unique<FakeLightObject>("glow", Point3D{}, Point3D{}));
  scene.AddObject(std::make_unique<FakeCamera>(*zavo::test::MakeCommData("cam"), CG_ViewReference(), nullptr));
  scene.AddObject(std::make_unique<FakeObject>("b"));
  scene.AddLight(std::make_unique<FakeLamp>("l2", Point3D{}, Point3D{}));

  scene.PrepareTraceData();

  const auto& lamps = scene.GetLampSequence();
  ASSERT_EQ(lamps.Size(), 3);
  EXPECT_EQ(lamps[0], static_cast<CG_LightSourceBase*>(scene.FindLight("l1")));
  EXPECT_EQ(lamps[1], static_cast<CG_LightSourceBase*>(scene.FindLight("l2")));
  EXPECT_EQ(lamps[2], static_cast<CG_LightSourceBase*>(scene.FindObject("glow")));
  EXPECT_EQ(TracedNames(scene), (std::vector<std::string>{"a", "b"}));
  // Plain scene objects get entries that borrow the scene's own object, not a copy, and each entry
  // has a FakeIntrInfo record.
  for (CG_GraphicObjectQZData& e : scene.GetTraceList()) {
    EXPECT_EQ(e.owned, 0);
    EXPECT_EQ(e.object, scene.FindObject(e.object->name));
    EXPECT_NE(dynamic_cast<zavo::test::FakeIntrInfo*>(e.record.get()), nullptr);
  }
}

TEST(PrepareTraceData, DeclassedPartsBecomeOwningEntriesAndARepeatLeaksNothing) {
  // FakeObject::alive counts living fakes across tests, so counts are checked relative to this
  // baseline.
  const int alive = FakeObject::alive;
  {
    CG_ModelRegistry registry;
    CG_GraphicScene scene(registry);
    auto container = std::make_unique<FakeContainer>("parts");
    for (const char* n : {"p1", "p2", "p3"}) container->Add(std::make_unique<FakeObject>(n));
    scene.AddObject(std::move(container));
    scene.AddObject(std::make_unique<FakeObject>("solid"));
    // The three parts and solid make four living fakes.
    EXPECT_EQ(FakeObject::alive, alive + 4);

    // The second round checks that a repeat call replaces the first round's entries without
    // duplicating or leaking them.
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round);
      scene.PrepareTraceData();
      EXPECT_EQ(TracedNames(scene), (std::vector<std::string>{"p1", "p2", "p3", "solid"}));
      int owned = 0;
      for (CG_GraphicObjectQZData& e : scene.GetTraceList()) owned += e.owned;
      // Only the three part entries own their object; solid's entry borrows it.
      EXPECT_EQ(owned, 3);
      // The three copies live in the entries only; the old ones are gone.
      EXPECT_EQ(FakeObject::alive, alive + 7);
      // Every entry can be traced.
      for (CG_GraphicObjectQZData& e : scene.GetTraceList()) {
        EXPECT_EQ(e.object->IntersectAny(Ray::FromPoints({}, {0, 0, 1}), *e.record), 0);
      }
    }
  }
  // Once the scene goes out of scope, every fake is destroyed, owned copies included.
  EXPECT_EQ(FakeObject::alive, alive);
}

// An object with traceable 0 is replaced by a FakeBox that the entry owns, which is not the
// scene's object. The one with no bound gets no entry at all.
TEST(PrepareTraceData, AnUntraceableObjectStandsInAsItsBoundingBox) {
  ScopedStandInBox standIn;
  CG_ModelRegistry registry;
  CG_GraphicScene scene(registry);
  auto boxed = std::make_unique<FakeObject>("boxed");
  boxed->traceable = 0;
  boxed->WithBound(GEO_Box{0, 1, 0, 1, 0, 1});
  scene.AddObject(std::move(boxed));
  auto unbounded = std::make_unique<FakeObject>("unbounded");
  unbounded->traceable = 0;
  scene.AddObject(std::move(unbounded));

  scene.PrepareTraceData();
  ASSERT_EQ(TracedNames(scene), (std::vector<std::string>{"boxed"}));
  CG_GraphicObjectQZData& entry = *scene.GetTraceList().First();
  EXPECT_EQ(entry.owned, 1);
  ASSERT_NE(dynamic_cast<zavo::test::FakeBox*>(entry.object), nullptr);
  EXPECT_NE(entry.object, scene.FindObject("boxed"));
}

// The tree and the unbounded list point at the first round's entry. The repeat call must empty
// both, because that entry is replaced.
TEST(PrepareTraceData, DropsTheHierarchyOfTheEntriesItReplaces) {
  CG_ModelRegistry registry;
  CG_GraphicScene scene(registry);
  scene.AddObject(std::make_unique<FakeObject>("a"));
  scene.PrepareTraceData();
  zavo::GlobalHierarchyPtr root(new zavo::GlobalHierNode());
  root->box = new BoundingBox(GEO_Box{0, 1, 0, 1, 0, 1});
  root->elements.SetSize(1);
  root->elements[0] = scene.GetTraceList().First();
  scene.SetHierarchyRoot(std::move(root));
  scene.GetUnboundedObjects().Append(new GObjectRef(scene.GetTraceList().First()));
  scene.PrepareTraceData();
  EXPECT_EQ(scene.GetHierarchyRoot(), nullptr);
  EXPECT_TRUE(scene.GetUnboundedObjects().IsEmpty());
  EXPECT_EQ(TracedNames(scene), (std::vector<std::string>{"a"}));
}

// One scene of the shadow search: the point at the origin, a lamp at (0, 0, 5).
struct Blocker {
  // The z of each point where the fake reports a hit on the ray. A hit at 2 gives the point (0, 0,
  // 2), as FillsTheScenesHitRecordFromTheHitObject shows.
  std::vector<double> hits;
  // Transparency of the hit material; Search's stop test accepts only Kt 0.
  double Kt;
};

struct ShadowCase {
  const char* label;
  std::vector<Blocker> objects;
  // expected is what ShadowIntersections returns; count is how many hits it listed.
  int expected;
  long count;
  std::vector<int> tested;   // which objects were intersected
  std::vector<int> listed;   // the hit list, by object index
};

class ShadowSearch : public ::testing::Test {
protected:
  // The lamp sits five units up the z axis from the shadow point, so only hits with z below 5 lie
  // between them.
  ShadowSearch() : scene(registry), lamp("lamp", {0, 0, 5}, {1, 1, 1}) {}

  // Names the objects o0, o1 and so on, and keeps raw pointers to them; the scene owns the
  // objects. PrepareTraceData runs last, so the trace list exists before any search.
  void Build(const std::vector<Blocker>& blockers) {
    for (std::size_t i = 0; i < blockers.size(); ++i) {
      auto object = std::make_unique<FakeObject>(("o" + std::to_string(i)).c_str(), blockers[i].hits);
      object->hitMaterial.Kt = blockers[i].Kt;
      // Gives each object a different Od, so hit colours can be told apart.
      object->hitMaterial.Od = {0.1 * static_cast<double>(i), 0, 0};
      objects.push_back(object.get());
      scene.AddObject(std::move(object));
    }
    scene.PrepareTraceData();
  }

  // Accepts a hit whose material is opaque.
  int Search() {
    // Reset on each search; the tests expect one call per listed hit.
    stopCalls = 0;
    return scene.ShadowIntersections({0, 0, 0}, lamp, ray, hits, count,
                                     [this](const zavo::SceneHitRecord& hit) {
                                       ++stopCalls;
                                       return hit.material->Kt == 0 ? 1 : 0;
                                     });
  }

  // Maps a hit entry back to its index in Build by comparing object pointers; anything else gives
  // -1.
  int IndexOf(const CG_GraphicObjectQZData* entry) const {
    for (std::size_t i = 0; i < objects.size(); ++i) {
      if (objects[i] == entry->object) return static_cast<int>(i);
    }
    return -1;
  }

  CG_ModelRegistry registry;
  CG_GraphicScene scene;
  FakeLamp lamp;
  std::vector<FakeObject*> objects;
  Ray ray;
  zavo::ShadowHitList hits;
  // Starts at -1, so a search that never writes the count fails the check.
  long count = -1;
  int stopCalls = 0;
};

TEST_F(ShadowSearch, TraceListWalk) {
  // A hit at 7, or exactly at 5, is tested but not listed, so only hits nearer than the lamp
  // count. Objects are tested in list order, not by distance. In "stops at once", o1's nearer hit
  // at 1 is never tested because o0's opaque hit at 2 stops the search. In the list-order case, o0
  // (4.5) is listed, o1 (6) is skipped, o2 (3) stops the search, and o3 is never tested.
  const std::vector<ShadowCase> cases = {
      {"no objects", {}, 0, 0, {}, {}},
      {"a blocker behind the lamp", {{{7}, 0}}, 0, 0, {0}, {}},
      {"a hit exactly at the lamp", {{{5}, 0}}, 0, 0, {0}, {}},
      {"no hit", {{{}, 0}, {{2}, 0.5}}, 0, 1, {0, 1}, {1}},
      {"an opaque hit stops at once", {{{2}, 0}, {{1}, 0}}, 1, 1, {0}, {0}},
      {"list order; the first opaque hit nearer than the lamp stops",
       {{{4.5, 9}, 0.5}, {{6}, 0}, {{3}, 0}, {{1}, 0}}, 1, 2, {0, 1, 2}, {0, 2}},
      {"transparent hits are all listed", {{{1}, 0.5}, {{2}, 0.3}}, 0, 2, {0, 1}, {0, 1}},
  };
  for (const ShadowCase& c : cases) {
    SCOPED_TRACE(c.label);
    // Each case starts from an empty scene with buildhier 0, so the trace list is walked.
    scene.Clear();
    objects.clear();
    scene.GetParam().buildhier = 0;
    Build(c.objects);
    EXPECT_EQ(Search(), c.expected);
    EXPECT_EQ(count, c.count);
    // Checked first, so indexing hits below cannot run past its end.
    ASSERT_EQ(hits.Size(), count);
    std::vector<int> listed;
    for (long i = 0; i < hits.Size(); ++i) listed.push_back(IndexOf(hits[i]));
    EXPECT_EQ(listed, c.listed);
    std::vector<int> tested;
    for (std::size_t i = 0; i < objects.size(); ++i) {
      if (objects[i]->intersectCalls > 0) tested.push_back(static_cast<int>(i));
    }
    EXPECT_EQ(tested, c.tested);
    // The stop test sees only listed hits, never a hit beyond the lamp.
    EXPECT_EQ(stopCalls, c.count);
    // The ray goes from the point toward the lamp.
    EXPECT_EQ(ray.origin, (Point3D{0, 0, 0}));
    EXPECT_EQ(ray.direction, (Point3D{0, 0, 1}));
  }
}

// The predicate returns 0, so both hits are listed. At each call, the point and colour belong to
// the object just hit: o0 gives (0, 0, 2) and red. The scene's hit record ends with a normal of
// (0, 0, -1), and o0's hit details are fetched once.
TEST_F(ShadowSearch, FillsTheScenesHitRecordFromTheHitObject) {
  scene.GetParam().buildhier = 0;
  Build({{{2}, 0.5}, {{3}, 0}});
  objects[0]->hitMaterial.Od = {1, 0, 0};
  objects[1]->hitMaterial.Od = {0, 0, 1};
  std::vector<Point3D> seen;
  ASSERT_EQ(scene.ShadowIntersections({0, 0, 0}, lamp, ray, hits, count,
                                      [&](const zavo::SceneHitRecord& hit) {
                                        seen.push_back(hit.point);
                                        seen.push_back(hit.material->GetColour());
                                        return 0;
                                      }),
            0);
  EXPECT_EQ(seen, (std::vector<Point3D>{{0, 0, 2}, {1, 0, 0}, {0, 0, 3}, {0, 0, 1}}));
  EXPECT_EQ(scene.GetHitRecord().normal, (Point3D{0, 0, -1}));
  EXPECT_EQ(objects[0]->hitDetailsCalls, 1);
}

TEST_F(ShadowSearch, HierarchyWalkSkipsNodesTheRayMisses) {
  // Objects: 0 unbounded, 1 in a leaf on the ray, 2 in a leaf beside it, 3 only
  // in the trace list.
  Build({{{1}, 0.5}, {{2}, 0.5}, {{3}, 0}, {{4}, 0}});
  std::vector<CG_GraphicObjectQZData*> entries;
  for (CG_GraphicObjectQZData& e : scene.GetTraceList()) entries.push_back(&e);

  // Builds a leaf node with a bounding box and one element.
  auto leaf = [](const GEO_Box& box, CG_GraphicObjectQZData* entry) {
    auto* node = new zavo::GlobalHierNode();
    node->box = new BoundingBox(box);
    node->elements.SetSize(1);
    node->elements[0] = entry;
    return node;
  };
  zavo::GlobalHierarchyPtr root(new zavo::GlobalHierNode());
  // The root box holds both leaves and the whole ray.
  root->box = new BoundingBox(GEO_Box{-10, 10, -10, 10, -10, 10});
  root->children.SetSize(2);
  root->children[0] = leaf(GEO_Box{5, 6, 5, 6, 0, 4}, entries[2]);   // beside the ray
  root->children[1] = leaf(GEO_Box{-1, 1, -1, 1, 1, 3}, entries[1]);  // on the ray
  scene.SetHierarchyRoot(std::move(root));
  // Object 0 is reached only through the unbounded list.
  scene.GetUnboundedObjects().Append(new GObjectRef(entries[0]));
  scene.GetParam().buildhier = 1;

  // o2's leaf lies at x and y 5..6 and misses the ray, and o3 is in no node, so neither is
  // intersected. Only the transparent hits of o0 and o1 are found.
  EXPECT_EQ(Search(), 0);
  EXPECT_EQ(count, 2);
  ASSERT_EQ(hits.Size(), 2);
  EXPECT_EQ(IndexOf(hits[0]), 0);
  EXPECT_EQ(IndexOf(hits[1]), 1);
  EXPECT_EQ(objects[2]->intersectCalls, 0);
  EXPECT_EQ(objects[3]->intersectCalls, 0);

  // With "buildhier" 0 the same scene walks the trace list.
  scene.GetParam().buildhier = 0;
  // Walking the trace list reaches o2's opaque hit at 3, so the search stops with 1.
  EXPECT_EQ(Search(), 1);
  EXPECT_EQ(objects[2]->intersectCalls, 1);
}

// One root node holds every entry. Each case is searched once with ForceTreeWalks(true) and once
// with false, and both must give the same answer. A box beside the ray, or beyond the lamp (z
// 6..8), hides every hit. A root with no box is still searched.
TEST_F(ShadowSearch, ATreeOfOneNodeAnswersAsItsWalk) {
  struct Case {
    const char* label;
    std::vector<Blocker> objects;
    bool boxed;
    GEO_Box box;
    int expected;
    std::vector<int> listed;
  } cases[] = {
      {"on the ray: list order, the opaque hit stops", {{{2}, 0.5}, {{6}, 0}, {{3}, 0}, {{1}, 0}}, true,
       {-1, 1, -1, 1, 0, 4}, 1, {0, 2}},
      {"on the ray: transparent hits listed", {{{}, 0}, {{2}, 0.5}, {{4}, 0.3}}, true, {-1, 1, -1, 1, 0, 4}, 0,
       {1, 2}},
      {"beside the ray: the walk passes over the hits", {{{}, 0}, {{2}, 0.5}, {{3}, 0}}, true, {5, 6, 5, 6, 0, 4},
       0, {}},
      {"the box beyond the lamp", {{{2}, 0}}, true, {-1, 1, -1, 1, 6, 8}, 0, {}},
      {"no box", {{{2}, 0.5}, {{3}, 0}}, false, {}, 1, {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    scene.Clear();
    objects.clear();
    Build(c.objects);
    zavo::GlobalHierarchyPtr root(new zavo::GlobalHierNode());
    if (c.boxed) root->box = new BoundingBox(c.box);
    root->elements.SetSize(static_cast<std::uint32_t>(objects.size()));
    std::uint32_t n = 0;
    for (CG_GraphicObjectQZData& e : scene.GetTraceList()) root->elements[n++] = &e;
    scene.SetHierarchyRoot(std::move(root));
    scene.GetParam().buildhier = 1;
    for (const bool walk : {true, false}) {
      SCOPED_TRACE(walk ? "the walk" : "the search of one node");
      zavo::ForceTreeWalks(walk);
      const int value = Search();
      // Reset right away, so later searches and tests do not inherit forced walks.
      zavo::ForceTreeWalks(false);
      EXPECT_EQ(value, c.expected);
      std::vector<int> listed;
      // Reads count entries rather than hits.Size(), so extra entries in hits are not compared.
      for (long i = 0; i < count; ++i) listed.push_back(IndexOf(hits[i]));
      EXPECT_EQ(listed, c.listed);
      EXPECT_EQ(stopCalls, static_cast<int>(c.listed.size()));
    }
  }
}

// buildhier 2 with no root built falls back to the trace list: o0 is listed, then o1's opaque hit
// stops the search with 1.
TEST_F(ShadowSearch, WithoutAHierarchyTheTraceListIsWalked) {
  Build({{{1}, 0.5}, {{2}, 0}});
  scene.GetParam().buildhier = 2;
  ASSERT_EQ(scene.GetHierarchyRoot(), nullptr);
  EXPECT_EQ(Search(), 1);
  EXPECT_EQ(count, 2);
}

}  // namespace
