// A file read in parts on several threads is its text, byte for byte; what is
// no regular file is left to the stream.

#include "foundation/file_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "common/temp_dir.h"

namespace {

TEST(FileText, TheWholeFileOnAnyNumberOfThreads) {
  zavo::test::TempDir dir;
  std::mt19937 random(3);
  // Empty, shorter than a part, and several parts with a short last one.
  for (std::size_t size : {std::size_t{0}, std::size_t{1000}, (std::size_t{1} << 22) * 3 + 17}) {
    std::string content(size, '\0');
    for (char& c : content) c = static_cast<char>(random());
    const auto file = dir / ("f" + std::to_string(size));
    std::ofstream(file, std::ios::binary) << content;
    for (int threads : {1, 2, 8}) {
      zavo::FileText text;
      ASSERT_TRUE(text.Read(file, threads)) << size << " " << threads;
      EXPECT_TRUE(text.View() == content) << size << " " << threads;
    }
  }
}

TEST(FileText, ATextStaysWhileItsFileIsReplacedAndGivesWayToTheNextRead) {
  zavo::test::TempDir dir;
  const auto file = dir / "mesh.brp";
  const auto fresh = dir / "mesh.new";
  std::ofstream(file, std::ios::binary) << "first text";
  zavo::FileText text;
  ASSERT_TRUE(text.Read(file, 1));
  // The writers replace a file whole, by renaming a new one over it.
  std::ofstream(fresh, std::ios::binary) << "the second, longer text";
  std::filesystem::rename(fresh, file);
  EXPECT_EQ(text.View(), "first text");
  ASSERT_TRUE(text.Read(file, 1));
  EXPECT_EQ(text.View(), "the second, longer text");
  EXPECT_FALSE(text.Read(dir / "missing", 1));
  EXPECT_TRUE(text.View().empty());
}

TEST(FileText, NoRegularFileIsNotRead) {
  zavo::test::TempDir dir;
  zavo::FileText text;
  EXPECT_FALSE(text.Read(dir.path(), 4));
  EXPECT_FALSE(text.Read(dir / "missing", 4));
  EXPECT_TRUE(text.View().empty());
}

}  // namespace
