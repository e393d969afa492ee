#include "foundation/mapped_text_guard.h"

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <mutex>

namespace zavo {

namespace {

// The ranges guarded: a slot is free while its start is zero. The handler
// only reads them; they are changed under the lock.
struct Range {
  std::atomic<std::uintptr_t> begin{0};
  std::atomic<std::uintptr_t> end{0};
};
constexpr int kRanges = 64;
Range gRanges[kRanges];
std::mutex gLock;
bool gInstalled = false;
struct sigaction gPrevious {};
std::uintptr_t gPageBytes = 4096;

void OnBusError(int signal, siginfo_t* info, void* context) {
  const auto at = reinterpret_cast<std::uintptr_t>(info->si_addr);
  for (const Range& range : gRanges) {
    const std::uintptr_t begin = range.begin.load(std::memory_order_acquire);
    if (begin == 0 || at < begin || at >= range.end.load(std::memory_order_relaxed)) continue;
    // The page the file no longer has becomes a page of zeros; the access is
    // made again on return.
    void* const page = reinterpret_cast<void*>(at & ~(gPageBytes - 1));
    if (::mmap(page, gPageBytes, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) != MAP_FAILED) return;
    break;
  }
  // Not a guarded page: as it would have been handled without the guard.
  if ((gPrevious.sa_flags & SA_SIGINFO) != 0 && gPrevious.sa_sigaction != nullptr) {
    gPrevious.sa_sigaction(signal, info, context);
    return;
  }
  if ((gPrevious.sa_flags & SA_SIGINFO) == 0 && gPrevious.sa_handler != SIG_DFL && gPrevious.sa_handler != SIG_IGN) {
    gPrevious.sa_handler(signal);
    return;
  }
  // The access is made again under the previous action, which ends the program.
  ::sigaction(SIGBUS, &gPrevious, nullptr);
}

}  // namespace

bool GuardMappedText(const void* begin, std::size_t size) {
  const std::lock_guard<std::mutex> hold(gLock);
  if (!gInstalled) {
    const long pageBytes = ::sysconf(_SC_PAGESIZE);
    if (pageBytes > 0) gPageBytes = static_cast<std::uintptr_t>(pageBytes);
    struct sigaction action {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    if (::sigaction(SIGBUS, &action, &gPrevious) != 0) return false;
    gInstalled = true;
  }
  for (Range& range : gRanges) {
    if (range.begin.load(std::memory_order_relaxed) != 0) continue;
    const auto first = reinterpret_cast<std::uintptr_t>(begin);
    range.end.store(first + size, std::memory_order_relaxed);
    range.begin.store(first, std::memory_order_release);
    return true;
  }
  return false;
}

void UnguardMappedText(const void* begin) {
  const std::lock_guard<std::mutex> hold(gLock);
  const auto first = reinterpret_cast<std::uintptr_t>(begin);
  for (Range& range : gRanges) {
    if (range.begin.load(std::memory_order_relaxed) != first) continue;
    range.begin.store(0, std::memory_order_release);
    range.end.store(0, std::memory_order_relaxed);
    return;
  }
}

}  // namespace zavo
