// Zooming and re-centring a view, and the world-to-pixel mapping of a plane
// view.

#include "editor/views/editor_views.h"
#include "editor/views/plane_view_pixels.h"

int EditorViews::SetViewCenter(int view, double fx, double fy) {
  Point3D p;
  int a = 0, b = 1, flip = 0;
  if (ViewFractionToWorld(view, fx, fy, p, a, b, flip) == 0) return 0;
  const double centre[3] = {p.x, p.y, p.z};
  double* box = views.box[view];
  for (int k = 0; k < 3; ++k) {
    const double half = (box[k + 3] - box[k]) / 2;
    box[k] = centre[k] - half;
    box[k + 3] = centre[k] + half;
  }
  return 1;
}

namespace {

// The box of a view scaled by factor about its centre on all three axes.
void ScaleBox(double box[6], double factor) {
  for (int k = 0; k < 3; ++k) {
    const double c = (box[k] + box[k + 3]) / 2;
    const double e = (box[k + 3] - box[k]) / 2;
    box[k] = c - e * factor;
    box[k + 3] = c + e * factor;
  }
}

}  // namespace

int EditorViews::ZoomActiveView(double factor) {
  if (views.active < 0 || views.active > 3) return 0;
  ScaleBox(views.box[views.active], factor);
  ShowViewAnew(views.active);
  return 1;
}

int EditorViews::ZoomIn() { return ZoomActiveView(0.5); }

int EditorViews::ZoomOut() { return ZoomActiveView(2.0); }

// ---- World and pixels of a plane view ----

int EditorViews::WorldToViewPoint(int view, Transformation& transformation) {
  zavo::PlaneViewPixels pv;
  if (!zavo::FitPlaneView(*this, view, pv)) return 0;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) transformation[i][j] = pv.mapping.m[i][j];
  }
  return 1;
}

int EditorViews::WorldToPixel(int view, const Point3D& point, int& x, int& y) {
  zavo::PlaneViewPixels pv;
  if (!zavo::FitPlaneView(*this, view, pv)) return 0;
  x = pv.Column(point);
  y = pv.Row(point);
  return 1;
}
