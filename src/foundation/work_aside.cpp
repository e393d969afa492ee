/*
 * Keeps, for each owner, work running on a one-task TaskGroup in a list ordered by hand-off and
 * guarded by one mutex. RunAside first finishes the owner's earlier work, then queues the new one.
 * FinishAside and FinishAllAside take an entry out of the list under the mutex, then wait for its
 * task and run its finished callback after the lock is released. A finished callback may therefore
 * call these functions again without blocking on asideMutex.
 */
#include "foundation/work_aside.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "foundation/task_group.h"

namespace zavo {

namespace {

struct Aside {
  const void* owner = nullptr;
  std::function<void()> finished;
  std::unique_ptr<TaskGroup> task;
};

std::mutex asideMutex;

// The works not finished, in the order they were handed aside.
std::vector<std::unique_ptr<Aside>>& Pending() {
  // The list is allocated once and never destroyed, so no static destructor frees it.
  static auto* const pending = new std::vector<std::unique_ptr<Aside>>;
  return *pending;
}

void Finish(std::unique_ptr<Aside> aside) {
  // The wait comes first, so finished runs only after work has returned.
  aside->task->Wait();
  if (aside->finished) aside->finished();
}

}  // namespace

void RunAside(const void* owner, std::function<void()> work, std::function<void()> finished) {
  // The owner's earlier work has ended, and its finished has run, before the new work is started
  // on this thread.
  FinishAside(owner);
  auto aside = std::make_unique<Aside>();
  aside->owner = owner;
  aside->finished = std::move(finished);
  // The TaskGroup constructor throws when the pool can start no thread at all; then nothing is
  // added to the list.
  aside->task = std::make_unique<TaskGroup>(1, [work = std::move(work)](std::size_t) { work(); });
  const std::lock_guard<std::mutex> lock(asideMutex);
  Pending().push_back(std::move(aside));
}

void FinishAside(const void* owner) {
  std::unique_ptr<Aside> aside;
  {
    const std::lock_guard<std::mutex> lock(asideMutex);
    std::vector<std::unique_ptr<Aside>>& pending = Pending();
    const auto it = std::find_if(pending.begin(), pending.end(),
                                 [owner](const std::unique_ptr<Aside>& a) { return a->owner == owner; });
    if (it == pending.end()) return;
    aside = std::move(*it);
    pending.erase(it);
  }
  // Waiting outside the lock lets other owners hand work aside meanwhile.
  Finish(std::move(aside));
}

void FinishAllAside() {
  for (;;) {
    std::unique_ptr<Aside> aside;
    {
      const std::lock_guard<std::mutex> lock(asideMutex);
      std::vector<std::unique_ptr<Aside>>& pending = Pending();
      if (pending.empty()) return;
      // Taking the front keeps hand-off order, and the loop reads the list again each time, so
      // work added by a finished callback is finished too.
      aside = std::move(pending.front());
      pending.erase(pending.begin());
    }
    Finish(std::move(aside));
  }
}

}  // namespace zavo
