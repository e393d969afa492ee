// Projection of whole items into the views: the per-item steps and the
// editor's entry points that project one item, every item, or one view.

#include "editor/views/editor_views.h"
#include "editor/document/scene_editor_item.h"
#include "editor/views/projection.h"

using zavo::ViewMatrix;

// Mode 1 goes to the Preview projection and modes 2 to 4 to the parallel one; mode 0 and any other
// mode leave the item as it was.
void EditorViews::ProjectItemInView(int view, CG_SceneEditorItem* item) {
  if (view < 0 || view > 3 || item == nullptr) return;
  const int mode = views.mode[view];
  if (mode == 1) {
    ProjectPreviewItem(view, item);
  } else if (mode >= 2 && mode <= 4) {
    ProjectOrthoItem(view, item);
  }
}

void EditorViews::ProjectPreviewItem(int view, CG_SceneEditorItem* item) {
  if (view < 0 || view > 3 || item == nullptr) return;
  CG_WireFrameImage* surface = views.image[view];
  if (surface == nullptr) return;
  const int width = surface->GetWidth();
  const int height = surface->GetHeight();
  if (width < 1 || height < 1) return;
  // Half sizes come from integer division: a 641-pixel width gives halfW 320.
  const ViewMatrix M = zavo::PreviewMapping(scene, width / 2, height / 2);
  const long n = item->PartCount();
  // A negative part count sizes the per-view arrays to 0, and the loop then makes no pass.
  const auto count = static_cast<std::uint32_t>(n > 0 ? n : 0);
  item->segments[view].SetSize(count);
  item->vertices[view].SetSize(count);
  for (long i = 0; i < n; ++i) {
    CG_GraphicObject* o = item->Part(i);
    if (o == nullptr) continue;
    // Parts that are not curves, of items not in style 1, try vertex projection first; a non-zero
    // result means the part is done, otherwise it falls back to segments.
    const bool vertexFirst = item->display.style != 1 && o->IsCurve() == 0;
    if (vertexFirst && zavo::ProjectPreviewVertices(*this, view, *item, *o, M, i) != 0) continue;
    zavo::ProjectPreviewSegments(*this, view, *item, *o, M, i);
  }
}

void EditorViews::ProjectOrthoItem(int view, CG_SceneEditorItem* item) {
  if (view < 0 || view > 3 || item == nullptr) return;
  // Emptied before the image checks, so a view without a usable image leaves the item with no
  // flags for that view.
  item->drawnAsSegments[view].SetSize(0);
  CG_WireFrameImage* surface = views.image[view];
  if (surface == nullptr) return;
  const int width = surface->GetWidth();
  const int height = surface->GetHeight();
  if (width < 1 || height < 1) return;
  const int mode = views.mode[view];
  int hAxis = 0, vAxis = 1, flip = 0;
  GetViewAxes(mode, hAxis, vAxis, flip);
  double window[6];
  for (int k = 0; k < 6; ++k) window[k] = views.box[view][k];
  // Only the ratio of the two sizes counts in the fit, so half sizes work as full ones except for
  // rounding; 641 by 640 gives 320 by 320, which the fit leaves unchanged.
  FitWindowToView(window, width / 2, height / 2, hAxis, vAxis);
  const ViewMatrix M = zavo::ParallelMapping(window);
  const long n = item->PartCount();
  const auto count = static_cast<std::uint32_t>(n > 0 ? n : 0);
  item->segments[view].SetSize(count);
  item->vertices[view].SetSize(count);
  item->drawnAsSegments[view].SetSize(count);
  for (long i = 0; i < n; ++i) {
    CG_GraphicObject* o = item->Part(i);
    if (o == nullptr) continue;
    const auto at = static_cast<std::uint32_t>(i);
    item->drawnAsSegments[view][at] = false;
    const bool vertexFirst = item->display.style != 1 && o->IsCurve() == 0;
    if (vertexFirst) {
      if (zavo::ProjectOrthoVertices(*this, view, *item, *o, M, i, mode) != 0) continue;
      // The flag ends true only for a vertex-first part whose vertex projection returned 0 and
      // which was then drawn as segments.
      item->drawnAsSegments[view][at] = true;
    }
    zavo::ProjectOrthoSegments(*this, view, *item, *o, M, i, mode);
  }
}

void EditorViews::ProjectItem(CG_SceneEditorItem* item) {
  if (item == nullptr) return;
  for (int view = 0; view < 4; ++view) {
    if (views.mode[view] != 0) ProjectItemInView(view, item);
  }
  // Edges are freed only after every view with a mode has projected the item.
  if (options.KeepEdge == 0) item->FreeEdges();
}

int EditorViews::ProjectAllItems() {
  CG_SceneEditorItem* item = nullptr;
  LayerItem* entry = nullptr;
  InitItemIterator(item, entry);
  while (NextItem(item, entry) != 0) ProjectItem(item);
  return 1;
}

void EditorViews::RedrawView(int view) {
  if (view < 0 || view > 3) return;
  const int mode = views.mode[view];
  // Mode 0 and unknown modes draw nothing.
  if (mode < 1 || mode > 4) return;
  CG_SceneEditorItem* item = nullptr;
  LayerItem* entry = nullptr;
  InitItemIterator(item, entry);
  while (NextItem(item, entry) != 0) {
    if (mode == 1) {
      ProjectPreviewItem(view, item);
    } else {
      ProjectOrthoItem(view, item);
      // Only the parallel branch frees edges here, item by item; the Preview branch leaves them.
      if (options.KeepEdge == 0) item->FreeEdges();
    }
  }
  // The preview of a pending drag is painted over the items: it follows the
  // view too.
  if (drag.previewItem != nullptr) ProjectItemInView(view, drag.previewItem.get());
}
