/*
 * Opens diagnostic logs and scratch files without writing through names that belong to others.
 * LogFile opens without truncating, checks that the file is regular with one link, then empties
 * it; a failed write clears ok_, so Close reports whether every write succeeded.
 */
#include "foundation/side_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

#include "foundation/descriptor_write.h"

namespace zavo {

bool WriteLogFile(const std::filesystem::path& file, std::string_view text) {
  LogFile log(file);
  (void)log.Write(text);
  return log.Close();
}

LogFile::LogFile(const std::filesystem::path& file) {
  // No O_TRUNC: nothing is cut before the name is known to be a file of ours.
  // O_NONBLOCK keeps a pipe without a reader from blocking the open.
  fd_ = ::open(file.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd_ < 0) return;
  struct stat st {};
  // Truncation comes last, so a linked or non-regular file is never emptied; fd_ stays open for
  // Close either way.
  ok_ = ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 && ::ftruncate(fd_, 0) == 0;
}

bool LogFile::Write(std::string_view text) { return Write(std::span<const std::string_view>(&text, 1)); }

bool LogFile::Write(std::span<const std::string_view> texts) {
  if (!Good()) return false;
  ok_ = WriteAllTexts(fd_, texts);
  return ok_;
}

bool LogFile::Close() {
  if (fd_ < 0) return false;
  bool ok = ok_;
  if (::close(fd_) != 0) ok = false;
  fd_ = -1;
  ok_ = false;
  return ok;
}

int OpenScratchFile(const std::filesystem::path& dir) {
  const std::filesystem::path where = dir.empty() ? std::filesystem::path(".") : dir;
#ifdef O_TMPFILE
  // O_TMPFILE makes a file with no name at all; any failure falls back to the named route below.
  const int fd = ::open(where.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
#endif
  static std::atomic<unsigned> counter{0};
  // The shared atomic counter gives each attempt a fresh name; only EEXIST moves on to another
  // try.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path name =
        where / (".zavo-scratch" + std::to_string(static_cast<long>(::getpid())) + "_" +
                 std::to_string(counter.fetch_add(1)));
    const int made = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (made >= 0) {
      ::unlink(name.c_str());
      return made;
    }
    if (errno != EEXIST) return -1;
  }
  return -1;
}

}  // namespace zavo
