/*
 * Fills a PlaneViewPixels for one view, or leaves it as it was: it rejects views that are not
 * plane views and surfaces with no size, then takes the half sizes, the view's axes and flip, and
 * maps a copy of the stored window, fitted to the surface, onto -1..1.
 */
#include "editor/views/plane_view_pixels.h"

#include "editor/views/editor_views.h"

namespace zavo {

bool FitPlaneView(const EditorViews& editor, int view, PlaneViewPixels& out) {
  if (view < 0 || view > 3) return false;
  const int mode = editor.views.mode[view];
  CG_WireFrameImage* surface = editor.views.image[view];
  if (mode < 2 || mode > 4 || surface == nullptr) return false;
  const int width = surface->GetWidth();
  const int height = surface->GetHeight();
  if (width < 1 || height < 1) return false;
  PlaneViewPixels p;
  p.surface = surface;
  p.halfW = width / 2;
  p.halfH = height / 2;
  int flip = 0;
  editor.GetViewAxes(mode, p.hAxis, p.vAxis, flip);
  p.sign = flip != 0 ? -1.0 : 1.0;
  double window[6];
  for (int k = 0; k < 6; ++k) window[k] = editor.views.box[view][k];
  EditorViews::FitWindowToView(window, p.halfW, p.halfH, p.hAxis, p.vAxis);
  p.mapping = ParallelMapping(window);
  // The result is copied out only here, so every false return above leaves out untouched.
  out = p;
  return true;
}

}  // namespace zavo
