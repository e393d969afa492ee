/*
 * Builds scenes for the view tests. MakeCurveShape places points on a circle. The ViewTest methods
 * put a recording raster surface into a view, add or read objects into the editor's scene, and
 * give each object an item in the active layer. They then read an item's projected segments back
 * as text.
 */
#include "view_fixtures.h"

#include <cmath>

#include "editor/document/layers.h"
#include "scene/view_reference.h"

namespace zavo::test {

std::unique_ptr<TestShape> MakeCurveShape(const char* name, int n, double r, bool closed) {
  auto shape = std::make_unique<TestShape>(name);
  const double pi = std::acos(-1.0);
  for (int k = 0; k < n; ++k) {
    // The angle step is 2π/n. With n = 4 and r = 1 the points are about (1,0), (0,1), (-1,0) and
    // (0,-1); n ≤ 0 gives no points.
    const double a = 2 * pi * k / n;
    shape->points.push_back({r * std::cos(a), r * std::sin(a), 0.0});
  }
  shape->curve = true;
  shape->open = !closed;
  return shape;
}

RecordingWireFrameImage& ViewTest::SetView(int view, int mode, int width, int height) {
  // The fixture owns the surface, so setting the same view again replaces and frees the previous
  // one.
  surfaces[view] = std::make_unique<RecordingWireFrameImage>(width, height);
  editor->SetView(view, surfaces[view].get(), mode);
  return *surfaces[view];
}

CG_SceneEditorItem* ViewTest::Add(std::unique_ptr<CG_GraphicObject> object) {
  // The raw pointer is taken before the move, because the scene owns the object afterwards.
  CG_GraphicObject* raw = object.get();
  EXPECT_EQ(editor->scene.AddObject(std::move(object)), 1);
  // New items join the active layer, as the editor's own commands do.
  CG_SceneEditorItem* item = editor->CreateItem(raw);
  if (item != nullptr && editor->layerSet.activeLayer != nullptr) editor->layerSet.activeLayer->Add(item);
  return item;
}

void ViewTest::Read(const std::string& text) {
  // The scene text must end with a line holding ".", so it is appended here.
  std::istringstream in(text + "\n.\n");
  ASSERT_EQ(editor->scene.Get(in), 1) << editor->scene.GetErrorMessage();
  for (CG_GraphicObject& object : editor->scene.GetObjects()) {
    // Objects that already have an item are skipped, so reading twice does not give one object two
    // items.
    if (editor->FindItem(&object) != nullptr) continue;
    CG_SceneEditorItem* item = editor->CreateItem(&object);
    if (item != nullptr && editor->layerSet.activeLayer != nullptr) editor->layerSet.activeLayer->Add(item);
  }
}

CG_SceneEditorItem* ViewTest::ItemOf(const char* name) {
  return editor->FindItem(editor->scene.FindObject(name));
}

std::vector<std::string> ViewTest::Segments(const CG_SceneEditorItem& item, int view, long part) {
  std::vector<std::string> out;
  // A part index past the item's part count gives an empty list instead of an out-of-range access.
  if (item.segments[view].Count() <= static_cast<std::uint32_t>(part)) return out;
  const SegmentList& list = item.segments[view][static_cast<std::uint32_t>(part)];
  for (long k = 0; k < list.Size(); ++k) {
    const mvert& s = list[k];
    out.push_back(std::to_string(s.x1) + " " + std::to_string(s.y1) + " " + std::to_string(s.x2) + " " +
                  std::to_string(s.y2));
  }
  return out;
}

void ViewTest::LookDownZ(int dimx, int dimy) {
  const CG_ViewReference view({0, 0, 0}, {0, 0, 10}, {0, 0, 1}, {0, 1, 0}, 1, -1, 1, -1, 1, 1, -100, 0, 0);
  editor->scene.SetViewReference(view);
  // Clears the camera object, so the scene's view record set just above is what defines the view.
  editor->SetCameraInUse(nullptr);
  editor->scene.GetParam().dimx = dimx;
  editor->scene.GetParam().dimy = dimy;
}

}  // namespace zavo::test
