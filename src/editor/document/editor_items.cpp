// The document's items: creation, lookup, removal, centres, the walk over
// the items and the object chooser; the selection records.

#include <algorithm>
#include <memory>

#include "editor/document/editor_document.h"
#include "editor/document/layers.h"

namespace {

// How rays meet the item (its object and parts already set).
int ItemKind(CG_SceneEditorItem& item) {
  // Kinds: 0 when the object itself is traced (or is an undeclassed curve), 1 when the item's
  // faced parts are traced, 2 when the object declasses into traceParts, -1 otherwise; a null part
  // makes the parts test fail and falls through to the declassing.
  CG_GraphicObject& object = *item.object;
  if (object.IsCurve() != 0) return item.declassed != 0 ? 1 : 0;
  if (item.declassed == 0 && object.IsRayTraceable() != 0) return 0;
  if (item.declassed != 0) {
    bool all = true;
    for (long i = 0; i < item.parts.Size() && all; ++i) {
      const CG_GraphicObject* part = item.parts[i].object;
      all = part != nullptr && (part->IsRayTraceable() != 0 || part->IsCurve() != 0);
    }
    if (all) return 1;
  }
  if (object.DeclassToRayTraceable(item.traceParts) != 0) return 2;
  // A failed conversion can leave parts behind in traceParts, so they are released before
  // answering -1.
  zavo::ReleaseDeclassedParts(item.traceParts);
  return -1;
}

}  // namespace

CG_SceneEditorItem* EditorDocument::CreateItem(CG_GraphicObject* object) {
  std::unique_ptr<CG_SceneEditorItem> item = MakeItem(object);
  if (item == nullptr) return nullptr;
  // The list takes ownership, so the item is released only after MakeItem succeeded.
  CG_SceneEditorItem* created = item.release();
  items.Append(created);
  return created;
}

std::unique_ptr<CG_SceneEditorItem> EditorDocument::MakeItem(CG_GraphicObject* object) const {
  if (object == nullptr) return nullptr;
  auto item = std::make_unique<CG_SceneEditorItem>();
  item->object = object;
  if (object->IsFaced(0) != 0) {
    item->declassed = 0;
  } else if (object->DeclassToFaced(item->parts, 0) != 0) {
    item->declassed = 1;
  } else {
    // What a failed conversion left behind is not the item's to show.
    zavo::ReleaseDeclassedParts(item->parts);
    return nullptr;
  }
  // One edge table per part, sized once the parts are set; ItemKind comes last because it reads
  // declassed and parts.
  item->edges.SetSize(static_cast<std::uint32_t>(item->PartCount()));
  item->kind = ItemKind(*item);
  return item;
}

void EditorDocument::CreateItems() {
  for (CG_GraphicObject& object : scene.GetObjects()) CreateItem(&object);
  Status("");
}

CG_SceneEditorItem* EditorDocument::FindItem(const CG_GraphicObject* object) const {
  for (CG_SceneEditorItem& item : items) {
    if (item.object == object) return &item;
  }
  return nullptr;
}

void EditorDocument::RemoveItem(CG_SceneEditorItem* item) {
  if (item == nullptr) return;
  // A selection record must never outlive the item it points at.
  CG_ESelection* record = selection.First();
  while (record != nullptr) {
    // Next is read before Delete, because deleting a record destroys it and its links.
    CG_ESelection* next = DblList<CG_ESelection>::Next(record);
    auto* objectSelection = dynamic_cast<CG_EObjectSelection*>(record);
    if (objectSelection != nullptr && objectSelection->item == item) selection.Delete(record);
    record = next;
  }
  // Layer entries are dropped before items.Delete destroys the item, so no layer points at freed
  // memory.
  RemoveFromAllLayers(item);
  items.Delete(item);
}

void EditorDocument::ClearSelection() { selection.Clear(); }

CG_EObjectSelection* EditorDocument::SelectItem(CG_SceneEditorItem* item) {
  auto* record = new CG_EObjectSelection(item);
  selection.Append(record);
  return record;
}

void EditorDocument::InsertItem(CG_SceneEditorItem* item) {
  if (item == nullptr) return;
  // The centre is reset first, so centre flag 0, or no vertices at all, leaves the origin.
  item->centre = Point3D();
  if (item->display.centre == 0) return;
  bool any = false;
  Point3D low;
  Point3D high;
  // Grows the box over every vertex; for example, vertices (0,0,0) and (2,4,-2) give low (0,0,-2),
  // high (2,4,0) and centre (1,2,-1).
  auto add = [&](const CG_GraphicObject& object) {
    const int n = object.VertexCount();
    for (int k = 0; k < n; ++k) {
      Point3D p;
      object.Vertex(k, p);
      if (!any) {
        low = high = p;
        any = true;
        continue;
      }
      low = Point3D(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
      high = Point3D(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
    }
  };
  // Parts are used only for a declassed item that has some; null parts are skipped.
  if (item->declassed != 0 && item->parts.Size() > 0) {
    for (long i = 0; i < item->parts.Size(); ++i) {
      if (item->parts[i].object != nullptr) add(*item->parts[i].object);
    }
  } else if (item->object != nullptr) {
    add(*item->object);
  }
  if (any) {
    item->centre = Point3D((low.x + high.x) / 2, (low.y + high.y) / 2, (low.z + high.z) / 2);
  }
}

void EditorDocument::InsertAllItems() {
  for (CG_SceneEditorItem& item : items) InsertItem(&item);
}

void EditorDocument::InitItemIterator(CG_SceneEditorItem*& item, LayerItem*& entry) {
  item = nullptr;
  entry = nullptr;
}

int EditorDocument::NextItem(CG_SceneEditorItem*& item, LayerItem*& entry) {
  // With an active layer, its entries in order; else every item.
  if (layerSet.activeLayer != nullptr) {
    // With an active layer the position of the walk is kept in entry, without one in item, so
    // callers pass both back as they got them.
    entry = entry == nullptr ? layerSet.activeLayer->items.First() : DblList<LayerItem>::Next(entry);
    item = entry != nullptr ? entry->item : nullptr;
    return entry != nullptr ? 1 : 0;
  }
  entry = nullptr;
  item = item == nullptr ? items.First() : DblList<CG_SceneEditorItem>::Next(item);
  return item != nullptr ? 1 : 0;
}

int EditorDocument::ChooseObject(charString& chosen, const char* title) {
  // The first object record that has an item decides; records of other kinds are skipped.
  for (CG_ESelection& record : selection) {
    auto* objectSelection = dynamic_cast<CG_EObjectSelection*>(&record);
    if (objectSelection == nullptr || objectSelection->item == nullptr) continue;
    chosen = objectSelection->item->object->name;
    return 1;
  }
  Seq<charString> names;
  ItemIterationNames(names);
  charString answer = ChooseFromList(title != nullptr ? title : "Select an object", names);
  // A null text is the chooser's cancel (or the missing chooser).
  if (answer.Text() == nullptr) return 0;
  chosen = answer;
  return 1;
}

void EditorDocument::ItemIterationNames(Seq<charString>& names) {
  CG_SceneEditorItem* item = nullptr;
  LayerItem* entry = nullptr;
  std::uint32_t count = 0;
  InitItemIterator(item, entry);
  while (NextItem(item, entry) != 0) ++count;
  names.SetSize(count);
  std::uint32_t i = 0;
  InitItemIterator(item, entry);
  while (NextItem(item, entry) != 0) {
    const char* objectName = item->object->name.Text();
    // An object without a name gives an empty entry, so the indexes still match the walk.
    names[i++] = objectName != nullptr ? objectName : "";
  }
}
