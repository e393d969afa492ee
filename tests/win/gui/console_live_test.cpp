// The Prolog console over the real document, typed into as into a terminal:
// Return runs the line, the newest answer is always in view, consult finds
// a program beside the scene and says when it finds none, and a goal that
// does not read says where.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "win/console_win.h"
#include "win/gui/ball_scene.h"
#include "win/gui/gui_support.h"
#include "win/gui/live_document.h"
#include "win/gui/window_manager.h"

namespace zavo::test {
namespace {

class LiveDocumentConsole : public LiveDocumentTest {
protected:
  void SetUp() override {
    LiveDocumentTest::SetUp();
    WriteFile(scenes / "ball.qz", GreenBallScene("( 0 , 0 , 0 )"));
    WriteFile(scenes / "loop.pro", "loop(0).\nloop(N) :- N > 0, M is N - 1, loop(M).\n");
    OpenMain(0);
    chosen = (scenes / "ball.qz").string();
    main->Command(24332);
    ASSERT_TRUE(TitleEndsWith("ball.qz [ default ] ")) << Title();
    main->Command(17);  // "&Action" > "&Prolog"
    console = win->ConsoleImpl().Window();
    ASSERT_NE(console, nullptr);
    ASSERT_TRUE(DrainUntil([&] { return console->IsShownOnScreen(); }));
    FocusTopLevelOf(console);
    console->Input()->SetFocus();
    ASSERT_TRUE(DrainUntil([&] { return wxWindow::FindFocus() == console->Input(); }));
  }
  // The line typed and Return pressed; true once the answer's empty line
  // has come.
  bool Type(const std::string& goal) {
    const unsigned before = console->List()->GetCount();
    const std::string written = Written();
    console->Input()->ChangeValue(goal);
    wxUIActionSimulator().Char(WXK_RETURN);
    return DrainUntil([&] { return Written() != written || console->List()->GetCount() != before; });
  }
  std::string Written() const {
    std::string all;
    for (const std::string& line : console->Lines().Lines()) all += line + "\n";
    return all;
  }
  bool NewestInView() const {
    wxListBox* list = console->List();
    const int last = static_cast<int>(list->GetCount()) - 1;
    return list->GetTopItem() <= last - 1 && last < list->GetTopItem() + list->GetCountPerPage();
  }

  ConsoleWin* console = nullptr;
};

TEST_F(LiveDocumentConsole, ReturnRunsTheGoalAndTheNewestAnswerIsInView) {
  // The working folder is elsewhere: consult looks beside the scene.
  TempDir elsewhere;
  std::filesystem::current_path(elsewhere.path());
  ASSERT_TRUE(Type("?-consult(loop)."));
  EXPECT_TRUE(DrainUntil([&] { return Written().find("yes\n") != std::string::npos; })) << Written();
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(Type("?-loop(" + std::to_string(i * 10) + ")."));
    EXPECT_TRUE(DrainUntil([&] { return NewestInView(); })) << console->List()->GetTopItem();
  }
  ASSERT_TRUE(Type("?-consult(nowhere)."));
  EXPECT_TRUE(DrainUntil([&] { return Written().find("file not found: nowhere.pro\n") != std::string::npos; }))
      << Written();
  ASSERT_TRUE(Type("?-write(hello"));
  EXPECT_TRUE(DrainUntil([&] {
    return Written().find("Cannot create the rule\ngoal:1: the text ends inside a clause\n") != std::string::npos;
  })) << Written();
  EXPECT_TRUE(DrainUntil([&] { return NewestInView(); }));
  SaveScreen("console");
}

}  // namespace
}  // namespace zavo::test
