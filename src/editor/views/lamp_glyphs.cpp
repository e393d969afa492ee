// Lamps in the Top, Side and Front views: a cross at the lamp's position and
// the shape its lamp editor module gives, placed afresh at every drawing.

#include "editor/views/editor_views.h"
#include "editor/document/transform_wrapping.h"
#include "editor/views/plane_view_pixels.h"
#include "editor/views/view_mapping.h"

namespace {

// Draws the lamp module's shape as separate segments from consecutive point pairs, each point
// passed through M and then to pixels. The pen is the fixed colour 180, 0, 0, or the background
// colour when erasing. Rows use sign so that a flipped vertical axis is mirrored.
void ShapeLines(EditorViews& editor, CG_LightSource& lamp, CG_WireFrameImage& surface,
                const zavo::ViewMatrix& M, int hAxis, int vAxis, double sign, int halfW, int halfH, int erase) {
  CG_LampEditorModule* module = editor.FindLampModule(lamp.Keyword());
  // A lamp keyword with no module, or a module without a shape, draws nothing.
  if (module == nullptr || module->HasShape() == 0) return;
  Seq<Point3D> points;
  module->GetShape(editor.self, lamp, points);
  int r = 180, g = 0, b = 0;
  if (erase != 0) editor.GetBackgroundColor(r, g, b);
  const std::uint32_t n = points.Count();
  // The points pair as 0-1, 2-3 and so on, and an odd last point is dropped. For example, five
  // points give two segments.
  for (std::uint32_t i = 0; i + 1 < n; i += 2) {
    const Point3D& p = points[i];
    const Point3D& q = points[i + 1];
    surface.DrawLine(zavo::PixelOf(M.Row(hAxis, p), halfW), zavo::PixelOf(sign * M.Row(vAxis, p), halfH),
                     zavo::PixelOf(M.Row(hAxis, q), halfW), zavo::PixelOf(sign * M.Row(vAxis, q), halfH), r, g,
                     b);
  }
}

}  // namespace

void EditorViews::DrawLampShape(CG_LightSource* lamp, int view, const zavo::ViewMatrix& M, int halfW,
                                     int halfH, int erase) {
  // A view index outside 0..3, or a view with no surface, is skipped.
  if (lamp == nullptr || view < 0 || view > 3 || views.image[view] == nullptr) return;
  int hAxis = 0, vAxis = 1, flip = 0;
  GetViewAxes(views.mode[view], hAxis, vAxis, flip);
  const double sign = flip != 0 ? -1.0 : 1.0;
  auto* wrapper = dynamic_cast<GTransfLamp*>(lamp);
  if (wrapper == nullptr) {
    ShapeLines(*this, *lamp, *views.image[view], M, hAxis, vAxis, sign, halfW, halfH, erase);
    return;
  }
  // Forward is multiplied on the right, so a shape point in the inner lamp's space passes through
  // the wrapper's transform before the view mapping.
  const zavo::ViewMatrix moved = M.Times(wrapper->Forward());
  InnerLampLoan loan(*wrapper);
  // The shape is drawn only when the loan yields an inner lamp. Otherwise the wrapped lamp gets no
  // shape at all.
  if (loan.Lamp() != nullptr) {
    ShapeLines(*this, *loan.Lamp(), *views.image[view], moved, hAxis, vAxis, sign, halfW, halfH, erase);
  }
}

namespace {

// erase 0 draws and erase 1 erases, with the same geometry. Views for which FitPlaneView fails,
// such as the Preview, get nothing.
void LampGlyph(EditorViews& editor, int view, CG_LightSource* lamp, int erase) {
  zavo::PlaneViewPixels pv;
  if (lamp == nullptr || !zavo::FitPlaneView(editor, view, pv)) return;
  const Point3D at = lamp->Position();
  editor.DrawCrossMarker(view, pv.Column(at), pv.Row(at), erase);
  editor.DrawLampShape(lamp, view, pv.mapping, pv.halfW, pv.halfH, erase);
}

}  // namespace

void EditorViews::DrawLampGlyphInView(int view, CG_LightSource* lamp) { LampGlyph(*this, view, lamp, 0); }

void EditorViews::EraseLampGlyphInView(int view, CG_LightSource* lamp) { LampGlyph(*this, view, lamp, 1); }

// This goes over all four views. Each one that is not a plane view returns early inside LampGlyph.
void EditorViews::DrawLampGlyph(CG_LightSource* lamp) {
  for (int v = 0; v < 4; ++v) DrawLampGlyphInView(v, lamp);
}

void EditorViews::EraseLampGlyph(CG_LightSource* lamp) {
  for (int v = 0; v < 4; ++v) EraseLampGlyphInView(v, lamp);
}
