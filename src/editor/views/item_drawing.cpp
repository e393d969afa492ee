// Drawing, erasing and inverting one item in one view or in all four views,
// with the drawer that suits each view's mode.

#include "editor/views/editor_views.h"
#include "editor/document/scene_editor_item.h"
#include "editor/views/wireframe_painter.h"

void EditorViews::PaintItemInView(int view, CG_SceneEditorItem* item, int mode) {
  if (view < 0 || view > 3 || item == nullptr) return;
  switch (views.mode[view]) {
    case 1:
      // With DirectDraw the Preview projection leaves box segments only, and
      // the vertex painter draws nothing then: the segments are the picture.
      if (item->display.style == 1 || options.DirectDraw != 0) {
        DrawPreviewSegments(view, item, mode);
      } else {
        DrawPreviewVertices(view, item, mode);
      }
      break;
    case 2:
    case 3:
    case 4:
      DrawWireframeObjects(*this, view, item, mode);
      break;
    default:
      break;
  }
}

void EditorViews::DrawItemInView(int view, CG_SceneEditorItem* item) { PaintItemInView(view, item, 0); }
void EditorViews::EraseItemInView(int view, CG_SceneEditorItem* item) { PaintItemInView(view, item, 1); }
void EditorViews::InvertItemInView(int view, CG_SceneEditorItem* item) { PaintItemInView(view, item, 2); }

void EditorViews::DrawItem(CG_SceneEditorItem* item) {
  for (int view = 0; view < 4; ++view) DrawItemInView(view, item);
}

void EditorViews::EraseItem(CG_SceneEditorItem* item) {
  for (int view = 0; view < 4; ++view) EraseItemInView(view, item);
}

void EditorViews::InvertItem(CG_SceneEditorItem* item) {
  for (int view = 0; view < 4; ++view) InvertItemInView(view, item);
}
