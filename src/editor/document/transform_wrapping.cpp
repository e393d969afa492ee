// Wrapping scene objects in transfs and lamps in transform lamps, and the
// translate, rotate and scale operations on an item's object and on a lamp in
// the scene.

#include "editor/document/transform_wrapping.h"

#include "editor/document/editor_document.h"

namespace {

bool InLampList(const CG_GraphicScene& scene, const CG_LightSource* lamp) {
  for (const CG_LightSource& l : scene.GetLights()) {
    if (&l == lamp) return true;
  }
  return false;
}

// The lamp in the scene under a transform lamp (wrapped at its position when
// it is not one yet), with the step added about the lamp's position. The
// lamp now in the scene; null for a lamp that is not in the lamp list.
CG_LightSource* StepLamp(EditorDocument& editor, CG_LightSource* lamp, ItemStepKind step, double x, double y,
                         double z) {
  if (lamp == nullptr || !InLampList(editor.scene, lamp)) return nullptr;
  auto* wrapper = dynamic_cast<GTransfLamp*>(lamp);
  if (wrapper == nullptr) {
    std::unique_ptr<GTransfLamp> made = WrapInTransformAt(editor, lamp, lamp->Position());
    wrapper = made.get();
    // The lamp has just left the list: its name is free for the wrapper.
    if (editor.scene.AddLight(std::move(made)) == 0) return nullptr;
  }
  AddItemStep(wrapper, step, 1, x, y, z);
  return wrapper;
}

// One step applied to the item's object, wrapped in a transf (about the
// item's centre with its centre flag set) when it is not one yet; the new
// item takes the old one's display settings, layer entries and selection
// records.
CG_SceneEditorItem* StepItem(EditorDocument& editor, CG_SceneEditorItem* item, ItemStepKind kind, double x, double y,
                             double z) {
  if (item == nullptr || item->object == nullptr) return nullptr;
  const IntTriple settings = item->display;
  const std::int32_t extra = item->displayExtra;
  const Point3D centre = item->centre;
  CG_GraphicObject* object = item->object;
  // The old item leaves the list now and is destroyed once its layer
  // entries and selection records have been handed over.
  editor.items.Remove(item);
  std::unique_ptr<CG_SceneEditorItem> old(item);

  auto* wrapper = dynamic_cast<GTransf*>(object);
  if (wrapper == nullptr) {
    std::unique_ptr<GTransf> made = settings.centre != 0 ? WrapInTransformAt(editor, object, centre)
                                                         : WrapInTransform(editor, object);
    wrapper = made.get();
    if (made == nullptr || editor.scene.AddObject(std::move(made)) == 0) wrapper = nullptr;
  }
  if (wrapper != nullptr) AddItemStep(wrapper, kind, settings.centre, x, y, z);
  CG_SceneEditorItem* created = editor.CreateItem(wrapper);
  editor.ReplaceItem(created, old.get());
  if (created != nullptr) {
    created->display = settings;
    created->displayExtra = extra;
    editor.InsertItem(created);
  }
  return created;
}

}  // namespace

CG_SceneEditorItem* EditorDocument::TranslateItem(CG_SceneEditorItem* item, double x, double y, double z) {
  return StepItem(*this, item, ItemStepKind::kTranslate, x, y, z);
}

CG_SceneEditorItem* EditorDocument::RotateItem(CG_SceneEditorItem* item, double x, double y, double z) {
  return StepItem(*this, item, ItemStepKind::kRotate, x, y, z);
}

CG_SceneEditorItem* EditorDocument::ScaleItem(CG_SceneEditorItem* item, double x, double y, double z) {
  return StepItem(*this, item, ItemStepKind::kScale, x, y, z);
}

std::unique_ptr<GTransf> WrapInTransform(EditorDocument& editor, CG_GraphicObject* object) {
  if (object == nullptr) return nullptr;
  bool inScene = false;
  for (CG_GraphicObject& o : editor.scene.GetObjects()) inScene = inScene || &o == object;
  if (!inScene) return nullptr;
  CG_GraphicObjectCommData data;
  data.name = object->name;
  CG_TransfDescription description;
  description.child = editor.scene.DetachObject(object).release();
  description.ownsChild = 1;
  // An empty list always has an inverse: the wrapper takes the object.
  return std::make_unique<GTransf>(data, description);
}

std::unique_ptr<GTransfLamp> WrapInTransform(EditorDocument& editor, CG_LightSource* lamp) {
  if (lamp == nullptr || !InLampList(editor.scene, lamp)) return nullptr;
  const charString lampName = lamp->name;
  CG_TransfLampDescription description;
  description.lamp = editor.scene.DetachLight(lamp).release();
  description.ownsLamp = 1;
  // An empty list always has an inverse: the wrapper takes the lamp.
  return std::make_unique<GTransfLamp>(lampName.Text(), nullptr, description);
}

CG_LightSource* EditorDocument::TranslateLampBy(CG_LightSource* lamp, double x, double y, double z) {
  return StepLamp(*this, lamp, ItemStepKind::kTranslate, x, y, z);
}

CG_LightSource* EditorDocument::RotateLampBy(CG_LightSource* lamp, double x, double y, double z) {
  return StepLamp(*this, lamp, ItemStepKind::kRotate, x, y, z);
}

CG_LightSource* EditorDocument::ScaleLampBy(CG_LightSource* lamp, double x, double y, double z) {
  return StepLamp(*this, lamp, ItemStepKind::kScale, x, y, z);
}
