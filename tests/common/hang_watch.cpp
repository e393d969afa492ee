#include "common/hang_watch.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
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

// The stacks of every thread of `pid`, printed by gdb to `out` (at most a
// minute).
void PrintStacks(int out, pid_t pid) {
  ::dprintf(out, "== the threads of process %d:\n", static_cast<int>(pid));
  std::string target = std::to_string(pid);
  std::string words[] = {"timeout", "60", "gdb", "-nx", "-batch", "-p", target, "-ex", "thread apply all bt"};
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_adddup2(&actions, out, 1);
  ::posix_spawn_file_actions_adddup2(&actions, out, 2);
  pid_t gdb = 0;
  const int failed = ::posix_spawnp(&gdb, "timeout", &actions, nullptr, argv.data(), environ);
  ::posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  if (failed == 0) {
    while (::waitpid(gdb, &status, 0) < 0 && errno == EINTR) {
    }
  }
  if (failed != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    ::dprintf(out, "(no stacks: gdb could not be run or failed)\n");
  }
}

// When the test now running began (steady clock, in milliseconds), and a
// number that changes with each test; 0 between tests.
std::atomic<long long> testBegan{0};
std::atomic<unsigned> testNumber{0};

class TestClock : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    testNumber.fetch_add(1);
    testBegan.store(NowMs());
  }
  void OnTestEnd(const ::testing::TestInfo&) override { testBegan.store(0); }

public:
  static long long NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
};

// Reports the test now running: its name, then the stacks.
void Report(int seconds) {
  // The report goes to the file named by ZAVO_TEST_HANG_LOG, where a test
  // ended and run again leaves it, or else to the standard error.
  const char* logName = std::getenv("ZAVO_TEST_HANG_LOG");
  int out = 2;
  if (logName != nullptr && logName[0] != '\0') {
    const int log = ::open(logName, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (log >= 0) out = log;
  }
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  ::dprintf(out, "\n== HANG: %s%s%s has not ended after %d s\n", test ? test->test_suite_name() : "",
            test ? "." : "", test ? test->name() : "a test", seconds);
  // A debugger that is not an ancestor may look at this process.
  (void)::prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
  const pid_t self = ::getpid();
  PrintStacks(out, self);
  for (const pid_t child : ChildrenOf(self)) PrintStacks(out, child);
  if (out != 2) ::close(out);
}

}  // namespace

void WatchForAHang() {
  const char* text = std::getenv("ZAVO_TEST_HANG_SECONDS");
  const int seconds = text != nullptr ? std::atoi(text) : 300;
  if (seconds <= 0) return;
  ::testing::UnitTest::GetInstance()->listeners().Append(new TestClock);
  std::thread([seconds] {
    unsigned reported = 0;
    for (;;) {
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      const unsigned number = testNumber.load();
      const long long began = testBegan.load();
      if (began == 0 || number == reported || TestClock::NowMs() - began < seconds * 1000LL) continue;
      // Each test is reported once.
      reported = number;
      Report(seconds);
    }
  }).detach();
}

}  // namespace zavo::test
