#pragma once

// The main frame over the real editor document, as the program runs it: the
// editor modules installed, the library the build puts beside the program
// (copied: pictures are cached into it), a folder of the user's scenes named
// in the settings, and the file dialogs answered by the test. The working
// folder the test began in is current again after it.

#include <optional>
#include <string>
#include <vector>

#include <wx/gdicmn.h>

#include "common/temp_dir.h"
#include "editor/document/editor_injection.h"
#include "editor/document/fly_menu.h"
#include "editor/document/window_interfaces.h"
#include "editor/requests/graphic_editor.h"
#include "win/app_commands.h"
#include "win/gui/main_frame_fixture.h"

namespace zavo::test {

// A pop-up menu answered by the test: the path of entries given.
class ChosenPath : public FlyMenu {
public:
  int Show(const FlyMenuItem&, Seq<int>& path) override;
  std::vector<int> entries;
};

// A chooser that records what it was offered and answers as a cancel: a
// click meant for one object must not find several.
class RefusingChooser : public CG_ListShower {
public:
  void Clear() override { entries.clear(); }
  void Add(const char* text) override { entries.emplace_back(text); }
  char* Choose(const char*) override {
    ++asked;
    return nullptr;
  }
  std::vector<std::string> entries;
  int asked = 0;
};

class LiveDocumentTest : public MainFrameTest {
protected:
  LiveDocumentTest();
  void SetUp() override;
  void TearDown() override;

  CG_GraphicEditor& Document() { return static_cast<CG_GraphicEditor&>(*win->Editor().Get()); }
  std::string Title() const { return std::string(main->GetTitle().utf8_str()); }
  bool TitleEndsWith(const std::string& end) const {
    const std::string t = Title();
    return t.size() >= end.size() && t.compare(t.size() - end.size(), end.size(), end) == 0;
  }

  // The document's pop-up menus and object chooser become `menu` and
  // `chooser` (after OpenMain).
  void AnswerMenus();
  // The pointer over the pixel of the view, seen there by the editor.
  void MoveTo(int view, wxPoint p);
  // A pixel of a plane view near the object's centre where a click finds the
  // object alone (a blob's elements leave gaps between them).
  bool PickablePixel(int view, const char* name, wxPoint& at);
  // The key pressed in the main frame, as the user presses it.
  void Key(int key);

  TempDir library;
  TempDir scenes;
  ChosenPath menu;
  RefusingChooser chooser;
  // The file dialogs' answer, and the dialogs run.
  std::optional<std::string> chosen;
  std::vector<FileDialogKind> dialogs;

private:
  ScopedCwd keepCwd_;
  FileChooser oldChooser_;
  EditorModuleFactory oldModules_;
};

}  // namespace zavo::test
