/*
 * Runs the storage commands shared by object modules whose models can live inside the scene or in
 * a file of their own. StorageNames lists the commands, and their index order must match
 * StorageCommand. RunStorageCommand sends each index to the ModelStorage. Save and Include go
 * straight to it; "External Model" asks for a file name, writes the held model and moves the
 * object to that file. Info only reports where the object lives.
 */
#include "editor/modules/model_storage.h"

#include <ostream>

#include "editor/document/dialog_controls.h"
#include "editor/requests/graphic_editor.h"
#include "editor/modules/module_steps.h"
#include "editor/document/text_routines.h"
#include "foundation/path_resolver.h"
#include "models/curved/patch_model.h"

namespace zavo {

namespace {

// These values are positions in the list StorageNames builds; reordering either one breaks the
// other.
enum StorageCommand { kSave = 0, kInclude = 1, kExternal = 2, kInfo = 3 };

int ExternalModel(CG_GraphicEditor& editor, ModelStorage& storage) {
  // An object that already has a file is reapplied from it, with no dialog.
  if (storage.IsInternal() == 0) {
    storage.Reapply();
    return 1;
  }
  gcg_list controls;
  controls.Append(new Edit_obj("Model name", ""));
  // The object keeps its held model.
  if (editor.ShowDialog(storage.Caption(), controls) == 0) return 1;
  const char* text = FieldText(controls, "Model name");
  const std::string name = text != nullptr ? text : "";
  // A model without a name could not be read back.
  if (name.empty()) {
    // The name check is called here only to show its message about the empty name.
    editor.CheckName("");
    return 0;
  }
  const std::string file = name + "." + storage.Extension();
  // Caches under the new name are dropped before the file is written.
  storage.DropCaches(name);
  const bool written =
      WriteModelFile(PathFromName(file), [&storage](std::ostream& os) { return storage.WriteHeld(os); });
  // When writing fails, the object stays internal and 0 is returned.
  if (!written) {
    editor.Message(("Cannot write " + file).c_str());
    return 0;
  }
  return storage.MoveToFile(name);
}

void Info(CG_GraphicEditor& editor, const ModelStorage& storage) {
  if (storage.IsInternal() != 0) {
    editor.Message("Internal object");
  } else {
    editor.Message(("Object described in file " + storage.File()).c_str());
  }
}

}  // namespace

void StorageNames(Seq<charString>& names) {
  names.SetSize(0);
  for (const char* name : {"Save", "Include In Scene", "External Model", "Info"}) AppendText(names, name);
}

// An index outside the four commands does nothing and returns 0.
int RunStorageCommand(CG_GraphicEditor& editor, int index, ModelStorage& storage) {
  switch (index) {
    case kSave:
      return storage.Save();
    case kInclude:
      storage.Include();
      return 1;
    case kExternal:
      return ExternalModel(editor, storage);
    case kInfo:
      // Nothing is taken from the object, so nothing is read again.
      Info(editor, storage);
      return 0;
    default:
      return 0;
  }
}

}  // namespace zavo
