// The document's life: New, Open, Save (keeping the previous save as N.bak)
// and Save As. A save never leaves a half-written scene file behind: the text
// goes to a temporary file in the same folder first, and only a complete one
// replaces N.qz. A scene that does not read leaves the open document as it
// was: the file is read on a scene of its own first.

#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "editor/document/editor_document.h"
#include "editor/document/layers.h"
#include "editor/document/load_error_text.h"
#include "editor/document/side_file_carry.h"
#include "foundation/atomic_file.h"
#include "foundation/path_resolver.h"

namespace {

std::string PathText(const std::filesystem::path& path) { return path.generic_string(); }

bool IsRegularFile(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

// The whole file, or false when it cannot be read.
bool ReadWholeFile(const std::filesystem::path& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) return false;
  text = buffer.str();
  return true;
}

}  // namespace

std::filesystem::path EditorDocument::DocumentFile(const char* suffix) const {
  if (files.name.Text() == nullptr || *files.name.Text() == '\0') return {};
  return std::filesystem::path(std::string(files.name.Text()) + suffix);
}

int EditorDocument::WriteDocumentFile(const std::filesystem::path& file,
                                        const std::function<bool(std::ostream&)>& write) {
  if (!file.empty() && zavo::WriteFileAtomically(file, write)) return 1;
  Message(("Cannot write " + PathText(file)).c_str());
  return 0;
}

void EditorDocument::BecomeNewDocument() {
  // The document that was open is closed: its undo history goes.
  if (files.named == 1) RemoveUndoSnapshots(files.name.Text());
  files.name = nullptr;
  files.modified = 0;
  files.named = 0;
  files.undoWarned = 0;
  ClearSelection();
  ResetDocument();
  AddStandardMaterial(scene);
  CreateItems();
  ProjectAllItems();
  // The views take the background colour, as every whole painting does.
  for (int v = 0; v < 4; ++v) {
    if (views.mode[v] != 0) FillView(v);
  }
  RefreshViews();
  UpdateTitle();
  Layer* layer = NewLayer("default");
  if (layer != nullptr) SetActiveLayer("default");
  AddDefaultCamera();
}

int EditorDocument::NewScene() {
  if (files.modified == 1 && Ask("Scene not saved.Delete it ?", "Warning") != 1) return 0;
  BecomeNewDocument();
  return 1;
}

int EditorDocument::LoadScene(const char* documentName) { return OpenDocument(documentName, false); }

int EditorDocument::OpenDocument(const char* documentName, bool dropChanges) {
  if (files.modified == 1 && !dropChanges) return 0;
  if (documentName == nullptr || *documentName == '\0') return 0;
  // The exact name first, then one whose case differs ("ROOM" opens ROOM.QZ).
  std::string fileName = std::string(documentName) + ".qz";
  if (!IsRegularFile(fileName)) {
    if (const auto found = zavo::ResolvePath(fileName); found && IsRegularFile(*found)) {
      fileName = found->string();
    }
  }
  BeginWait();
  ForgetEarlierBreak();
  std::string text;
  std::string description;
  int line = 0;
  bool read = ReadWholeFile(fileName, text);
  if (!read) {
    description = "Cannot open " + fileName;
  } else if (!ReadsWhole(documentName, text, description, line)) {
    read = false;
  }
  if (!read) {
    // The document that is open stays as it was.
    Message(zavo::LoadErrorText(description, line).c_str());
    EndWait();
    return 0;
  }

  if (files.named == 1) RemoveUndoSnapshots(files.name.Text());
  ResetDocument();
  scene.SetName(documentName);
  nameCounters[0] = nameCounters[1] = nameCounters[2] = 0;
  std::istringstream in(text);
  if (scene.Load(in, text) == 0) {
    // The text read a moment ago: only a user break or a side file changed
    // since can stop it now. Whatever was read is no document: neither this
    // file nor the previous scene's may be written over by a later save.
    Message(zavo::LoadErrorText(scene.GetErrorMessage() != nullptr ? scene.GetErrorMessage() : "",
                                scene.GetErrorLine())
                .c_str());
    EndWait();
    BecomeNewDocument();
    return 0;
  }

  files.name = documentName;
  files.modified = 0;
  files.named = 1;
  ClearSelection();
  items.Clear();
  if (scene.GetMaterials().Find("standard") == nullptr) AddStandardMaterial(scene);
  CreateItems();
  LoadEditorState();
  InsertAllItems();
  Layer* standard = FindLayer("default");
  if (standard == nullptr) {
    standard = NewLayer("default");
    for (CG_SceneEditorItem& item : items) standard->Add(&item);
  }
  layerSet.activeLayer = standard;
  if (CG_GraphicObject* camera = scene.GetCurrentCamera(); camera != nullptr) {
    CG_SceneEditorItem* cameraItem = FindItem(camera);
    if (cameraItem != nullptr && !layerSet.activeLayer->Holds(cameraItem)) layerSet.activeLayer->Add(cameraItem);
  }
  UpdateTitle();
  RedrawAll();
  ProjectAllItems();
  for (int v = 0; v < 4; ++v) FillView(v);
  RefreshViews();
  EndWait();
  return 1;
}

int EditorDocument::SaveScene() {
  // Without a name there is no file to save to (the window layer asks for
  // one and sends Save As).
  if (files.named != 1 || files.name.Text() == nullptr || *files.name.Text() == '\0') return 0;
  const std::filesystem::path target = DocumentFile(".qz");
  const std::filesystem::path backup = DocumentFile(".bak");
  std::filesystem::path pending = target;
  pending.replace_filename("." + target.filename().string() + ".saving");
  const std::string failure = "Cannot write " + PathText(target);

  // 1. The whole scene into a file beside N.qz, checked.
  if (!zavo::WriteFileAtomically(pending, [&](std::ostream& out) {
        scene.Write(out);
        return static_cast<bool>(out);
      })) {
    Message(failure.c_str());
    return 0;
  }
  std::error_code error;
  // 2. The previous save becomes the backup, replacing an older one; N.qz
  // itself stays in place until the new text replaces it.
  if (IsRegularFile(target)) {
    std::string previous;
    const bool copied = ReadWholeFile(target, previous) &&
                        zavo::WriteFileAtomically(backup, [&](std::ostream& out) {
                          return static_cast<bool>(out.write(previous.data(), static_cast<std::streamsize>(previous.size())));
                        });
    if (!copied) {
      std::filesystem::remove(pending, error);
      Message(("Cannot write " + PathText(backup)).c_str());
      return 0;
    }
  }
  // 3. The new text becomes N.qz.
  std::filesystem::rename(pending, target, error);
  if (error) {
    std::filesystem::remove(pending, error);
    Message(failure.c_str());
    return 0;
  }
  SaveEditorState();
  files.modified = 0;
  zavo::CarrySideFiles(*this, target);
  return 1;
}

int EditorDocument::SaveSceneAs(const char* documentName) {
  if (documentName == nullptr || *documentName == '\0') return 0;
  const std::filesystem::path target(std::string(documentName) + ".qz");
  if (WriteDocumentFile(target, [&](std::ostream& out) {
        scene.Write(out);
        return static_cast<bool>(out);
      }) == 0) {
    return 0;
  }
  // The history of the old name stays behind with it no longer.
  if (files.named == 1 && files.name.Text() != nullptr && std::string(files.name.Text()) != documentName) {
    RemoveUndoSnapshots(files.name.Text());
  }
  files.name = documentName;
  files.named = 1;
  SaveEditorState();
  files.modified = 0;
  UpdateTitle();
  scene.SetName(documentName);
  zavo::CarrySideFiles(*this, target);
  return 1;
}

bool EditorDocument::ReadsWhole(const char* documentName, const std::string& text, std::string& description,
                                  int& line) {
  CG_GraphicScene trial(registry);
  trial.SetName(documentName);
  trial.SetModelPath(scene.GetModelPath());
  trial.SetTexturePath(scene.GetTexturePath());
  trial.SetLibraryDir(scene.GetLibraryDir());
  trial.SetReadOptions(scene.GetReadOptions());
  trial.SetInterface(&scene.GetInterface());
  std::istringstream in(text);
  if (trial.Load(in, text) != 0) return true;
  description = trial.GetErrorMessage() != nullptr ? trial.GetErrorMessage() : "";
  line = trial.GetErrorLine();
  return false;
}

void EditorDocument::SaveEditorState() {
  SaveLayers();
  SaveViews();
}

void EditorDocument::LoadEditorState() {
  LoadLayers();
  LoadViews();
}
