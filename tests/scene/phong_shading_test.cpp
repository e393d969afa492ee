/*
 * Checks the "noshadowphong" and "phong" shading methods by shading one point and comparing the
 * colour with sums worked by hand. The ShadingScene fixture registers both methods and sets up a
 * scene with ambient colour (1, 1, 1) and the eye at (0, 0, 10). Each test adds fake lamps and
 * fake objects that every ray hits at a fixed t, then calls PrepareTraceData. It then chooses a
 * method by keyword and calls Shade or ShadeWithoutShadows. The table runs twice, once searching
 * the trace list and once searching a hand-built hierarchy; other tests cover summed lamps,
 * off-axis geometry, self-computing lamps, the shared hit record, degenerate directions, scene
 * text, fresh materials and the exit on a foreign material.
 */
#include "scene/phong_shading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "geometry/bounding_object.h"
#include "scene/fakes.h"
#include "scene/scene.h"

namespace {

using zavo::test::FakeLamp;
using zavo::test::FakeLightObject;
using zavo::test::FakeObject;

// Compares each channel to within 1e-12, so expected values written as decimal sums such as 0.1 +
// 0.3 still match the computed doubles.
void ExpectColour(const Point3D& actual, const Point3D& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-12);
  EXPECT_NEAR(actual.y, expected.y, 1e-12);
  EXPECT_NEAR(actual.z, expected.z, 1e-12);
}

// An object that every ray hits at t, with Kt and Od at the hit.
struct Blocker {
  // Distance along any ray at which the fake object reports its hit; a filter at 7 lies beyond a
  // lamp 5 away from the shaded point.
  double t;
  // Transmission of the blocker's material; 0 makes it opaque, and 0.5 with Od (1, 0, 0) passes
  // (0.5, 0, 0) of a white lamp in the table's rows.
  double Kt;
  Point3D Od{0.5, 0.5, 0.5};
};

// A registry with the two methods and a scene on it: ambient colour (1, 1, 1)
// and the eye at (0, 0, 10).
class ShadingScene : public ::testing::Test {
protected:
  ShadingScene() : scene(registry) {
    registry.shadingMethods.Append(new GNoShadowPhongShading());
    registry.shadingMethods.Append(new GPhongShading());
    scene.GetParam().ambientcolor = {1, 1, 1};
    scene.SetEyePoint({0, 0, 10});
  }

  // Names blockers "b0", "b1", … by their index, so names are unique within a row because the
  // vector is cleared per row.
  FakeObject& AddBlocker(const Blocker& b) {
    auto object = std::make_unique<FakeObject>(("b" + std::to_string(blockers.size())).c_str(),
                                               std::vector<double>{b.t});
    object->hitMaterial.Kt = b.Kt;
    object->hitMaterial.Od = b.Od;
    // The reference is taken before the move, because object is empty once it has been moved into
    // the scene.
    FakeObject& ref = *object;
    blockers.push_back(&ref);
    scene.AddObject(std::move(object));
    return ref;
  }

  // A global hierarchy by hand: the root over everything, one leaf on the
  // axis with every trace entry, one empty leaf off it.
  void BuildHierarchy() {
    // The root box encloses every point the tests use, so a hierarchy search always descends into
    // its children.
    zavo::GlobalHierarchyPtr root(new zavo::GlobalHierNode());
    root->box = new BoundingBox(GEO_Box{-20, 20, -20, 20, -20, 20});
    auto* onAxis = new zavo::GlobalHierNode();
    // Spans the z axis from -8 to 8, so shadow rays from the origin to lamps at (0, 0, 5) or (0,
    // 0, -5), and the blocker hits at t = 2, 3 and 7, lie inside it.
    onAxis->box = new BoundingBox(GEO_Box{-1, 1, -1, 1, -8, 8});
    // Reads the trace list, so PrepareTraceData must have filled it before this runs; the leaf
    // stores pointers to its entries.
    for (CG_GraphicObjectQZData& entry : scene.GetTraceList()) {
      const auto n = onAxis->elements.Count();
      onAxis->elements.Resize(n + 1);
      onAxis->elements[n] = &entry;
    }
    auto* offAxis = new zavo::GlobalHierNode();
    // A box the on-axis shadow rays miss; put first among the children so the search has to pass
    // over it before reaching the leaf that holds the objects.
    offAxis->box = new BoundingBox(GEO_Box{5, 6, 5, 6, 5, 6});
    root->children.SetSize(2);
    root->children[0] = offAxis;
    root->children[1] = onAxis;
    scene.SetHierarchyRoot(std::move(root));
  }

  // Selects the method by keyword, with 1 as the success value, and returns the scene's current
  // method so each call below uses the one just chosen.
  CG_ShadingMetod& Method(const char* keyword) {
    EXPECT_EQ(scene.SetShadingMethod(keyword), 1) << keyword;
    return *scene.GetShadingMethod();
  }

  CG_ModelRegistry registry;
  CG_GraphicScene scene;
  std::vector<FakeObject*> blockers;
};

// One row: the scene around P = (0, 0, 0), N = (0, 0, 1) with the default
// Phong material, and what the method gives for it.
struct PhongRow {
  const char* label;
  const char* method;
  bool withoutShadows = false;  // ShadeWithoutShadows instead of Shade
  std::vector<Blocker> blockers = {};
  bool lamp = true;
  Point3D lampAt{0, 0, 5};
  int shadows = 1;
  unsigned char doubleside = 1;
  Point3D expected;
};

// Expected colours follow from the default material at P = (0, 0, 0): the lit part is 0.4 of the
// light reaching P, the ambient part 0.1. A red filter gives (0.5, 0, 0) * 0.4 + 0.1 = (0.3, 0.1,
// 0.1); two filters give (0.5, 0.5, 0) * (0.5, 0, 0) = (0.25, 0, 0) and x = 0.1 + 0.1 = 0.2.
const std::vector<PhongRow>& PhongTable() {
  static const std::vector<PhongRow> rows = {
      // 0.1 ambient + 0.3 diffuse + 0.1 specular.
      {.label = "noshadowphong", .method = "noshadowphong", .expected = {0.5, 0.5, 0.5}},
      {.label = "noshadowphong casts no shadow ray", .method = "noshadowphong",
       .blockers = {{2, 0}}, .expected = {0.5, 0.5, 0.5}},
      {.label = "noshadowphong without shadows is its Shade", .method = "noshadowphong",
       .withoutShadows = true, .blockers = {{2, 0}}, .expected = {0.5, 0.5, 0.5}},
      {.label = "phong, nothing in the way", .method = "phong", .expected = {0.5, 0.5, 0.5}},
      {.label = "phong, an opaque blocker", .method = "phong", .blockers = {{2, 0}},
       .expected = {0.1, 0.1, 0.1}},
      {.label = "phong, a red filter", .method = "phong", .blockers = {{2, 0.5, {1, 0, 0}}},
       .expected = {0.3, 0.1, 0.1}},
      {.label = "phong, two filters multiply", .method = "phong",
       .blockers = {{2, 0.5, {1, 1, 0}}, {3, 0.5, {1, 0, 0}}}, .expected = {0.2, 0.1, 0.1}},
      {.label = "phong, a filter beyond the lamp", .method = "phong",
       .blockers = {{7, 0.5, {1, 0, 0}}}, .expected = {0.5, 0.5, 0.5}},
      {.label = "phong, an opaque blocker beyond the lamp and a filter before it",
       .method = "phong", .blockers = {{7, 0}, {2, 0.5, {1, 0, 0}}}, .expected = {0.3, 0.1, 0.1}},
      {.label = "phong without shadows ignores the blockers", .method = "phong",
       .withoutShadows = true, .blockers = {{2, 0}, {3, 0.5, {1, 0, 0}}},
       .expected = {0.5, 0.5, 0.5}},
      {.label = "phong, material with shadows 0", .method = "phong", .blockers = {{2, 0}},
       .shadows = 0, .expected = {0.5, 0.5, 0.5}},
      {.label = "noshadowphong, no lamps", .method = "noshadowphong", .lamp = false,
       .expected = {0.1, 0.1, 0.1}},
      {.label = "phong, no lamps", .method = "phong", .lamp = false, .expected = {0.1, 0.1, 0.1}},
      {.label = "lamp behind, double-sided", .method = "phong", .lampAt = {0, 0, -5},
       .expected = {0.5, 0.5, 0.5}},
      {.label = "lamp behind, single-sided", .method = "phong", .lampAt = {0, 0, -5},
       .doubleside = 0, .expected = {0.1, 0.1, 0.1}},
      {.label = "noshadowphong, lamp behind, single-sided", .method = "noshadowphong",
       .lampAt = {0, 0, -5}, .doubleside = 0, .expected = {0.1, 0.1, 0.1}},
  };
  return rows;
}

class PhongNumbers : public ShadingScene, public ::testing::WithParamInterface<int> {};

// The parameter is the buildhier setting, so each row is checked once against the trace list and
// once against BuildHierarchy.
TEST_P(PhongNumbers, Table) {
  const int buildhier = GetParam();
  for (const PhongRow& row : PhongTable()) {
    SCOPED_TRACE(row.label);
    scene.Clear();
    blockers.clear();
    // Each row sets the ambient colour and buildhier itself instead of depending on what Clear
    // leaves behind.
    scene.GetParam().ambientcolor = {1, 1, 1};
    scene.GetParam().buildhier = buildhier;
    if (row.lamp) scene.AddLight(std::make_unique<FakeLamp>("lamp", row.lampAt, Point3D{1, 1, 1}));
    for (const Blocker& b : row.blockers) AddBlocker(b);
    scene.PrepareTraceData();
    // The hierarchy is built only after PrepareTraceData, since it points into the trace list that
    // call fills.
    if (buildhier != 0) BuildHierarchy();

    CG_MaterialPhong material;
    material.shadows = row.shadows;
    material.doubleside = row.doubleside;
    CG_ShadingMetod& method = Method(row.method);
    const Point3D colour = row.withoutShadows
                               ? method.ShadeWithoutShadows(scene, material, {0, 0, 0}, {0, 0, 1})
                               : method.Shade(scene, material, {0, 0, 0}, {0, 0, 1});
    ExpectColour(colour, row.expected);
  }
}

// Names the two runs TraceList and Hierarchy in place of the parameter values 0 and 1.
INSTANTIATE_TEST_SUITE_P(TraceListAndHierarchy, PhongNumbers, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param == 0 ? std::string("TraceList") : std::string("Hierarchy");
                         });

// The light object added with AddObject is expected to count as a lamp too. Nothing is clamped: z
// reaches 2.2.
TEST_F(ShadingScene, EveryLampOfTheSequenceAddsItsColourAndNothingClamps) {
  scene.AddLight(std::make_unique<FakeLamp>("white", Point3D{0, 0, 5}, Point3D{1, 1, 1}));
  scene.AddLight(std::make_unique<FakeLamp>("blue", Point3D{0, 0, 3}, Point3D{0, 0, 2}));
  scene.AddObject(std::make_unique<FakeLightObject>("glow", Point3D{0, 0, 8}, Point3D{1, 0, 0}));
  scene.GetParam().ambientcolor = {0, 1, 2};
  scene.PrepareTraceData();
  CG_MaterialPhong material;
  material.Od = {1, 1, 1};
  material.Os = {0, 0, 0};
  // Ambient Ka (Ia * Od) = (0, 0.2, 0.4); each lamp adds 0.6 I.
  const Point3D expected{0.6 + 0.6, 0.2 + 0.6, 0.4 + 0.6 + 1.2};
  // With Od = 1 and Os = 0 there is no highlight, so each lamp adds Kd * I = 0.6 I. Both methods
  // must agree because no object blocks any lamp.
  ExpectColour(Method("noshadowphong").Shade(scene, material, {}, {0, 0, 1}), expected);
  ExpectColour(Method("phong").Shade(scene, material, {}, {0, 0, 1}), expected);
}

TEST_F(ShadingScene, OffAxisGeometryAndTheLampsDirectionArgument) {
  // P = (0, 0, 0), N = (0, 0, 1), lamp at (3, 0, 4): L = (0.6, 0, 0.8),
  // R = (-0.6, 0, 0.8), cd = 0.8; eye at (0, 0, 10): cs = 0.8.
  struct Probe : FakeLamp {
    using FakeLamp::FakeLamp;
    // Records what the method passes and returns the lamp's colour unchanged; seenPoint starts at
    // (9, 9, 9) so an uncalled probe fails the check.
    Point3D ColourAt(const Point3D& point, const Point3D& toLamp) const override {
      seenPoint = point;
      seenDirection = toLamp;
      return colour;
    }
    mutable Point3D seenPoint{9, 9, 9};
    mutable Point3D seenDirection;
  };
  auto lamp = std::make_unique<Probe>("probe", Point3D{3, 0, 4}, Point3D{1, 0.5, 0});
  Probe& probe = *lamp;
  scene.AddLight(std::move(lamp));
  scene.PrepareTraceData();
  CG_MaterialPhong material;
  material.n = 2;
  const double diff = 0.6 * 0.8;
  const double spec = 0.2 * 0.64;
  // With n = 2: 0.5 * (0.48 + 0.128) = 0.304, then scaled per channel by the lamp colour (1, 0.5,
  // 0).
  const double lit = 0.5 * (diff + spec);
  ExpectColour(Method("phong").Shade(scene, material, {}, {0, 0, 1}), {0.1 + lit, 0.1 + 0.5 * lit, 0.1});
  ExpectColour(probe.seenPoint, {0, 0, 0});
  // The direction handed to the lamp is the unit vector from P towards it, (3, 0, 4) / 5.
  ExpectColour(probe.seenDirection, {0.6, 0, 0.8});
}

// A plain lamp is read where it keeps its position and colour, so a change
// made after the lamp sequence was filled is seen; a lamp put in its place in
// the sequence is asked itself.
TEST_F(ShadingScene, APlainLampIsReadWhereItKeepsItsPositionAndColour) {
  struct KeptLamp : FakeLamp {
    using FakeLamp::FakeLamp;
    // Exposes pointers to its own position and colour fields, so the methods read their current
    // values at shading time.
    PlainLamp Plain() const override { return {this, &position, &colour}; }
  };
  auto lamp = std::make_unique<KeptLamp>("plain", Point3D{0, 0, 9}, Point3D{0, 0, 0});
  KeptLamp& plain = *lamp;
  scene.AddLight(std::move(lamp));
  scene.PrepareTraceData();
  // Changed after PrepareTraceData, so the old position (0, 0, 9) and black colour must not have
  // been copied.
  plain.position = {3, 0, 4};
  plain.colour = {1, 0.5, 0};
  CG_MaterialPhong material;
  material.n = 2;
  // As OffAxisGeometryAndTheLampsDirectionArgument.
  const double lit = 0.5 * (0.6 * 0.8 + 0.2 * 0.64);
  for (const char* method : {"phong", "noshadowphong"}) {
    SCOPED_TRACE(method);
    ExpectColour(Method(method).Shade(scene, material, {}, {0, 0, 1}), {0.1 + lit, 0.1 + 0.5 * lit, 0.1});
  }
  FakeLamp other("other", {3, 0, 4}, {0, 1, 0});
  // Replacing the sequence entry with a lamp whose Plain is not overridden makes the methods ask
  // that lamp; its green colour moves the lit part into y.
  scene.GetLampSequence()[0] = &other;
  for (const char* method : {"phong", "noshadowphong"}) {
    SCOPED_TRACE(method);
    ExpectColour(Method(method).Shade(scene, material, {}, {0, 0, 1}), {0.1, 0.1 + lit, 0.1});
  }
}

TEST_F(ShadingScene, ALampThatComputesItsLightIsAskedInsteadOfAShadowRay) {
  struct Self : FakeLightObject {
    using FakeLightObject::FakeLightObject;
    // Records the scene it was given and whether the material it was given matches the Phong
    // defaults, then returns the base class's light.
    Point3D LightReachingPoint(CG_GraphicScene& s, const Point3D& point, const Point3D& direction,
                               CG_Material& material) const override {
      givenScene = &s;
      auto* phong = dynamic_cast<CG_MaterialPhong*>(&material);
      materialIsDefault = phong != nullptr && phong->Kt == 0 && phong->Ka == 0.2 && phong->n == 10 &&
                          phong->Od == Point3D{0.5, 0.5, 0.5} && phong->shadows == 1;
      return FakeLightObject::LightReachingPoint(s, point, direction, material);
    }
    mutable const CG_GraphicScene* givenScene = nullptr;
    mutable bool materialIsDefault = false;
  };
  auto lamp = std::make_unique<Self>("self", Point3D{0, 0, 5}, Point3D{1, 1, 1});
  // With computes set, the phong method takes the light from LightReachingPoint instead of tracing
  // a shadow ray; intersectCalls staying 0 proves the blocker at t = 2 is never tested.
  lamp->computes = 1;
  lamp->light = {0.5, 0.25, 1};
  Self& self = *lamp;
  scene.AddObject(std::move(lamp));
  FakeObject& blocker = AddBlocker({2, 0});
  scene.GetParam().buildhier = 0;
  scene.PrepareTraceData();

  // The material shaded is not the default: the lamp must get a fresh one.
  CG_MaterialPhong material;
  material.Kt = 0.5;
  material.Ka = 0;
  const Point3D P{0, 0, 1};
  // Ka = 0 removes the ambient part, so the colour is 0.4 times the returned light (0.5, 0.25, 1).
  ExpectColour(Method("phong").Shade(scene, material, P, {0, 0, 1}), {0.2, 0.1, 0.4});
  EXPECT_EQ(self.lightCalls, 1);
  EXPECT_EQ(self.givenScene, &scene);
  EXPECT_EQ(self.lastPoint, P);
  EXPECT_EQ(self.lastDirection, (Point3D{1, 0, 0}));
  EXPECT_TRUE(self.materialIsDefault);
  EXPECT_EQ(blocker.intersectCalls, 0);

  // Without the shadow test the lamp shines at full strength.
  ExpectColour(Method("phong").ShadeWithoutShadows(scene, material, P, {0, 0, 1}), {0.4, 0.4, 0.4});
  ExpectColour(Method("noshadowphong").Shade(scene, material, P, {0, 0, 1}), {0.4, 0.4, 0.4});
  material.shadows = 0;
  ExpectColour(Method("phong").Shade(scene, material, P, {0, 0, 1}), {0.4, 0.4, 0.4});
  EXPECT_EQ(self.lightCalls, 1);
}

TEST_F(ShadingScene, TheSceneHitRecordMayBeTheShadedMaterial) {
  // The shadow search writes each occluder's material into the scene's hit
  // record; the shading must not read its own coefficients from there later.
  scene.AddLight(std::make_unique<FakeLamp>("one", Point3D{0, 0, 5}, Point3D{1, 1, 1}));
  scene.AddLight(std::make_unique<FakeLamp>("two", Point3D{0, 0, 5}, Point3D{1, 1, 1}));
  FakeObject& filter = AddBlocker({2, 0.5, {1, 0, 0}});
  filter.hitMaterial.Ka = 0.7;
  filter.hitMaterial.Kd = 0.1;
  scene.GetParam().buildhier = 0;
  scene.PrepareTraceData();
  // The material shaded is the hit record itself, which the shadow search overwrites with the
  // filter's Ka 0.7, Kd 0.1, Kt 0.5 and red Od.
  CG_Material& hitMaterial = *scene.GetHitRecord().material;
  hitMaterial.CopyFrom(CG_MaterialPhong());
  // Ambient 0.1; each lamp (0.5, 0, 0) * 0.4.
  ExpectColour(Method("phong").Shade(scene, hitMaterial, {}, {0, 0, 1}), {0.5, 0.1, 0.1});
  EXPECT_EQ(filter.hitDetailsCalls, 4);
}

// Hits at the eye point or at a lamp, and exponents that pow cannot take at
// cs = 0: the zero-length direction's terms are 0 and there is no highlight.
TEST_F(ShadingScene, DegenerateDirectionsAndExponentsGiveFiniteColours) {
  struct Case {
    const char* label;
    Point3D eye;
    Point3D lampAt;
    int n;
    unsigned char doubleside;
    Point3D expected;
  };
  // Eye at P leaves the view vector zero, so only ambient and diffuse remain: 0.4. Lamp at P
  // leaves only ambient: 0.1. Eye at (10, 0, 0) gives cs = 0 and no highlight even for n = 0. Eye
  // at (0, 0, -10) gives cs = -1. With cs = 1, pow(1, -2) = 1 keeps the full 0.5.
  const std::vector<Case> cases = {
      {"hit at the eye point", {0, 0, 0}, {0, 0, 5}, 10, 1, {0.4, 0.4, 0.4}},
      {"hit at the eye point, negative exponent", {0, 0, 0}, {0, 0, 5}, -3, 1, {0.4, 0.4, 0.4}},
      {"hit at the lamp", {0, 0, 10}, {0, 0, 0}, 10, 1, {0.1, 0.1, 0.1}},
      {"hit at the lamp, negative exponent", {0, 0, 10}, {0, 0, 0}, -3, 1, {0.1, 0.1, 0.1}},
      {"cs = 0, negative exponent", {10, 0, 0}, {0, 0, 5}, -2, 1, {0.4, 0.4, 0.4}},
      {"cs = 0, exponent 0", {10, 0, 0}, {0, 0, 5}, 0, 1, {0.4, 0.4, 0.4}},
      {"cs < 0 single-sided, negative exponent", {0, 0, -10}, {0, 0, 5}, -2, 0, {0.4, 0.4, 0.4}},
      {"cs = 1, negative exponent", {0, 0, 10}, {0, 0, 5}, -2, 1, {0.5, 0.5, 0.5}},
  };
  AddBlocker({2, 0.5, {1, 1, 1}});
  scene.GetParam().buildhier = 0;
  scene.AddLight(std::make_unique<FakeLamp>("lamp", Point3D{}, Point3D{1, 1, 1}));
  // The cast gives a handle on the lamp's position so each case can move it without rebuilding the
  // trace data.
  auto& lamp = static_cast<FakeLamp&>(*scene.FindLight("lamp"));
  scene.PrepareTraceData();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    scene.SetEyePoint(c.eye);
    lamp.position = c.lampAt;
    CG_MaterialPhong material;
    material.n = c.n;
    material.doubleside = c.doubleside;
    for (const char* method : {"noshadowphong", "phong"}) {
      SCOPED_TRACE(method);
      // The filter at t = 2 is beyond a lamp at the hit point; before the
      // others it halves the light.
      Point3D expected = c.expected;
      if (std::string(method) == "phong" && !(c.lampAt == Point3D{})) {
        // The filter halves only the lamp part: 0.4 becomes 0.5 * 0.3 + 0.1 = 0.25, and 0.5
        // becomes 0.3.
        expected = 0.5 * (expected - Point3D{0.1, 0.1, 0.1}) + Point3D{0.1, 0.1, 0.1};
      }
      const Point3D colour = Method(method).Shade(scene, material, {}, {0, 0, 1});
      EXPECT_TRUE(std::isfinite(colour.x) && std::isfinite(colour.y) && std::isfinite(colour.z));
      ExpectColour(colour, expected);
    }
  }
}

// A scene text read by the scene reader: the render parameters choose the
// method and the ambient light, a lamp section gives the lamp, a plate of the
// fake model blocks the way to it, and the target is hit by the eye's ray at
// (0, 0, 0) with the normal (0, 0, 1).
TEST(PhongShadingFromText, SceneTextToColour) {
  struct Case {
    const char* label;
    const char* shade;
    const char* ambient;
    const char* plate;  // the plate's material and model, or empty for none
    const char* targetMaterial;
    const char* lampAt;  // empty: no lamp
    Point3D expected;
  };
  // The stone material has the default Kt, so a plate made of it is opaque; a plate hits at t = 2
  // on every ray, inside the 5 units to the lamp.
  const char* stone = "material stone; model { fake hit 2; }";
  const std::vector<Case> cases = {
      {"no shadow rays", "noshadowphong", "(1,1,1)", stone, "plain", "0 0 5", {0.5, 0.5, 0.5}},
      {"an opaque plate", "phong", "(1,1,1)", stone, "plain", "0 0 5", {0.1, 0.1, 0.1}},
      {"a red glass plate", "phong", "(1,1,1)", "material glass; model { fake hit 2; }", "plain",
       "0 0 5", {0.3, 0.1, 0.1}},
      {"the glass beyond the lamp", "phong", "(1,1,1)", "material glass; model { fake hit 7; }", "plain",
       "0 0 5", {0.5, 0.5, 0.5}},
      {"a target without shadows", "phong", "(1,1,1)", stone, "noshadows", "0 0 5", {0.5, 0.5, 0.5}},
      {"lit from behind, double-sided", "phong", "(1,1,1)", "", "plain", "0 0 -5", {0.5, 0.5, 0.5}},
      {"lit from behind, single-sided", "phong", "(1,1,1)", "", "onesided", "0 0 -5", {0.1, 0.1, 0.1}},
      {"no lamp", "phong", "(1,1,1)", stone, "plain", "", {0.1, 0.1, 0.1}},
      {"blue ambient light", "noshadowphong", "(0,0,1)", "", "plain", "0 0 5", {0.4, 0.4, 0.5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // A fresh registry and scene per case, so no material, object or lamp from an earlier case is
    // left in the loaded scene.
    CG_ModelRegistry registry;
    registry.materialModules.Append(new CG_MaterialPhongModule());
    zavo::test::AddFakeModules(registry);
    registry.shadingMethods.Append(new GNoShadowPhongShading());
    registry.shadingMethods.Append(new GPhongShading());
    CG_GraphicScene scene(registry);

    std::ostringstream text;
    text << "{ param\n\tshade " << c.shade << ";\n\tbuildhier 0;\n\tambientcolor " << c.ambient
         << ";\n}\n"
         << "{ material name plain; model { phong } }\n"
         << "{ material name noshadows; model { phong shadows 0; } }\n"
         << "{ material name onesided; model { phong doubleside 0; } }\n"
         << "{ material name stone; model { phong Od (0.2,0.2,0.2); } }\n"
         << "{ material name glass; model { phong Kt 0.5; Od (1,0,0); } }\n";
    if (c.plate[0] != '\0') text << "{ object name plate; " << c.plate << " }\n";
    text << "{ object name target; material " << c.targetMaterial << "; model { fake hit 10; } }\n";
    if (c.lampAt[0] != '\0') {
      text << "{ lamp name sun; model { fakelamp position " << c.lampAt << "; colour 1 1 1; } }\n";
    }
    text << ".\n";
    std::istringstream in(text.str());
    // On a load failure the message and line of the scene reader are printed with the assertion.
    ASSERT_EQ(scene.Load(in), 1) << scene.GetErrorMessage() << " at line " << scene.GetErrorLine();

    scene.PrepareTraceData();
    const Point3D eye{0, 0, 10};
    scene.SetEyePoint(eye);
    // The method is taken from the shade keyword the text set, not from the case directly.
    ASSERT_EQ(scene.SetShadingMethod(scene.GetParam().shade), 1);
    CG_ShadingMetod& method = *scene.GetShadingMethod();

    // The eye's ray meets the target at the origin.
    CG_GraphicObject* target = scene.FindObject("target");
    ASSERT_NE(target, nullptr);
    const Ray primary = Ray::FromPoints(eye, {0, 0, 0});
    std::unique_ptr<CG_GraphicObjectIntrInfo> record = target->NewIntrInfo();
    // The target reports a hit at t = 10 along the ray from the eye, which is the origin.
    ASSERT_EQ(target->IntersectAny(primary, *record), 1);
    // HitDetails fills this method-made material from the target's material, so the shaded
    // coefficients come from the text.
    std::unique_ptr<CG_Material> material = method.NewMaterial();
    Point3D P, N;
    target->HitDetails(primary, *record, 0, *material, P, N);
    ExpectColour(P, {0, 0, 0});
    ExpectColour(N, {0, 0, 1});
    ExpectColour(method.Shade(scene, *material, P, N), c.expected);
  }
}

TEST(PhongShading, NewMaterialGivesAFreshDefaultPhongMaterial) {
  GNoShadowPhongShading noshadow;
  GPhongShading phong;
  EXPECT_STREQ(noshadow.Keyword(), "noshadowphong");
  EXPECT_STREQ(phong.Keyword(), "phong");
  for (CG_ShadingMetod* method : {static_cast<CG_ShadingMetod*>(&noshadow), static_cast<CG_ShadingMetod*>(&phong)}) {
    SCOPED_TRACE(method->Keyword());
    std::unique_ptr<CG_Material> a = method->NewMaterial();
    std::unique_ptr<CG_Material> b = method->NewMaterial();
    ASSERT_NE(a, nullptr);
    // Each call must give a new object, never a shared one.
    EXPECT_NE(a.get(), b.get());
    auto* m = dynamic_cast<CG_MaterialPhong*>(a.get());
    ASSERT_NE(m, nullptr);
    const CG_MaterialPhong defaults;
    EXPECT_EQ(m->Ka, defaults.Ka);
    EXPECT_EQ(m->Kd, defaults.Kd);
    EXPECT_EQ(m->Kh, defaults.Kh);
    EXPECT_EQ(m->Kt, defaults.Kt);
    EXPECT_EQ(m->n, defaults.n);
    EXPECT_EQ(m->Od, defaults.Od);
    EXPECT_EQ(m->Os, defaults.Os);
    EXPECT_EQ(m->shadows, defaults.shadows);
    EXPECT_EQ(m->doubleside, defaults.doubleside);
  }
}

// A material model the Phong methods cannot shade.
class OtherMaterial : public CG_Material {
public:
  // Every override is empty; only its type matters, since it is not a Phong material.
  void Write(std::ostream&) const override {}
  Point3D GetColour() const override { return {}; }
  void SetColour(const Point3D&) override {}
  void CopyFrom(const CG_Material&) override {}
};

// Calling either method with this material ends the process with code 1 and a message naming the
// method; the scene has no lamps or objects and the methods are called directly, not through the
// registry.
TEST(PhongShadingDeathTest, AnotherMaterialModelIsAnInternalError) {
  CG_ModelRegistry registry;
  CG_GraphicScene scene(registry);
  OtherMaterial material;
  GPhongShading phong;
  GNoShadowPhongShading noshadow;
  EXPECT_EXIT(phong.Shade(scene, material, {}, {0, 0, 1}), ::testing::ExitedWithCode(1),
              "Runtime Error: GPhongShading::Shade");
  EXPECT_EXIT(noshadow.Shade(scene, material, {}, {0, 0, 1}), ::testing::ExitedWithCode(1),
              "Runtime Error: GNoShadowPhongShading::Shade");
}

}  // namespace
