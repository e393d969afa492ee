// Grid snapping and the redraw of the Preview views from the camera in use.

#include <cmath>

#include "editor/document/graphic_editor.h"

void CG_GraphicEditor::SnapToGrid(Point3D& point) const {
  if (options.UseGrid == 0) return;
  const double d = options.GridDim;
  // A spacing of 0 (or one that is not a number) has no grid to snap to.
  if (d == 0.0 || !std::isfinite(d)) return;
  point = Point3D(std::floor(point.x / d) * d, std::floor(point.y / d) * d, std::floor(point.z / d) * d);
}

void CG_GraphicEditor::RedrawAll() {
  CG_GraphicObject* camera = scene.GetCurrentCamera();
  if (camera == nullptr) return;
  CG_ViewReference view = scene.GetViewReference();
  if (camera->GetView(view) != 0) scene.SetViewReference(view);
  RepaintPreviewViews();
}

void CG_GraphicEditor::RedrawIfCurrent(const CG_GraphicObject* object) {
  if (object != nullptr && object == scene.GetCurrentCamera()) RedrawAll();
}
