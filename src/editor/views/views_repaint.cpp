// Whole views painted again after a change that the erase-change-draw round
// of one item cannot show.

#include "editor/document/graphic_editor.h"

void CG_GraphicEditor::RepaintViews() {
  for (int v = 0; v < 4; ++v) {
    if (views.mode[v] != 0) FillView(v);
  }
  RedrawParallelViews();
  RedrawPreviewViews();
}

void CG_GraphicEditor::RepaintPreviewViews() {
  for (int v = 0; v < 4; ++v) {
    if (views.mode[v] == 1) ShowViewAnew(v);
  }
}

void CG_GraphicEditor::ShowViewsAnew() {
  for (int v = 0; v < 4; ++v) {
    if (views.mode[v] != 0) ShowViewAnew(v);
  }
}

void CG_GraphicEditor::ShowViewAnew(int view) {
  RedrawView(view);
  FillView(view);
  RefreshView(view);
}
