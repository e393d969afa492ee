/*
 * Checks the model registry's keyword lookups, its ownership of the factories appended to its
 * lists, its optional camera and box factories, and how a scene picks a shading method by name.
 * Each test builds its own CG_ModelRegistry and appends modules made with new. The registry then
 * deletes them when it goes out of scope, which the alive counters of the fakes show. The lookup
 * test runs a table of keywords against the model, lamp and shading lists, with the pointer each
 * list should return. The scene tests build a CG_GraphicScene over a registry and go through its
 * shading-method setter and the default shadow-free shading.
 */
#include "scene/registry.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "scene/fakes.h"
#include "scene/scene.h"
#include "scene/view_reference.h"

namespace {

using zavo::test::FakeCamera;
using zavo::test::FakeCameraFactory;
using zavo::test::FakeCameraModule;
using zavo::test::FakeLampModule;
using zavo::test::FakeModelModule;
using zavo::test::FakeShading;

// A model module that only has a keyword.
class KeywordModule : public CG_GraphicObjectModule {
public:
  // Only the pointer is stored, so the keyword text must outlive the module; every caller here
  // passes a string literal.
  explicit KeywordModule(const char* keyword) : keyword_(keyword) {}
  const char* Keyword() const override { return keyword_; }
  // Read consumes no token and returns null, so this module can be found by keyword but never
  // builds an object.
  std::unique_ptr<CG_GraphicObject> Read(CG_GraphicScene&, ScannerMemo&, CG_GraphicObjectCommData&) override {
    return nullptr;
  }

private:
  const char* keyword_;
};

// The lamp-list counterpart of KeywordModule. It lets one keyword sit in both the model and lamp
// lists, so each lookup is shown to search only its own list.
class KeywordLampModule : public CG_LightSourceModule {
public:
  explicit KeywordLampModule(const char* keyword) : keyword_(keyword) {}
  const char* Keyword() const override { return keyword_; }
  std::unique_ptr<CG_LightSource> Read(CG_GraphicScene&, ScannerMemo&, const char*) override { return nullptr; }

private:
  const char* keyword_;
};

// Each list is searched independently and returns its first module whose keyword equals the text
// exactly. "sphere" gives sphere1, not sphere2. "Sphere", "spher" and "spheres" give nothing.
// "pointlamp" gives a different module from the model and lamp lists. An empty keyword and a null
// keyword find nothing in any list.
TEST(Registry, LookupsCompareWholeTextsCaseSensitiveFirstMatchPerList) {
  CG_ModelRegistry registry;
  // These raw pointers are not deleted by the test: the lists take them over on Append, as the
  // next test's counters show.
  auto* sphere1 = new KeywordModule("sphere");
  auto* box = new KeywordModule("box");
  auto* sphere2 = new KeywordModule("sphere");
  auto* pointlampModel = new KeywordModule("pointlamp");
  registry.modelModules.Append(sphere1);
  registry.modelModules.Append(box);
  registry.modelModules.Append(sphere2);
  registry.modelModules.Append(pointlampModel);
  auto* pointlampLamp = new KeywordLampModule("pointlamp");
  auto* transfLamp = new KeywordLampModule("transf");
  registry.lampModules.Append(pointlampLamp);
  registry.lampModules.Append(transfLamp);
  auto* noshadow = new FakeShading("noshadowphong");
  auto* phong = new FakeShading("phong");
  registry.shadingMethods.Append(noshadow);
  registry.shadingMethods.Append(phong);

  struct Case {
    const char* keyword;
    CG_GraphicObjectModule* model;
    CG_LightSourceModule* lamp;
    CG_ShadingMetod* shading;
  };
  const std::vector<Case> cases = {
      {"sphere", sphere1, nullptr, nullptr},
      {"Sphere", nullptr, nullptr, nullptr},
      {"spher", nullptr, nullptr, nullptr},
      {"spheres", nullptr, nullptr, nullptr},
      {"box", box, nullptr, nullptr},
      {"pointlamp", pointlampModel, pointlampLamp, nullptr},
      {"transf", nullptr, transfLamp, nullptr},
      {"phong", nullptr, nullptr, phong},
      {"noshadowphong", nullptr, nullptr, noshadow},
      {"", nullptr, nullptr, nullptr},
      {nullptr, nullptr, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyword != nullptr ? c.keyword : "(null)");
    EXPECT_EQ(FindModule(registry.modelModules, c.keyword), c.model);
    EXPECT_EQ(FindLampModule(registry.lampModules, c.keyword), c.lamp);
    EXPECT_EQ(FindByKeyword(registry.shadingMethods, c.keyword), c.shading);
  }
}

// The counters are read first, so fakes left alive by other tests do not matter. Back at those
// values after the block means every appended fake was deleted with the registry. The material,
// mapping and bounding modules have no counter; they only make the destructor go through those
// lists too.
TEST(Registry, DestroyingItFreesEveryFactory) {
  const int models = FakeModelModule::alive;
  const int lamps = FakeLampModule::alive;
  const int shadings = FakeShading::alive;
  {
    CG_ModelRegistry registry;
    registry.modelModules.Append(new FakeModelModule());
    registry.modelModules.Append(new FakeModelModule());
    registry.lampModules.Append(new FakeLampModule());
    registry.shadingMethods.Append(new FakeShading("phong"));
    registry.materialModules.Append(new CG_MaterialPhongModule());
    registry.mappingModules.Append(new CG_PlanarMappingModule());
    BoundingObjectModule::CreateDefaultList(registry.boundingModules);
    EXPECT_EQ(FakeModelModule::alive, models + 2);
    EXPECT_EQ(FakeLampModule::alive, lamps + 1);
    EXPECT_EQ(FakeShading::alive, shadings + 1);
  }
  EXPECT_EQ(FakeModelModule::alive, models);
  EXPECT_EQ(FakeLampModule::alive, lamps);
  EXPECT_EQ(FakeShading::alive, shadings);
}

// NewCamera returns null until a camera factory is set. Once set, the factory is called with the
// first FakeCameraModule of the model list. It is not given the "Camera" module before it, which
// the case-sensitive lookup skips, nor the second FakeCameraModule after it. With no such module
// at all, it is given null.
TEST(Registry, CameraFactoryGetsTheCameraModuleOfTheModelList) {
  CG_ModelRegistry registry;
  CG_GraphicObjectCommData data;
  data.name = "camera";
  CG_ViewReference view;
  view.vrp = {1, 2, 3};
  EXPECT_EQ(registry.NewCamera(data, view), nullptr);

  registry.SetCameraFactory(FakeCameraFactory);
  std::unique_ptr<CG_GraphicObject> withoutModule = registry.NewCamera(data, view);
  ASSERT_NE(withoutModule, nullptr);
  EXPECT_EQ(static_cast<FakeCamera&>(*withoutModule).module, nullptr);

  registry.modelModules.Append(new KeywordModule("Camera"));
  auto* cameraModule = new FakeCameraModule();
  registry.modelModules.Append(cameraModule);
  registry.modelModules.Append(new FakeCameraModule());
  std::unique_ptr<CG_GraphicObject> camera = registry.NewCamera(data, view);
  ASSERT_NE(camera, nullptr);
  auto& fake = static_cast<FakeCamera&>(*camera);
  EXPECT_EQ(fake.module, cameraModule);
  EXPECT_EQ(fake.view, view);
  EXPECT_STREQ(fake.name, "camera");
  EXPECT_EQ(fake.IsCamera(), 1);
}

// No box factory is set by default. The value zavo::StandInBoxFactory returns follows the
// registry's setter, including when it is cleared back to null.
TEST(Registry, BoxFactoryIsOptional) {
  CG_ModelRegistry registry;
  CG_GraphicObjectCommData data;
  EXPECT_EQ(registry.GetBoxFactory(), nullptr);
  registry.SetBoxFactory(zavo::test::FakeBoxFactory);
  ASSERT_EQ(zavo::StandInBoxFactory(), &zavo::test::FakeBoxFactory);
  std::unique_ptr<CG_GraphicObject> box = registry.GetBoxFactory()(data, GEO_Box{0, 1, 0, 1, 0, 1});
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(static_cast<zavo::test::FakeBox&>(*box).box, (GEO_Box{0, 1, 0, 1, 0, 1}));
  registry.SetBoxFactory(nullptr);
  EXPECT_EQ(zavo::StandInBoxFactory(), nullptr);
}

// A match sets the first method of that name and returns 1, so phong wins over the later "phong".
// A name with no match ("Phong", since matching is case-sensitive) returns 0 and leaves no method
// set, not the one set before.
TEST(SetShadingMethod, ChoosesTheRegistrysFirstMethodOfThatName) {
  CG_ModelRegistry registry;
  auto* noshadow = new FakeShading("noshadowphong");
  auto* phong = new FakeShading("phong");
  registry.shadingMethods.Append(noshadow);
  registry.shadingMethods.Append(phong);
  registry.shadingMethods.Append(new FakeShading("phong"));
  CG_GraphicScene scene(registry);
  EXPECT_EQ(scene.GetShadingMethod(), nullptr);
  EXPECT_EQ(scene.SetShadingMethod("phong"), 1);
  EXPECT_EQ(scene.GetShadingMethod(), phong);
  EXPECT_EQ(scene.SetShadingMethod("Phong"), 0);
  EXPECT_EQ(scene.GetShadingMethod(), nullptr);
  EXPECT_EQ(scene.SetShadingMethod("noshadowphong"), 1);
  EXPECT_EQ(scene.GetShadingMethod(), noshadow);
}

// The base ShadeWithoutShadows calls Shade exactly once and returns its colour unchanged: here the
// colour the fake was built with.
TEST(ShadingMethod, ShadeWithoutShadowsCallsShadeByDefault) {
  CG_ModelRegistry registry;
  CG_GraphicScene scene(registry);
  FakeShading shading("flat", {0.25, 0.5, 1});
  CG_MaterialPhong material;
  EXPECT_EQ(shading.ShadeWithoutShadows(scene, material, {}, {0, 0, 1}), (Point3D{0.25, 0.5, 1}));
  EXPECT_EQ(shading.shadeCalls, 1);
  EXPECT_STREQ(shading.Keyword(), "flat");
}

}  // namespace
