// The editor document after construction: its module lists from the injected
// factory, its registry, its empty scene and its state.

#include "editor/requests/graphic_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/prolog/qz_prolog_system.h"
#include "editor_fakes.h"
#include "models/core/camera.h"

namespace zavo::test {
namespace {

using Strings = std::vector<std::string>;

// The object keywords that Create(0) yields, in registration order. They match the object entries
// of the factory request list in the second test, minus the three entries that only test 1
// registers, so the two tests check the same order from two sides. "pointlamp" and "camera" appear
// here as object keywords too.
const Strings kObjectsTest0 = {"sphere",     "cylinder", "box",         "brep",     "intersect", "subtract",
                               "union",      "blob",     "flip",        "NURBScurve", "NURBSmesh", "field",
                               "beziercurve", "cone",    "arealamp",    "camera",   "pointlamp", "polyline",
                               "bezier",     "anim",     "group",       "deformgraph"};

// Each pass builds its own scoped factory and editor, so the lists of test 0 and test 1 never mix.
TEST(GraphicEditorConstruction, ModuleListsFollowTheRegistrationOrder) {
  for (int test : {0, 1}) {
    SCOPED_TRACE(test);
    ScopedFakeModuleFactory factory;
    auto editor = CG_GraphicEditor::Create(test);
    Strings objects = kObjectsTest0;
    if (test != 0) {
      // "camera" is at index 15, so the three test-1 keywords go in at index 16, between "camera"
      // and "pointlamp". This matches where the factory requests place CG_XConeLampEditorModule,
      // AbstractVRMLNode and ucbspline.
      const auto camera = std::find(objects.begin(), objects.end(), "camera");
      objects.insert(camera + 1, {"conelamp", "AbstractVRMLNode", "ucbspline"});
    }
    EXPECT_EQ(Keywords(editor->objectModules), objects);
    // Unlike the object list, the lamp list holds "conelamp" in both modes.
    EXPECT_EQ(Keywords(editor->lampModules), (Strings{"pointlamp", "conelamp"}));
    EXPECT_EQ(Keywords(editor->materialModules), (Strings{"phong"}));
    EXPECT_EQ(Keywords(editor->mappingModules), (Strings{"planar", "spherical", "cilindric"}));
    // The argument given to Create is kept as options.Test.
    EXPECT_EQ(editor->options.Test, test);
  }
}

// Each record reads "list keyword class". Comparing the whole sequence checks the interleaving
// across lists: the lamp and material entries fall between "brep" and "intersect", the mapping
// entries between "bezier" and "anim", and one class, CG_CSGEditorModule, is asked for three
// keywords.
TEST(GraphicEditorConstruction, FactoryIsAskedWithListKeywordAndClassInOrder) {
  ScopedFakeModuleFactory factory;
  auto editor = CG_GraphicEditor::Create(1);
  const Strings expected = {
      "object sphere CG_SphereEditorModule",
      "object cylinder CG_CylinderEditorModule",
      "object box CG_BoxEditorModule",
      "object brep CG_BRepEditorModule",
      "lamp pointlamp CG_PointLampEditorModule",
      "lamp conelamp CG_ConeLampEditorModule",
      "material phong CG_PhongMaterialEditorModule",
      "object intersect CG_CSGEditorModule",
      "object subtract CG_CSGEditorModule",
      "object union CG_CSGEditorModule",
      "object blob CG_BlobEditorModule",
      "object flip CG_FlipEditorModule",
      "object NURBScurve CG_NURBSCurveEditorModule",
      "object NURBSmesh CG_NURBSMeshEditorModule",
      "object field CG_FieldEditorModule",
      "object beziercurve CG_BezierCurveEditorModule",
      "object cone CG_ConeEditorModule",
      "object arealamp CG_AreaLampEditorModule",
      "object camera CG_CameraEditorModule",
      "object conelamp CG_XConeLampEditorModule",
      "object AbstractVRMLNode CG_AbstractVRMLNodeEditorModule",
      "object ucbspline CG_UCBSplineEditorModule",
      "object pointlamp CG_XPointLampEditorModule",
      "object polyline CG_PolylineEditorModule",
      "object bezier CG_BezierEditorModule",
      "mapping planar CG_PlanarMappingEditorModule",
      "mapping spherical CG_SphericalMappingEditorModule",
      "mapping cilindric CG_CylindricMappingEditorModule",
      "object anim CG_AnimEditorModule",
      "object group CG_GroupEditorModule",
      "object deformgraph CG_PathControlEditorModule",
  };
  // The fake factory exposes its record through a pointer, hence the dereference.
  EXPECT_EQ(*factory.requests, expected);
}

// "pointlamp" and "conelamp" are registered in both the object list and the lamp list, with
// different classes. Each Find looks only in its own list, and the class name recorded by the fake
// tells which entry was returned.
TEST(GraphicEditorConstruction, SameKeywordInTwoListsEachListFindsItsOwn) {
  ScopedFakeModuleFactory factory;
  auto editor = CG_GraphicEditor::Create(1);
  auto* objectLamp = dynamic_cast<FakeObjectModule*>(editor->FindObjectModule("pointlamp"));
  auto* lamp = dynamic_cast<FakeLampModule*>(editor->FindLampModule("pointlamp"));
  ASSERT_NE(objectLamp, nullptr);
  ASSERT_NE(lamp, nullptr);
  EXPECT_EQ(objectLamp->className, "CG_XPointLampEditorModule");
  EXPECT_EQ(lamp->className, "CG_PointLampEditorModule");
  EXPECT_EQ(dynamic_cast<FakeObjectModule*>(editor->FindObjectModule("conelamp"))->className,
            "CG_XConeLampEditorModule");
  EXPECT_EQ(dynamic_cast<FakeLampModule*>(editor->FindLampModule("conelamp"))->className,
            "CG_ConeLampEditorModule");
}

// The factory declines these three classes. CG_CSGEditorModule backs intersect, subtract and
// union, CG_PathControlEditorModule backs deformgraph, and CG_ConeLampEditorModule backs the lamp
// "conelamp". Those keywords vanish and the remaining entries close up in order. With Create(0)
// the object "conelamp" was never present.
TEST(GraphicEditorConstruction, EntriesWithoutAModuleAreLeftOutWithoutAGap) {
  ScopedFakeModuleFactory factory({"CG_CSGEditorModule", "CG_ConeLampEditorModule", "CG_PathControlEditorModule"});
  auto editor = CG_GraphicEditor::Create(0);
  Strings objects = kObjectsTest0;
  std::erase_if(objects, [](const std::string& k) {
    return k == "intersect" || k == "subtract" || k == "union" || k == "deformgraph";
  });
  EXPECT_EQ(Keywords(editor->objectModules), objects);
  EXPECT_EQ(Keywords(editor->lampModules), (Strings{"pointlamp"}));
}

// With no ScopedFakeModuleFactory alive, Create still succeeds; it just ends up with empty lists,
// and lookups return null.
TEST(GraphicEditorConstruction, NoFactoryGivesEmptyModuleLists) {
  auto editor = CG_GraphicEditor::Create(0);
  EXPECT_TRUE(editor->objectModules.IsEmpty());
  EXPECT_TRUE(editor->lampModules.IsEmpty());
  EXPECT_EQ(editor->FindObjectModule("sphere"), nullptr);
}

// The camera must be the scene's current camera and also be named in param CameraInUse. Its only
// material must be the very "standard" entry of the scene's material table, compared by pointer.
TEST(GraphicEditorConstruction, EmptyDocumentHoldsStandardMaterialAndCurrentCamera) {
  ScopedFakeModuleFactory factory;
  auto editor = CG_GraphicEditor::Create(0);
  CG_GraphicScene& scene = *editor->GetScene();
  EXPECT_STREQ(scene.GetName(), "zavo");
  ASSERT_NE(scene.GetMaterials().Find("standard"), nullptr);
  EXPECT_NE(dynamic_cast<CG_MaterialPhong*>(scene.GetMaterials().Find("standard")->model), nullptr);
  CG_GraphicObject* camera = scene.FindObject("camera");
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->IsCamera(), 1);
  EXPECT_EQ(scene.GetCurrentCamera(), camera);
  EXPECT_STREQ(scene.GetParam().CameraInUse.Text(), "camera");
  Seq<CG_NamedMaterial*> materials;
  camera->GetMaterials(materials);
  ASSERT_EQ(materials.Count(), 1u);
  EXPECT_EQ(materials[0], scene.GetMaterials().Find("standard"));
  EXPECT_EQ(editor->animation.frameCount, 50);
  EXPECT_EQ(editor->views.active, -1);
  EXPECT_EQ(editor->animation.animationOn, 0);
  EXPECT_EQ(editor->drag.objectEditing, 1);
  EXPECT_EQ(editor->views.markSize, 4);
  EXPECT_EQ(editor->options.KeepEdge, 0);
  EXPECT_EQ(editor->options.UseColor, 1);
  EXPECT_EQ(editor->options.InvertY, 0);
  // Each view box is six doubles, three lows then three highs, and every view starts at the cube
  // from -10 to 10.
  for (const auto& box : editor->views.box) {
    EXPECT_EQ(std::vector<double>(box, box + 6), (std::vector<double>{-10, -10, -10, 10, 10, 10}));
  }
}

// No factory is in scope, so the registry is filled without the module factory.
TEST(GraphicEditorConstruction, RegistryEndsWithBezierAppendedOnce) {
  auto editor = CG_GraphicEditor::Create(0);
  const List<CG_GraphicObjectModule>& models = editor->registry.modelModules;
  ASSERT_NE(models.Last(), nullptr);
  EXPECT_STREQ(models.Last()->Keyword(), "bezier");
  int count = 0;
  // The comparison adds 1 for each "bezier" module, so a second append would make the count 2.
  for (const CG_GraphicObjectModule& module : models) count += std::string(module.Keyword()) == "bezier";
  EXPECT_EQ(count, 1);
  // The scene refers to the editor's own registry object, not to a separate one.
  EXPECT_EQ(&editor->GetScene()->GetRegistry(), &editor->registry);
}

// These values are what a newly created document answers; the later test checks that a second
// document still gives -1 here after the first was changed.
TEST(GraphicEditorConstruction, FirstRequestAnswersOfANewDocument) {
  auto editor = CG_GraphicEditor::Create(0);
  EditorDriver driver(*editor);
  EXPECT_EQ(driver.Request(74).value, -1);
  EXPECT_EQ(driver.Request(76).value, 0);
  EXPECT_EQ(driver.Request(50).value, 1);
}

// Document a is altered through requests and direct writes; b must keep every default, which shows
// no state is shared between editors.
TEST(GraphicEditorConstruction, TwoDocumentsShareNothing) {
  auto a = CG_GraphicEditor::Create(0);
  auto b = CG_GraphicEditor::Create(0);
  EXPECT_NE(&a->registry, &b->registry);
  EXPECT_NE(a->GetScene(), b->GetScene());
  EXPECT_NE(a->GetScene()->FindObject("camera"), b->GetScene()->FindObject("camera"));
  EditorDriver da(*a);
  da.Request(78, nullptr, 2);
  da.Request(84);
  da.Request(77, nullptr, 1);
  a->GetScene()->SetName("other");
  a->nameCounters[0] = 7;
  EditorDriver db(*b);
  EXPECT_EQ(db.Request(74).value, -1);
  EXPECT_EQ(b->drag.objectEditing, 1);
  EXPECT_EQ(b->animation.animationOn, 0);
  EXPECT_EQ(b->nameCounters[0], 0);
  EXPECT_STREQ(b->GetScene()->GetName(), "zavo");
  // Each document's prolog system points back to its own editor.
  EXPECT_EQ(a->prolog.GetEditor(), a.get());
  EXPECT_EQ(b->prolog.GetEditor(), b.get());
}

// The holder takes over the unique_ptr, and its text starts out null.
TEST(GraphicEditorConstruction, VirtualEditorOwnsTheDocument) {
  VirtualEditor holder(CG_GraphicEditor::Create(0));
  EXPECT_NE(holder->GetScene(), nullptr);
  EXPECT_EQ(holder->text.Text(), nullptr);
}

}  // namespace
}  // namespace zavo::test
