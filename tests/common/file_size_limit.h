#pragma once

// Files may grow to `limit` bytes while a FileSizeLimit lives, as on a nearly
// full disk: a write beyond it fails (its signal is ignored meanwhile), in
// this process and in the programs it starts.

#include <csignal>

#include <sys/resource.h>

namespace zavo::test {

class FileSizeLimit {
public:
  explicit FileSizeLimit(rlim_t limit) {
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &old_);
    rlimit now = old_;
    now.rlim_cur = limit;
    ::setrlimit(RLIMIT_FSIZE, &now);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
  rlimit old_{};
  void (*oldHandler_)(int);
};

}  // namespace zavo::test
