#include "win/gui/live_document.h"

#include <filesystem>

#include "editor/modules/module_factory.h"

namespace zavo::test {

namespace fs = std::filesystem;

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
  oldChooser_ = SetFileChooser([this](wxWindow*, FileDialogKind kind) -> std::optional<std::string> {
    dialogs.push_back(kind);
    return chosen;
  });
}

void LiveDocumentTest::TearDown() {
  SetFileChooser(oldChooser_);
  MainFrameTest::TearDown();
  SetEditorModuleFactory(oldModules_);
}

}  // namespace zavo::test
