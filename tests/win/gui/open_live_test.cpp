// File > Open as a user meets it with the program's own examples, from a
// working folder of their own: every scene opens with its side files, and its
// Preview shows its objects; a scene that does not open leaves the open one
// as it was, with the error box; Open and New leave no image of the scene
// that was open.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "win/gui/gui_support.h"
#include "win/gui/live_document.h"
#include "win/gui/screen_shot.h"
#include "win/gui/window_manager.h"

namespace zavo::test {
namespace {

namespace fs = std::filesystem;

const fs::path kExamples = fs::path(ZAVO_TEST_DATA_DIR).parent_path().parent_path() / "examples";

class LiveDocumentOpen : public LiveDocumentTest {
protected:
  void SetUp() override {
    LiveDocumentTest::SetUp();
    // A copy: opening a scene may write caches beside it.
    fs::copy(kExamples, scenes / "examples", fs::copy_options::recursive);
    OpenMain(0);
  }
  // The pixels of the Preview view below its title that differ from its
  // background.
  long PreviewDrawn() {
    wxWindow* preview = win->View(0, 3);
    const wxSize size = preview->GetClientSize();
    const wxRect below(0, 24, size.x, size.y - 24);
    const ScreenShot shot(preview, below);
    const wxColour background = shot.At({size.x - 2, size.y - 2});
    return static_cast<long>(below.width) * below.height - static_cast<long>(shot.Of(background).size());
  }
  long ObjectCount() {
    long n = 0;
    for (const CG_GraphicObject& object : Document().scene.GetObjects()) {
      (void)object;
      ++n;
    }
    return n;
  }
  // File > Open of the scene.
  void Open(const fs::path& scene) {
    boxes.clear();
    chosen = scene.string();
    main->Command(24332);
  }
};

TEST_F(LiveDocumentOpen, EveryExampleOpensFromAnotherFolderAndItsPreviewShowsItsObjects) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::recursive_directory_iterator(scenes / "examples")) {
    if (entry.path().extension() == ".qz") found.push_back(entry.path());
  }
  std::sort(found.begin(), found.end());
  ASSERT_GE(found.size(), 30u);
  TempDir elsewhere;
  for (const fs::path& scene : found) {
    SCOPED_TRACE(scene.lexically_relative(scenes.path()).string());
    fs::current_path(elsewhere.path());
    Open(scene);
    EXPECT_TRUE(boxes.empty()) << boxes.front().text;
    EXPECT_TRUE(TitleEndsWith(scene.filename().string() + " [ default ] ")) << Title();
    EXPECT_GT(ObjectCount(), 0);
    EXPECT_TRUE(DrainUntil([&] { return PreviewDrawn() > 100; })) << PreviewDrawn() << " pixels drawn";
  }
  SaveScreen("open_last_example");
}

// A scene whose side file is missing: the box says why, and the scene that
// was open stays, with its changes when the user had agreed to drop them.
TEST_F(LiveDocumentOpen, ASceneThatDoesNotOpenLeavesTheOpenOneAsItWas) {
  const fs::path broken = scenes / "broken";
  fs::create_directories(broken);
  fs::copy_file(kExamples / "models" / "blob.qz", broken / "blob.qz");
  const fs::path sphere = scenes / "examples" / "models" / "sphere.qz";
  for (bool changed : {false, true}) {
    SCOPED_TRACE(changed ? "changed" : "unchanged");
    Open(sphere);
    ASSERT_TRUE(TitleEndsWith("sphere.qz [ default ] ")) << Title();
    if (changed) {
      Document().MergeScene((scenes / "examples" / "models" / "box.qz").c_str());
      ASSERT_EQ(Document().files.modified, 1);
    }
    const long objects = ObjectCount();
    answer = BoxAnswer::Yes;
    Open(broken / "blob.qz");
    // The question when changed, then the error.
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text,
              "Error in loading.\n\nError Description : file \"drop.blb\" not found in model path\nError Line : 31\n");
    EXPECT_TRUE(TitleEndsWith("sphere.qz [ default ] ")) << Title();
    EXPECT_EQ(ObjectCount(), objects);
    EXPECT_NE(Document().scene.FindObject("ball"), nullptr);
    EXPECT_EQ(Document().files.modified, changed ? 1 : 0);
    EXPECT_EQ(fs::current_path(), sphere.parent_path());
    EXPECT_TRUE(DrainUntil([&] { return PreviewDrawn() > 100; }));
    Document().files.modified = 0;
  }
}

TEST_F(LiveDocumentOpen, OpenAndNewLeaveNoImageOfTheSceneThatWasOpen) {
  const fs::path sphere = scenes / "examples" / "models" / "sphere.qz";
  const fs::path cone = scenes / "examples" / "models" / "cone.qz";
  for (int command : {24332, 24331}) {
    SCOPED_TRACE(command);
    Open(sphere);
    main->Command(107);  // "Create image": the image is rendered and shown
    ASSERT_TRUE(DrainUntil([&] { return win->Image().HasPicture() && !win->Busy(); }));
    const wxColour shown = ScreenColour(win->ClientToScreen({win->Image().Width() / 2, win->Image().Height() / 2}));
    ASSERT_NE(shown, win->GetBackgroundColour());
    if (command == 24332) {
      Open(cone);
      ASSERT_TRUE(TitleEndsWith("cone.qz [ default ] ")) << Title();
    } else {
      main->Command(command);
      ASSERT_TRUE(TitleEndsWith("No name [ default ] ")) << Title();
    }
    EXPECT_FALSE(win->Image().HasPicture());
    EXPECT_TRUE(DrainUntil([&] {
      return ScreenColour(win->ClientToScreen({win->Image().Width() / 2 + 40, 40})) == win->GetBackgroundColour();
    })) << "the old image is still on the screen";
    SaveScreen(command == 24332 ? "image_after_open" : "image_after_new");
  }
}

}  // namespace
}  // namespace zavo::test
