#pragma once

// The whole text of a large file read on several threads, each reading a part
// of it straight into place: the memory is first touched where it is filled,
// on every thread at once, and never cleared beforehand.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string_view>

namespace zavo {

class FileText {
public:
  std::string_view View() const { return {data_.get(), size_}; }

  // Reads the regular file on up to `threads` threads. False, the text
  // empty, when it is no regular file, cannot be opened or read, or changes
  // its length while it is read: the caller then reads it as a stream.
  bool Read(const std::filesystem::path& file, int threads);

private:
  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
};

}  // namespace zavo
