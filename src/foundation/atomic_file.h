#pragma once

// Files that a user keeps are replaced whole or not at all: the new content goes
// to a temporary file in the target's directory, which is then renamed over the
// target. A failed write leaves the old file as it was and no temporary file;
// a temporary file left by a run that was killed while writing the same target
// is removed by the next write of that target.

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace zavo {

// Opens a fresh temporary file beside target for binary writing and calls write
// with it. When write returns true and every byte reached the file, renames it
// to target and returns true. Otherwise (write returned false, the stream
// failed, the directory does not exist or is not writable, target is a
// directory, a write, flush, close or rename fails, the user broke the run)
// removes the temporary file and returns false; none of these throws. An
// exception thrown by write removes the temporary file and goes on to the
// caller. The new file gets the permissions of a plain newly created file
// (0666 less the umask).
bool WriteFileAtomically(const std::filesystem::path& target,
                         const std::function<bool(std::ostream&)>& write);
// The same for a file the program makes again whenever it is missing (a
// rendered image, a cache): the new file takes the old one's place without
// waiting for the file system to write its data out first, so a crash of
// the machine soon after can leave it empty. The second does not ask for the
// user's break: it is for a write on a worker thread, which must not ask (its
// owner asked before it began).
bool WriteRemadeFileAtomically(const std::filesystem::path& target,
                               const std::function<bool(std::ostream&)>& write);
bool WriteRemadeFileAtomicallyOnWorker(const std::filesystem::path& target,
                                       const std::function<bool(std::ostream&)>& write);

// While one lives, the atomic writes of its thread look for the temporary
// files that killed runs left in a directory in one listing of it, made at
// the first write there: each write then removes the leftovers of its own
// target found in that listing. Without it every write lists the whole
// directory, and a tool that writes n files into one directory takes time
// that grows with the square of n. Leftovers made after the listing wait for
// a write after the batch. Batches nest; the inner one serves its thread
// until it ends.
class AtomicWriteBatch {
public:
  AtomicWriteBatch();
  ~AtomicWriteBatch();
  AtomicWriteBatch(const AtomicWriteBatch&) = delete;
  AtomicWriteBatch& operator=(const AtomicWriteBatch&) = delete;

  // The names of the temporary files of other processes in dir, by the
  // name's start before the process number (".<file>.tmp"); listed at the
  // first call for dir.
  std::map<std::string, std::vector<std::string>>& Leftovers(const std::filesystem::path& dir);

private:
  AtomicWriteBatch* outer_;
  std::map<std::string, std::map<std::string, std::vector<std::string>>> listings_;
};

// Writes the texts to out one after the other, as out.write would; to the
// stream handed to the writer of any of the three above, the long ones go
// together in as few calls to the system as they can, without a copy.
// Whether out is still good.
bool WriteTexts(std::ostream& out, std::span<const std::string_view> texts);

// Whether WriteFileAtomically could write target: creates the temporary file it
// would use and removes it again. False, with the reason in error, when the
// temporary file cannot be made or target is a directory.
bool CanWriteFileAtomically(const std::filesystem::path& target, std::error_code& error);

}  // namespace zavo
