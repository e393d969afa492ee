// The main frame's commands under a display: the command-line scene, dropped
// files, the busy rule, the help keys and context-help mode, and the routing
// of menu commands.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <wx/dnd.h>

#include "foundation/runtime_error_box.h"
#include "win/app_commands.h"
#include "win/gui/main_frame_fixture.h"
#include "win/zavo_app.h"

namespace zavo::test {
namespace {

namespace fs = std::filesystem;

// True when any sent line starts with the prefix; rfind at position 0 is a starts-with test.
bool Has(const std::vector<std::string>& sent, const std::string& prefix) {
  for (const std::string& s : sent) {
    if (s.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

TEST_F(MainFrameTest, ASingleArgumentOpensTheSceneOnceAtTheFirstIdleMoment) {
  TempDir scenes;
  ScopedCwd cwd(dir.path());
  OpenMain(0);
  editor->ClearLog();
  editor->answers[66] = {1, 1};  // the scene opened
  // The command carries the path without its extension, whatever its case, and the working folder
  // becomes the scene's folder.
  main->SetCommandLine({(scenes / "ROOM.QZ").string()});
  Settle();
  // The open waits for an idle moment; the second Settle shows it happens only once.
  Settle();
  std::vector<std::string> opened;
  for (const std::string& s : Sent()) {
    if (s.rfind("C 66 ", 0) == 0) opened.push_back(s);
  }
  EXPECT_EQ(opened, std::vector<std::string>{"C 66 1 " + (scenes / "ROOM").string()});
  EXPECT_EQ(fs::current_path(), scenes.path());
  // Nothing is rendered.
  EXPECT_FALSE(Has(Sent(), "C 3 "));
  EXPECT_FALSE(win->Image().HasPicture());

  editor->ClearLog();
  // With two arguments no scene is opened at all.
  main->SetCommandLine({(scenes / "a.qz").string(), (scenes / "b.qz").string()});
  Settle();
  EXPECT_FALSE(Has(Sent(), "C 66 "));
}

TEST_F(MainFrameTest, DroppedFilesOpenAndRenderQuietlyOneAfterTheOther) {
  TempDir scenes;
  ScopedCwd cwd(dir.path());
  OpenMain(0);
  editor->ClearLog();
  editor->answers[66] = {1, 1};  // each scene opened
  std::vector<int> showDuringRender;
  editor->during = [&](EDCommand& c) {
    if (c.code == 3) showDuringRender.push_back(win->RenderSink().showMessageBoxes);
  };
  // The event owns its array of names.
  auto* files = new wxString[2]{wxString((scenes / "one.qz").string()), wxString((scenes / "TWO.QZ").string())};
  wxDropFilesEvent drop(wxEVT_DROP_FILES, 2, files);
  main->HandleWindowEvent(drop);
  std::vector<std::string> loads;
  for (const std::string& s : Sent()) {
    // Load lines are kept whole and render lines collapse to "render", so the check sees the
    // order: load, render, load, render.
    if (s.rfind("C 66 ", 0) == 0 || s.rfind("C 3 ", 0) == 0) loads.push_back(s.substr(0, 5) == "C 3 0" ? "render" : s);
  }
  EXPECT_EQ(loads, (std::vector<std::string>{"C 66 1 " + (scenes / "one").string(), "render",
                                             "C 66 1 " + (scenes / "TWO").string(), "render"}));
  // Message boxes are off during each render and back to 1 afterwards.
  EXPECT_EQ(showDuringRender, (std::vector<int>{0, 0}));
  EXPECT_EQ(win->RenderSink().showMessageBoxes, 1);
  EXPECT_EQ(fs::current_path(), scenes.path());
}

TEST_F(MainFrameTest, WhileRenderingOnlyPreviewAndAboutOfTheApplicationsCommandsRun) {
  OpenMain(1);
  std::vector<FileDialogKind> dialogs;
  const FileChooser old = SetFileChooser([&](wxWindow*, FileDialogKind kind) -> std::optional<std::string> {
    dialogs.push_back(kind);
    return std::nullopt;
  });
  std::vector<std::string> during;
  std::size_t boxesDuring = 0;
  bool inside = false;
  editor->during = [&](EDCommand& c) {
    // The inside flag limits the checks to the first render, since commands issued here could
    // re-enter this hook.
    if (c.code != 3 || inside) return;
    inside = true;
    ASSERT_NE(win->Busy(), 0);
    editor->ClearLog();
    // While busy, none of these commands, F1 or a dropped file may send anything, open a file
    // dialog or show a box.
    for (int id : {24331, 24332, 24339, 24333, 24334, 102, 143, 144, 24337, 24338, 2001, 2002}) {
      main->Command(id);
    }
    EXPECT_TRUE(main->HelpKey(WXK_F1, false));
    wxDropFilesEvent drop(wxEVT_DROP_FILES, 1, new wxString[1]{"/nowhere/x.qz"});
    main->HandleWindowEvent(drop);
    during = Sent();
    boxesDuring = boxes.size();
  };
  // Command 107 starts a render in the editing window, so `during` runs with the shell busy.
  win->MenuCommandId(107);
  EXPECT_TRUE(inside);
  EXPECT_EQ(during, std::vector<std::string>{});
  EXPECT_TRUE(dialogs.empty());
  EXPECT_EQ(boxesDuring, 0u);
  SetFileChooser(old);
}

TEST_F(MainFrameTest, HelpKeysAndContextHelpMode) {
  OpenMain(0);
  // The box text is this message followed by the topic, "index" for plain F1.
  const std::string missing = "The help file zavo.hlp is not available on this system.\nTopic: ";
  EXPECT_TRUE(main->HelpKey(WXK_F1, false));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, missing + "index");
  EXPECT_EQ(boxes[0].caption, "Help");
  EXPECT_FALSE(main->Commands().ContextHelp());

  // Shift+F1 enters the mode; a command then shows its topic and does not run.
  boxes.clear();
  EXPECT_TRUE(main->HelpKey(WXK_F1, true));
  EXPECT_TRUE(main->Commands().ContextHelp());
  EXPECT_TRUE(main->GetCursor().IsOk());
  editor->ClearLog();
  // In context-help mode, 113 shows topic "113" instead of sending C 16, and the mode ends after
  // one command.
  main->Command(113);
  EXPECT_FALSE(Has(Sent(), "C 16 "));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, missing + "113");
  EXPECT_FALSE(main->Commands().ContextHelp());
  // Out of the mode the command runs.
  main->Command(113);
  EXPECT_TRUE(Has(Sent(), "C 16 "));

  // Escape leaves the mode; outside it Escape is not the frame's.
  EXPECT_TRUE(main->HelpKey(WXK_F1, true));
  EXPECT_TRUE(main->HelpKey(WXK_ESCAPE, false));
  EXPECT_FALSE(main->Commands().ContextHelp());
  EXPECT_FALSE(main->GetCursor().IsOk());
  // Outside the mode HelpKey returns false, leaving Escape to other handlers.
  EXPECT_FALSE(main->HelpKey(WXK_ESCAPE, false));

  boxes.clear();
  main->Command(2001);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Read file manual.wri");
  EXPECT_EQ(boxes[0].caption, "Help");
}

TEST_F(MainFrameTest, EditingWindowCommandsGoToItAndFileCommandsToTheApplication) {
  OpenMain(0);
  editor->ClearLog();
  main->Command(3);       // "R&Draw 3D"
  main->Command(24331);   // "&New"
  main->Command(24333);   // "&Save"
  // Command 3 goes to the editing window as C 23; New and Save reach the application as C 65 and C
  // 67.
  EXPECT_EQ(Sent(), (std::vector<std::string>{"C 23 0", "C 65 0", "C 67 0"}));
}

TEST_F(MainFrameTest, TestFlagComesFromTheEditorSectionOfTheSettings) {
  // Only Test under [Editor] counts; a missing key or no settings at all read as 0.
  UseSettings("[Editor]\nTest=1\n");
  EXPECT_EQ(ReadTestFlag(), 1);
  UseSettings("[Editor]\nTest=0\n");
  EXPECT_EQ(ReadTestFlag(), 0);
  UseSettings("[Dir]\nModelDir=/m\n");
  EXPECT_EQ(ReadTestFlag(), 0);
  UseSettings(nullptr);
  EXPECT_EQ(ReadTestFlag(), 0);
}

TEST_F(MainFrameTest, InternalErrorsShowTheRuntimeErrorBox) {
  // Swapping in null hands back the old handler; after installing the GUI one, a second swap
  // returns it and restores the old.
  const RuntimeErrorHandler old = SetRuntimeErrorHandler(nullptr);
  InstallGuiRuntimeErrorHandler();
  const RuntimeErrorHandler installed = SetRuntimeErrorHandler(old);
  ASSERT_NE(installed, nullptr);
  installed("index out of range");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "index out of range");
  EXPECT_EQ(boxes[0].caption, "Runtime Error");
}

}  // namespace
}  // namespace zavo::test
