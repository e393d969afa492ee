#include "foundation/side_file.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "common/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using zavo::test::ReadFile;
using zavo::test::TempDir;
using zavo::test::WriteFile;

int EntryCount(const fs::path& dir) {
  int n = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
  return n;
}

TEST(WriteLogFile, ReplacesItsOwnFileAndMakesANewOne) {
  TempDir dir;
  EXPECT_TRUE(zavo::WriteLogFile(dir / "hierbl2.log", "first run, a longer text\n"));
  EXPECT_TRUE(zavo::WriteLogFile(dir / "hierbl2.log", "second\n"));
  EXPECT_EQ(ReadFile(dir / "hierbl2.log"), "second\n");
}

// A log written piece by piece holds the pieces in order; one that cannot
// be opened takes nothing and reports it.
TEST(LogFile, WritesItsPiecesInOrder) {
  TempDir dir;
  WriteFile(dir / "hierbl2.log", "an older and longer log\n");
  {
    zavo::LogFile log(dir / "hierbl2.log");
    ASSERT_TRUE(log.Good());
    EXPECT_TRUE(log.Write("S) 0 "));
    EXPECT_TRUE(log.Write(""));
    EXPECT_TRUE(log.Write("[ 1 , 2 ]\n"));
    EXPECT_TRUE(log.Close());
    EXPECT_FALSE(log.Good());
  }
  EXPECT_EQ(ReadFile(dir / "hierbl2.log"), "S) 0 [ 1 , 2 ]\n");
  fs::create_directory(dir / "d.log");
  zavo::LogFile refused(dir / "d.log");
  EXPECT_FALSE(refused.Good());
  EXPECT_FALSE(refused.Write("text"));
  EXPECT_FALSE(refused.Close());
}

// Texts given together go out in order, empty ones among them, however many
// there are (more than one call of the system takes); where the file cannot
// grow (a full disk) the write fails and the log takes nothing more.
TEST(LogFile, WritesTextsGivenTogetherInOrder) {
  TempDir dir;
  std::vector<std::string> owned;
  for (int i = 0; i < 2500; ++i) owned.push_back(i % 7 == 0 ? std::string() : "S) " + std::to_string(i) + "\n");
  owned.push_back(std::string(300000, 'x'));
  std::vector<std::string_view> texts(owned.begin(), owned.end());
  std::string whole;
  for (const std::string& t : owned) whole += t;
  {
    zavo::LogFile log(dir / "hierbl2.log");
    EXPECT_TRUE(log.Write(std::span<const std::string_view>(texts)));
    EXPECT_TRUE(log.Write(std::span<const std::string_view>()));
    EXPECT_TRUE(log.Close());
  }
  EXPECT_EQ(ReadFile(dir / "hierbl2.log"), whole);

  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  ::getrlimit(RLIMIT_FSIZE, &old);
  rlimit now = old;
  now.rlim_cur = 100000;
  ::setrlimit(RLIMIT_FSIZE, &now);
  bool first = true, second = true, closed = true;
  {
    zavo::LogFile log(dir / "full.log");
    first = log.Write(std::span<const std::string_view>(texts));
    second = log.Write("more");
    closed = log.Close();
  }
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(first);
  EXPECT_FALSE(second);
  EXPECT_FALSE(closed);
  EXPECT_EQ(ReadFile(dir / "full.log"), whole.substr(0, 100000));
}

// Nothing that is not a plain file of its own is written through: the link,
// the file it points to, a second name of a file, a directory, a pipe.
TEST(WriteLogFile, NeverWritesThroughANameThatIsNotItsOwn) {
  struct Case {
    const char* what;
    void (*make)(const fs::path& dir);
  } cases[] = {
      {"symbolic link", [](const fs::path& d) { fs::create_symlink(d / "user.txt", d / "x.log"); }},
      {"dangling symbolic link", [](const fs::path& d) { fs::create_symlink(d / "nowhere.txt", d / "x.log"); }},
      {"hard link", [](const fs::path& d) { fs::create_hard_link(d / "user.txt", d / "x.log"); }},
      {"directory", [](const fs::path& d) { fs::create_directory(d / "x.log"); }},
      {"pipe", [](const fs::path& d) { ASSERT_EQ(::mkfifo((d / "x.log").c_str(), 0600), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteFile(dir / "user.txt", "the user's data");
    c.make(dir.path());
    const auto before = fs::symlink_status(dir / "x.log").type();
    EXPECT_FALSE(zavo::WriteLogFile(dir / "x.log", "log text"));
    EXPECT_EQ(ReadFile(dir / "user.txt"), "the user's data");
    EXPECT_EQ(fs::symlink_status(dir / "x.log").type(), before);
    EXPECT_FALSE(fs::exists(dir / "nowhere.txt"));
  }
}

TEST(OpenScratchFile, HasNoNameAndReadsBackWhatWasWritten) {
  TempDir dir;
  WriteFile(dir / "scene.img", "the user's image");
  const int fd = zavo::OpenScratchFile(dir.path());
  ASSERT_GE(fd, 0);
  EXPECT_EQ(EntryCount(dir.path()), 1);
  ASSERT_EQ(::write(fd, "depth", 5), 5);
  char back[5] = {};
  ASSERT_EQ(::pread(fd, back, 5, 0), 5);
  EXPECT_EQ(std::string(back, 5), "depth");
  EXPECT_EQ(EntryCount(dir.path()), 1);
  ::close(fd);
  EXPECT_EQ(ReadFile(dir / "scene.img"), "the user's image");
  EXPECT_LT(zavo::OpenScratchFile(dir / "missing"), 0);
}

}  // namespace
