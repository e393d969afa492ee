// A patch model's mesh cache that cannot be written or read: the conversion
// gives the mesh all the same, a warning names the file, and no temporary file
// is left.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <vector>

#include "common/file_size_limit.h"
#include "curved_scene.h"
#include "patch_text.h"

namespace {

namespace fs = std::filesystem;

using zavo::test::BezierText;
using zavo::test::Converted;
using zavo::test::CurvedFiles;
using zavo::test::FileSizeLimit;
using zavo::test::FlatBezierPatch;
using zavo::test::ReadFile;
using zavo::test::WriteFile;

// Names are sorted so the comparisons do not depend on the order the directory lists them.
std::vector<std::string> Names(const fs::path& dir) {
  std::vector<std::string> names;
  for (const fs::directory_entry& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class PatchCacheFaults : public CurvedFiles, public ::testing::Test {
protected:
  PatchCacheFaults() { WriteFile(dir_ / "wing.bzr", BezierText(FlatBezierPatch(-0.5, -0.5, 1.0 / 3))); }

  // Loads the wing with caching on. Messages are cleared so that only warnings from the conversion
  // are compared. Returns null if the object does not load.
  GBezier* Wing() {
    if (!LoadObject("bezier name wing; div 12; cache 1; }")) return nullptr;
    shown_.messages.clear();
    return Find<GBezier>();
  }
};

TEST_F(PatchCacheFaults, AFullDiskOnlyWarns) {
  GBezier* b = Wing();
  ASSERT_NE(b, nullptr);
  Converted mesh;
  {
    // The 2000-byte limit is scoped to the conversion alone, so writing the cache fails while the
    // rest of the test runs unlimited.
    FileSizeLimit limit(2000);
    ASSERT_EQ(b->DeclassToRayTraceable(mesh.parts), 1);
  }
  ASSERT_NE(mesh.brep(), nullptr);
  // div 12 gives 12 * 12 = 144 vertices, whether or not the cache was written.
  EXPECT_EQ(mesh.brep()->VertexCount(), 144);
  EXPECT_EQ(shown_.messages, (std::vector<std::string>{"Cannot write the cache wing.brp"}));
  // Only the model directory and the source file remain: neither a cache nor a temporary file.
  EXPECT_EQ(Names(dir_.path()), (std::vector<std::string>{"models", "wing.bzr"}));
}

TEST_F(PatchCacheFaults, ACacheThatIsADirectoryIsLeftAloneAndOnlyWarns) {
  // A directory takes the cache's name, so the cache file cannot be created there.
  fs::create_directory(dir_ / "wing.brp");
  GBezier* b = Wing();
  ASSERT_NE(b, nullptr);
  Converted mesh;
  ASSERT_EQ(b->DeclassToRayTraceable(mesh.parts), 1);
  ASSERT_NE(mesh.brep(), nullptr);
  EXPECT_EQ(mesh.brep()->VertexCount(), 144);
  EXPECT_EQ(shown_.messages, (std::vector<std::string>{"Cannot write the cache wing.brp"}));
  // The directory must survive the conversion untouched.
  EXPECT_TRUE(fs::is_directory(dir_ / "wing.brp"));
  EXPECT_EQ(Names(dir_.path()), (std::vector<std::string>{"models", "wing.brp", "wing.bzr"}));
}

}  // namespace
