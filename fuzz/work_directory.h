#pragma once

// A temporary working directory of a fuzz target: made once from a mkdtemp
// pattern, removed at exit, and entered only while a guard lives, so that
// what the code under test writes into the working directory (logs such as
// "hierbl2.log", side files, caches) never lands where the target was
// started. The target is started with relative paths (seeds, artifacts), so
// the process leaves its own working directory only inside the guard.

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <stdlib.h>  // mkdtemp

namespace zavo::fuzz {

inline std::filesystem::path* workDirectory = nullptr;

// Makes the directory (aborts when it cannot) and removes it at exit.
inline void MakeWorkDirectory(std::string pattern) {
  const char* dir = mkdtemp(pattern.data());
  if (dir == nullptr) std::abort();
  workDirectory = new std::filesystem::path(dir);
  std::atexit([] {
    std::error_code error;
    std::filesystem::remove_all(*workDirectory, error);
  });
}

// The working directory is the target's own while the object lives.
class InWorkDirectory {
public:
  InWorkDirectory() : old_(std::filesystem::current_path()) { std::filesystem::current_path(*workDirectory); }
  ~InWorkDirectory() { std::filesystem::current_path(old_); }
  InWorkDirectory(const InWorkDirectory&) = delete;
  InWorkDirectory& operator=(const InWorkDirectory&) = delete;

private:
  std::filesystem::path old_;
};

}  // namespace zavo::fuzz
