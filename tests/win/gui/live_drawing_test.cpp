// What the editor draws for the moment reaches the screen and leaves it when
// the editor takes it away, in the editing window with the real editor, the
// pointer moved and the buttons pressed through the X server: the rubber
// line of a waiting "translate", the dial of a "rotate", the inverted object
// of show mode 2, the viewing-system overlay after the VRP moved, and
// nothing left behind by Escape. A repaint of the view shows it again. The
// Preview view of the shipped spheres scene shows its objects.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <wx/uiaction.h>

#include "editor/document/editor_injection.h"
#include "editor/document/fly_menu.h"
#include "editor/requests/graphic_editor.h"
#include "editor/modules/module_factory.h"
#include "win/edit_win.h"
#include "win/gui/edit_win_fixture.h"
#include "win/gui/gui_support.h"
#include "win/gui/screen_shot.h"

namespace zavo::test {
namespace {

namespace fs = std::filesystem;

// A box in the Top view's middle, drawn black on white.
constexpr const char* kScene =
    "{ object\n\tname b1;\n\tmodel { box xmin -2.3; xmax 1.4; ymin -1.7; ymax 1.2; zmin 0.2; zmax 1.3; }\n}\n.\n";

// The object menu answered by the test: the entry of the index given.
class ChosenEntry : public FlyMenu {
public:
  int Show(const FlyMenuItem&, Seq<int>& path) override {
    ++shown;
    path.SetSize(1);
    path[0] = entry;
    return 1;
  }
  int entry = 0;
  int shown = 0;
};

class LiveDrawing : public EditWinTest {
protected:
  void SetUp() override {
    EditWinTest::SetUp();
    oldModules_ = GetEditorModuleFactory();
    InstallEditorModules();
    SetEditorFactory(nullptr);
    Open(wxSize(640, 480));
    document = dynamic_cast<CG_GraphicEditor*>(win->Editor().Get());
    ASSERT_NE(document, nullptr);
    document->SetFlyMenu(&menu);
    document->options.UseColor = 0;
    WriteFile(dir / "b1.qz", kScene);
    win->Send(Request::LoadScene, 0, (dir / "b1").c_str());
    ASSERT_NE(document->scene.FindObject("b1"), nullptr);
    // The views show -10 to 10 on every axis (a scene opened without its
    // view file is fitted around its objects).
    for (auto& box : document->views.box) {
      const double wide[6] = {-10, -10, -10, 10, 10, 10};
      std::copy(wide, wide + 6, box);
    }
    win->Send(Request::ProjectAllItems);
    top = win->View(0, 0);
    ASSERT_TRUE(DrainUntil([&] { return !Black(FindBox()).empty(); })) << "no box on the screen";
  }
  void TearDown() override {
    EditWinTest::TearDown();
    SetEditorModuleFactory(oldModules_);
  }

  // The colour on the screen at a pixel of the Top view.
  wxColour At(wxPoint p) const { return ScreenColour(top->ClientToScreen(p)); }
  // The pixels of the rectangle of the Top view that show black on the screen.
  std::vector<wxPoint> Black(const wxRect& r) const { return ScreenShot(top, r).Of(*wxBLACK); }
  // Where the box is drawn in the Top view: the rectangle of its outline in
  // the view's buffer.
  wxRect FindBox() const {
    RasterWireFrameImage& image = top->Buffer();
    int left = image.Width(), right = -1, topRow = image.Height(), bottom = -1;
    for (int y = 20; y < image.Height(); ++y) {
      for (int x = 0; x < image.Width(); ++x) {
        if (!(image.Pixel(x, y) == RasterPixel{0, 0, 0})) continue;
        left = std::min(left, x);
        right = std::max(right, x);
        topRow = std::min(topRow, y);
        bottom = std::max(bottom, y);
      }
    }
    if (right < 0) return wxRect(0, 0, 1, 1);
    return wxRect(left, topRow, right - left + 1, bottom - topRow + 1);
  }
  void MoveTo(wxPoint p) {
    wxUIActionSimulator().MouseMove(top->ClientToScreen(p));
    ASSERT_TRUE(DrainUntil([&] { return document->drag.pointerX == p.x && document->drag.pointerY == p.y; }))
        << "pointer at " << document->drag.pointerX << "," << document->drag.pointerY << " in view "
        << document->drag.pointerView << ", not at " << p.x << "," << p.y << " of "
        << top->GetClientSize().x << "x" << top->GetClientSize().y;
  }
  void Click(wxPoint p, int button) {
    MoveTo(p);
    wxUIActionSimulator sim;
    sim.MouseDown(button);
    sim.MouseUp(button);
    Settle();
  }
  // A right click inside the box and the menu entry (0 translate, 1 rotate).
  wxPoint Start(int entry) {
    const wxRect box = FindBox();
    const wxPoint start(box.x + 4, box.y + box.height / 2);
    menu.entry = entry;
    Click(start, wxMOUSE_BTN_RIGHT);
    EXPECT_TRUE(DrainUntil([&] { return document->drag.mode == zavo::MouseMode(3 + entry); }));
    return start;
  }
  // The view painted again as the window system asks (an expose).
  void Expose() {
    top->Refresh();
    top->Update();
    Settle();
  }

  CG_GraphicEditor* document = nullptr;
  ViewWinBase* top = nullptr;
  ChosenEntry menu;

private:
  EditorModuleFactory oldModules_;
};

TEST_F(LiveDrawing, TheRubberLineShowsWhileATranslateWaitsAndLeavesWithTheClick) {
  document->options.ShowMode = 0;
  const wxRect box = FindBox();
  const wxPoint start = Start(0);
  const wxPoint end(start.x + box.width + 30, start.y + box.height + 20);
  MoveTo(end);
  // A quarter of the way, inside the box: the line shows there.
  const wxPoint quarter(start.x + (end.x - start.x) / 4, start.y + (end.y - start.y) / 4);
  const wxRect nearQuarter(quarter.x - 2, quarter.y - 2, 5, 5);
  EXPECT_TRUE(DrainUntil([&] { return !Black(nearQuarter).empty(); })) << "no rubber line on the screen";
  Expose();
  EXPECT_FALSE(Black(nearQuarter).empty()) << "the repaint took the line away";
  Click(end, wxMOUSE_BTN_LEFT);
  ASSERT_TRUE(DrainUntil([&] { return document->drag.mode == zavo::MouseMode::Select; }));
  // The box moved by the pointer's way; no line is left where it was.
  EXPECT_TRUE(DrainUntil([&] { return Black(nearQuarter).empty(); })) << "the rubber line stayed";
  const wxRect moved = FindBox();
  EXPECT_NEAR(moved.x - box.x, end.x - start.x, 1);
  EXPECT_NEAR(moved.y - box.y, end.y - start.y, 1);
}

TEST_F(LiveDrawing, TheDialShowsWhileARotateWaitsAndEscapeTakesItAway) {
  document->options.ShowMode = 0;
  const wxRect box = FindBox();
  const wxPoint start = Start(1);
  // 90 pixels to the right: the dial points right, 40 pixels long.
  MoveTo({start.x + 90, start.y + 7});
  const wxRect dial(start.x + 28, start.y - 2, 8, 5);
  EXPECT_TRUE(DrainUntil([&] { return !Black(dial).empty(); })) << "no dial on the screen";
  Expose();
  EXPECT_FALSE(Black(dial).empty());
  // Escape in the editing window abandons the rotation.
  wxKeyEvent escape(wxEVT_KEY_DOWN);
  escape.m_keyCode = WXK_ESCAPE;
  escape.SetEventObject(win);
  win->GetEventHandler()->ProcessEvent(escape);
  ASSERT_TRUE(DrainUntil([&] { return document->drag.mode == zavo::MouseMode::Select; }));
  EXPECT_TRUE(DrainUntil([&] { return Black(dial).empty(); })) << "the dial stayed";
  EXPECT_EQ(FindBox(), box);
  // Nothing else changed on the screen: the view shows what a new painting shows.
  std::vector<std::uint8_t> shown = top->Buffer().Buffer();
  win->Send(Request::ProjectAllItems);
  Expose();
  EXPECT_EQ(shown, top->Buffer().Buffer());
  EXPECT_TRUE(Black(dial).empty());
}

TEST_F(LiveDrawing, ShowModeTwoShowsTheDraggedObjectInverted) {
  document->options.ShowMode = 2;
  document->options.Background[0] = 0.2;
  document->options.Background[1] = 0.4;
  document->options.Background[2] = 0.6;
  win->Send(Request::ProjectAllItems);
  Settle();
  const wxColour inverted(255 - 51, 255 - 102, 255 - 153);
  const wxRect box = FindBox();
  const wxPoint start = Start(0);
  const wxPoint end(start.x + box.width + 25, start.y + 15);
  MoveTo(end);
  // The box's left edge, moved by the pointer's way (to a pixel), shows
  // inverted.
  const wxRect edge(box.x + (end.x - start.x) - 1, box.y + box.height / 2 + (end.y - start.y) - 2, 3, 5);
  EXPECT_TRUE(DrainUntil([&] { return !ScreenShot(top, edge).Of(inverted).empty(); }));
  // Where the box was, nothing: it left the view for the drag.
  const wxRect was(box.x - 1, box.y + box.height / 2 - 2, 3, 5);
  EXPECT_TRUE(ScreenShot(top, was).Of(inverted).empty());
  EXPECT_TRUE(Black(was).empty());
  Click(end, wxMOUSE_BTN_LEFT);
  ASSERT_TRUE(DrainUntil([&] { return document->drag.mode == zavo::MouseMode::Select; }));
  // Placed: drawn black, nothing inverted is left.
  EXPECT_TRUE(DrainUntil([&] { return !Black(edge).empty(); }));
  const wxSize size = top->GetClientSize();
  EXPECT_TRUE(ScreenShot(top, wxRect(0, 0, size.x, size.y)).Of(inverted).empty());
}

TEST_F(LiveDrawing, TheViewingOverlayShowsAfterTheVRPMoved) {
  const wxRect view(0, 20, top->GetClientSize().x, top->GetClientSize().y - 20);
  const auto overlay = [&] {
    const ScreenShot shot(top, view);
    return !shot.Of(wxColour(200, 200, 200)).empty() && !shot.Of(wxColour(200, 200, 100)).empty();
  };
  ASSERT_FALSE(overlay());
  // The camera handle "VRP" chosen, then a click in the Top view.
  document->CameraFlyMenu("VRP");
  ASSERT_EQ(document->drag.mode, zavo::MouseMode::MoveVRP);
  Click({view.width / 2 + 23, view.y + view.height / 2 - 17}, wxMOUSE_BTN_LEFT);
  ASSERT_TRUE(DrainUntil([&] { return document->drag.mode == zavo::MouseMode::Select; }));
  EXPECT_TRUE(DrainUntil(overlay)) << "no overlay on the screen";
  Expose();
  EXPECT_TRUE(overlay());
}

TEST_F(LiveDrawing, ThePreviewOfTheSpheresExampleShowsItsObjects) {
  const fs::path shipped = fs::path(ZAVO_TEST_DATA_DIR).parent_path().parent_path() / "examples" / "spheres.qz";
  ASSERT_TRUE(fs::exists(shipped));
  // A copy: opening a scene may write beside it.
  fs::copy_file(shipped, dir / "spheres.qz");
  const fs::path spheres = dir / "spheres";
  win->Send(Request::LoadScene, 0, spheres.c_str());
  ASSERT_NE(document->scene.FindObject("ball"), nullptr);
  ViewWinBase* preview = win->View(0, 3);
  const wxSize size = preview->GetClientSize();
  const auto drawn = [&] {
    const wxRect below(0, 24, size.x, size.y - 24);
    return static_cast<long>(below.width) * below.height -
           static_cast<long>(ScreenShot(preview, below).Of(*wxWHITE).size());
  };
  EXPECT_TRUE(DrainUntil([&] { return drawn() > 100; })) << drawn() << " pixels drawn in the Preview";
}

}  // namespace
}  // namespace zavo::test
