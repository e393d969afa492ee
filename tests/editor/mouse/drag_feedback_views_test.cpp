// What a drag started from the object menu shows in the views from the menu
// choice to the completing click: the inverted preview of show mode 2 (and
// no ghost where the object was), the rubber line that stays through a full
// painting of the view, and Escape, which leaves the views as they were.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "common/temp_dir.h"
#include "editor/requests/graphic_editor.h"
#include "editor/views/raster_image.h"
#include "editor_fakes.h"

namespace zavo::test {
namespace {

// A box in the middle of the Top view (window -10..10, 181 x 141 pixels).
constexpr const char* kScene =
    "{ object name b1; model { box xmin -2.7; xmax 1.9; ymin -1.3; ymax 2.2; zmin 0.1; zmax 1.1; } }\n.\n";

constexpr RasterPixel kInverted{204, 153, 102};
constexpr RasterPixel kBlack{0, 0, 0};

struct Extent {
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
  long count = 0;
  Extent Moved(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy, count}; }
};

class DragViews : public ::testing::Test {
protected:
  DragViews() : cwd(dir.path()), editor(CG_GraphicEditor::Create(0)), driver(*editor) {
    fakes.AttachTo(*editor);
    const int modes[4] = {2, 3, 4, 1};
    for (int v = 0; v < 4; ++v) {
      views[v] = std::make_unique<RasterWireFrameImage>(181, 141);
      editor->SetView(v, views[v].get(), modes[v]);
    }
    editor->options.UseUndo = 0;
    editor->options.UseColor = 0;
    editor->options.Background[0] = 0.2;
    editor->options.Background[1] = 0.4;
    editor->options.Background[2] = 0.6;
    editor->DeleteObjectNamed("camera");
    EXPECT_EQ(ReadWithItems(*editor, kScene), 1);
    driver.Request(75);
  }

  // The pixels of the colour in the Top view, below its title.
  Extent Of(RasterPixel colour) const {
    Extent e;
    const RasterWireFrameImage& image = *views[0];
    for (int y = 20; y < image.Height(); ++y) {
      for (int x = 0; x < image.Width(); ++x) {
        if (!(image.Pixel(x, y) == colour)) continue;
        e.left = std::min(e.left, x);
        e.top = std::min(e.top, y);
        e.right = std::max(e.right, x);
        e.bottom = std::max(e.bottom, y);
        ++e.count;
      }
    }
    return e;
  }

  // A right click inside b1 near its left edge in the Top view, then
  // "translate" in the object menu.
  void StartMove() {
    const Extent box = Of(kBlack);
    startX = box.left + 3;
    startY = (box.top + box.bottom) / 2;
    fakes.flyMenu.AnswerPath({"translate"});
    driver.RightClick(0, startX, startY);
    ASSERT_EQ(editor->drag.mode, zavo::MouseMode::MoveObject);
  }

  TempDir dir;
  ScopedCwd cwd;
  ScopedFakeModuleFactory factory;
  std::unique_ptr<CG_GraphicEditor> editor;
  EditorFakes fakes;
  EditorDriver driver;
  std::unique_ptr<RasterWireFrameImage> views[4];
  int startX = 0, startY = 0;
};

TEST_F(DragViews, ShowModeTwoShowsTheObjectInvertedWhereThePointerTakesIt) {
  editor->options.ShowMode = 2;
  const Extent before = Of(kBlack);
  ASSERT_GT(before.count, 40);
  StartMove();
  // The object leaves the views while it is dragged.
  EXPECT_EQ(Of(kBlack).count, 0);
  for (const auto& [dx, dy] : {std::pair{20, 10}, std::pair{-14, 23}, std::pair{9, -6}}) {
    SCOPED_TRACE(std::to_string(dx) + "," + std::to_string(dy));
    driver.Move(0, startX + dx, startY + dy);
    const Extent shown = Of(kInverted);
    // The whole outline (its front and back edges fall on the same pixels).
    EXPECT_GT(shown.count, 100);
    EXPECT_EQ(Of(kBlack).count, 0);
    // Where the pointer took it (to a pixel, the way is turned into world
    // units and back), and only there.
    EXPECT_NEAR(shown.Moved(-dx, -dy).left, before.left, 1);
    EXPECT_NEAR(shown.Moved(-dx, -dy).top, before.top, 1);
    EXPECT_NEAR(shown.Moved(-dx, -dy).right, before.right, 1);
    EXPECT_NEAR(shown.Moved(-dx, -dy).bottom, before.bottom, 1);
  }
  driver.LeftClick(0, startX + 9, startY - 6);
  EXPECT_EQ(editor->drag.mode, zavo::MouseMode::Select);
  EXPECT_EQ(Of(kInverted).count, 0);
  const Extent after = Of(kBlack);
  EXPECT_NEAR(after.Moved(-9, 6).left, before.left, 1);
  EXPECT_NEAR(after.Moved(-9, 6).bottom, before.bottom, 1);
}

TEST_F(DragViews, TheRubberLineStaysThroughAFullPaintingAndLeavesWithTheClick) {
  editor->options.ShowMode = 0;
  StartMove();
  const RasterWireFrameImage waiting = *views[0];
  driver.Move(0, startX + 40, startY + 25);
  const RasterWireFrameImage withLine = *views[0];
  ASSERT_NE(withLine.Buffer(), waiting.Buffer());
  // F5: the parallel views filled and painted again.
  driver.Request(23);
  EXPECT_EQ(views[0]->Buffer(), withLine.Buffer());
  // The view laid out anew (request 75) shows it too.
  driver.Request(75);
  EXPECT_EQ(views[0]->Buffer(), withLine.Buffer());
  driver.LeftClick(0, startX + 40, startY + 25);
  // The click moved b1 and took the line away: a fresh painting shows the same.
  const RasterWireFrameImage done = *views[0];
  driver.Request(75);
  EXPECT_EQ(done.Buffer(), views[0]->Buffer());
}

TEST_F(DragViews, EscapeLeavesTheViewsAsThePaintingOfTheSceneShowsThem) {
  for (int showMode : {0, 1, 2}) {
    SCOPED_TRACE(showMode);
    editor->options.ShowMode = showMode;
    driver.Request(75);
    const Extent before = Of(kBlack);
    StartMove();
    driver.Move(0, startX + 17, startY + 31);
    driver.Move(0, startX + 23, startY + 11);
    fakes.system.statuses.clear();
    EXPECT_EQ(editor->CancelMouseMode(), 1);
    EXPECT_EQ(editor->drag.mode, zavo::MouseMode::Select);
    ASSERT_FALSE(fakes.system.statuses.empty());
    EXPECT_EQ(fakes.system.statuses.back(), "");
    EXPECT_EQ(Of(kInverted).count, 0);
    const RasterWireFrameImage cancelled = *views[0];
    driver.Request(75);
    EXPECT_EQ(cancelled.Buffer(), views[0]->Buffer());
    // The object is where it was.
    const Extent after = Of(kBlack);
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.right, before.right);
    EXPECT_EQ(after.bottom, before.bottom);
    // Nothing waits any more: a click selects or opens nothing new.
    EXPECT_EQ(editor->CancelMouseMode(), 0);
  }
}

}  // namespace
}  // namespace zavo::test
