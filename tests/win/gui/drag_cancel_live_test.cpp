// A move, turn or scaling started from an object's menu and abandoned with
// Escape leaves the screen as a freshly opened copy of the scene shows it
// after F5, for the shipped sphere, blob, mesh and box scenes in every show
// mode: the pointer moved and the keys pressed through the X server, the
// views read back from it, with a window manager placing the frame.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <wx/uiaction.h>

#include "editor/document/fly_menu.h"
#include "editor/requests/graphic_editor.h"
#include "win/gui/gui_support.h"
#include "win/gui/live_document.h"
#include "win/gui/screen_shot.h"
#include "win/gui/window_manager.h"

namespace zavo::test {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = fs::path(ZAVO_TEST_DATA_DIR).parent_path().parent_path() / "examples" / "models";

struct Shape {
  const char* scene;   // a scene of examples/models
  const char* object;  // its object under the click
};

class LiveDocumentDrag : public LiveDocumentTest {
protected:
  void SetUp() override {
    LiveDocumentTest::SetUp();
    for (const char* file : {"sphere.qz", "blob.qz", "drop.blb", "brep.qz", "box.qz"}) {
      fs::copy_file(kExamples / file, scenes / file);
    }
    OpenMain(0);
    AnswerMenus();
    Document().options.UseUndo = 0;
  }

  // Opens the scene file (without ".qz") whatever the open one holds.
  void OpenScene(const fs::path& document) {
    boxes.clear();
    win->Send(Request::LoadScene, 1, document.c_str());
    ASSERT_EQ(Document().files.named, 1) << document << ": " << (boxes.empty() ? "" : boxes.back().text);
    Settle();
  }
  // What the four views show on the screen.
  std::array<std::vector<wxColour>, 4> Views() {
    Settle();
    std::array<std::vector<wxColour>, 4> out;
    for (int i = 0; i < 4; ++i) {
      wxWindow* view = win->View(0, i);
      out[i] = ScreenShot(view, wxRect(wxPoint(0, 0), view->GetClientSize())).Pixels();
    }
    return out;
  }
};

TEST_F(LiveDocumentDrag, EscapeLeavesTheViewsAsAFreshCopyShowsThemAfterF5) {
  const Shape shapes[] = {{"sphere", "ball"}, {"blob", "drop"}, {"brep", "pyramid"}, {"box", "turned"}};
  const char* const operations[] = {"translate", "rotate", "scale"};
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(shape.scene);
    // The fresh copy, painted anew by F5: what the screen must show.
    fs::copy_file(scenes / (std::string(shape.scene) + ".qz"), scenes / (std::string(shape.scene) + "_copy.qz"));
    OpenScene(scenes / (std::string(shape.scene) + "_copy"));
    // F5 paints the three plane views over a colour they never show.
    const wxColour marker(3, 200, 7);
    for (int i = 0; i < 3; ++i) {
      win->Surface(0, i).Fill(marker.Red(), marker.Green(), marker.Blue());
      win->View(0, i)->Refresh();
    }
    ASSERT_TRUE(DrainUntil([&] { return Views()[0].front() == marker; }));
    Key(WXK_F5);
    ASSERT_TRUE(DrainUntil([&] {
      const auto shown = Views();
      return std::none_of(shown.begin(), shown.begin() + 3, [&](const auto& v) {
        return std::find(v.begin(), v.end(), marker) != v.end();
      });
    })) << "F5 painted nothing";
    const auto expected = Views();
    for (int op = 0; op < 3; ++op) {
      for (int showMode : {0, 1, 2}) {
        SCOPED_TRACE(std::string(operations[op]) + " in show mode " + std::to_string(showMode));
        OpenScene(scenes / shape.scene);
        Document().options.ShowMode = showMode;
        CG_GraphicObject* object = Document().scene.FindObject(shape.object);
        ASSERT_NE(object, nullptr);
        wxPoint at;
        ASSERT_TRUE(PickablePixel(0, shape.object, at));
        // A right click on the object in the Top view, and the menu entry.
        menu.entries = {op};
        MoveTo(0, at);
        wxUIActionSimulator().MouseClick(wxMOUSE_BTN_RIGHT);
        ASSERT_TRUE(DrainUntil([&] { return Document().drag.mode == zavo::MouseMode(3 + op) || chooser.asked != 0; }));
        ASSERT_EQ(chooser.asked, 0) << chooser.entries.size() << " objects under the click";
        for (const wxPoint step : {wxPoint(23, -17), wxPoint(-14, 19), wxPoint(31, 9)}) MoveTo(0, at + step);
        // A scaling of show mode 0 draws nothing.
        if (showMode != 0 || op != 2) {
          EXPECT_FALSE(Views() == expected) << "the drag shows nothing";
        }
        SaveScreen(std::string("drag_") + shape.scene + "_" + operations[op] + "_" + std::to_string(showMode));
        Key(WXK_ESCAPE);
        ASSERT_TRUE(DrainUntil([&] { return Document().drag.mode == zavo::MouseMode::Select; }));
        EXPECT_TRUE(DrainUntil([&] { return Views() == expected; })) << "the screen after Escape";
        EXPECT_EQ(Document().files.modified, 0);
      }
    }
  }
}

}  // namespace
}  // namespace zavo::test
