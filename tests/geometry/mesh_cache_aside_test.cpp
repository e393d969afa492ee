// A mesh's face hierarchy cache written aside (a headless render) is the file
// written in place, byte for byte; a load of the same file waits for the write
// and reads it, freeing the tree waits for it, and a cache that cannot be
// begun is told at once. The hierarchy file's text is the same whatever the
// threads that make it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "common/temp_dir.h"
#include "foundation/parallel_for.h"
#include "geometry/brep_model3.h"
#include "geometry/cache_write_aside.h"
#include "geometry/hier_file.h"
#include "mesh_fixtures.h"

namespace {

using zavo::test::Recorder;
using zavo::test::RandomTriangles;

std::string FileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Keeps the loading threads of a test and gives the old number back.
class LoadingThreadsFor {
public:
  explicit LoadingThreadsFor(int threads) : before_(zavo::LoadingThreads()) { zavo::SetLoadingThreads(threads); }
  ~LoadingThreadsFor() { zavo::SetLoadingThreads(before_); }

private:
  int before_;
};

// More than 6000 vertices: the median build writes its file.
std::unique_ptr<BRepModel3> LargeMesh() { return RandomTriangles(9000, 74, 50.0, 0.7, "large"); }

TEST(MeshCacheAside, FileTextIsTheSameOnEveryNumberOfThreads) {
  const auto mesh = LargeMesh();
  mesh->BuildHierarchy2Default(nullptr, nullptr);
  ASSERT_NE(mesh->hierarchy, nullptr);
  std::string one;
  for (int threads : {1, 2, 8}) {
    const LoadingThreadsFor use(threads);
    std::ostringstream os;
    zavo::SaveHierarchy(os, mesh->hierarchy);
    if (threads == 1) {
      one = os.str();
      // Thousands of nodes: many pieces of text.
      ASSERT_GT(std::count(one.begin(), one.end(), '['), 4000);
    }
    EXPECT_EQ(os.str(), one) << threads;
  }
}

TEST(MeshCacheAside, WrittenAsideIsTheFileWrittenInPlace) {
  zavo::test::TempDir dir;
  const LoadingThreadsFor use(4);
  const std::filesystem::path inPlace = dir.path() / "in_place.br_";
  const std::filesystem::path aside = dir.path() / "aside.br_";
  const std::filesystem::path freed = dir.path() / "freed.br_";
  {
    const auto mesh = LargeMesh();
    ASSERT_EQ(mesh->BuildHierarchy2Default(inPlace.c_str(), nullptr), 1);
  }
  const std::string expected = FileText(inPlace);
  ASSERT_FALSE(expected.empty());
  {
    const zavo::MeshCachesAside scope;
    Recorder texts;
    const auto writer = LargeMesh();
    ASSERT_EQ(writer->BuildHierarchy2Default(aside.c_str(), &texts), 1);
    // A mesh loading the same file meanwhile waits for the write and reads it.
    const auto reader = LargeMesh();
    ASSERT_EQ(reader->BuildHierarchy2Default(aside.c_str(), &texts), 1);
    EXPECT_EQ(texts.texts.back(), "Loading hierarchy " + aside.string());
    EXPECT_EQ(FileText(aside), expected);
    // Freeing a tree waits for its write.
    auto other = LargeMesh();
    ASSERT_EQ(other->BuildHierarchy2Default(freed.c_str(), nullptr), 1);
    other.reset();
    EXPECT_EQ(FileText(freed), expected);
    for (const std::string& text : texts.texts) EXPECT_EQ(text.find("message"), std::string::npos) << text;
  }
  // Nothing but the caches is left beside them.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 3);
}

TEST(MeshCacheAside, ACacheThatCannotBeginIsToldAtOnce) {
  zavo::test::TempDir dir;
  const LoadingThreadsFor use(4);
  const std::filesystem::path file = dir.path() / "missing" / "mesh.br_";
  const zavo::MeshCachesAside scope;
  Recorder texts;
  const auto mesh = LargeMesh();
  EXPECT_EQ(mesh->BuildHierarchy2Default(file.c_str(), &texts), 0);
  ASSERT_FALSE(texts.texts.empty());
  EXPECT_EQ(texts.texts.back(), "message Cannot write the cache " + file.string());
  EXPECT_NE(mesh->hierarchy, nullptr);  // the tree serves all the same
}

}  // namespace
