// Request 18: an object changed by its editor module's Modify.

#include <memory>

#include "editor/commands/editor_commands.h"
#include "editor/document/object_editing.h"

int EditorCommands::ModifyObject() { return OnChosenObject(&EditorCommands::ModifyObjectNamed); }

int EditorCommands::ModifyObjectNamed(const char* objectName) {
  CG_GraphicObject* object = scene.FindObject(objectName);
  // A name no longer in the scene ends the command as done, with no cancel.
  if (object == nullptr) return 1;
  zavo::EditTarget target;
  if (zavo::FindEditTarget(*this, object, target) == 0) return 0;

  std::unique_ptr<CG_SceneEditorItem> oldItem;
  ItemSettings settings;
  TakenObject taken = zavo::TakeOut(*this, target, oldItem, settings);
  CG_GraphicObject* result = target.module->Modify(self, *taken.inner, 0);
  // PutBack runs whatever Modify returned, taking the item and settings TakeOut filled in; only
  // after it does a null result count as a cancel.
  zavo::PutBack(*this, taken, result, std::move(oldItem), settings);
  if (result == nullptr) {
    CommandCancelled();
    return 0;
  }
  SetModified();
  return 1;
}
