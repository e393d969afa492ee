// Request 69: a scene file read into the open scene; the same merge from
// scene text held in memory. An object or lamp whose name the scene has
// already goes in under a free name ("<name>_2", ...); the user is told of
// every such renaming, of what could not go in, and of a text that did not
// read.

#include <fstream>
#include <string>

#include "editor/document/editor_document.h"
#include "editor/document/layers.h"
#include "editor/document/load_error_text.h"

namespace {

const char* KindText(zavo::ReadRename::Kind kind) {
  switch (kind) {
    case zavo::ReadRename::Kind::Lamp: return "lamp ";
    case zavo::ReadRename::Kind::Material: return "material ";
    default: return "object ";
  }
}

}  // namespace

std::string zavo::ReadClashText(const std::vector<ReadRename>& clashes) {
  std::string renamed;
  std::string dropped;
  for (const ReadRename& clash : clashes) {
    if (clash.to.empty()) {
      dropped += std::string("\n") + KindText(clash.kind) + clash.from;
    } else {
      renamed += std::string("\n") + KindText(clash.kind) + clash.from + " as " + clash.to;
    }
  }
  std::string text;
  if (!renamed.empty()) text = "Names in use, inserted as:" + renamed;
  if (!dropped.empty()) {
    if (!text.empty()) text += "\n\n";
    text += "Names in use, not inserted:" + dropped;
  }
  return text;
}

void EditorDocument::ReportReadClashes() {
  const std::string text = zavo::ReadClashText(scene.GetReadRenames());
  if (!text.empty()) Message(text.c_str());
}

int EditorDocument::ReadIntoScene(std::istream& in, const char* failureText) {
  zavo::SceneReadOptions options = scene.GetReadOptions();
  const zavo::SceneReadOptions kept = options;
  options.renameClashes = true;
  scene.SetReadOptions(options);
  const int read = scene.Get(in);
  scene.SetReadOptions(kept);
  if (read == 0 && failureText != nullptr) {
    Message(failureText);
  } else if (read == 0) {
    Message(zavo::LoadErrorText(scene.GetErrorMessage() != nullptr ? scene.GetErrorMessage() : "",
                                scene.GetErrorLine())
                .c_str());
  }
  ReportReadClashes();
  return read;
}

int EditorDocument::MergeScene(const char* fileName) {
  if (fileName == nullptr) return 0;
  std::ifstream in(fileName, std::ios::binary);
  if (!in) {
    Message((std::string("Cannot open ") + fileName).c_str());
    return 0;
  }
  MergeSceneFrom(in);
  return 1;
}

int EditorDocument::MergeSceneFrom(std::istream& in) {
  ForgetEarlierBreak();
  // What a failed read added before its error stays in the scene.
  const int read = ReadIntoScene(in);
  for (CG_GraphicObject& object : scene.GetObjects()) {
    if (FindItem(&object) != nullptr) continue;
    CG_SceneEditorItem* item = CreateItem(&object);
    if (item == nullptr) continue;
    InsertItem(item);
    if (layerSet.activeLayer != nullptr) layerSet.activeLayer->Add(item);
    ProjectItem(item);
  }
  ProjectAllItems();
  // The views take the background colour, as every whole painting does.
  for (int v = 0; v < 4; ++v) {
    if (views.mode[v] != 0) FillView(v);
  }
  RefreshViews();
  // The scene has changed: New must not drop it without asking.
  SetModified();
  return read != 0 ? 1 : 0;
}
