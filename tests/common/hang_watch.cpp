#include "common/hang_watch.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace zavo::test {

namespace {

// The processes whose parent is `parent`, read from /proc.
std::vector<pid_t> ChildrenOf(pid_t parent) {
  std::vector<pid_t> children;
  DIR* dir = ::opendir("/proc");
  if (dir == nullptr) return children;
  while (const dirent* entry = ::readdir(dir)) {
    const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
    if (pid <= 0) continue;
    std::ifstream stat("/proc/" + std::string(entry->d_name) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // pid (name) state ppid ...: the name may hold spaces and parentheses.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 1));
    char state = 0;
    long ppid = 0;
    if (rest >> state >> ppid && ppid == parent) children.push_back(pid);
  }
  ::closedir(dir);
  return children;
}

// The stacks of every thread of `pid`, printed by gdb (at most a minute).
void PrintStacks(pid_t pid) {
  std::fprintf(stderr, "== the threads of process %d:\n", static_cast<int>(pid));
  std::fflush(stderr);
  std::string target = std::to_string(pid);
  std::string words[] = {"timeout", "60", "gdb", "-nx", "-batch", "-p", target, "-ex", "thread apply all bt"};
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_adddup2(&actions, 2, 1);
  pid_t gdb = 0;
  const int failed = ::posix_spawnp(&gdb, "timeout", &actions, nullptr, argv.data(), environ);
  ::posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  if (failed == 0) {
    while (::waitpid(gdb, &status, 0) < 0 && errno == EINTR) {
    }
  }
  if (failed != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "(no stacks: gdb could not be run or failed)\n");
  }
}

}  // namespace

void WatchForAHang() {
  const char* text = std::getenv("ZAVO_TEST_HANG_SECONDS");
  const int seconds = text != nullptr ? std::atoi(text) : 300;
  if (seconds <= 0) return;
  std::thread([seconds] {
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::fprintf(stderr, "\n== HANG: %s%s%s has not ended after %d s\n", test ? test->test_suite_name() : "",
                 test ? "." : "", test ? test->name() : "the test program", seconds);
    // A debugger that is not an ancestor may look at this process.
    (void)::prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
    const pid_t self = ::getpid();
    PrintStacks(self);
    for (const pid_t child : ChildrenOf(self)) PrintStacks(child);
    std::fflush(stderr);
  }).detach();
}

}  // namespace zavo::test
