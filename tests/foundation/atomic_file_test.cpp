#include "foundation/atomic_file.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <stdexcept>
#include <locale>
#include <ostream>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/file_size_limit.h"
#include "common/temp_dir.h"
#include "foundation/user_break.h"

namespace {

using zavo::test::FileSizeLimit;
using zavo::test::ReadFile;
using zavo::test::TempDir;
using zavo::test::WriteFile;

int EntryCount(const std::filesystem::path& dir) {
  int n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++n;
  return n;
}

TEST(AtomicFile, ReplacesWholeOrNotAtAll) {
  TempDir dir;
  const auto target = dir / "out.txt";
  WriteFile(target, "old");
  EXPECT_FALSE(zavo::WriteFileAtomically(target, [](std::ostream& out) {
    out << "half";
    return false;
  }));
  EXPECT_EQ(ReadFile(target), "old");
  EXPECT_EQ(EntryCount(dir.path()), 1);

  EXPECT_TRUE(zavo::WriteFileAtomically(target, [](std::ostream& out) {
    out << "new";
    return true;
  }));
  EXPECT_EQ(ReadFile(target), "new");
  EXPECT_EQ(EntryCount(dir.path()), 1);

  // A plain file's permissions, not those of a private temporary file.
  const mode_t mask = ::umask(022);
  ::umask(mask);
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
}

// The target's name alone gets the new file: another link to the old file
// keeps the old text, and a symbolic link is replaced, not followed: the same
// with the files the program makes again, which take the old one's place
// another way.
TEST(AtomicFile, ReplacesTheNameAloneAsARenameWould) {
  using Writer = bool (*)(const std::filesystem::path&, const std::function<bool(std::ostream&)>&);
  for (const Writer writeFile : {&zavo::WriteFileAtomically, &zavo::WriteRemadeFileAtomically,
                                 &zavo::WriteRemadeFileAtomicallyOnWorker}) {
    TempDir dir;
    const auto target = dir / "out.txt";
    const auto write = [](const char* text) {
      return [text](std::ostream& out) {
        out << text;
        return true;
      };
    };
    WriteFile(target, "old");
    std::filesystem::create_hard_link(target, dir / "other");
    std::filesystem::create_symlink(dir / "other", dir / "link");
    EXPECT_TRUE(writeFile(target, write("new")));
    EXPECT_EQ(ReadFile(target), "new");
    EXPECT_EQ(ReadFile(dir / "other"), "old");
    EXPECT_TRUE(writeFile(dir / "link", write("newer")));
    EXPECT_FALSE(std::filesystem::is_symlink(dir / "link"));
    EXPECT_EQ(ReadFile(dir / "link"), "newer");
    EXPECT_EQ(ReadFile(dir / "other"), "old");
    EXPECT_EQ(EntryCount(dir.path()), 3);
  }
}

// Texts shorter than the stream's buffer, as long and longer, after a few
// characters or none, reach the file in their order.
TEST(AtomicFile, WritesOfEveryLengthKeepTheirOrder) {
  TempDir dir;
  const auto target = dir / "out.txt";
  const std::size_t lengths[] = {0,     1,     7, 4095, 4096, 3, 4097, 60000, 65535, 65536,
                                 65537, 65530, 3, 200000, 1 << 20, 4096, 4095, 10};
  std::string expected;
  EXPECT_TRUE(zavo::WriteFileAtomically(target, [&](std::ostream& out) {
    for (std::size_t k = 0; k < std::size(lengths); ++k) {
      const std::string text(lengths[k], static_cast<char>('a' + k));
      out.write(text.data(), static_cast<std::streamsize>(text.size()));
      expected += text;
      if (lengths[k] == 3) {
        out.put('!');
        expected += '!';
      }
    }
    return true;
  }));
  EXPECT_EQ(ReadFile(target), expected);
}

// Texts written together keep their order with what is written before and
// after them, whatever their lengths: empty ones, short ones that go through
// the buffer, long ones, more than one call to the system takes. Any other
// stream takes them as its write would.
TEST(AtomicFile, TextsWrittenTogetherKeepTheirOrder) {
  TempDir dir;
  const auto target = dir / "out.txt";
  const std::size_t lengths[] = {0, 1, 4095, 4096, 0, 60000, 3, 70000, 1 << 21, 65536, 0, 10};
  std::vector<std::string> texts;
  for (std::size_t k = 0; k < std::size(lengths); ++k) texts.emplace_back(lengths[k], static_cast<char>('a' + k));
  for (std::size_t k = 0; k < 1500; ++k) texts.emplace_back(4096 + k % 3, static_cast<char>('A' + k % 26));
  const std::vector<std::string_view> views(texts.begin(), texts.end());
  const std::span<const std::string_view> first = std::span(views).first(std::size(lengths));
  const std::span<const std::string_view> rest = std::span(views).subspan(std::size(lengths));
  const auto write = [&](std::ostream& out) {
    out << "head";
    EXPECT_TRUE(zavo::WriteTexts(out, first));
    out << "middle";
    EXPECT_TRUE(zavo::WriteTexts(out, rest));
    out << "tail";
    return true;
  };
  std::string expected = "head";
  for (const std::string_view text : first) expected += text;
  expected += "middle";
  for (const std::string_view text : rest) expected += text;
  expected += "tail";
  EXPECT_TRUE(zavo::WriteFileAtomically(target, write));
  EXPECT_TRUE(ReadFile(target) == expected);
  std::ostringstream other;
  write(other);
  EXPECT_TRUE(other.str() == expected);
}

TEST(AtomicFile, UnwritableTargetsFailCleanly) {
  TempDir dir;
  auto write = [](std::ostream& out) {
    out << "x";
    return true;
  };
  EXPECT_FALSE(zavo::WriteFileAtomically(dir / "missing" / "f.txt", write));
  std::filesystem::create_directory(dir / "sub");
  EXPECT_FALSE(zavo::WriteFileAtomically(dir / "sub", write));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "sub"));
  EXPECT_EQ(EntryCount(dir.path()), 1);
  EXPECT_EQ(EntryCount(dir / "sub"), 0);
  EXPECT_FALSE(zavo::WriteFileAtomically("", write));
}

// A full disk fails the write as a failed write, never as an exception, also
// when the writer switches the stream's locale back and forth after the
// buffer could not be flushed.
TEST(AtomicFile, AFullDiskIsAFailedWriteAndLeavesNoTemporaryFile) {
  TempDir dir;
  const auto target = dir / "mesh.brp";
  WriteFile(target, "old");
  const std::string big(1 << 20, 'x');
  bool written = true;
  {
    FileSizeLimit limit(4096);
    EXPECT_NO_THROW(written = zavo::WriteFileAtomically(target, [&](std::ostream& out) {
      const std::locale old = out.imbue(std::locale::classic());
      out << big << 1.5;
      out.imbue(old);
      return true;
    }));
  }
  EXPECT_FALSE(written);
  EXPECT_EQ(ReadFile(target), "old");
  EXPECT_EQ(EntryCount(dir.path()), 1);
}

// Texts written together on a nearly full disk: the stream fails, later
// texts are not written, and the old file stays.
TEST(AtomicFile, TextsWrittenTogetherOnAFullDiskFailTheWrite) {
  TempDir dir;
  const auto target = dir / "mesh.br_";
  WriteFile(target, "old");
  const std::string big(50000, 'x');
  const std::string_view texts[] = {"short", big, big, big};
  bool written = true;
  int good = 0;
  {
    FileSizeLimit limit(120000);
    written = zavo::WriteFileAtomically(target, [&](std::ostream& out) {
      for (int k = 0; k < 4 && zavo::WriteTexts(out, texts); ++k) ++good;
      return true;
    });
  }
  EXPECT_FALSE(written);
  EXPECT_EQ(good, 0);
  EXPECT_EQ(ReadFile(target), "old");
  EXPECT_EQ(EntryCount(dir.path()), 1);
}

TEST(AtomicFile, AnExceptionOfTheWriterLeavesNoTemporaryFile) {
  TempDir dir;
  EXPECT_THROW(zavo::WriteFileAtomically(dir / "f.txt",
                                         [](std::ostream& out) -> bool {
                                           out << "part";
                                           throw std::runtime_error("stop");
                                         }),
               std::runtime_error);
  EXPECT_EQ(EntryCount(dir.path()), 0);
}

// The number of a process that has ended: a child that exits at once.
pid_t GoneProcess() {
  const pid_t gone = ::fork();
  if (gone == 0) _exit(0);
  if (gone > 0) ::waitpid(gone, nullptr, 0);
  return gone;
}

// A temporary file of a run that was killed while writing the same target is
// removed by the next write; one of a process still running stays.
TEST(AtomicFile, TheNextWriteRemovesTheLeftoverOfAKilledRun) {
  TempDir dir;
  const pid_t gone = GoneProcess();
  ASSERT_GT(gone, 0);
  const std::string dead = ".out.bmp.tmp" + std::to_string(gone) + "_4";
  const std::string alive = ".out.bmp.tmp" + std::to_string(::getppid()) + "_0";
  const std::string other = ".other.bmp.tmp" + std::to_string(gone) + "_0";
  for (const std::string& name : {dead, alive, other}) WriteFile(dir / name, "partial");
  EXPECT_TRUE(zavo::WriteFileAtomically(dir / "out.bmp", [](std::ostream& out) {
    out << "image";
    return true;
  }));
  EXPECT_EQ(ReadFile(dir / "out.bmp"), "image");
  EXPECT_FALSE(std::filesystem::exists(dir / dead));
  EXPECT_TRUE(std::filesystem::exists(dir / alive));
  EXPECT_TRUE(std::filesystem::exists(dir / other));
}

// In a batch the directory is listed once, at its first write: each target
// still loses its own leftovers of killed runs found then, and one made
// after the listing waits for a write outside the batch.
TEST(AtomicFile, ABatchListsTheDirectoryOnceForTheLeftoversOfEveryTarget) {
  TempDir dir;
  const pid_t gone = GoneProcess();
  ASSERT_GT(gone, 0);
  const auto leftover = [&](const std::string& target, pid_t pid) {
    return ".mesh" + target + ".brp.tmp" + std::to_string(pid) + "_7";
  };
  const auto write = [&](const std::string& target) {
    return zavo::WriteFileAtomically(dir / ("mesh" + target + ".brp"), [](std::ostream& out) {
      out << "mesh";
      return true;
    });
  };
  for (const std::string& name : {leftover("1", gone), leftover("1", ::getppid()), leftover("2", gone)}) {
    WriteFile(dir / name, "partial");
  }
  {
    const zavo::AtomicWriteBatch batch;
    EXPECT_TRUE(write("1"));
    EXPECT_FALSE(std::filesystem::exists(dir / leftover("1", gone)));
    EXPECT_TRUE(std::filesystem::exists(dir / leftover("1", ::getppid())));
    EXPECT_TRUE(std::filesystem::exists(dir / leftover("2", gone)));
    WriteFile(dir / leftover("3", gone), "partial");
    EXPECT_TRUE(write("2"));
    EXPECT_TRUE(write("3"));
    EXPECT_FALSE(std::filesystem::exists(dir / leftover("2", gone)));
    EXPECT_TRUE(std::filesystem::exists(dir / leftover("3", gone)));
  }
  EXPECT_TRUE(write("3"));
  EXPECT_FALSE(std::filesystem::exists(dir / leftover("3", gone)));
  EXPECT_EQ(ReadFile(dir / "mesh3.brp"), "mesh");
}

TEST(AtomicFile, ABrokenRunWritesNothing) {
  TempDir dir;
  WriteFile(dir / "scene.qz_", "old");
  zavo::SetBreakSource([] { return true; });
  const zavo::BreakWatch watch;
  ASSERT_TRUE(zavo::BreakRequested());
  zavo::SetBreakSource({});
  EXPECT_FALSE(zavo::WriteFileAtomically(dir / "scene.qz_", [](std::ostream& out) {
    out << "new";
    return true;
  }));
  EXPECT_EQ(ReadFile(dir / "scene.qz_"), "old");
  EXPECT_EQ(EntryCount(dir.path()), 1);
}

}  // namespace

namespace {

TEST(AtomicFile, TheWritabilityProbeLeavesNothingBehind) {
  TempDir dir;
  std::error_code error;
  WriteFile(dir / "kept.bmp", "old");
  EXPECT_TRUE(zavo::CanWriteFileAtomically(dir / "kept.bmp", error));
  EXPECT_TRUE(zavo::CanWriteFileAtomically(dir / "new.bmp", error));
  EXPECT_EQ(ReadFile(dir / "kept.bmp"), "old");
  EXPECT_EQ(EntryCount(dir.path()), 1);

  EXPECT_FALSE(zavo::CanWriteFileAtomically(dir / "missing" / "f.bmp", error));
  EXPECT_EQ(error, std::errc::no_such_file_or_directory);
  std::filesystem::create_directory(dir / "sub");
  EXPECT_FALSE(zavo::CanWriteFileAtomically(dir / "sub", error));
  EXPECT_EQ(error, std::errc::is_a_directory);
  EXPECT_EQ(EntryCount(dir / "sub"), 0);
}

}  // namespace
