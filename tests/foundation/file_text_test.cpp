// A file read in parts on several threads is its text, byte for byte; what is
// no regular file is left to the stream.

#include "foundation/file_text.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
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

TEST(FileText, AFileCutShorterWhileItsTextIsReadGivesZerosWhereItsPagesWere) {
  zavo::test::TempDir dir;
  const auto file = dir / "scene.qz";
  const std::size_t pageBytes = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  std::ofstream(file, std::ios::binary) << std::string(pageBytes * 3 + 10, 'a');
  zavo::FileText text;
  ASSERT_TRUE(text.Map(file));
  // Cut in place, as a program that rewrites the file where it stands would.
  std::filesystem::resize_file(file, 100);
  const std::string_view view = text.View();
  ASSERT_EQ(view.size(), pageBytes * 3 + 10);
  EXPECT_EQ(view.substr(0, 100), std::string(100, 'a'));
  EXPECT_EQ(view.find_first_not_of('\0', 100), std::string_view::npos);
  // The text can be taken again from what the file now holds.
  ASSERT_TRUE(text.Map(file));
  EXPECT_EQ(text.View(), std::string(100, 'a'));
}

TEST(FileTextDeathTest, ABusErrorOutsideTheMappedTextsEndsTheProgramAsBefore) {
  zavo::test::TempDir dir;
  const auto guarded = dir / "guarded";
  const auto other = dir / "other";
  const std::size_t pageBytes = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  std::ofstream(guarded, std::ios::binary) << std::string(pageBytes * 2, 'g');
  std::ofstream(other, std::ios::binary) << std::string(pageBytes * 2, 'o');
  zavo::FileText text;
  ASSERT_TRUE(text.Map(guarded));
  // Ended by the signal, or by whatever handled it before (a sanitizer's
  // report): never a read that went on.
  const auto ended = [](int status) { return !WIFEXITED(status) || WEXITSTATUS(status) != 0; };
  EXPECT_EXIT(
      {
        const int fd = ::open(other.c_str(), O_RDONLY);
        auto* mapped = static_cast<const volatile char*>(::mmap(nullptr, pageBytes * 2, PROT_READ, MAP_SHARED, fd, 0));
        std::filesystem::resize_file(other, 0);
        (void)mapped[pageBytes];
        std::exit(0);
      },
      ended, "");
}

TEST(FileText, MapTakesOnlyWhatItCanMap) {
  zavo::test::TempDir dir;
  const auto file = dir / "empty.qz";
  std::ofstream(file, std::ios::binary) << "";
  zavo::FileText text;
  EXPECT_TRUE(text.Map(file));
  EXPECT_TRUE(text.View().empty());
  EXPECT_FALSE(text.Map(dir.path()));
  EXPECT_FALSE(text.Map(dir / "missing"));
}

}  // namespace
