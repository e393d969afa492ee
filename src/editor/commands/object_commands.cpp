// Creating, deleting and duplicating one scene object at a time (requests 16,
// 17 and 38) and the names the object choosers list.

#include <memory>
#include <string>

#include "editor/commands/editor_commands.h"
#include "editor/document/layers.h"
#include "foundation/runtime_error_box.h"

int EditorCommands::NewObject() {
  if (NotifyChange() == 0) return 0;
  // Groups are made from layers, never from this list.
  std::uint32_t count = 0;
  for (const CG_ObjectEditorModule& module : objectModules) {
    if (!(module.keyword == "group")) ++count;
  }
  Seq<charString> types(count);
  std::uint32_t i = 0;
  for (const CG_ObjectEditorModule& module : objectModules) {
    if (!(module.keyword == "group")) types[i++] = module.keyword;
  }
  const charString chosen = ChooseFromList("Select an object type", types);
  CG_ObjectEditorModule* module = chosen.Text() != nullptr ? FirstObjectModule(chosen.Text()) : nullptr;
  return AddCreatedObject(module != nullptr ? module->Create(self) : nullptr);
}

int EditorCommands::DeleteObject() { return OnChosenObject(&EditorCommands::DeleteObjectNamed); }

int EditorCommands::DeleteObjectNamed(const char* objectName) {
  CG_GraphicObject* object = objectName != nullptr ? scene.FindObject(objectName) : nullptr;
  if (object == nullptr) return 1;
  ClearSelection();
  CG_SceneEditorItem* item = FindItem(object);
  if (item != nullptr) {
    EraseItem(item);
    RemoveItem(item);
  }
  // The scene does not own its camera pointer: the camera in use, and the
  // name under which a save would look for it again, go with the object.
  const charString& inUse = scene.GetParam().CameraInUse;
  if (object == scene.GetCurrentCamera() || (inUse.Text() != nullptr && inUse == object->name)) {
    SetCameraInUse(nullptr);
  }
  drag.ForgetPicked(object->name);
  scene.RemoveObject(object);
  SetModified();
  return 1;
}

int EditorCommands::DuplicateCommand() { return OnChosenObject(&EditorCommands::DuplicateObject); }

int EditorCommands::DuplicateObject(const char* objectName) {
  CG_GraphicObject* object = objectName != nullptr ? scene.FindObject(objectName) : nullptr;
  if (object == nullptr) RuntimeErrorBox("non qui");
  std::unique_ptr<CG_GraphicObject> copy = object->Clone();
  if (copy == nullptr) {
    Message("Cannot duplicate that object");
    CommandCancelled();
    return 0;
  }
  const std::string copyName = FreeCopyName(objectName);
  copy->name = copyName.c_str();
  AddObjectToEditor(std::move(copy));
  SetModified();
  // The copy lies over the object: only its name tells it is there.
  Status(("Duplicated " + std::string(objectName) + " as " + copyName).c_str());
  return 1;
}

int EditorCommands::OnChosenObject(int (EditorCommands::*worker)(const char* objectName)) {
  if (NotifyChange() == 0) return 0;
  charString chosen;
  if (ChooseObject(chosen) == 0) {
    CommandCancelled();
    return 0;
  }
  return (this->*worker)(chosen.Text());
}

int EditorCommands::AddCreatedObject(std::unique_ptr<CG_GraphicObject> object) {
  // The scene refuses a second object of one name; the new one is dropped.
  if (object == nullptr || scene.FindObject(object->name) != nullptr) {
    CommandCancelled();
    return 0;
  }
  AddObjectToEditor(std::move(object));
  SetModified();
  return 1;
}
