// Navigation in the views by mouse and requests: the active view and its
// marker, the coordinates in the status bar, zooming and re-centring.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mouse_fixture.h"

namespace zavo::test {
namespace {

using Navigation = MouseTest;

constexpr RasterPixel kMarker{0, 55, 0};
constexpr RasterPixel kWhite{255, 255, 255};

// Each case starts from the Top view active, checked by its marker at pixel (1, 1), so the click
// under test has to move or clear that marker; in every case the mouse mode ends as Select.
TEST_F(Navigation, ClicksChooseTheActiveView) {
  struct Case {
    const char* what;
    int view;      // clicked view
    int offView;   // a view switched off first, or -1
    int active;    // request 74 afterwards
  };
  const Case cases[] = {
      {"a Top click makes the Top view active", 0, -1, 0},
      {"a Front click moves the marker", 2, -1, 2},
      {"a Preview click leaves no active view", 3, -1, -1},
      {"a click in a view that is off leaves none", 1, 1, -1},
  };
  RasterWireFrameImage* images[4] = {&top, &side, &front, &preview};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The Side view is switched off only for the case that needs it and set up again for the
    // others, so one case's state does not carry into the next.
    editor->SetView(1, &side, c.offView == 1 ? 0 : 3);
    driver.LeftClick(0, 10, 10);  // start from the Top view active
    ASSERT_EQ(top.Pixel(1, 1), kMarker);
    driver.LeftClick(c.view, 100, 70);
    EXPECT_EQ(driver.Request(74).value, c.active);
    // Only the active view shows the marker colour at pixel (1, 1); every other view stays white
    // there, and so do all four when request 74 gives -1.
    for (int v = 0; v < 4; ++v) {
      EXPECT_EQ(images[v]->Pixel(1, 1), v == c.active ? kMarker : kWhite) << "view " << v;
    }
    EXPECT_EQ(editor->drag.mode, zavo::MouseMode::Select);
  }
}

// The views map 6 pixels to one world unit about their centre pixel (60, 40): in Top, pixel (69,
// 28) gives x = (69 - 60) / 6 = 1.5 and y = (28 - 40) / 6 = -2, negated by InvertY; in Front,
// pixel (0, 80) gives x = -10 and z = -(80 - 40) / 6.
TEST_F(Navigation, MovesShowTheWorldPointInTheStatusBar) {
  struct Case {
    int view, x, y, invertY;
    const char* text;
  };
  const Case cases[] = {
      {0, 69, 28, 0, "x= 1.5  y= -2"},
      {0, 69, 28, 1, "x= 1.5  y= 2"},
      {1, 60, 0, 0, "y= 0  z= 6.66667"},  // Side: flipped, the top row is the largest z
      {2, 0, 80, 0, "x= -10  z= -6.66667"},
      {3, 69, 28, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    editor->options.InvertY = c.invertY;
    driver.Move(c.view, c.x, c.y);
    // The Preview case shows an empty text, yet pointerView is still set to 3.
    EXPECT_EQ(StatusBar(), c.text);
    EXPECT_EQ(editor->drag.pointerView, c.view);
  }
  // The coordinates go only to the status bar, never to the system status list.
  EXPECT_TRUE(fakes.system.statuses.empty());
}

// Request 25 halves and request 26 doubles each half-extent of the active view's box, keeping its
// centre. The start box has centre (2, 3, 4) and half-extents (6, 3, 2), so 25 gives (3, 1.5, 1),
// that is {-1, 1.5, 3, 5, 4.5, 5}. Doubling twice from there gives half-extents (12, 6, 4).
TEST_F(Navigation, ZoomHalvesAndDoublesTheActiveBoxAboutItsCentre) {
  const double start[6] = {-4, 0, 2, 8, 6, 6};
  std::copy(start, start + 6, Box(0));
  // Without an active view both requests answer 0 and leave the box as it was.
  EXPECT_EQ(driver.Request(25).result, 0);  // no active view
  EXPECT_EQ(driver.Request(26).result, 0);
  EXPECT_EQ(std::vector<double>(Box(0), Box(0) + 6), std::vector<double>(start, start + 6));

  driver.LeftClick(0, 10, 10);
  EXPECT_EQ(driver.Request(25).result, 1);
  EXPECT_EQ(std::vector<double>(Box(0), Box(0) + 6), (std::vector<double>{-1, 1.5, 3, 5, 4.5, 5}));
  EXPECT_EQ(driver.Request(26).result, 1);
  EXPECT_EQ(std::vector<double>(Box(0), Box(0) + 6), std::vector<double>(start, start + 6));
  EXPECT_EQ(driver.Request(26).result, 1);
  EXPECT_EQ(std::vector<double>(Box(0), Box(0) + 6), (std::vector<double>{-10, -3, 0, 14, 9, 8}));
  // Only the active view's box changes; the Side box keeps its default of -10 to 10.
  EXPECT_EQ(std::vector<double>(Box(1), Box(1) + 6), (std::vector<double>{-10, -10, -10, 10, 10, 10}));
  EXPECT_EQ(top.Pixel(1, 1), kMarker);  // shown again with its marker
}

// At 6 pixels per unit, a click at Top pixel (90, 40) lies 5 units right of the centre, so the box
// moves 5 in x; Front pixel (60, 0) is 40 pixels above the centre, which shifts z by 40 / 6 = 20 /
// 3.
TEST_F(Navigation, NewCentreModeRecentresTheClickedView) {
  struct Case {
    const char* what;
    int view, x, y;
    double box[6];
  };
  const Case cases[] = {
      {"Top, right of the centre", 0, 90, 40, {-5, -10, -10, 15, 10, 10}},
      {"Top, the centre", 0, 60, 40, {-10, -10, -10, 10, 10, 10}},
      {"Front, the top edge is the largest z", 2, 60, 0,
       {-10, -10, -10 + 20.0 / 3, 10, 10, 10 + 20.0 / 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (double* box : {Box(0), Box(2)}) {
      // Both boxes are reset to -10..10 so that each case's expected box is measured from the same
      // start.
      for (int k = 0; k < 6; ++k) box[k] = k < 3 ? -10 : 10;
    }
    fakes.system.statuses.clear();
    EXPECT_EQ(driver.Request(29).result, 1);
    EXPECT_EQ(editor->drag.mode, zavo::MouseMode::NewCenter);
    EXPECT_EQ(driver.Request(50).value, 0);
    driver.LeftClick(3, c.x, c.y);  // ignored in the Preview
    EXPECT_EQ(editor->drag.mode, zavo::MouseMode::NewCenter);
    driver.LeftClick(c.view, c.x, c.y);
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(Box(c.view)[k], c.box[k], 1e-12) << k;
    // Request 29 shows the prompt, and the click clears it with an empty status.
    EXPECT_EQ(fakes.system.statuses, (std::vector<std::string>{"Click with left button on new center", ""}));
    EXPECT_EQ(editor->drag.mode, zavo::MouseMode::Select);
    EXPECT_EQ(driver.Request(74).value, -1);  // the click only re-centred
  }
}

TEST_F(Navigation, WorldToViewPointMapsTheFittedBoxOntoTheUnitSquare) {
  Transformation t;
  // The Preview and a switched-off view yield no transform and answer 0.
  EXPECT_EQ(editor->WorldToViewPoint(3, t), 0);  // the Preview
  editor->SetView(1, &side, 0);
  EXPECT_EQ(editor->WorldToViewPoint(1, t), 0);
  ASSERT_EQ(editor->WorldToViewPoint(0, t), 1);
  const Point3D corner = TransformPoint(t, Point3D{15, 10, -10});  // x widened to the 3:2 view
  EXPECT_NEAR(corner.x, 1.5, 1e-12);
  EXPECT_NEAR(corner.y, 1.5, 1e-12);
  EXPECT_NEAR(corner.z, -1, 1e-12);
  int x = 0, y = 0;
  // WorldToPixel inverts the status bar's mapping: (1.5, -2) lands back on pixel (69, 28).
  ASSERT_EQ(editor->WorldToPixel(0, Point3D{1.5, -2, 0}, x, y), 1);
  EXPECT_EQ(x, 69);
  EXPECT_EQ(y, 28);
}

}  // namespace
}  // namespace zavo::test
