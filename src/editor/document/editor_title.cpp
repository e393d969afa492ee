// The window title: the document, the active layer and, while frames are
// shown, the current frame.

#include <string>

#include "editor/document/editor_document.h"
#include "editor/document/layers.h"

int EditorDocument::UpdateTitle() {
  std::string title = "ZI Rizeda - ";
  if (files.named == 1 && files.name.Text() != nullptr) {
    title += files.name.Text();
    title += ".qz";
  } else {
    title += "No name";
  }
  if (layerSet.activeLayer != nullptr) {
    title += " [ ";
    title += layerSet.activeLayer->name.Text() != nullptr ? layerSet.activeLayer->name.Text() : "";
    title += " ] ";
  }
  if (animation.animationOn != 0) title += " { " + std::to_string(animation.currentFrame) + " } ";
  SetTitle(title.c_str());
  return 0;
}
