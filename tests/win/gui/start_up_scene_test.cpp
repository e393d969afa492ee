// The scene named on the command line, or dropped on the window, opens after
// the editing window's first layout (whose new scene would discard it) and
// stays open: the program zavo started as a user starts it, with a window
// manager running (ctest's win_gui_window_manager) and without one, and the
// main frame with dropped files that come before its first layout.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/temp_dir.h"
#include "win/gui/ball_scene.h"
#include "win/gui/gui_support.h"
#include "win/gui/main_frame_fixture.h"
#include "win/gui/program_window.h"
#include "win/win_ini.h"

namespace zavo::test {
namespace {

namespace fs = std::filesystem;

TEST(StartUpScene, TheSceneOnTheCommandLineOpensAfterTheFirstLayoutAndStaysOpen) {
  Display* display = OpenScreen();
  ASSERT_NE(display, nullptr);
  const bool managed = std::getenv("ZAVO_WINDOW_MANAGER") != nullptr;
  if (managed) {
    ASSERT_TRUE(WindowManagerRunning(display)) << "the runner promised a window manager";
  }
  TempDir dir;
  const fs::path library = fs::path(ZAVO_BINARY_DIR) / "apps" / "library";
  ASSERT_TRUE(fs::exists(library / "object" / "camera.qz"));
  WriteFile(dir / "vnz.ini", "[Dir]\nModelDir=" + dir.path().string() + "\nTextureDir=" + dir.path().string() +
                                 "\nLibraryDir=" + library.string() + "\n");
  ASSERT_TRUE(WriteWinIni(kWinIniSection, kWinIniKey, (dir / "vnz.ini").c_str()));
  WriteFile(dir / "ball.qz", GreenBallScene("( 0.4 , -0.3 , 0 )"));

  Program zavo({ZAVO_EXE, (dir / "ball.qz").string()});
  std::optional<Placed> frame;
  ASSERT_TRUE(DrainUntil([&] {
    frame = FindWindow(display, "ZI Rizeda");
    return (frame.has_value() && frame->title.find("ball.qz") != std::string::npos) || !zavo.Running();
  })) << (frame ? frame->title : std::string("no window"));
  ASSERT_TRUE(zavo.Running()) << "zavo ended";

  // The Top view (lower left) draws the ball in its green material; the
  // window is found again each time (a window manager may still move it).
  const auto greenInTop = [&] {
    if (const std::optional<Placed> now = FindWindow(display, "ZI Rizeda")) frame = now;
    const int half = frame->width / 2;
    const int middle = frame->y + frame->height / 2;
    for (int y = middle + 10; y < frame->y + frame->height - 30; y += 2) {
      for (int x = frame->x + 10; x < frame->x + half - 10; x += 2) {
        const wxColour c = ScreenColour(wxPoint(x, y));
        if (c.Green() > c.Red() + 60 && c.Green() > c.Blue() + 60) return true;
      }
    }
    return false;
  };
  EXPECT_TRUE(DrainUntil(greenInTop)) << "no ball in the Top view";

  // It stays open: the title keeps the scene's name while the program settles
  // (layouts, size events, idle moments).
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  std::string title = frame->title;
  DrainUntil([&] {
    if (const std::optional<Placed> now = FindWindow(display, "ZI Rizeda")) title = now->title;
    return title.find("ball.qz") == std::string::npos || std::chrono::steady_clock::now() > until;
  });
  EXPECT_NE(title.find("ball.qz"), std::string::npos) << "the scene was discarded: " << title;
  EXPECT_TRUE(greenInTop()) << "the Top view lost the ball";
  fs::remove(WinIniPath());
  CloseScreen(display);
}

// The requests after the first new scene (65): a scene opened before it
// would be discarded by it.
std::vector<std::string> AfterNew(const std::vector<std::string>& sent, const char* prefix, bool& newFirst) {
  std::vector<std::string> out;
  bool seenNew = false;
  newFirst = true;
  for (const std::string& s : sent) {
    if (s.rfind("C 65 ", 0) == 0) seenNew = true;
    if (s.rfind(prefix, 0) == 0) {
      if (!seenNew) newFirst = false;
      out.push_back(s);
    }
  }
  return out;
}

TEST_F(MainFrameTest, StartUpScenesAndDroppedFilesWaitForTheFirstLayout) {
  TempDir scenes;
  ScopedCwd cwd(dir.path());
  // The frame made, not yet shown: the editing window has not been laid out.
  OpenMain(0, false);
  main->SetCommandLine({(scenes / "room.qz").string()});
  auto* files = new wxString[1]{wxString((scenes / "drop.qz").string())};
  wxDropFilesEvent drop(wxEVT_DROP_FILES, 1, files);
  main->HandleWindowEvent(drop);
  Settle();
  main->SetClientSize(wxSize(640, 480));
  main->Show();
  ASSERT_TRUE(DrainUntil([&] {
    bool newFirst = true;
    return AfterNew(Sent(), "C 66 ", newFirst).size() == 2;
  }));
  bool newFirst = true;
  EXPECT_EQ(AfterNew(Sent(), "C 66 ", newFirst),
            (std::vector<std::string>{"C 66 0 " + (scenes / "room").string(), "C 66 0 " + (scenes / "drop").string()}));
  EXPECT_TRUE(newFirst) << "a scene was opened before the first new scene";
}

}  // namespace
}  // namespace zavo::test
