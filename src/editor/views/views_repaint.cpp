// Whole views painted again after a change that the erase-change-draw round
// of one item cannot show, and the Preview views from the camera in use.

#include "editor/views/editor_views.h"

void EditorViews::RepaintViews() {
  for (int v = 0; v < 4; ++v) {
    if (views.mode[v] != 0) FillView(v);
  }
  RedrawParallelViews();
  RedrawPreviewViews();
}

void EditorViews::RepaintPreviewViews() {
  for (int v = 0; v < 4; ++v) {
    if (views.mode[v] == 1) ShowViewAnew(v);
  }
}

void EditorViews::ShowViewsAnew() {
  for (int v = 0; v < 4; ++v) {
    if (views.mode[v] != 0) ShowViewAnew(v);
  }
}

void EditorViews::ShowViewAnew(int view) {
  RedrawView(view);
  FillView(view);
  RefreshView(view);
}

void EditorViews::RedrawAll() {
  CG_GraphicObject* camera = scene.GetCurrentCamera();
  if (camera == nullptr) return;
  CG_ViewReference view = scene.GetViewReference();
  if (camera->GetView(view) != 0) scene.SetViewReference(view);
  RepaintPreviewViews();
}

void EditorViews::RedrawIfCurrent(const CG_GraphicObject* object) {
  if (object != nullptr && object == scene.GetCurrentCamera()) RedrawAll();
}
