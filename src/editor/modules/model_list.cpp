/*
 * Lists model files from the current directory and the scene's model path, and helps create
 * objects from a chosen model. ListModels clears the output, then adds the base name of each file
 * with the wanted extension, current directory first. ChooseNewModel shows that list and checks
 * the chosen name. It then asks the editor for a free object name bounded by the shared
 * objectNumberLimit, writing its outputs only when every step succeeds.
 */
#include "editor/modules/model_list.h"

#include <string>
#include <string_view>

#include "editor/requests/graphic_editor.h"
#include "editor/document/text_routines.h"
#include "foundation/path_resolver.h"

namespace zavo {

namespace {

// Upper bound on the number FreeObjectName may append; SetObjectNumberLimit changes it for every
// later call.
int objectNumberLimit = 999999;

// The base name of a file "<...>/<base>.<extension>", or empty when the name
// does not end with that extension.
std::string ModelBase(const std::string& file, const std::string& extension) {
  // Example: "models/chair.3DS" with "3ds" has a dot four from the end and a suffix equal when
  // case is ignored. That gives the stem "models/chair" and, after the last '/', '\\' or ':', the
  // base "chair". An empty extension only matches names ending in a dot.
  const std::size_t suffix = extension.size() + 1;
  if (file.size() < suffix || file[file.size() - suffix] != '.') return {};
  if (!SameIgnoringAsciiCase(std::string_view(file).substr(file.size() - extension.size()), extension)) return {};
  const std::string stem = file.substr(0, file.size() - suffix);
  const std::size_t cut = stem.find_last_of("/\\:");
  return cut == std::string::npos ? stem : stem.substr(cut + 1);
}

void AddModelsOf(const std::filesystem::path& folder, const std::string& extension, Seq<charString>& models) {
  Seq<charString> files;
  // A folder that cannot be listed adds nothing and is not reported.
  if (LoadDirectoryList(folder, files) == 0) return;
  for (std::uint32_t i = 0; i < files.Count(); ++i) {
    // A file entry with no text is treated as an empty name and so skipped.
    const std::string base = ModelBase(files[i].Text() != nullptr ? files[i].Text() : "", extension);
    if (!base.empty()) AppendText(models, base.c_str());
  }
}

}  // namespace

void ListModels(const CG_GraphicEditor& editor, const char* extension, Seq<charString>& models) {
  models.SetSize(0);
  const std::string ext = extension != nullptr ? extension : "";
  AddModelsOf(".", ext, models);
  const char* modelPath = editor.scene.GetModelPath();
  // The model path is searched only when set and non-empty, after the current directory.
  if (modelPath != nullptr && modelPath[0] != '\0') AddModelsOf(PathFromName(modelPath), ext, models);
}

charString FreeObjectName(const CG_GraphicEditor& editor, const char* model) {
  return charString(editor.FreeObjectName(model, objectNumberLimit).c_str());
}

int SetObjectNumberLimit(int limit) {
  // The previous limit is returned so a caller can restore it.
  const int previous = objectNumberLimit;
  objectNumberLimit = limit;
  return previous;
}

int ChooseNewModel(CG_GraphicEditor& editor, const char* extension, charString& model, charString& objectName) {
  Seq<charString> models;
  ListModels(editor, extension, models);
  const charString chosen = editor.ChooseFromList("Select a model", models);
  // A null choice is Cancel: outputs untouched, 0.
  if (chosen.Text() == nullptr) return 0;
  // The name goes into the object's block and its model block.
  if (editor.CheckName(chosen.Text()) == 0) return 0;
  const charString name = FreeObjectName(editor, chosen.Text());
  // An empty free name, for example when numbers up to the limit are taken, gives 0 without
  // changing model or objectName.
  if (name.Text() == nullptr || name.Text()[0] == '\0') return 0;
  model = chosen;
  objectName = name;
  return 1;
}

}  // namespace zavo
