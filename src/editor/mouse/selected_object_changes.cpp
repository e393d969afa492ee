// The selected object's editor module in the views: it sees the mouse
// events of the active view first, and whether its edit changed the object
// is told by the object's written scene text before and after a key, or over
// a drag from the button press to the release. Only a change marks the
// document modified, and a drag marks it once, at its end.

#include <locale>
#include <sstream>
#include <utility>

#include "editor/mouse/editor_mouse.h"
#include "models/core/transf.h"

std::string EditorMouse::WrittenObjectText(const CG_GraphicObject* object) {
  if (object == nullptr) return {};
  std::ostringstream text;
  text.imbue(std::locale::classic());
  object->Write(text);
  return text.str();
}

void EditorMouse::SetModifiedIfChanged(const CG_GraphicObject* object, const std::string& before) {
  // An object that lost its item may be gone: it is not read.
  if (object == nullptr || FindItem(object) == nullptr) return;
  if (WrittenObjectText(object) != before) SetModified();
}

void EditorMouse::OpenSelectedDrag(const CG_GraphicObject* object) {
  if (drag.editedObject != nullptr && drag.editedObject == object) return;
  // A drag of another object that saw no release ends first.
  if (drag.editedObject != nullptr) CloseSelectedDrag();
  drag.editedObject = object;
  drag.editedText = WrittenObjectText(object);
}

void EditorMouse::CloseSelectedDrag() {
  const CG_GraphicObject* object = drag.editedObject;
  drag.editedObject = nullptr;
  const std::string before = std::move(drag.editedText);
  drag.editedText.clear();
  SetModifiedIfChanged(object, before);
}

void EditorMouse::UnselectOnScreen() {
  auto* first = dynamic_cast<CG_EObjectSelection*>(selection.First());
  CG_SceneEditorItem* item = first != nullptr ? first->item : nullptr;
  if (item != nullptr) EraseItem(item);
  ClearSelection();
  if (item != nullptr) DrawItem(item);
}

int EditorMouse::SelectedObjectMouse(const MouseEventRecord& event, int& result) {
  auto* selected = dynamic_cast<CG_EObjectSelection*>(selection.First());
  if (selected == nullptr || selected->item == nullptr) return 0;
  CG_SceneEditorItem* item = selected->item;
  CG_GraphicObject* object = item->object;
  CG_GraphicObject* wrapper = nullptr;
  FindObject(item->object, object, wrapper);
  const char* keyword = object->Keyword();
  if (keyword == nullptr) {
    if (event.kind == 1) UnselectOnScreen();
    return 0;
  }
  CG_ObjectEditorModule* module = FindObjectModule(keyword);
  if (module == nullptr) return 0;
  if (selected->status == nullptr) {
    if (event.kind == 1) UnselectOnScreen();
    return 0;
  }
  auto* transf = dynamic_cast<GTransf*>(wrapper);
  // A drag opens at a button event and closes at a release; moves between
  // them never mark the document.
  if (event.kind != 0) OpenSelectedDrag(item->object);
  result = module->Mouse(self, item, *object, selected->status, event.view, event.x, event.y, event.flags,
                         transf != nullptr ? &transf->Forward() : nullptr);
  if (event.IsButtonRelease()) CloseSelectedDrag();
  if (result == 0) return 1;
  if (result == 1) UnselectOnScreen();
  return 0;
}
