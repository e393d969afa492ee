/*
 * Draws the frame of the editor's current texture mapping in plane views and lets the user drag
 * its centre or axis tips with two mouse steps. Each handle's world point goes through
 * PlaneViewPixels to a pixel. EditInViews picks the handle nearest a release and arms a point
 * input whose press callback runs MoveHandle. MoveHandle uses the editor saved in editor_ by the
 * earlier EditInViews, so that call must come first. The Create overrides each return a default
 * frame of their mapping type.
 */
#include "editor/modules/mapping_modules.h"

#include <initializer_list>

#include "editor/requests/graphic_editor.h"
#include "editor/modules/control_points.h"
#include "editor/views/plane_view_pixels.h"
#include "scene/mapping.h"

using namespace zavo;

namespace {

struct Pixel {
  int x = 0, y = 0;
};

// The pixels of the mapping's centre and of the tips of its two axes.
struct FramePixels {
  Pixel centre, xTip, yTip;
};

// Column and row of the world point in the fitted view, which may lie off the visible surface.
Pixel PixelOfPoint(const PlaneViewPixels& pixels, const Point3D& p) { return Pixel{pixels.Column(p), pixels.Row(p)}; }

FramePixels ProjectFrame(const PlaneViewPixels& pixels, const CG_MappingMetod& mapping) {
  // The tips are centre plus axis, because assx and assy are stored relative to the centre. Moving
  // the centre therefore carries both tips with it.
  return FramePixels{PixelOfPoint(pixels, mapping.center), PixelOfPoint(pixels, mapping.center + mapping.assx),
                     PixelOfPoint(pixels, mapping.center + mapping.assy)};
}

// Offsets in pixels from an anchor pixel, so one marker shape serves at any position.
struct Stroke {
  int x1, y1, x2, y2;
};

void DrawStrokes(CG_WireFrameImage& surface, Pixel at, std::initializer_list<Stroke> strokes, int r, int g, int b) {
  for (const Stroke& s : strokes) surface.DrawLine(at.x + s.x1, at.y + s.y1, at.x + s.x2, at.y + s.y2, r, g, b);
}

// The triangle below the centre.
void DrawCentreMarker(CG_WireFrameImage& surface, Pixel at, int k, int r, int g, int b) {
  // For k = 3 at (x, y): a base from (x-3, y) to (x+3, y) and sides meeting at (x, y+3).
  DrawStrokes(surface, at, {{-k, 0, k, 0}, {k, 0, 0, k}, {-k, 0, 0, k}}, r, g, b);
}

// The cross at the tip of the first axis; its strokes run one pixel past
// their far corners.
void DrawXMarker(CG_WireFrameImage& surface, Pixel at, int k, int r, int g, int b) {
  DrawStrokes(surface, at, {{-k, -k, k + 1, k + 1}, {-k, k, k + 1, -k - 1}}, r, g, b);
}

// The Y at the tip of the second axis.
void DrawYMarker(CG_WireFrameImage& surface, Pixel at, int k, int r, int g, int b) {
  DrawStrokes(surface, at, {{-k, -k, 0, 0}, {k, -k, 0, 0}, {0, k, 0, 0}}, r, g, b);
}

// Modes 2 to 4 are the plane views; the other modes get no frame.
bool IsPlaneViewMode(int mode) { return mode >= 2 && mode <= 4; }

}  // namespace

void CG_GenericMappingEditorModule::DrawFrame(CG_GraphicEditor& editor, int view, CG_MappingMetod& mapping,
                                              int erase) {
  PlaneViewPixels pixels;
  // FitPlaneView fails outside a plane view or for a view of no size, and then nothing is drawn.
  if (!FitPlaneView(editor, view, pixels)) return;
  const FramePixels frame = ProjectFrame(pixels, mapping);
  int lr = 255, lg = 255, lb = 0;
  int mr = 0, mg = 100, mb = 0;
  // Erasing redraws the very same strokes in the background colour, so it removes only what this
  // frame drew, at the positions it had when drawn.
  if (erase != 0) {
    editor.GetBackgroundColor(lr, lg, lb);
    mr = lr, mg = lg, mb = lb;
  }
  CG_WireFrameImage& surface = *pixels.surface;
  const int k = editor.views.markSize;
  surface.DrawLine(frame.centre.x, frame.centre.y, frame.xTip.x, frame.xTip.y, lr, lg, lb);
  surface.DrawLine(frame.centre.x, frame.centre.y, frame.yTip.x, frame.yTip.y, lr, lg, lb);
  DrawCentreMarker(surface, frame.centre, k, mr, mg, mb);
  DrawXMarker(surface, frame.xTip, k, mr, mg, mb);
  DrawYMarker(surface, frame.yTip, k, mr, mg, mb);
}

int CG_GenericMappingEditorModule::EditInViews(CG_GraphicEditor& editor, int view, int x, int y) {
  // Stored before any check, so even a release that arms nothing changes which editor the move
  // callbacks will use.
  editor_ = &editor;
  PlaneViewPixels pixels;
  if (editor.mappingState.currentMapping == nullptr || !FitPlaneView(editor, view, pixels)) return 1;
  const FramePixels frame = ProjectFrame(pixels, *editor.mappingState.currentMapping);
  const auto near = [&](Pixel p) { return editor.NearInPixels(x, y, p.x, p.y) != 0; };
  void (CG_GenericMappingEditorModule::*action)(int, int, int) = nullptr;
  const char* status = nullptr;
  // The handles are tried in this order and the first near one wins, so when the centre and a tip
  // land on the same pixel the centre moves.
  if (near(frame.centre)) {
    action = &CG_GenericMappingEditorModule::MoveMappingCenter;
    status = "Move center";
  } else if (near(frame.xTip)) {
    action = &CG_GenericMappingEditorModule::MoveMappingAssx;
    status = "Move assx";
  } else if (near(frame.yTip)) {
    action = &CG_GenericMappingEditorModule::MoveMappingAssy;
    status = "Move assy";
  } else {
    return 1;
  }
  // The press callback calls the chosen member through the captured this, so this module must
  // outlive the armed input. Motion is ignored, so nothing follows the pointer.
  editor.BeginModulePointInput([this, action](int v, int px, int py) { (this->*action)(v, px, py); },
                               &CG_GenericMappingEditorModule::IgnoreMappingMotion, status);
  return 1;
}

void CG_GenericMappingEditorModule::MoveMappingCenter(int view, int x, int y) { MoveHandle(Handle::kCenter, view, x, y); }
void CG_GenericMappingEditorModule::MoveMappingAssx(int view, int x, int y) { MoveHandle(Handle::kAssx, view, x, y); }
void CG_GenericMappingEditorModule::MoveMappingAssy(int view, int x, int y) { MoveHandle(Handle::kAssy, view, x, y); }

void CG_GenericMappingEditorModule::IgnoreMappingMotion(int, int, int) {}

void CG_GenericMappingEditorModule::MoveHandle(Handle handle, int view, int x, int y) {
  // With no editor remembered there is nothing to end, so the armed input is left as it is.
  if (editor_ == nullptr) return;
  CG_GraphicEditor& editor = *editor_;
  CG_MappingMetod* mapping = editor.mappingState.currentMapping.get();
  Point3D q;
  int horizontal = 0, vertical = 1, flip = 0;
  // A press outside views 0 to 3, or one that does not map to a world point, moves nothing, but
  // still ends the input below.
  if (mapping != nullptr && view >= 0 && view <= 3 &&
      editor.ViewPointToWorld(view, x, y, q, horizontal, vertical, flip) != 0) {
    const Point3D start = handle == Handle::kCenter ? mapping->center
                          : handle == Handle::kAssx ? mapping->center + mapping->assx
                                                    : mapping->center + mapping->assy;
    // Only the two axes shown by the pressed view take the pointer's values; the third keeps the
    // handle's old one. Example: centre (1, 1, 0), assx (1, 0, 0), a top-view press at (3, 2)
    // gives a tip (3, 2, 0), so assx becomes (2, 1, 0).
    const Point3D moved = WithShownAxes(start, q, horizontal, vertical);
    for (int v = 0; v < 4; ++v) {
      // Erasing must happen before the change, because erasing draws at the frame's current
      // pixels. Erasing after would leave the old frame on screen.
      if (IsPlaneViewMode(editor.views.mode[v])) editor.HideMappingFrame(v);
    }
    if (handle == Handle::kCenter) mapping->center = moved;
    // Tips are stored as differences from the centre, so the new axis is the moved tip minus the
    // current centre.
    if (handle == Handle::kAssx) mapping->assx = moved - mapping->center;
    if (handle == Handle::kAssy) mapping->assy = moved - mapping->center;
    for (int v = 0; v < 4; ++v) {
      if (IsPlaneViewMode(editor.views.mode[v])) editor.ShowMappingFrame(v);
    }
  }
  // Reached for every press with a remembered editor, so one press ends the armed move whether or
  // not a handle moved.
  editor.EndModulePointInput();
}

namespace {

// The default frame, unit axes, scales 1, as a mapping of type M.
template <class M>
std::unique_ptr<CG_MappingMetod> DefaultMapping() {
  // Every mapping type starts from the same frame; only the class differs.
  return std::make_unique<M>(Point3D{0, 0, 0}, Point3D{1, 0, 0}, Point3D{0, 1, 0}, 1.0, 1.0);
}

}  // namespace

std::unique_ptr<CG_MappingMetod> CG_PlanarMappingEditorModule::Create(CG_GraphicEditor&) {
  return DefaultMapping<CG_PlanarMapping>();
}

std::unique_ptr<CG_MappingMetod> CG_SphericalMappingEditorModule::Create(CG_GraphicEditor&) {
  return DefaultMapping<CG_SphericalMapping>();
}

std::unique_ptr<CG_MappingMetod> CG_CylindricMappingEditorModule::Create(CG_GraphicEditor&) {
  return DefaultMapping<CG_CilindricMapping>();
}
