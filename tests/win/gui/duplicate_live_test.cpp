// Edit > Duplicate from the object menu of the selected object, as a user
// meets it: the copy lies over the object, which stays highlighted on the
// screen, and the status bar names the copy while the pointer moves on.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <wx/statusbr.h>
#include <wx/uiaction.h>

#include "win/gui/gui_support.h"
#include "win/gui/live_document.h"
#include "win/gui/screen_shot.h"
#include "win/gui/window_manager.h"

namespace zavo::test {
namespace {

namespace fs = std::filesystem;

class LiveDocumentDuplicate : public LiveDocumentTest {
protected:
  void SetUp() override {
    LiveDocumentTest::SetUp();
    const fs::path examples = fs::path(ZAVO_TEST_DATA_DIR).parent_path().parent_path() / "examples" / "models";
    fs::copy_file(examples / "sphere.qz", scenes / "sphere.qz");
    OpenMain(0);
    AnswerMenus();
    Document().options.UseUndo = 0;
    chosen = (scenes / "sphere.qz").string();
    main->Command(24332);
    ASSERT_TRUE(TitleEndsWith("sphere.qz [ default ] ")) << Title();
  }
  // The pixels of the Top view in the colour of the selection.
  long Highlighted() {
    Settle();
    wxWindow* top = win->View(0, 0);
    return static_cast<long>(ScreenShot(top, wxRect(wxPoint(0, 0), top->GetClientSize())).Of(wxColour(0, 255, 0)).size());
  }
  std::string Message() { return std::string(main->GetStatusBar()->GetStatusText(0).utf8_str()); }
};

TEST_F(LiveDocumentDuplicate, TheSelectedObjectStaysHighlightedAndTheStatusBarNamesTheCopy) {
  wxPoint at;
  ASSERT_TRUE(PickablePixel(0, "ball", at));
  // The first click makes the Top view active, the second selects the ball.
  for (int i = 0; i < 2; ++i) {
    MoveTo(0, at);
    wxUIActionSimulator().MouseClick(wxMOUSE_BTN_LEFT);
    Settle();
  }
  ASSERT_TRUE(DrainUntil([&] { return Document().selection.First() != nullptr; }));
  ASSERT_TRUE(DrainUntil([&] { return Highlighted() > 20; })) << "the ball is not highlighted";
  const long highlighted = Highlighted();
  // Its menu, "other" > "Duplicate".
  menu.entries = {3, 3};
  wxUIActionSimulator().MouseClick(wxMOUSE_BTN_RIGHT);
  ASSERT_TRUE(DrainUntil([&] { return Document().scene.FindObject("ball_") != nullptr; }));
  EXPECT_TRUE(DrainUntil([&] { return Highlighted() == highlighted; })) << Highlighted() << " of " << highlighted;
  SaveScreen("duplicate");
  EXPECT_TRUE(DrainUntil([&] { return Message() == "Duplicated ball as ball_"; })) << Message();
  // The pointer's coordinates do not take the copy's name away.
  MoveTo(0, at + wxPoint(17, 9));
  Settle();
  EXPECT_EQ(Message(), "Duplicated ball as ball_");
}

}  // namespace
}  // namespace zavo::test
