// The empty document: the reset and the default camera in the "default" layer.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "editor/requests/graphic_editor.h"
#include "editor/document/layers.h"
#include "editor_fakes.h"

namespace zavo::test {
namespace {

// What construction (and New) leave: "zavo", "standard", one camera in use
// whose item is the only entry of the active layer "default".
void ExpectEmptyDocument(CG_GraphicEditor& editor) {
  EXPECT_STREQ(editor.scene.GetName(), "zavo");
  EXPECT_NE(editor.scene.GetMaterials().Find("standard"), nullptr);
  // An ASSERT failing here returns only from this helper; the calling test keeps running.
  ASSERT_EQ(Count(editor.scene.GetObjects()), 1);
  CG_GraphicObject* camera = editor.scene.FindObject("camera");
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(editor.scene.GetCurrentCamera(), camera);
  EXPECT_STREQ(editor.scene.GetParam().CameraInUse.Text(), "camera");
  ASSERT_EQ(Count(editor.layerSet.layers), 1);
  ASSERT_NE(editor.layerSet.activeLayer, nullptr);
  EXPECT_STREQ(editor.layerSet.activeLayer->name.Text(), "default");
  ASSERT_EQ(Count(editor.layerSet.activeLayer->items), 1);
  // The layer's only entry must be the very item FindItem gives for the camera, and the editor
  // holds no other item.
  EXPECT_EQ(editor.layerSet.activeLayer->items.First()->item, editor.FindItem(camera));
  EXPECT_EQ(Count(editor.items), 1);
  EXPECT_EQ(editor.animation.frameCount, 50);
  EXPECT_EQ(editor.animation.animationOn, 0);
}

// Reset clears more than construction leaves. After ResetDocument there are no materials, no
// camera and no layers, and the test rebuilds the empty document by hand.
TEST(EditorReset, ConstructionResetAndTheDefaultCamera) {
  std::unique_ptr<CG_GraphicEditor> editor = CG_GraphicEditor::Create(0);
  EditorFakes fakes;
  fakes.AttachTo(*editor);
  ExpectEmptyDocument(*editor);

  // A used document: objects, layers, frames, counters, a selection.
  std::istringstream in(
      "{ object name b1; model { box xmin 0.6; xmax 5.6; ymin 0.6; ymax 2.6; zmin 0.1; zmax 1.1; } }\n.\n");
  ASSERT_EQ(editor->scene.Get(in), 1);
  // b1 gets an editor item, goes into the new layer "roof", and that layer becomes active, so the
  // reset has a non-default layer and item to drop.
  CG_SceneEditorItem* b1 = editor->CreateItem(editor->scene.FindObject("b1"));
  editor->NewLayer("roof")->Add(b1);
  editor->layerSet.activeLayer = editor->FindLayer("roof");
  // The selection takes a raw pointer to the new selection entry.
  editor->selection.Append(new CG_EObjectSelection(b1));
  editor->animation.frameCount = 7;
  editor->animation.animationOn = 1;
  editor->views.active = 2;
  editor->mappingState.mappingEdit = 1;
  editor->nameCounters[0] = editor->nameCounters[1] = editor->nameCounters[2] = 4;

  // Everything set above returns to its starting value. The scene name stays "zavo", the frame
  // count goes back to 50, the active view to -1, and all three name counters to 0.
  editor->ResetDocument();
  EXPECT_STREQ(editor->scene.GetName(), "zavo");
  EXPECT_EQ(Count(editor->scene.GetObjects()), 0);
  EXPECT_EQ(Count(editor->scene.GetMaterials()), 0);
  EXPECT_EQ(Count(editor->items), 0);
  EXPECT_EQ(Count(editor->layerSet.layers), 0);
  EXPECT_EQ(editor->layerSet.activeLayer, nullptr);
  EXPECT_EQ(editor->selection.First(), nullptr);
  EXPECT_EQ(editor->scene.GetCurrentCamera(), nullptr);
  // CameraInUse is left with null text, not an empty string.
  EXPECT_EQ(editor->scene.GetParam().CameraInUse.Text(), nullptr);
  EXPECT_EQ(editor->animation.frameCount, 50);
  EXPECT_EQ(editor->animation.animationOn, 0);
  EXPECT_EQ(editor->views.active, -1);
  EXPECT_EQ(editor->mappingState.mappingEdit, 0);
  EXPECT_EQ(editor->nameCounters[0] + editor->nameCounters[1] + editor->nameCounters[2], 0);

  // The standard material comes back first, then the active layer "default" is set before
  // AddDefaultCamera, and ExpectEmptyDocument then finds the camera's item as that layer's only
  // entry.
  CG_GraphicEditor::AddStandardMaterial(editor->scene);
  editor->layerSet.activeLayer = editor->NewLayer("default");
  editor->AddDefaultCamera();
  ExpectEmptyDocument(*editor);
}

}  // namespace
}  // namespace zavo::test
