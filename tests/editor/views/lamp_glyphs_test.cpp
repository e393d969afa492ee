// Lamps in the parallel views: the cross, the shape of the lamp's editor
// module, and a transform lamp drawn through its matrix and left whole.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "editor/requests/graphic_editor.h"
#include "editor_fakes.h"
#include "models/core/point_lamp.h"
#include "models/core/transf_lamp.h"

namespace zavo::test {
namespace {

// A lamp module whose lamps have a shape of two segments about the lamp.
class ShapeModule : public FakeLampModule {
public:
  // The fake module is given its class name so that tests can tell it apart.
  ShapeModule() : FakeLampModule("ShapeModule") {}
  int HasShape() override { return hasShape; }
  // Yields two segments, horizontal from x-1 to x+1 and vertical from y+1 to y+2.5 about the lamp.
  // Setting fail makes it throw, so a test can check the lamp after an exception.
  void GetShape(CG_GraphicEditor&, CG_LightSource& lamp, Seq<Point3D>& points) override {
    if (fail) throw std::runtime_error("no shape");
    const Point3D p = lamp.Position();
    // Resize comes first, because the four slots are filled by index.
    points.Resize(4);
    points[0] = Point3D(p.x - 1, p.y, p.z);
    points[1] = Point3D(p.x + 1, p.y, p.z);
    points[2] = Point3D(p.x, p.y + 1, p.z);
    points[3] = Point3D(p.x, p.y + 2.5, p.z);
  }
  int hasShape = 1;
  bool fail = false;
};

// Serialises the lamp, so before and after can be compared as text.
std::string Written(const CG_LightSource& lamp) {
  std::ostringstream out;
  lamp.Write(out);
  return out.str();
}

class LampGlyphs : public ::testing::Test {
protected:
  LampGlyphs() : editor(CG_GraphicEditor::Create(0)) {
    fakes.AttachTo(*editor);
    editor->SetView(0, &surface, 2);
  }

  std::unique_ptr<GPointLamp> PointLamp(const char* name, Point3D at) {
    CG_PointLampDescription d;
    d.pos = at;
    return std::make_unique<GPointLamp>(name, nullptr, d);
  }
  // The "pointlamp" keyword makes the editor pick this module for point lamps.
  ShapeModule& AddShapeModule() {
    auto* module = new ShapeModule;
    module->keyword = "pointlamp";
    editor->lampModules.Append(module);
    return *module;
  }

  std::unique_ptr<CG_GraphicEditor> editor;
  EditorFakes fakes;
  RecordingWireFrameImage surface{200, 100};
};

TEST_F(LampGlyphs, CrossAtTheLampOnlyInParallelViews) {
  // The window -10..10 fitted to 200 x 100; its centre is pixel (100, 50).
  auto lamp = PointLamp("l1", Point3D(0, 0, 0));
  struct Case {
    int mode;
    int erase;
    std::vector<std::string> calls;
  };
  // Modes 2 and 4 draw a cross of ±4 pixels about (100, 50); modes 1 and 0 draw nothing. Erasing
  // redraws the same lines in the background colour: 0.5 and 0.25 times 255, truncated, give 127
  // and 63.
  const Case cases[] = {
      {2, 0, {"DrawLine 96 46 104 54 255 0 0", "DrawLine 104 46 96 54 255 0 0"}},
      {2, 1, {"DrawLine 96 46 104 54 127 255 63", "DrawLine 104 46 96 54 127 255 63"}},
      {4, 0, {"DrawLine 96 46 104 54 255 0 0", "DrawLine 104 46 96 54 255 0 0"}},
      {1, 0, {}},
      {0, 0, {}},
  };
  editor->options.Background[0] = 0.5;
  editor->options.Background[2] = 0.25;
  for (const Case& c : cases) {
    // The trace is mode*10+erase, e.g. 21 for erasing in mode 2.
    SCOPED_TRACE(c.mode * 10 + c.erase);
    editor->SetView(0, &surface, c.mode);
    surface.calls.clear();
    if (c.erase != 0) {
      editor->EraseLampGlyphInView(0, lamp.get());
    } else {
      editor->DrawLampGlyphInView(0, lamp.get());
    }
    EXPECT_EQ(surface.calls, c.calls);
  }
  // The stored window stays as it was.
  EXPECT_EQ(editor->views.box[0][1], -10.0);
  EXPECT_EQ(editor->views.box[0][4], 10.0);
}

// Mode 2 and mode 4 views each get two cross lines and two shape lines; the mode 1 view gets none.
// Erasing must give back the untouched white buffers.
TEST_F(LampGlyphs, DrawingAndErasingInAllViewsRestoresThePicture) {
  RecordingWireFrameImage front(120, 80), preview(120, 80);
  editor->SetView(1, &front, 4);
  editor->SetView(2, &preview, 1);
  auto lamp = PointLamp("l1", Point3D(2.35, -1.7, 3.05));
  AddShapeModule();
  editor->DrawLampGlyph(lamp.get());
  EXPECT_EQ(surface.calls.size(), 4U);
  EXPECT_EQ(front.calls.size(), 4U);
  EXPECT_TRUE(preview.calls.empty());
  editor->EraseLampGlyph(lamp.get());
  const RasterWireFrameImage white(200, 100);
  EXPECT_EQ(surface.image.Buffer(), white.Buffer());
  EXPECT_EQ(front.image.Buffer(), RasterWireFrameImage(120, 80).Buffer());
}

// Worked example: shape points (-1, 0) and (1, 0) map to columns 90 and 110 on row 50. y = 1 and y
// = 2.5 map to rows 60 and 75. The shape lines use colour 180 0 0.
TEST_F(LampGlyphs, ShapeLinesFollowTheCross) {
  ShapeModule& module = AddShapeModule();
  auto lamp = PointLamp("l1", Point3D(0, 0, 0));
  editor->DrawLampGlyphInView(0, lamp.get());
  // One world unit is 10 pixels; larger y lower (InvertY 0).
  EXPECT_EQ(surface.calls,
            (std::vector<std::string>{"DrawLine 96 46 104 54 255 0 0", "DrawLine 104 46 96 54 255 0 0",
                                      "DrawLine 90 50 110 50 180 0 0", "DrawLine 100 60 100 75 180 0 0"}));
  surface.calls.clear();
  // When the module reports no shape, only the two cross lines are drawn.
  module.hasShape = 0;
  editor->DrawLampGlyphInView(0, lamp.get());
  EXPECT_EQ(surface.calls.size(), 2U);
}

// A transform lamp that translates by 2 in x around an inner point lamp at the origin. release
// hands the inner lamp to the description, and ownsLamp is set to 1.
TEST_F(LampGlyphs, TransformLampShapeGoesThroughItsMatrixAndTheLampStaysWhole) {
  ShapeModule& module = AddShapeModule();
  CG_TransfLampDescription d;
  d.steps.Append(new lt_Data(kStepTranslate, 2, 0, 0));
  d.lamp = PointLamp("inner", Point3D(0, 0, 0)).release();
  d.ownsLamp = 1;
  GTransfLamp lamp("moved", nullptr, d);
  const std::string before = Written(lamp);
  editor->DrawLampGlyphInView(0, &lamp);
  // The inner lamp's shape about its own origin, moved by 2 in x: 20 pixels.
  EXPECT_EQ(surface.calls,
            (std::vector<std::string>{"DrawLine 116 46 124 54 255 0 0", "DrawLine 124 46 116 54 255 0 0",
                                      "DrawLine 110 50 130 50 180 0 0", "DrawLine 120 60 120 75 180 0 0"}));
  // Drawing must leave the lamp as it was, in both its written form and its position.
  EXPECT_EQ(Written(lamp), before);
  EXPECT_EQ(lamp.Position().x, 2.0);

  // GetShape now throws. The exception leaves DrawLampGlyphInView, and the lamp must still be
  // whole afterwards.
  module.fail = true;
  EXPECT_THROW(editor->DrawLampGlyphInView(0, &lamp), std::runtime_error);
  EXPECT_EQ(Written(lamp), before);
  EXPECT_EQ(lamp.Position().x, 2.0);
}

}  // namespace
}  // namespace zavo::test
