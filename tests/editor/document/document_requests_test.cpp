// What the window layer's file commands rely on: an open after the user
// agreed to drop a changed scene, Save of a scene without a name, and the
// wait cursor, which every request leaves as it found it.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../document_fixture.h"

namespace zavo::test {
namespace {

namespace fs = std::filesystem;

// Request 66 refuses a changed scene unless the window layer says that the
// user agreed to drop it (value 1).
TEST_F(DocumentTest, OpenReplacesAChangedSceneOnceTheUserAgreed) {
  WriteFile("other.qz", kPartsScene);
  Read("{ object name lone; model { sphere center ( 0.3 , -1.7 , 2.25 ); radius 0.8; } }\n.\n");
  editor->files.modified = 1;
  EXPECT_EQ(driver.Request(66, "other").result, 0);
  EXPECT_NE(editor->scene.FindObject("lone"), nullptr);
  EXPECT_EQ(editor->files.modified, 1);

  EXPECT_EQ(driver.Request(66, "other", 1).result, 1);
  EXPECT_EQ(editor->scene.FindObject("lone"), nullptr);
  EXPECT_NE(editor->scene.FindObject("b1"), nullptr);
  EXPECT_EQ(editor->files.modified, 0);
  EXPECT_EQ(editor->files.named, 1);
  EXPECT_TRUE(LastTitleEndsWith("other.qz [ default ] "));
}

// Save of a scene without a name writes nothing and tells the window layer
// (value2 1), which runs Save As; a named scene is saved (value2 0).
TEST_F(DocumentTest, SaveTellsWhenTheSceneHasNoName) {
  Read(kPartsScene);
  editor->files.modified = 1;
  const RequestResult unnamed = driver.Request(67);
  EXPECT_EQ(unnamed.result, 0);
  EXPECT_EQ(unnamed.value2, 1);
  EXPECT_EQ(editor->files.modified, 1);
  for (const auto& entry : fs::directory_iterator(dir.path())) ADD_FAILURE() << entry.path();

  ASSERT_EQ(driver.Request(68, "house").result, 1);
  editor->files.modified = 1;
  const RequestResult named = driver.Request(67);
  EXPECT_EQ(named.result, 1);
  EXPECT_EQ(named.value2, 0);
  EXPECT_EQ(editor->files.modified, 0);
  EXPECT_TRUE(fs::exists("house.qz"));
}

// Every command that shows the wait cursor ends it, whether the user
// cancels, the command fails or it succeeds.
TEST_F(DocumentTest, EveryRequestEndsTheWaitItBegan) {
  Read(kPartsScene);
  struct Case {
    const char* what;
    int code;
    std::function<void()> script;
  };
  const std::vector<Case> cases{
      {"delete object, cancelled", 17, [&] { fakes.listShower.AnswerCancel(); }},
      {"delete object", 17, [&] { fakes.listShower.AnswerText("b2"); }},
      {"rotate object, cancelled", 19, [&] { fakes.listShower.AnswerText("b1"); fakes.multiEdit.AnswerCancel(); }},
      {"translate object", 21,
       [&] { fakes.listShower.AnswerText("b1"); fakes.multiEdit.AnswerTexts({"1", "0", "0"}); }},
      {"delete lamp, none chosen", 11, [&] { fakes.listShower.AnswerCancel(); }},
      {"delete material, standard", 14, [&] { fakes.listShower.AnswerText("standard"); }},
      {"delete material, cancelled", 14, [&] { fakes.listShower.AnswerCancel(); }},
      {"texture, cancelled", 51, [&] { fakes.listShower.AnswerCancel(); }},
      {"choose layer", 35, [&] { fakes.listShower.AnswerText("default"); }},
      {"view general, cancelled", 49, [&] { fakes.multiEdit.AnswerCancel(); }},
      {"view general, refused", 49, [&] { fakes.multiEdit.AnswerTexts({"-4", "100", "2", "5"}); }},
      {"PRP, not a point", 5, [&] { fakes.multiEdit.AnswerTexts({"1 2 3"}); }},
      {"open, missing file", 66, [] {}},
      {"new", 65, [] {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.script();
    driver.Request(c.code, c.code == 66 ? "missing" : nullptr);
    EXPECT_EQ(fakes.winSupp.waitBalance, 0);
  }
}

}  // namespace
}  // namespace zavo::test
