// Requests 83 and 85: the libraries of render parameters and of fields, scene
// fragments merged into the open scene.

#include <string>

#include "editor/dialogs/dialog_fields.h"
#include "editor/dialogs/editor_dialogs.h"

int EditorDialogs::LibraryFragmentDialog(const char* library, const char* title, const char* label) {
  // Stored on the editor and read back below to rebuild the chosen entry's file path.
  libraryDialogs.libraryFolder = zavo::LibraryFolder(scene.GetLibraryDir(), library);
  gcg_list controls;
  auto& list = zavo::AddControl<ListBox_obj>(controls, label);
  list.entries = zavo::LibraryEntries(libraryDialogs.libraryFolder);
  if (ShowDialog(title, controls) == 0) return 0;
  // OK with nothing chosen still answers 1, with no merge.
  if (zavo::HasText(list.selected)) {
    // Restores the ".qz" that LibraryEntries stripped: "sky" merges <folder>/sky.qz.
    MergeScene((libraryDialogs.libraryFolder / (std::string(list.selected.Text()) + ".qz")).string().c_str());
  }
  return 1;
}

int EditorDialogs::ParamLibraryDialog() { return LibraryFragmentDialog("param", "Library param", "Param"); }

int EditorDialogs::FieldLibraryDialog() { return LibraryFragmentDialog("field", "Library field", "Field"); }
