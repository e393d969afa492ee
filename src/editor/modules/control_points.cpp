/*
 * Implements the shared control-point helpers: the plane view's pixel mapping with the wrapper
 * composed in, the square marker, the status text, and the replacement of a point's shown
 * coordinates.
 */
#include "editor/modules/control_points.h"

#include <algorithm>
#include <string>

#include "editor/requests/graphic_editor.h"

namespace zavo {

bool ControlPointView(const CG_GraphicEditor& editor, int view, const Transformation* wrapper,
                      PlaneViewPixels& out) {
  if (!FitPlaneView(editor, view, out)) return false;
  if (wrapper != nullptr) out.mapping = out.mapping.Times(*wrapper);
  return true;
}

void DrawControlMarker(CG_GraphicEditor& editor, int view, int x, int y, int erase, int r, int g, int b) {
  if (view < 0 || view > 3 || editor.views.image[view] == nullptr) return;
  if (erase != 0) editor.GetBackgroundColor(r, g, b);
  // A point far outside the view is brought nearer first, so that the
  // corners cannot overflow; its marker is off the view either way.
  constexpr int kFar = 1 << 24;
  x = std::clamp(x, -kFar, kFar);
  y = std::clamp(y, -kFar, kFar);
  // Clamping markSize to at least 1 keeps k at 0 or more. For example, markSize 3 gives k 2, a
  // square spanning 5 pixels on each side.
  const int k = std::clamp(editor.views.markSize, 1, kFar) - 1;
  CG_WireFrameImage& surface = *editor.views.image[view];
  surface.DrawLine(x - k, y - k, x + k, y - k, r, g, b);
  surface.DrawLine(x + k, y - k, x + k, y + k, r, g, b);
  surface.DrawLine(x + k, y + k, x - k, y + k, r, g, b);
  surface.DrawLine(x - k, y + k, x - k, y - k, r, g, b);
}

void ShowControlIndex(CG_GraphicEditor& editor, int index) {
  editor.Status(("Control n. " + std::to_string(index)).c_str());
}

Point3D WithShownAxes(const Point3D& point, const Point3D& q, int horizontal, int vertical) {
  double p[3] = {point.x, point.y, point.z};
  const double from[3] = {q.x, q.y, q.z};
  // Axis indices are 0 for x, 1 for y and 2 for z, and the coordinate on the third axis is kept;
  // horizontal 0 with vertical 2 keeps point.y.
  p[horizontal] = from[horizontal];
  p[vertical] = from[vertical];
  return {p[0], p[1], p[2]};
}

}  // namespace zavo
