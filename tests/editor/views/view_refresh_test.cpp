// Painting a whole view: what each kind of view gets and in which order, the
// active-view marker, the axes through the origin and the mapping frame.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/requests/graphic_editor.h"
#include "editor_fakes.h"
#include "models/core/point_lamp.h"

namespace zavo::test {
namespace {

// A mapping of a type that has a frame, and the module that draws it as one
// grey line, so that the frame shows in the surface's call log.
class FramedMapping : public CG_MappingMetod {
public:
  // Map always succeeds with u = v = 0. Only the type name "framed" matters, because it matches
  // the keyword the fixture gives FrameModule.
  int Map(const Point3D&, double& u, double& v) const override {
    u = v = 0;
    return 1;
  }
  void Write(std::ostream&) const override {}
  const char* TypeName() const override { return "framed"; }
};

class FrameModule : public FakeMappingModule {
public:
  FrameModule() : FakeMappingModule("FrameModule") {}
  // Drawing in grey 7 on show and 9 on erase lets the call log tell ShowMappingFrame from
  // HideMappingFrame.
  void DrawFrame(CG_GraphicEditor& editor, int view, CG_MappingMetod&, int erase) override {
    editor.views.image[view]->DrawLine(1, 1, 2, 2, erase != 0 ? 9 : 7, 7, 7);
  }
};

class ViewRefresh : public ::testing::Test {
protected:
  // Each test starts with the fakes attached, FrameModule registered for "framed" mappings, and
  // one point lamp l1 at (3.3, -2.1, 0.7), whose red cross appears in the plane views.
  ViewRefresh() : editor(CG_GraphicEditor::Create(0)) {
    fakes.AttachTo(*editor);
    auto* module = new FrameModule;
    module->keyword = "framed";
    editor->mappingModules.Append(module);
    CG_PointLampDescription at;
    at.pos = Point3D(3.3, -2.1, 0.7);
    editor->scene.AddLight(std::make_unique<GPointLamp>("l1", nullptr, at));
  }

  // Builds the expected title call: the text right-aligned four pixels from the 120-pixel
  // surface's right edge, at y 4. A text 20 pixels wide would start at 96.
  std::string Title(const char* text) {
    int tw = 0, th = 0;
    surface.TextSize(text, tw, th);
    return "DrawText " + std::string(text) + " " + std::to_string(120 - tw - 4) + " 4";
  }

  std::unique_ptr<CG_GraphicEditor> editor;
  EditorFakes fakes;
  RecordingWireFrameImage surface{120, 80};
};

// The 20-unit window across 120 pixels gives 6 pixels per unit on both axes, about the centre (60,
// 40), with truncation. In Top the lamp's x 3.3 gives 79.8, so column 79, and y -2.1 gives row
// 27.4, so row 27. The flipped vertical axis of Side and Front puts z 0.7 at row 35.8, so row 35.
// Each cross spans four pixels each way, and in the plane views the triangle appears only when
// views.active is 0.
TEST_F(ViewRefresh, EachKindOfViewGetsItsDecorationsInOrder) {
  // Default window -10..10 fitted to 120 x 80: the vertical axis spans
  // -6.67..6.67. The lamp at (3.3, -2.1, 0.7).
  const std::string axesTop[] = {"DrawLine 60 0 60 80 150 0 0", "DrawLine 0 40 120 40 150 0 0"};
  const std::string marker = "FillTriangle 0 0 8 0 0 8 0 55 0";
  const std::string frame = "DrawLine 1 1 2 2 7 7 7";
  struct Case {
    const char* name;
    int mode;
    int active;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"Top, active", 2, 0,
       {axesTop[0], axesTop[1], "DrawLine 75 23 83 31 255 0 0", "DrawLine 83 23 75 31 255 0 0", marker, frame,
        Title("Top")}},
      {"Side, not active", 3, 1,
       {axesTop[0], axesTop[1], "DrawLine 43 31 51 39 255 0 0", "DrawLine 51 31 43 39 255 0 0", frame,
        Title("Side")}},
      {"Front, active", 4, 0,
       {axesTop[0], axesTop[1], "DrawLine 75 31 83 39 255 0 0", "DrawLine 83 31 75 39 255 0 0", marker, frame,
        Title("Front")}},
      {"Preview: the camera's name only", 1, 0, {Title("camera")}},
      {"off", 0, 0, {}},
  };
  // Axes and the mapping frame are switched on so every decoration can show; only the plane views
  // get the frame.
  editor->views.showAxes = 1;
  editor->mappingState.mappingEdit = 1;
  editor->mappingState.currentMapping = std::make_unique<FramedMapping>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    editor->SetView(0, &surface, c.mode);
    editor->views.active = c.active;
    surface.calls.clear();
    editor->RefreshView(0);
    EXPECT_EQ(surface.calls, c.calls);
  }
}

TEST_F(ViewRefresh, PreviewWithoutCameraIsTitledPreviewAndViewsWithoutWindowGetNoTitle) {
  editor->SetView(0, &surface, 1);
  // Clearing the current camera makes the preview fall back to the title "Preview".
  editor->scene.SetCurrentCamera(nullptr);
  editor->RefreshView(0);
  EXPECT_EQ(surface.calls, std::vector<std::string>{Title("Preview")});

  surface.calls.clear();
  surface.image.SetHasWindow(false);
  editor->SetView(0, &surface, 2);
  editor->views.showAxes = 1;
  editor->views.active = 0;
  editor->RefreshView(0);
  // The marker needs no size; axes, lamps and title do.
  EXPECT_EQ(surface.calls, std::vector<std::string>{"FillTriangle 0 0 8 0 0 8 0 55 0"});
}

// The erase colour is the background truncated to bytes: 0.5, 0.999 and 0.25 give 127, 254 and 63.
// The triangle 0,0 8,0 0,8 covers (0, 8) and (8, 0) but not (5, 5), where x + y is over 8, so that
// pixel stays white. View -1 draws nothing.
TEST_F(ViewRefresh, MarkerIsErasedInTheBackgroundAndViewMinusOneGetsNothing) {
  editor->options.Background[0] = 0.5;
  editor->options.Background[1] = 0.999;
  editor->options.Background[2] = 0.25;
  editor->SetView(0, &surface, 2);
  editor->DrawCursor(0);
  editor->EraseCursor(0);
  editor->DrawCursor(-1);
  editor->EraseCursor(-1);
  EXPECT_EQ(surface.calls,
            (std::vector<std::string>{"FillTriangle 0 0 8 0 0 8 0 55 0", "FillTriangle 0 0 8 0 0 8 127 254 63"}));
  EXPECT_EQ(surface.image.Pixel(0, 8), (RasterPixel{127, 254, 63}));
  EXPECT_EQ(surface.image.Pixel(8, 0), (RasterPixel{127, 254, 63}));
  EXPECT_EQ(surface.image.Pixel(5, 5), (RasterPixel{255, 255, 255}));
}

TEST_F(ViewRefresh, AxesLeaveOutALineOnTheBorder) {
  // x from 0 to 20: the origin falls on column 0, so only the horizontal line.
  editor->SetView(0, &surface, 2);
  const double window[6] = {0, -10, -10, 20, 10, 10};
  for (int k = 0; k < 6; ++k) editor->views.box[0][k] = window[k];
  editor->DrawAxes(0);
  EXPECT_EQ(surface.calls, std::vector<std::string>{"DrawLine 0 40 120 40 150 0 0"});
  // Preview and views that are off have no axes.
  surface.calls.clear();
  for (int mode : {0, 1}) {
    editor->SetView(0, &surface, mode);
    editor->DrawAxes(0);
  }
  EXPECT_TRUE(surface.calls.empty());
}

// Counts the pixels of exactly that colour over the whole image.
int CountColour(const RasterWireFrameImage& image, RasterPixel colour) {
  int n = 0;
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) n += image.Pixel(x, y) == colour ? 1 : 0;
  }
  return n;
}

// Request 62 flips showAxes and repaints. The 120 x 80 Top view gains the axis colour along column
// 60 and row 40, the preview in view 3 gains none, and a second request brings the count back to
// 0.
TEST_F(ViewRefresh, RequestSixtyTwoTogglesTheAxesOfTheParallelViews) {
  RasterWireFrameImage top(120, 80), preview(160, 120);
  editor->SetView(0, &top, 2);
  editor->SetView(3, &preview, 1);
  EditorDriver driver(*editor);
  const RasterPixel axis{150, 0, 0};
  driver.Request(62);
  EXPECT_EQ(editor->views.showAxes, 1);
  // Column 120 and row 80 lie outside; the crossing pixel (60, 40) is shared.
  EXPECT_EQ(CountColour(top, axis), 120 + 80 - 1);
  EXPECT_EQ(top.Pixel(60, 0), axis);
  EXPECT_EQ(top.Pixel(0, 40), axis);
  EXPECT_EQ(CountColour(preview, axis), 0);
  driver.Request(62);
  EXPECT_EQ(editor->views.showAxes, 0);
  EXPECT_EQ(CountColour(top, axis), 0);
}

// The first call has no current mapping and draws nothing. After that, Show draws in colour 7 and
// Hide in colour 9 through FrameModule.
TEST_F(ViewRefresh, MappingFrameNeedsAMappingWithATypeAndItsModule) {
  editor->SetView(0, &surface, 2);
  editor->ShowMappingFrame(0);  // no mapping
  editor->mappingState.currentMapping = std::make_unique<FramedMapping>();
  editor->ShowMappingFrame(0);
  editor->HideMappingFrame(0);
  EXPECT_EQ(surface.calls, (std::vector<std::string>{"DrawLine 1 1 2 2 7 7 7", "DrawLine 1 1 2 2 9 7 7"}));
}

}  // namespace
}  // namespace zavo::test
