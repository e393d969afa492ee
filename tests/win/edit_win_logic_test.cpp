/*
 * Checks the window-independent logic of the editing window against hand-worked tables: the menu
 * command found for each identifier, the flag word built for a mouse record, where each of the
 * four views goes in a layout, how far the image can scroll, the memory report text and the
 * program's directory. Each test walks a table of cases under SCOPED_TRACE, so a failure names the
 * case it came from. Only the memory-figure and program-directory checks read the running process
 * instead of fixed inputs.
 */
#include "win/edit_win_logic.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "win/menus.h"
#include "win/view_win.h"

namespace zavo {
namespace {

TEST(EditWinLogic, MenuTableSendsTheRequestOfEachCommand) {
  struct Case {
    int id;
    MenuAction action;
    Request request;
    int value;
    bool exempt;
  };
  // Identifiers 17, 18 and 523 are the only rows marked busy-exempt. Rows whose action needs no
  // request carry Request{}, so the table must hold that same default value there.
  const Case cases[] = {
      {1, MenuAction::Request, Request::RenderParamDialog, 0, false},
      {2, MenuAction::Request, Request::LampSpecificMenu, 0, false},
      {3, MenuAction::Request, Request::RedrawParallelViews, 0, false},
      {4, MenuAction::Request, Request::RedrawPreviewViews, 0, false},
      {7, MenuAction::Request, Request::NewCenterMode, 0, false},
      {11, MenuAction::Request, Request::ToggleAxes, 0, false},
      {12, MenuAction::RequestThenSingle, Request::SetSingleView, 0, false},
      {13, MenuAction::RequestThenSingle, Request::SetSingleView, 1, false},
      {14, MenuAction::RequestThenSingle, Request::SetSingleView, 2, false},
      {15, MenuAction::RequestThenSingle, Request::SetSingleView, -1, false},
      {16, MenuAction::Request, Request::TextTo3D, 0, false},
      {17, MenuAction::Request, Request::OpenPrologConsole, 0, true},
      {18, MenuAction::Request, Request::ToggleObjectEditing, 0, true},
      {101, MenuAction::LayoutSingle, Request{}, 0, false},
      {103, MenuAction::OptionsDialog, Request::OptionsDialog, 0, false},
      {105, MenuAction::LayoutAll, Request{}, 0, false},
      {106, MenuAction::LayoutImage, Request{}, 0, false},
      {107, MenuAction::RenderImage, Request{}, 0, false},
      {108, MenuAction::Request, Request::EditPRP, 0, false},
      {111, MenuAction::Request, Request::EditVPN, 0, false},
      {113, MenuAction::Request, Request::NewObject, 0, false},
      {119, MenuAction::Request, Request::TranslateObject, 0, false},
      {120, MenuAction::Request, Request::ScaleObject, 0, false},
      {134, MenuAction::Request, Request::LayerFromGroup, 0, false},
      {141, MenuAction::Request, Request::BeginMappingEdit, 0, false},
      {142, MenuAction::Request, Request::EndMappingEdit, 0, false},
      {145, MenuAction::InterfaceOptions, Request{}, 0, false},
      {148, MenuAction::Request, Request::ResetFrame, 0, false},
      {149, MenuAction::RenderAllFrames, Request{}, 0, false},
      {222, MenuAction::Beep, Request{}, 0, false},
      // The library dialogs change the scene: not while a render runs.
      {223, MenuAction::Request, Request::MaterialLibrary, 0, false},
      {224, MenuAction::Request, Request::ParamLibrary, 0, false},
      {225, MenuAction::Request, Request::FieldLibrary, 0, false},
      {523, MenuAction::Request, Request::FitViewToObject, 0, true},
      {24321, MenuAction::NotActive, Request{}, 0, false},
      {24326, MenuAction::NotActive, Request{}, 0, false},
      {24329, MenuAction::Request, Request::Duplicate, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const auto command = FindMenuCommand(c.id);
    ASSERT_TRUE(command.has_value());
    EXPECT_EQ(command->action, c.action);
    EXPECT_EQ(command->request, c.request);
    EXPECT_EQ(command->value, c.value);
    EXPECT_EQ(command->busyExempt, c.exempt);
  }
  // These identifiers sit right beside present ones: 19 after 18, 102 between 101 and 103, and
  // 24327 and 24328 between 24326 and 24329. They must find nothing, so the lookup is checked to
  // be exact rather than a nearest match or a range.
  for (int id : {0, 19, 100, 102, 143, 144, 150, 226, 5000, 24327, 24328, 24330, 24331}) {
    EXPECT_FALSE(FindMenuCommand(id).has_value()) << id;
  }
}

TEST(EditWinLogic, EveryPlainRequestOfTheTableIsDistinct) {
  // Each request is sent by one command only: a slip in the table would give
  // two commands the same request and leave one request unsent.
  std::set<Request> seen;
  int plain = 0;
  for (const MenuCommand& c : MenuCommands()) {
    if (c.action != MenuAction::Request) continue;
    ++plain;
    // insert gives false as its second member when the request is already in the set, and that
    // flags a duplicate.
    EXPECT_TRUE(seen.insert(c.request).second) << "request " << static_cast<int>(c.request) << " twice";
  }
  // The count pins the size of the plain-request part of the table. A row added, dropped or
  // switched to another action fails here even when every request stays distinct.
  EXPECT_EQ(plain, 58);
}

TEST(EditWinLogic, MouseRecordsCombineFlagBits) {
  struct Case {
    const char* what;
    int keys;
    int kind;
    bool released;
    int flags;
  };
  // By these rows, the flag word ORs the buttons held in the key state (left 1, right 2, middle 4)
  // with the event's own button, adds Ctrl 16 and Shift 32, and marks a press with 128 and a
  // release with 64. A move (kind 0) gets neither mark. So "right release with Ctrl" gets 2 from
  // its kind even though the key state no longer holds the button: 64 | 16 | 2 = 82.
  const Case cases[] = {
      {"left press, nothing held (the key state has the left button)", kKeyLeft, 1, false, 128 | 1},
      {"left release", 0, 1, true, 64 | 1},
      {"right press with Shift", kKeyRight | kKeyShift, 2, false, 128 | 32 | 2},
      {"right release with Ctrl", kKeyControl, 2, true, 64 | 16 | 2},
      {"move with the left button", kKeyLeft, 0, false, 1},
      {"move with the middle button and Shift", kKeyMiddle | kKeyShift, 0, false, 4 | 32},
      {"plain move", 0, 0, false, 0},
      {"left press with the right button held", kKeyLeft | kKeyRight, 1, false, 128 | 2 | 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The view 2 and position 17, 33 must come through unchanged in every case; only the flags
    // vary.
    const MouseEventRecord r = MakeMouseRecord(2, 17, 33, c.keys, c.kind, c.released);
    EXPECT_EQ(r.flags, c.flags);
    EXPECT_EQ(r.kind, c.kind);
    EXPECT_EQ(r.view, 2);
    EXPECT_EQ(r.x, 17);
    EXPECT_EQ(r.y, 33);
  }
}

TEST(EditWinLogic, ViewPlacesForEachLayout) {
  struct Case {
    const char* what;
    int mode;
    int width;
    int height;
    int single;
    bool placed;
    ViewPlace views[4];
  };
  // A view that is not shown is parked at -10, -10, with no size and marked inactive.
  const ViewPlace off{-10, -10, 0, 0, false};
  // For 801 by 601, each quarter is 801 / 2 = 400 wide and 601 / 2 = 300 high, and the odd pixel
  // is left over. View 1 is top left, view 2 top right, view 3 bottom right and view 0 bottom left
  // at y 300. In single layout the chosen view fills the client area and -1 names view 3, while 3
  // and -2 give no placement at all.
  const Case cases[] = {
      {"all four of an odd size", kLayoutAll, 801, 601, 0, true,
       {{0, 300, 400, 300, true}, {0, 0, 400, 300, true}, {400, 0, 400, 300, true},
        {400, 300, 400, 300, true}}},
      {"single top view", kLayoutSingle, 640, 480, 0, true,
       {{0, 0, 640, 480, true}, off, off, off}},
      {"single side view", kLayoutSingle, 640, 480, 2, true,
       {off, off, {0, 0, 640, 480, true}, off}},
      {"single preview view (-1 is view 3)", kLayoutSingle, 640, 480, -1, true,
       {off, off, off, {0, 0, 640, 480, true}}},
      {"single with an answer naming no view", kLayoutSingle, 640, 480, 3, false, {}},
      {"single with another answer", kLayoutSingle, 640, 480, -2, false, {}},
      {"image", kLayoutImage, 640, 480, 0, true, {off, off, off, off}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto places = PlaceViews(c.mode, c.width, c.height, c.single);
    // Cases without a placement stop after this check, so their empty views array is never read.
    ASSERT_EQ(places.has_value(), c.placed);
    if (!places) continue;
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ((*places)[i].x, c.views[i].x);
      EXPECT_EQ((*places)[i].y, c.views[i].y);
      EXPECT_EQ((*places)[i].width, c.views[i].width);
      EXPECT_EQ((*places)[i].height, c.views[i].height);
      EXPECT_EQ((*places)[i].active, c.views[i].active);
    }
  }
}

TEST(EditWinLogic, ScrollRangeOfTheImage) {
  struct Case {
    const char* what;
    int mode;
    bool image;
    int iw, ih, cw, ch;
    ScrollRange range;
  };
  // By these rows, each axis scrolls only by the amount the image exceeds the client area, in
  // steps of ten rounded down: 640 - 500 = 140 gives 14, 400 - 300 = 100 gives 10, and 517 - 500 =
  // 17 gives 1. A smaller image, no image, or any layout other than the image gives 0, 0.
  const Case cases[] = {
      {"image mode, larger image", kLayoutImage, true, 640, 400, 500, 300, {14, 10}},
      {"image mode, smaller image", kLayoutImage, true, 320, 200, 500, 300, {0, 0}},
      {"wider only", kLayoutImage, true, 517, 200, 500, 300, {1, 0}},
      {"no image", kLayoutImage, false, 640, 400, 500, 300, {0, 0}},
      {"views shown", kLayoutAll, true, 640, 400, 500, 300, {0, 0}},
      {"single view", kLayoutSingle, true, 640, 400, 500, 300, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ImageScrollRange(c.mode, c.image, c.iw, c.ih, c.cw, c.ch), c.range);
  }
}

TEST(EditWinLogic, MemoryReportLinesAndDifferences) {
  const RayCounters counters{12, 34, 56};
  // The second figures differ from the first by +5 load, -50 available physical, -50 available
  // page file and -1000 available virtual; the rest are equal. 1 << 20 prints as 1048576.
  MemoryFigures first{40, 1000, 600, 3000, 2000, 1 << 20, 900000};
  MemoryFigures second{45, 1000, 550, 3000, 1950, 1 << 20, 899000};
  // Without earlier figures, the report holds the three ray counters, an empty line and the seven
  // figures, with no difference lines and no trailing newline.
  const std::string one = MemoryReport(counters, first, nullptr);
  EXPECT_EQ(one,
            "_BoxNIntr 12\n_TestBoxNIntr 34\n_FaceNIntr 56\n\n"
            "dwMemoryLoad 40\ndwTotalPhys 1000\ndwAvailPhys 600\ndwTotalPageFile 3000\n"
            "dwAvailPageFile 2000\ndwTotalVirtual 1048576\ndwAvailVirtual 900000");
  // Given the earlier figures, the report also lists each difference, second minus first, under
  // the D names after the figures.
  const std::string two = MemoryReport(counters, second, &first);
  EXPECT_NE(two.find("dwAvailPhys 550\n"), std::string::npos);
  EXPECT_NE(two.find("\nDMemoryLoad 5\nDTotalPhys 0\nDAvailPhys -50\nDTotalPageFile 0\n"
                     "DAvailPageFile -50\nDTotalVirtual 0\nDAvailVirtual -1000"),
            std::string::npos)
      << two;
}

// These are the figures of the machine the test runs on, so only relations between them are
// checked, not their values.
TEST(EditWinLogic, MemoryFiguresOfThisProcessAreConsistent) {
  const MemoryFigures f = CurrentMemoryFigures();
  EXPECT_GT(f.totalPhys, 0);
  EXPECT_LE(f.availPhys, f.totalPhys);
  EXPECT_GE(f.totalPageFile, f.totalPhys);
  EXPECT_GE(f.load, 0);
  EXPECT_LE(f.load, 100);
  EXPECT_GT(f.totalVirtual, 0);
  EXPECT_LT(f.availVirtual, f.totalVirtual);  // this process maps something
}

TEST(EditWinLogic, ProgramDirectoryEndsWithASlash) {
  // A path with no slash falls back to "./", and a file in the root keeps the lone "/".
  EXPECT_EQ(DirectoryOfPath("/opt/zavo/bin/zavo"), "/opt/zavo/bin/");
  EXPECT_EQ(DirectoryOfPath("/zavo"), "/");
  EXPECT_EQ(DirectoryOfPath("zavo"), "./");
  // The program's own directory is expected to be absolute, starting and ending with a slash.
  const std::string dir = ProgramDirectory();
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.back(), '/');
  EXPECT_EQ(dir.front(), '/');
}

}  // namespace
}  // namespace zavo
