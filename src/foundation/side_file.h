#pragma once

// Files that a run makes for itself beside the user's files: diagnostic logs
// and scratch data. Neither may ever write through a name that belongs to
// someone else.

#include <filesystem>
#include <span>
#include <string_view>

namespace zavo {

// Replaces the content of the log file with text. The log is written only
// when the name is free or holds a plain file of its own (one link): a
// symbolic link, a directory, a device or a pipe there is left alone, and so
// is the file a link points to. A log is a diagnostic: false (nothing
// written) is no failure of the caller.
bool WriteLogFile(const std::filesystem::path& file, std::string_view text);

// A log file written piece by piece, under the rules of WriteLogFile: the
// name is opened and checked, and the file emptied, when the object is made;
// Write adds text; Close answers whether the whole log was written (false
// also when it could not be opened). The destructor closes a log still open.
class LogFile {
public:
  explicit LogFile(const std::filesystem::path& file);
  LogFile(const LogFile&) = delete;
  LogFile& operator=(const LogFile&) = delete;
  ~LogFile() { (void)Close(); }

  // Whether the log takes text (it opened and nothing failed yet).
  bool Good() const { return fd_ >= 0 && ok_; }
  // Adds text; false when the log does not take it.
  bool Write(std::string_view text);
  // Adds the texts one after the other, in as few calls of the system as
  // it takes.
  bool Write(std::span<const std::string_view> texts);
  bool Close();

private:
  int fd_ = -1;
  bool ok_ = false;
};

// A new, empty file open for reading and writing in dir that has no name at
// all (it vanishes when closed, also when the run is killed): the descriptor,
// or -1. Where the file system cannot make nameless files, a fresh file is
// created exclusively and its name removed at once.
int OpenScratchFile(const std::filesystem::path& dir);

}  // namespace zavo
