// The document's layers: lookup, the active layer and the switch of the
// views between layer choices; entries following their items.

#include <vector>

#include "editor/document/editor_document.h"
#include "editor/document/layers.h"

Layer* EditorDocument::NewLayer(const char* layerName) {
  if (FindLayer(layerName) != nullptr) return nullptr;
  return layerSet.Append(layerName);
}

Layer* EditorDocument::FindLayer(const char* layerName) const {
  const char* wanted = layerName != nullptr ? layerName : "";
  for (Layer& layer : layerSet.layers) {
    if (layer.name == wanted) return &layer;
  }
  return nullptr;
}

int EditorDocument::SetActiveLayer(const char* layerName) {
  Layer* old = layerSet.activeLayer;
  if (Layer* found = FindLayer(layerName); found != nullptr) layerSet.activeLayer = found;
  SwitchLayer(old, layerSet.activeLayer);
  UpdateTitle();
  return 1;
}

void EditorDocument::SwitchLayer(Layer* from, Layer* to) {
  std::vector<CG_SceneEditorItem*> hidden;
  std::vector<CG_SceneEditorItem*> shown;
  for (CG_SceneEditorItem& item : items) {
    const bool before = from == nullptr || from->Holds(&item);
    const bool now = to == nullptr || to->Holds(&item);
    if (before && !now) hidden.push_back(&item);
    if (now && !before) shown.push_back(&item);
  }
  for (CG_SceneEditorItem* item : hidden) {
    EraseItem(item);
    item->FreeWireData();
  }
  for (CG_SceneEditorItem* item : shown) {
    ProjectItem(item);
    DrawItem(item);
  }
  // The camera in use belongs to the scene, not to the layer shown: a layer
  // without it keeps it (its renders look through it all the same), and the
  // next save still names it.
  RedrawAll();
}

void EditorDocument::RemoveFromAllLayers(CG_SceneEditorItem* item) {
  for (Layer& layer : layerSet.layers) {
    if (LayerItem* entry = layer.Find(item); entry != nullptr) layer.items.Delete(entry);
  }
}

void EditorDocument::ReplaceItem(CG_SceneEditorItem* newItem, CG_SceneEditorItem* oldItem) {
  for (Layer& layer : layerSet.layers) {
    LayerItem* entry = layer.items.First();
    while (entry != nullptr) {
      LayerItem* next = DblList<LayerItem>::Next(entry);
      if (entry->item == oldItem) {
        // Without a new item the entry would point at nothing.
        if (newItem != nullptr) {
          entry->item = newItem;
        } else {
          layer.items.Delete(entry);
        }
      }
      entry = next;
    }
  }
  CG_ESelection* record = selection.First();
  while (record != nullptr) {
    CG_ESelection* next = DblList<CG_ESelection>::Next(record);
    auto* objectSelection = dynamic_cast<CG_EObjectSelection*>(record);
    if (objectSelection != nullptr && objectSelection->item == oldItem) {
      if (newItem != nullptr) {
        objectSelection->item = newItem;
      } else {
        selection.Delete(record);
      }
    }
    record = next;
  }
}
