// The undo history as a user lives with it: a never-saved scene says once
// that it cannot be undone, a named one keeps its last snapshots only, and
// the snapshots go when the document is closed.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../document_fixture.h"

namespace zavo::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kNoUndo = "No name.Cannot undo.";

std::vector<std::string> Files(const fs::path& folder) {
  std::vector<std::string> names;
  if (!fs::exists(folder)) return names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

fs::path UndoOf(const std::string& name) { return fs::path(name + ".qzd") / "editor" / "undo"; }

long Count(const std::vector<std::string>& texts, const std::string& text) {
  return std::count(texts.begin(), texts.end(), text);
}

class UndoHistory : public DocumentTest {
protected:
  UndoHistory() {
    editor->options.UseUndo = 1;
    editor->options.UndoFreq = 1;
  }
};

TEST_F(UndoHistory, AnUnsavedSceneSaysOnceThatItCannotBeUndone) {
  Read(kPartsScene);
  for (int k = 0; k < 4; ++k) editor->SetModified();
  EXPECT_EQ(Count(fakes.system.messages, kNoUndo), 1);
  EXPECT_EQ(Count(fakes.system.statuses, kNoUndo), 3);
  EXPECT_EQ(editor->files.modified, 1);

  // The next unsaved document is told again, once.
  fakes.winSupp.askAnswers.push_back(1);
  ASSERT_EQ(driver.Request(65).result, 1);
  editor->SetModified();
  editor->SetModified();
  EXPECT_EQ(Count(fakes.system.messages, kNoUndo), 2);
}

// Each snapshot is a whole copy of the scene: only the last twenty stay,
// whatever number the history has reached.
TEST_F(UndoHistory, OnlyTheLastTwentySnapshotsStay) {
  Read(kPartsScene);
  ASSERT_EQ(editor->SaveSceneAs("house"), 1);
  for (int k = 0; k < 47; ++k) editor->SetModified();
  std::vector<std::string> expected{"index"};
  for (int n = 27; n < 47; ++n) expected.push_back("u000" + std::to_string(n) + ".qz");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Files(UndoOf("house")), expected);
  EXPECT_EQ(ReadFile(UndoOf("house") / "index"), "46\n");
  // A file of the user's in the folder is none of the history's.
  WriteFile(UndoOf("house") / "notes.txt", "mine");
  editor->SetModified();
  EXPECT_TRUE(fs::exists(UndoOf("house") / "notes.txt"));
  EXPECT_FALSE(fs::exists(UndoOf("house") / "u00027.qz"));
}

// Closing a document takes its history with it: New, opening another scene,
// saving under another name and the end of the program.
TEST_F(UndoHistory, TheSnapshotsGoWhenTheDocumentIsClosed) {
  WriteFile("other.qz", kPartsScene);
  struct Case {
    const char* how;
    std::function<void()> close;
  };
  const std::vector<Case> cases{
      {"new", [&] { ASSERT_EQ(driver.Request(65).result, 1); }},
      {"open another", [&] { ASSERT_EQ(driver.Request(66, "other").result, 1); }},
      {"save as another name", [&] { ASSERT_EQ(driver.Request(68, "moved").result, 1); }},
      {"end of the program", [&] { editor.reset(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    if (!editor) {
      editor = CG_GraphicEditor::Create(0);
      fakes.AttachTo(*editor);
      editor->options.UseUndo = 1;
      editor->options.UndoFreq = 1;
    }
    fakes.winSupp.askAnswers.clear();
    fakes.winSupp.askAnswers.push_back(1);
    Read(kPartsScene);
    ASSERT_EQ(editor->SaveSceneAs("house"), 1);
    editor->SetModified();
    editor->SetModified();
    ASSERT_EQ(Files(UndoOf("house")).size(), 3u);
    if (c.how != std::string("new")) editor->files.modified = 0;
    c.close();
    EXPECT_FALSE(fs::exists(UndoOf("house")));
    // The document itself and its editor state stay.
    EXPECT_TRUE(fs::exists("house.qz"));
    EXPECT_TRUE(fs::exists(fs::path("house.qzd") / "editor" / "layers"));
  }
}

}  // namespace
}  // namespace zavo::test
