/*
 * Sets up the live-document fixture and its helpers. SetUp starts the main-frame fixture, then
 * installs the real editor modules, copies the built library into a temporary folder and names it
 * and the scenes folder in the settings. It also replaces the file chooser with one that logs each
 * dialog kind and answers with `chosen`; TearDown puts the chooser and the module factory back.
 * The helpers drive the document through the real pointer and keyboard, then wait on the
 * document's drag state or pick results to see the effect.
 */
#include "win/gui/live_document.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <wx/uiaction.h>

#include "editor/modules/module_factory.h"
#include "win/gui/gui_support.h"
#include "win/gui/window_manager.h"

namespace zavo::test {

namespace fs = std::filesystem;

// Copies the test's entries into the menu path; an empty list answers 0, any other list 1.
int ChosenPath::Show(const FlyMenuItem&, Seq<int>& path) {
  path.SetSize(static_cast<std::uint32_t>(entries.size()));
  for (std::size_t i = 0; i < entries.size(); ++i) path[static_cast<std::uint32_t>(i)] = entries[i];
  return entries.empty() ? 0 : 1;
}

// The working folder is captured at construction, before SetUp or the test can change it, and is
// current again when the fixture is destroyed.
LiveDocumentTest::LiveDocumentTest() : keepCwd_(fs::current_path()) {}

void LiveDocumentTest::SetUp() {
  MainFrameTest::SetUp();
  oldModules_ = GetEditorModuleFactory();
  InstallEditorModules();
  SetEditorFactory(nullptr);
  fs::copy(fs::path(ZAVO_BINARY_DIR) / "apps" / "library", library.path(), fs::copy_options::recursive);
  UseSettings(("[Dir]\nModelDir=" + scenes.path().string() + "\nTextureDir=" + scenes.path().string() +
               "\nLibraryDir=" + library.path().string() + "\n")
                  .c_str());
  // The previous chooser is kept so TearDown can reinstate it; the lambda captures this, so it
  // must be removed before the fixture goes away.
  oldChooser_ = SetFileChooser([this](wxWindow*, FileDialogKind kind) -> std::optional<std::string> {
    dialogs.push_back(kind);
    return chosen;
  });
}

void LiveDocumentTest::TearDown() {
  SetFileChooser(oldChooser_);
  MainFrameTest::TearDown();
  // The module factory goes back only after the frame fixture's teardown has run.
  SetEditorModuleFactory(oldModules_);
}

}  // namespace zavo::test

namespace zavo::test {

void LiveDocumentTest::AnswerMenus() {
  Document().SetFlyMenu(&menu);
  Document().SetListShower(&chooser);
}

void LiveDocumentTest::MoveTo(int view, wxPoint p) {
  // The simulated move reaches the editor through the event queue, so the helper waits until the
  // document reports that view and exactly that pixel.
  wxUIActionSimulator().MouseMove(win->View(0, view)->ClientToScreen(p));
  ASSERT_TRUE(DrainUntil([&] {
    return Document().drag.pointerView == view && Document().drag.pointerX == p.x && Document().drag.pointerY == p.y;
  }));
}

// Searches square rings of radius 0 to 20 around the centre's pixel for the first point where
// picking finds exactly one candidate, named "$" followed by the object's name. It returns false
// when the object has no item, its centre does not project into the view, or no pixel qualifies.
bool LiveDocumentTest::PickablePixel(int view, const char* name, wxPoint& at) {
  const CG_SceneEditorItem* item = Document().FindItem(Document().scene.FindObject(name));
  int cx = 0, cy = 0;
  if (item == nullptr || Document().WorldToPixel(view, item->centre, cx, cy) == 0) return false;
  for (int r = 0; r <= 20; ++r) {
    for (int dy = -r; dy <= r; ++dy) {
      for (int dx = -r; dx <= r; ++dx) {
        // Only points on the ring's border are tried, so each pixel is visited once; radius 1
        // gives 8 points, radius 2 gives 16.
        if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
        const auto found = Document().PickCandidates(view, cx + dx, cy + dy);
        if (found == nullptr || found->First() == nullptr || List<GenericName>::Next(found->First()) != nullptr) {
          continue;
        }
        if (std::string(found->First()->name.Text()) != std::string("$") + name) continue;
        at = wxPoint(cx + dx, cy + dy);
        return true;
      }
    }
  }
  return false;
}

void LiveDocumentTest::Key(int key) {
  // Focus first, so the simulated character goes to the main frame and not to whatever window had
  // focus.
  FocusTopLevelOf(win);
  wxUIActionSimulator().Char(key);
}

}  // namespace zavo::test
