/*
 * Starts outside programs with posix_spawn from an argument vector and reaps them with
 * WaitForExit. ChildProcess holds one child's pid and, when asked for, the write end of a pipe
 * that is the child's standard input. It is used as Start, then any Writes, then Wait; Wait or the
 * destructor closes the pipe before reaping. The second RunProgram reads the child's standard
 * error through a pipe until it ends, and LastLine picks the last line of such output that is not
 * blank.
 */
#include "foundation/child_process.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace zavo {
namespace {

// The argument vector of a program: its name as given, the arguments, a null
// pointer. The pointers point into the strings it holds.
class ArgumentVector {
public:
  ArgumentVector(const std::string& program, const std::vector<std::string>& arguments) {
    strings_.reserve(arguments.size() + 1);
    strings_.push_back(program);
    strings_.insert(strings_.end(), arguments.begin(), arguments.end());
    // The pointers are taken only once strings_ is complete, so no later growth of it can move the
    // characters they point at.
    for (std::string& a : strings_) pointers_.push_back(a.data());
    pointers_.push_back(nullptr);
  }
  // Copying is deleted because a copy's pointers would still point into the source's strings.
  ArgumentVector(const ArgumentVector&) = delete;
  ArgumentVector& operator=(const ArgumentVector&) = delete;
  char* const* Get() { return pointers_.data(); }

private:
  std::vector<std::string> strings_;
  std::vector<char*> pointers_;
};

// Waits for the child's end: its exit status, -1 when a signal ended it.
int WaitForExit(pid_t pid) {
  int status = 0;
  pid_t done;
  do {
    done = waitpid(pid, &status, 0);
  } while (done < 0 && errno == EINTR);
  // A failed waitpid and a child that did not end by exit both give -1.
  if (done < 0 || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

}  // namespace

ChildProcess::~ChildProcess() {
  if (pid_ > 0) Wait();
}

bool ChildProcess::Start(const std::string& program, const std::vector<std::string>& arguments, bool searchPath,
                         bool pipeInput, std::string& error) {
  // A child from an earlier Start is reaped first, so its pid and pipe are not overwritten while
  // still open.
  if (pid_ > 0) Wait();
  ArgumentVector argv(program, arguments);

  int pipeFds[2] = {-1, -1};
  // O_CLOEXEC keeps the write end out of the child; were it inherited, the child would hold its
  // own input open and never see its end.
  if (pipeInput && pipe2(pipeFds, O_CLOEXEC) != 0) {
    error = std::strerror(errno);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // dup2 clears close-on-exec on the child's descriptor 0; both pipe ends
  // close themselves on exec.
  if (pipeInput) posix_spawn_file_actions_adddup2(&actions, pipeFds[0], 0);
  pid_t pid = -1;
  const int failed = searchPath ? posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.Get(), environ)
                                : posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.Get(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // Only the child needs the read end now; the parent keeps just the write end.
  if (pipeInput) close(pipeFds[0]);
  if (failed != 0) {
    if (pipeInput) close(pipeFds[1]);
    error = std::strerror(failed);
    return false;
  }
  pid_ = pid;
  input_ = pipeInput ? pipeFds[1] : -1;
  return true;
}

bool ChildProcess::Write(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  // A partial write sends the rest on the next pass; after EINTR the same bytes are tried again.
  while (size > 0 && input_ >= 0) {
    const ssize_t n = write(input_, bytes, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return size == 0;
}

int ChildProcess::Wait() {
  // The input is closed first so that a child reading it to its end can finish; waiting with it
  // open could wait forever.
  if (input_ >= 0) {
    close(input_);
    input_ = -1;
  }
  if (pid_ <= 0) return -1;
  const pid_t pid = pid_;
  // pid_ is cleared before waiting, so a second Wait or the destructor returns -1 rather than
  // waiting again.
  pid_ = -1;
  return WaitForExit(pid);
}

int RunProgram(const std::string& program, const std::vector<std::string>& arguments, std::string& error) {
  ChildProcess child;
  // -2 stays apart from WaitForExit's -1 and the exit statuses 0 to 255.
  if (!child.Start(program, arguments, false, false, error)) return -2;
  return child.Wait();
}

int RunProgram(const std::string& program, const std::vector<std::string>& arguments, std::string& error,
               std::string& errorOutput) {
  constexpr std::size_t kKept = 64 * 1024;
  errorOutput.clear();
  ArgumentVector argv(program, arguments);
  int pipeFds[2] = {-1, -1};
  if (pipe2(pipeFds, O_CLOEXEC) != 0) {
    error = std::strerror(errno);
    return -2;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
  pid_t pid = -1;
  const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.Get(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent's write end is closed so that read sees end of file once the child's standard error
  // is closed.
  close(pipeFds[1]);
  if (failed != 0) {
    close(pipeFds[0]);
    error = std::strerror(failed);
    return -2;
  }
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    errorOutput.append(buffer, static_cast<std::size_t>(n));
    // The text may reach twice kKept before its oldest part is cut back to the last kKept, so
    // bytes move about once per 64 KB read rather than on every read.
    if (errorOutput.size() > 2 * kKept) errorOutput.erase(0, errorOutput.size() - kKept);
  }
  close(pipeFds[0]);
  if (errorOutput.size() > kKept) errorOutput.erase(0, errorOutput.size() - kKept);
  return WaitForExit(pid);
}

std::string LastLine(const std::string& output) {
  std::size_t end = output.size();
  while (end > 0) {
    // For "ok\nerr: x\n  \n" the empty last line and the line "  " are passed over, and "err: x"
    // is returned.
    const std::size_t start = output.rfind('\n', end - 1);
    const std::size_t from = start == std::string::npos ? 0 : start + 1;
    std::string line = output.substr(from, end - from);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find_first_not_of(" \t") != std::string::npos) return line;
    if (start == std::string::npos) break;
    end = start;
  }
  return {};
}

}  // namespace zavo
