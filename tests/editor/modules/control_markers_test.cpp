// Where the control-point modules draw their markers, in which colours, and
// how they take them away again.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control_point_fixture.h"
#include "models/core/transf.h"

namespace zavo::test {
namespace {

// Returns the forward transformation of the named object when it is a transf, and null for a plain
// object such as "line" or "quad". DrawSelection takes it as its last argument.
const Transformation* WrapperOf(ControlPointDocument& doc, const char* name) {
  auto* wrapper = dynamic_cast<GTransf*>(doc.editor->scene.FindObject(name));
  return wrapper != nullptr ? &wrapper->Forward() : nullptr;
}

TEST(ControlMarkers, APointShowsAtThePixelOfItsPlaneView) {
  struct Case {
    const char* what;
    bool mesh;          // the quad's point 0; else a one-point polyline at p
    Point3D p;
    const char* step;   // a transf around the object, or null
    int view, width, height, invertY;
    int x, y;           // -1: the view shows nothing
    bool off = false;   // the view is switched off
  };
  // Under the fixture's mapping, top column 10 x + 100 gives 113.4, so 113, and row 10 y + 50
  // gives 77.1, so 77. Under InvertY the row becomes 22. Side gives 127 and 44 (50 - 5.2). At x =
  // -10.04 the column is -0.4, which truncates to 0. A step of t(5, 0, 0) moves the polyline to
  // column 163, but the quad stays at (73, 67).
  const Case cases[] = {
      {"top", false, {1.34, 2.71, 0.52}, nullptr, 0, 200, 100, 0, 113, 77},
      {"top of odd size: the halves are 100 and 50", false, {1.34, 2.71, 0.52}, nullptr, 0, 201, 101, 0, 113, 77},
      {"top under InvertY", false, {1.34, 2.71, 0.52}, nullptr, 0, 200, 100, 1, 113, 22},
      {"side: y across, z up", false, {1.34, 2.71, 0.52}, nullptr, 1, 200, 100, 0, 127, 44},
      {"front: x across, z up", false, {1.34, 2.71, 0.52}, nullptr, 2, 200, 100, 0, 113, 44},
      {"left of the window the column truncates toward zero", false, {-10.04, 2.71, 0.52}, nullptr, 0, 200, 100, 0,
       0, 77},
      {"a curve in a transf shows its points moved", false, {1.34, 2.71, 0.52}, "t ( 5 , 0 , 0 );", 0, 200, 100, 0,
       163, 77},
      {"a patch model shows its own coordinates", true, {}, nullptr, 0, 200, 100, 0, 73, 67},
      {"a patch model in a transf as well", true, {}, "t ( 5 , 0 , 0 );", 0, 200, 100, 0, 73, 67},
      {"a view of no size", false, {1.34, 2.71, 0.52}, nullptr, 0, 0, 0, 0, -1, -1},
      {"a view that is off", false, {1.34, 2.71, 0.52}, nullptr, 1, 200, 100, 0, -1, -1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ControlPointDocument doc;
    doc.editor->options.InvertY = c.invertY;
    // Indexed by the view number: 0 top, 1 side, 2 front.
    RasterWireFrameImage* views[3] = {&doc.top, &doc.side, &doc.front};
    views[c.view]->Resize(c.width, c.height);
    // Mode 0 switches the view off.
    if (c.off) doc.editor->views.mode[c.view] = 0;
    // With a step, the selected object is the wrapper "moved"; Inner then finds the wrapped
    // object.
    const char* name = c.step != nullptr ? "moved" : c.mesh ? "quad" : "line";
    CG_ObjectEditorModule* module = nullptr;
    CG_ESelectionStatus* status = nullptr;
    if (c.mesh) {
      doc.ReadQuad(c.step);
      module = doc.mesh;
      status = &doc.SelectMesh(name);
    } else {
      doc.ReadPolyline({c.p}, c.step);
      module = doc.curve;
      status = &doc.SelectCurve(name, *doc.curve);
    }
    // Whitening first makes any remaining ink come only from this drawing.
    doc.Whiten();
    module->DrawSelection(*doc.editor, doc.Item(name), doc.Inner(name), status, 0, 0, WrapperOf(doc, name));
    if (c.x < 0) {
      EXPECT_EQ(InkedPixels(*views[c.view]), 0);
    } else {
      // (75, 75, 0) is the colour of a point that is neither current nor marked.
      EXPECT_EQ(MarkerAt(*views[c.view], c.x, c.y), (RasterPixel{75, 75, 0}));
    }
    // The Preview never shows control points.
    EXPECT_EQ(InkedPixels(doc.preview), 0);
  }
}

TEST(ControlMarkers, CurveMarkersTellTheCurrentAndTheMarkedPoints) {
  ControlPointDocument doc;
  doc.ReadPolyline({{-6.27, -3.14, 0.3}, {-3.52, 2.45, 0.3}, {0.61, -1.38, 0.3}, {3.83, 2.92, 0.3}, {7.16, -2.57, 0.3}});
  CG_EGenericCurveSelectionStatus& status = doc.SelectCurve("line", *doc.curve);
  status.current = 2;
  status.marked.SetSize(1);
  status.marked[0] = 4;
  doc.Whiten();
  doc.curve->DrawSelection(*doc.editor, doc.Item("line"), doc.Inner("line"), &status, 0, 0, nullptr);
  const RasterPixel other{75, 75, 0};
  // The current point 2 is bright red, the marked point 4 dark red, and the rest (75, 75, 0).
  const RasterPixel expected[5] = {other, other, {255, 0, 0}, other, {150, 0, 0}};
  // Top pixels by the fixture's mapping: point 0 gives column 10 · -6.27 + 100 = 37.3, so 37, and
  // row 10 · -3.14 + 50 = 18.6, so 18.
  const int columns[5] = {37, 64, 106, 138, 171};
  const int rows[5] = {18, 74, 36, 79, 24};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(MarkerAt(doc.top, columns[i], rows[i]), expected[i]);
  }
  // Erasing, also in the invert mode, draws the same outlines in the
  // background colour.
  doc.editor->options.Background[0] = 0.2;
  doc.editor->options.Background[1] = 0.4;
  doc.editor->options.Background[2] = 0.6;
  // The background 0.2, 0.4, 0.6 scales by 255 to (51, 102, 153) at every marker, in modes 1 and 2
  // alike.
  for (int mode : {1, 2}) {
    SCOPED_TRACE(mode);
    doc.curve->DrawSelection(*doc.editor, doc.Item("line"), doc.Inner("line"), &status, 0, mode, nullptr);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(MarkerAt(doc.top, columns[i], rows[i]), (RasterPixel{51, 102, 153}));
  }
}

TEST(ControlMarkers, PatchMarkersShowEveryPointOrOnlyTheCurrentOne) {
  // Top pixels of the quad's points.
  const int columns[4] = {73, 86, 131, 142};
  const int rows[4] = {67, 25, 27, 69};
  for (int showAll : {1, 0}) {
    SCOPED_TRACE(showAll);
    ControlPointDocument doc;
    doc.ReadQuad();
    doc.mesh->showAll = showAll;
    CG_EGenericPModelSelectionStatus& status = doc.SelectMesh();
    status.current = 1;
    doc.Whiten();
    doc.mesh->DrawSelection(*doc.editor, doc.Item("quad"), doc.Inner("quad"), &status, 0, 0, nullptr);
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      // The current point 1 is red in both passes. The other points get markers only while showAll
      // is set.
      const RasterPixel expected = i == 1 ? RasterPixel{255, 0, 0} : showAll != 0 ? RasterPixel{75, 75, 0} : kNoMarker;
      EXPECT_EQ(MarkerAt(doc.top, columns[i], rows[i]), expected);
    }
    // A module that does not edit control points draws nothing.
    doc.Whiten();
    // With canEdit at 0, nothing is drawn and NewSelectionStatus returns null.
    doc.mesh->canEdit = 0;
    doc.mesh->DrawSelection(*doc.editor, doc.Item("quad"), doc.Inner("quad"), &status, 0, 0, nullptr);
    EXPECT_EQ(InkedPixels(doc.top), 0);
    EXPECT_EQ(doc.mesh->NewSelectionStatus(), nullptr);
  }
}

}  // namespace
}  // namespace zavo::test
