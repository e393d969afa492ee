#pragma once

// The whole text of a file. A regular file is mapped: its text is the
// system's cached copy, which costs no fresh memory (a large text read into
// memory of its own paid for every page of it before a byte was copied). A
// file that cannot be mapped is read on several threads, each reading its
// share of it straight into place. A file cut shorter in place while its
// mapped text is read gives zeros where its lost pages were
// (mapped_text_guard.h).

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string_view>

namespace zavo {

class FileText {
public:
  std::string_view View() const { return {text_, size_}; }

  FileText() = default;
  FileText(const FileText&) = delete;
  FileText& operator=(const FileText&) = delete;
  ~FileText() { Release(); }

  // Maps the regular file, or reads it on up to `threads` threads. False,
  // the text empty, when it is no regular file, cannot be opened or read, or
  // changes its length while it is read: the caller then reads it as a stream.
  bool Read(const std::filesystem::path& file, int threads);
  // Maps the regular file only: false, the text empty, where Read would read it.
  bool Map(const std::filesystem::path& file);

private:
  void Release();

  std::unique_ptr<char[]> data_;
  // The mapping the text lies in, when it is mapped.
  void* mapped_ = nullptr;
  const char* text_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace zavo
