// Painting a whole view over what it shows (on the background colour
// FillView gives it): the axes, the items, the lamp
// glyphs, the active-view marker, the mapping frame and the title; and the
// small decorations on their own.

#include <vector>

#include "editor/views/editor_views.h"
#include "editor/views/plane_view_pixels.h"
#include "editor/views/view_mapping.h"

namespace {

bool IsSelected(EditorViews& editor, const CG_SceneEditorItem* item) {
  for (CG_ESelection& s : editor.selection) {
    const auto* record = dynamic_cast<const CG_EObjectSelection*>(&s);
    if (record != nullptr && record->item == item) return true;
  }
  return false;
}

const char* ViewTitle(const EditorViews& editor, int mode) {
  switch (mode) {
    case 1: {
      const CG_GraphicObject* camera = editor.scene.GetCurrentCamera();
      if (camera == nullptr) return "Preview";
      return camera->name.Text() != nullptr ? camera->name.Text() : "";
    }
    case 2: return "Top";
    case 3: return "Side";
    case 4: return "Front";
    default: return nullptr;
  }
}

}  // namespace

void EditorViews::FillView(int view) {
  if (view < 0 || view > 3 || views.image[view] == nullptr) return;
  int r = 0, g = 0, b = 0;
  GetBackgroundColor(r, g, b);
  views.image[view]->Fill(r, g, b);
}

void EditorViews::RefreshView(int view) {
  if (view < 0 || view > 3) return;
  const int mode = views.mode[view];
  CG_WireFrameImage* surface = views.image[view];
  if (mode < 1 || mode > 4 || surface == nullptr) return;
  const bool parallel = mode >= 2;
  if (parallel && views.showAxes != 0) DrawAxes(view);
  // Selected items come last, over every line they share with others, so
  // that they always show in the selection colour; an item that a pending
  // drag keeps off the views (or draws by inversion) is left to the drag.
  std::vector<CG_SceneEditorItem*> selected;
  CG_SceneEditorItem* item = nullptr;
  LayerItem* entry = nullptr;
  InitItemIterator(item, entry);
  while (NextItem(item, entry) != 0) {
    if (DragPaintsItem(item) != 0) continue;
    if (IsSelected(*this, item)) {
      selected.push_back(item);
    } else {
      DrawItemInView(view, item);
    }
  }
  for (CG_SceneEditorItem* s : selected) DrawItemInView(view, s);
  if (parallel) {
    for (CG_LightSource& lamp : scene.GetLights()) DrawLampGlyphInView(view, &lamp);
    if (view == views.active) DrawCursor(view);
    if (mappingState.mappingEdit != 0) ShowMappingFrame(view);
  }
  const int width = surface->GetWidth();
  const int height = surface->GetHeight();
  if (width < 0 || height < 0) return;
  const char* title = ViewTitle(*this, mode);
  int tw = 0, th = 0;
  surface->TextSize(title, tw, th);
  surface->DrawText(title, width - tw - views.markSize, views.markSize);
  // Last, over everything: what the operation waiting for a click shows.
  RedrawDragFeedback(view);
}

void EditorViews::RefreshViews() {
  for (int v = 0; v < 4; ++v) {
    if (views.mode[v] != 0) RefreshView(v);
  }
}

namespace {

void PaintCursor(EditorViews& editor, int view, int r, int g, int b) {
  if (view < 0 || view > 3 || editor.views.image[view] == nullptr) return;
  const int m = editor.views.markSize;
  editor.views.image[view]->FillTriangle(0, 0, 2 * m, 0, 0, 2 * m, r, g, b);
}

}  // namespace

void EditorViews::DrawCursor(int view) { PaintCursor(*this, view, 0, 55, 0); }

void EditorViews::EraseCursor(int view) {
  int r = 0, g = 0, b = 0;
  GetBackgroundColor(r, g, b);
  PaintCursor(*this, view, r, g, b);
}

void EditorViews::SetView(int view, CG_WireFrameImage* image, int mode) {
  if (view < 0 || view > 3) return;
  views.image[view] = image;
  views.mode[view] = image != nullptr ? mode : 0;
}

void EditorViews::ActivateView(int view) {
  EraseCursor(views.active);
  views.active = view;
  if (view >= 0) DrawCursor(view);
}

int EditorViews::ToggleAxes() {
  views.showAxes = views.showAxes != 0 ? 0 : 1;
  for (int v = 0; v < 4; ++v) {
    if (views.mode[v] >= 2 && views.mode[v] <= 4) {
      FillView(v);
      RefreshView(v);
    }
  }
  return 0;
}

int EditorViews::SetSingleView(int view) {
  // Only a view index or -1 (none): anything else would index past the views.
  if (view >= -1 && view <= 3) views.active = view;
  return 0;
}

void EditorViews::DrawAxes(int view) {
  zavo::PlaneViewPixels pv;
  if (!zavo::FitPlaneView(*this, view, pv)) return;
  const Point3D origin(0, 0, 0);
  const int column = pv.Column(origin);
  const int row = pv.Row(origin);
  const int halfW = pv.halfW, halfH = pv.halfH;
  if (column >= 1 && column < 2 * halfW) pv.surface->DrawLine(column, 0, column, 2 * halfH, 150, 0, 0);
  if (row >= 1 && row < 2 * halfH) pv.surface->DrawLine(0, row, 2 * halfW, row, 150, 0, 0);
}

namespace {

void PaintMappingFrame(EditorViews& editor, int view, int erase) {
  if (editor.mappingState.currentMapping == nullptr) return;
  const char* type = editor.mappingState.currentMapping->TypeName();
  if (type == nullptr) return;
  CG_MappingEditorModule* module = nullptr;
  for (CG_MappingEditorModule& m : editor.mappingModules) {
    if (m.keyword == type) {
      module = &m;
      break;
    }
  }
  if (module != nullptr) module->DrawFrame(editor.self, view, *editor.mappingState.currentMapping, erase);
}

}  // namespace

void EditorViews::ShowMappingFrame(int view) { PaintMappingFrame(*this, view, 0); }

void EditorViews::HideMappingFrame(int view) { PaintMappingFrame(*this, view, 1); }
