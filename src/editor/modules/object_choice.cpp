/*
 * Gathers the names of the editor's item objects and puts them behind an empty entry in a dialog
 * list. ChosenObject then looks the selected text up in the scene, so the list and the scene are
 * joined only by name.
 */
#include "editor/modules/object_choice.h"

#include "editor/requests/graphic_editor.h"

namespace zavo {

ListBox_obj* EmptyChoiceList(const char* label, const std::vector<const char*>& names) {
  auto* list = new ListBox_obj(label);
  // There is one more slot than there are names: entry 0 is the empty one, so name i goes into
  // entry i + 1.
  list->entries.SetSize(static_cast<std::uint32_t>(names.size() + 1));
  list->entries[0] = "";
  for (std::size_t i = 0; i < names.size(); ++i) list->entries[static_cast<std::uint32_t>(i + 1)] = names[i];
  list->selected = "";
  return list;
}

std::vector<const char*> ItemObjectNames(CG_GraphicEditor& editor, bool curvesOnly) {
  std::vector<const char*> names;
  CG_SceneEditorItem* item = nullptr;
  LayerItem* entry = nullptr;
  editor.InitItemIterator(item, entry);
  while (editor.NextItem(item, entry) != 0) {
    if (curvesOnly && item->object->IsCurve() == 0) continue;
    // The vector keeps the pointers that Text() returns, not copies; a null name becomes "".
    names.push_back(item->object->name.Text() != nullptr ? item->object->name.Text() : "");
  }
  return names;
}

CG_GraphicObject* ChosenObject(const CG_GraphicEditor& editor, const gcg_list& controls, const char* label) {
  const auto* list = dynamic_cast<const ListBox_obj*>(FindControl(controls, label));
  // A null or empty selection returns null without a scene lookup.
  if (list == nullptr || list->selected.Text() == nullptr || *list->selected.Text() == '\0') return nullptr;
  return editor.scene.FindObject(list->selected.Text());
}

}  // namespace zavo
