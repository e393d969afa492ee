// An item built again from its object, in the old item's place.

#include <memory>

#include "editor/document/editor_document.h"

CG_SceneEditorItem* EditorDocument::RebuildItem(CG_SceneEditorItem* item,
                                                  const std::function<void(CG_GraphicObject&)>& change) {
  if (item == nullptr) return nullptr;
  EraseItem(item);
  // The settings are copied out before the old item is destroyed, so the rebuilt item shows the
  // object as before.
  const IntTriple settings = item->display;
  const std::int32_t extra = item->displayExtra;
  items.Remove(item);
  std::unique_ptr<CG_SceneEditorItem> old(item);
  if (change) change(*old->object);
  CG_SceneEditorItem* created = CreateItem(old->object);
  // ReplaceItem is given the old item while it is still alive; the old item is destroyed right
  // after, even when CreateItem returned null.
  ReplaceItem(created, old.get());
  old.reset();
  if (created != nullptr) {
    created->display = settings;
    created->displayExtra = extra;
    InsertItem(created);
    ProjectItem(created);
    DrawItem(created);
  }
  return created;
}
