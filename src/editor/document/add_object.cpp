// A finished object from a tool (3-D text, the importers) put into the scene,
// the editor and the views.

#include "editor/document/editor_document.h"
#include "editor/document/layers.h"

int EditorDocument::AddObjectToEditor(std::unique_ptr<CG_GraphicObject> object) {
  CG_GraphicObject* added = object.get();
  if (scene.AddObject(std::move(object)) == 0) return 0;
  CG_SceneEditorItem* item = CreateItem(added);
  // An object that cannot be shown stays in the scene without an item.
  if (item == nullptr) return 0;
  if (layerSet.activeLayer != nullptr) layerSet.activeLayer->Add(item);
  InsertItem(item);
  ProjectItem(item);
  DrawItem(item);
  // The selection stays on top, as a whole painting shows it: a copy made
  // in its place would otherwise hide it.
  for (CG_ESelection& record : selection) {
    if (auto* selected = dynamic_cast<CG_EObjectSelection*>(&record); selected != nullptr && selected->item != item) {
      DrawItem(selected->item);
    }
  }
  return 1;
}
