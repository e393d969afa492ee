// Mesh files turned into brep objects of the scene, for the importers and the
// tools that build meshes.

#include "editor/commands/brep_mesh_objects.h"

#include <filesystem>
#include <locale>
#include <ostream>
#include <sstream>
#include <system_error>

#include "editor/commands/editor_commands.h"

namespace zavo {

// Removes the ".br_" cache beside the mesh, then writes the mesh through WriteDocumentFile. It
// answers true only when that call's result is non-zero.
bool WriteMeshFile(EditorCommands& editor, const std::string& file,
                   const std::function<void(std::ostream&)>& write) {
  std::error_code ignored;
  // For "cube.brp" the file removed is "cube.br_". The error code is ignored, so a cache that does
  // not exist never stops the write.
  std::filesystem::remove(std::filesystem::path(file).replace_extension(".br_"), ignored);
  return editor.WriteDocumentFile(file, [&write](std::ostream& os) {
    // The classic locale keeps reals written with a decimal point whatever the global locale is,
    // so the mesh reader gets the same text everywhere.
    os.imbue(std::locale::classic());
    write(os);
    // The stream's state is the callback's answer, so a failed write inside write fails the whole
    // file.
    return static_cast<bool>(os);
  }) != 0;
}

}  // namespace zavo

std::string EditorCommands::BRepObjectText(const char* objectName, const char* modelName) const {
  return ObjectBuilderText(objectName, "brep", std::string("name ") + modelName + ";\ninterp 0;\ncostr 1.3;\n");
}

std::string EditorCommands::FreeObjectName(const std::string& name, int limit) const {
  if (scene.FindObject(name.c_str()) == nullptr) return name;
  // Suffixes start at 2. With "cube" and "cube_2" taken, the answer is "cube_3".
  for (int k = 2; k <= limit; ++k) {
    const std::string candidate = name + "_" + std::to_string(k);
    if (scene.FindObject(candidate.c_str()) == nullptr) return candidate;
  }
  return "";
}

int EditorCommands::LoadBRepObject(const char* modelName) {
  const std::string model = modelName != nullptr ? modelName : "";
  const std::string objectName = FreeObjectName(model);
  if (objectName.empty()) return 0;
  std::istringstream text(BRepObjectText(objectName.c_str(), model.c_str()));
  // Get's own result is not checked. Finding the chosen name in the scene afterwards is how a
  // successful read is told apart from a failed one.
  scene.Get(text);
  CG_GraphicObject* object = scene.FindObject(objectName.c_str());
  if (object == nullptr) {
    // The mesh file was not found or did not read: the reader says why.
    Message(scene.GetErrorMessage() != nullptr ? scene.GetErrorMessage() : "Generic Error");
    return 0;
  }
  // The object is taken back out of the scene and handed to AddObjectToEditor, which adds it as it
  // adds any new object.
  AddObjectToEditor(scene.DetachObject(object));
  SetModified();
  return 1;
}
