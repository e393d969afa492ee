// The sizes the settings file keeps for the program's windows, and the
// placing of a window whole within the screen's client area.

#include "win/window_places.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/temp_dir.h"

namespace zavo::test {
namespace {

TEST(WindowPlaces, ARectangleIsMovedAndCutIntoTheArea) {
  const wxRect area(0, 24, 1280, 1000);  // a screen under a panel
  struct Case {
    const char* what;
    wxRect rect;
    wxRect placed;
  };
  const Case cases[] = {
      {"inside stays", {100, 100, 800, 600}, {100, 100, 800, 600}},
      {"off the bottom right", {481, 444, 800, 625}, {480, 399, 800, 625}},
      {"off the top left", {-30, 0, 300, 300}, {0, 24, 300, 300}},
      {"larger than the area", {50, 60, 1900, 1400}, {0, 24, 1280, 1000}},
      {"wider only", {500, 500, 1500, 200}, {0, 500, 1280, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(MovedInto(area, c.rect), c.placed);
  }
}

TEST(WindowPlaces, TheSettingsFileKeepsAClientSizeUnderAPrefix) {
  TempDir dir;
  const std::filesystem::path settings = dir / "vnz.ini";
  WriteFile(settings, "[View]\nDimPixel=1\n");
  EXPECT_FALSE(KeptWindowSize(settings, "Main"));
  ASSERT_TRUE(KeepWindowSize(settings, "Main", wxSize(913, 577)));
  ASSERT_TRUE(KeepWindowSize(settings, "Console", wxSize(420, 390)));
  EXPECT_EQ(KeptWindowSize(settings, "Main"), wxSize(913, 577));
  EXPECT_EQ(KeptWindowSize(settings, "Console"), wxSize(420, 390));
  EXPECT_EQ(ReadFile(settings),
            "[View]\nDimPixel=1\nMainWidth=913\nMainHeight=577\nConsoleWidth=420\nConsoleHeight=390\n");
  // What is no size counts as none kept.
  for (const char* text : {"[View]\nMainWidth=0\nMainHeight=500\n", "[View]\nMainWidth=wide\nMainHeight=500\n",
                           "[View]\nMainWidth=40000\nMainHeight=500\n", "[View]\nMainWidth=700\n"}) {
    SCOPED_TRACE(text);
    WriteFile(settings, text);
    EXPECT_FALSE(KeptWindowSize(settings, "Main"));
  }
  // Without a settings file nothing is kept.
  EXPECT_FALSE(KeepWindowSize({}, "Main", wxSize(700, 500)));
  EXPECT_FALSE(KeptWindowSize({}, "Main"));
}

}  // namespace
}  // namespace zavo::test
