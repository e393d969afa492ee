// The file commands of the main frame over the real editor document, as a
// user meets them on a changed scene: Open and New after agreeing to drop it, Save of
// a scene that has no name, a dropped file and the command-line scene; the
// Prolog console building an object; the material library's pictures; and
// what the animation export says once it has ended.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>

#include "editor/requests/graphic_editor.h"
#include "win/app_commands.h"
#include "win/console_win.h"
#include "win/gui/ball_scene.h"
#include "win/gui/live_document.h"
#include "win/gui/gui_support.h"
#include "win/gui/main_frame_fixture.h"
#include "win/gui/modal_watch.h"
#include "win/gui/window_manager.h"
#include "win/smart_dialog.h"

namespace zavo::test {
namespace {

namespace fs = std::filesystem;

// The main frame over the real document with the scenes of a user's folder.
class LiveDocument : public LiveDocumentTest {
protected:
  void SetUp() override {
    LiveDocumentTest::SetUp();
    WriteFile(scenes / "ball.qz", GreenBallScene("( 0 , 0 , 0 )"));
    WriteFile(scenes / "shelf.qz", GreenBallScene("( 0.75 , -0.25 , 0 )"));
    WriteFile(scenes / "part.qz",
              "{ object name crate; model { box xmin -0.5; xmax 0.5; ymin -0.5; ymax 0.5; zmin 0; zmax 1; } }\n.\n");
  }
  // Opens the scene, then changes it (an inserted part): a scene the user
  // has not saved.
  void OpenAndChange(const char* scene) {
    chosen = (scenes / scene).string();
    main->Command(24332);
    ASSERT_TRUE(TitleEndsWith(std::string(scene) + " [ default ] ")) << Title();
    Document().MergeScene((scenes / "part.qz").c_str());
    ASSERT_EQ(Document().files.modified, 1);
    boxes.clear();
  }
};

// Open and New on a changed scene ask first; No keeps the scene, Yes drops
// it for the scene chosen or for one without a name.
TEST_F(LiveDocument, OpenAndNewAfterYesReplaceTheChangedScene) {
  struct Case {
    const char* what;
    int command;
    const char* question;
    const char* titleAfterYes;  // the end of the title; null: no name
  };
  const Case cases[] = {
      {"open", 24332, "File not saved.\nClose anyway ?", "shelf.qz [ default ] "},
      {"new", 24331, "Scene not saved.Delete it ?", nullptr},
  };
  OpenMain(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenAndChange("ball.qz");
    for (BoxAnswer reply : {BoxAnswer::No, BoxAnswer::Yes}) {
      SCOPED_TRACE(reply == BoxAnswer::Yes ? "yes" : "no");
      const bool yes = reply == BoxAnswer::Yes;
      answer = reply;
      boxes.clear();
      chosen = (scenes / "shelf.qz").string();
      main->Command(c.command);
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].text, c.question);
      EXPECT_EQ(Document().scene.FindObject("crate") == nullptr, yes);
      EXPECT_EQ(Document().files.modified, yes ? 0 : 1);
      if (!yes || c.titleAfterYes == nullptr) {
        EXPECT_EQ(TitleEndsWith("ball.qz [ default ] "), !yes) << Title();
        EXPECT_EQ(Document().files.named, yes ? 0 : 1);
      } else {
        EXPECT_TRUE(TitleEndsWith(c.titleAfterYes)) << Title();
      }
    }
  }
}

// A dropped file and the scene of the command line ask the same question
// and open once the user agreed.
TEST_F(LiveDocument, DropsAndTheCommandLineOpenOnAChangedSceneAfterYes) {
  ScopedCwd cwd(dir.path());
  OpenMain(0);
  OpenAndChange("ball.qz");
  answer = BoxAnswer::Yes;
  main->Commands().OpenDroppedFiles({(scenes / "shelf.qz").string()});
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_TRUE(TitleEndsWith("shelf.qz [ default ] ")) << Title();
  EXPECT_TRUE(win->Image().HasPicture());

  Document().MergeScene((scenes / "part.qz").c_str());
  boxes.clear();
  main->SetCommandLine({(scenes / "ball.qz").string()});
  EXPECT_TRUE(DrainUntil([&] { return TitleEndsWith("ball.qz [ default ] "); })) << Title();
  EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(LiveDocument, SaveOfASceneWithoutANameAsksForOne) {
  OpenMain(0);
  Document().MergeScene((scenes / "part.qz").c_str());
  ASSERT_EQ(Document().files.modified, 1);
  chosen = (scenes / "crates.qz").string();
  main->Command(24333);
  EXPECT_EQ(dialogs, std::vector<FileDialogKind>{FileDialogKind::SceneSave});
  EXPECT_TRUE(fs::exists(scenes / "crates.qz"));
  EXPECT_TRUE(TitleEndsWith("crates.qz [ default ] ")) << Title();
  EXPECT_EQ(Document().files.modified, 0);
  // A named scene saves without asking.
  dialogs.clear();
  Document().MergeScene((scenes / "part.qz").c_str());
  main->Command(24333);
  EXPECT_TRUE(dialogs.empty());
  EXPECT_EQ(Document().files.modified, 0);
}

// A box made by a goal typed into the console: in the scene and in the top
// view at once.
TEST_F(LiveDocument, AGoalTypedIntoTheConsoleBuildsAnObject) {
  OpenMain(0);
  Document().options.UseUndo = 0;
  main->Command(17);  // "&Action" > "&Prolog"
  ConsoleWin* console = win->ConsoleImpl().Window();
  ASSERT_NE(console, nullptr);
  ASSERT_TRUE(DrainUntil([&] { return console->IsShownOnScreen(); }));
  wxWindow* top = win->View(0, 0);
  const wxRect area(top->GetScreenPosition(), top->GetClientSize());
  auto differing = [&] {
    const wxColour background = ScreenColour(area.GetTopLeft() + wxPoint(area.width - 3, area.height - 3));
    int count = 0;
    for (int y = area.y + 8; y < area.GetBottom() - 8; y += 2)
      for (int x = area.x + 8; x < area.GetRight() - 8; x += 2) count += ScreenColour(wxPoint(x, y)) != background;
    return count;
  };
  const int before = differing();
  console->Input()->ChangeValue(
      "?-qz_createobject0(nsection(object, attribute(name, crate), attribute(material, standard), "
      "attribute(model, nsection(box, attribute(xmin, 2), attribute(xmax, 6), attribute(ymin, 1), "
      "attribute(ymax, 5), attribute(zmin, 0), attribute(zmax, 2)))), x).");
  console->PressEnter();
  ASSERT_NE(Document().scene.FindObject("crate"), nullptr);
  EXPECT_NE(Document().FindItem(Document().scene.FindObject("crate")), nullptr);
  EXPECT_TRUE(DrainUntil([&] { return differing() > before + 20; })) << "no box in the top view";
  SaveScreen("console_box");
  EXPECT_TRUE(boxes.empty()) << boxes[0].text;
}

// The material library opens on a material with its picture, rendered on
// the first use and cached, and the picture follows the chosen material.
TEST_F(LiveDocument, TheMaterialLibraryShowsItsPictures) {
  OpenMain(0);
  std::vector<wxImage> pictures;
  std::string opened;
  std::string other;
  int step = 0;
  const bool seen = WhileModal([&] { main->Command(223); },
                               [&] {
                                 SmartDialog* dialog = nullptr;
                                 for (wxWindow* w : wxTopLevelWindows) {
                                   if (auto* d = dynamic_cast<SmartDialog*>(w); d != nullptr && d->IsShownOnScreen()) {
                                     dialog = d;
                                   }
                                 }
                                 if (dialog == nullptr) return false;
                                 wxStaticBitmap* picture = nullptr;
                                 wxChoice* list = nullptr;
                                 for (wxWindow* child : dialog->GetChildren()) {
                                   if (auto* b = dynamic_cast<wxStaticBitmap*>(child)) picture = b;
                                   if (auto* c = dynamic_cast<wxChoice*>(child)) list = c;
                                 }
                                 if (picture == nullptr || list == nullptr) return false;
                                 pictures.push_back(picture->GetBitmap().ConvertToImage());
                                 if (step++ == 0) {
                                   opened = list->GetStringSelection().utf8_string();
                                   other = list->GetString(list->GetSelection() == 0 ? 1 : 0).utf8_string();
                                   list->SetStringSelection(other);
                                   wxCommandEvent chosen(wxEVT_CHOICE, list->GetId());
                                   chosen.SetEventObject(list);
                                   chosen.SetInt(list->GetSelection());
                                   list->GetEventHandler()->ProcessEvent(chosen);
                                   return false;
                                 }
                                 SaveScreen("material_library");
                                 return true;
                               });
  ASSERT_TRUE(seen);
  ASSERT_GE(pictures.size(), 2u);
  EXPECT_TRUE(boxes.empty()) << boxes[0].text;
  auto varied = [](const wxImage& image) {
    return image.GetRed(25, 25) != image.GetRed(2, 2) || image.GetGreen(25, 25) != image.GetGreen(2, 2);
  };
  EXPECT_TRUE(varied(pictures.front())) << "no picture when the library opened";
  EXPECT_TRUE(varied(pictures.back()));
  EXPECT_TRUE(fs::exists(library / "material" / (opened + ".bmp")));
  EXPECT_TRUE(fs::exists(library / "material" / (other + ".bmp")));
  const wxImage& a = pictures.front();
  const wxImage& b = pictures.back();
  EXPECT_NE(std::vector<unsigned char>(a.GetData(), a.GetData() + 50 * 50 * 3),
            std::vector<unsigned char>(b.GetData(), b.GetData() + 50 * 50 * 3));
}

// The animation export runs with the boxes off; what it said shows once it
// has ended (here: no encoder beside the test program).
TEST_F(LiveDocument, CreateAllFramesSaysWhatWentWrongWhenItEnds) {
  OpenMain(0);
  ScopedCwd cwd(scenes.path());
  chosen = (scenes / "ball.qz").string();
  main->Command(24332);
  Document().scene.GetParam().mpeg = 1;
  Document().animation.frameCount = 2;
  boxes.clear();
  main->Command(149);
  Settle();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Message");
  EXPECT_EQ(boxes[0].text.rfind("Cannot run ", 0), 0u) << boxes[0].text;
  EXPECT_TRUE(fs::exists(scenes / "ball0001.y"));
}

}  // namespace
}  // namespace zavo::test
