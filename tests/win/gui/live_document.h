#pragma once

// The main frame over the real editor document, as the program runs it: the
// editor modules installed, the library the build puts beside the program
// (copied: pictures are cached into it), a folder of the user's scenes named
// in the settings, and the file dialogs answered by the test. The working
// folder the test began in is current again after it.

#include <optional>
#include <string>
#include <vector>

#include "common/temp_dir.h"
#include "editor/document/editor_injection.h"
#include "editor/document/graphic_editor.h"
#include "win/app_commands.h"
#include "win/gui/main_frame_fixture.h"

namespace zavo::test {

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

  TempDir library;
  TempDir scenes;
  // The file dialogs' answer, and the dialogs run.
  std::optional<std::string> chosen;
  std::vector<FileDialogKind> dialogs;

private:
  ScopedCwd keepCwd_;
  FileChooser oldChooser_;
  EditorModuleFactory oldModules_;
};

}  // namespace zavo::test
