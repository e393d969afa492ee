// Request 82: the material library. Its list shows the material folder's
// entries; "preview" shows a ray-traced picture of the chosen material and
// "Insert" reads it into the open scene. The picture of the chosen material
// shows from the start and follows the choice: the cached <m>.bmp, or one
// rendered (and cached) on the material's first use.

#include <fstream>
#include <string>

#include "editor/dialogs/dialog_fields.h"
#include "editor/dialogs/editor_dialogs.h"

namespace {

constexpr const char* kPreviewError = "Error in preview";

// The chosen material of the dialog's "Material" list; empty for none.
std::string ChosenMaterial(const gcg_list& controls) {
  const auto* list = dynamic_cast<const ListBox_obj*>(FindControl(controls, "Material"));
  return list != nullptr && zavo::HasText(list->selected) ? std::string(list->selected.Text()) : std::string();
}

}  // namespace

int EditorDialogs::PreviewPixels() const {
  return options.PreviewSize < 1 ? 1 : options.PreviewSize > 1024 ? 1024 : options.PreviewSize;
}

int EditorDialogs::MaterialLibraryDialog() {
  libraryDialogs.libraryFolder = zavo::LibraryFolder(scene.GetLibraryDir(), "material");
  gcg_list controls;
  auto& list = zavo::AddControl<ListBox_obj>(controls, "Material");
  list.entries = zavo::LibraryEntries(libraryDialogs.libraryFolder);
  // The dialog opens on a material with its picture (cached, or made now,
  // on its first use), and every other choice shows its picture too.
  if (list.entries.Count() > 0) list.selected = list.entries[0];
  list.afterChange = [this](gcg_list& c) { ShowMaterialPicture(c, false); };
  zavo::AddControl<Bitmap_obj>(controls, "bitmap").image.Create(PreviewPixels(), PreviewPixels());
  if (zavo::HasText(list.selected)) ShowMaterialPicture(controls, false);
  zavo::AddControl<Button_obj>(controls, "preview", [this](gcg_list& c) { PreviewMaterialAction(c); });
  zavo::AddControl<Button_obj>(controls, "Insert", [this](gcg_list& c) { InsertMaterialAction(c); });
  zavo::AddControl<Button_obj>(controls, "Delete", [](gcg_list&) {});
  zavo::AddControl<Button_obj>(controls, "Refresh All", [](gcg_list&) {});
  return ShowDialog("Editor options", controls);
}

void EditorDialogs::PreviewMaterialAction(gcg_list& controls) { ShowMaterialPicture(controls, true); }

void EditorDialogs::ShowMaterialPicture(gcg_list& controls, bool report) {
  const std::string material = ChosenMaterial(controls);
  auto* bitmap = dynamic_cast<Bitmap_obj*>(FindControl(controls, "bitmap"));
  if (material.empty() || bitmap == nullptr) return;
  const std::filesystem::path cache = libraryDialogs.libraryFolder / (material + ".bmp");
  BitmapManager cached;
  if (cached.Load(cache) != 0) {
    bitmap->image = cached;
    return;
  }
  // The picture of another material must not stand for this one: blank
  // until this one's is made.
  bitmap->image.Create(PreviewPixels(), PreviewPixels());
  // The cache is a convenience: a library that cannot take it still shows
  // the picture.
  if (MakeMaterialPreview(bitmap->image, material.c_str(), report) != 0) bitmap->image.Save(cache);
}

void EditorDialogs::InsertMaterialAction(gcg_list& controls) {
  const std::string material = ChosenMaterial(controls);
  if (material.empty()) return;
  std::ifstream in(libraryDialogs.libraryFolder / (material + ".qz"), std::ios::binary);
  if (!in.is_open()) {
    Message(kPreviewError);
    return;
  }
  if (ReadIntoScene(in, kPreviewError) == 0) return;
  // The new materials travel in the scene file: New must not drop them unasked.
  SetModified();
}
