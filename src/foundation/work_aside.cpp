#include "foundation/work_aside.h"

#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "foundation/task_group.h"

namespace zavo {

namespace {

struct Aside {
  std::function<void()> finished;
  std::unique_ptr<TaskGroup> task;
};

std::mutex asideMutex;

std::map<const void*, std::unique_ptr<Aside>>& Pending() {
  static auto* const pending = new std::map<const void*, std::unique_ptr<Aside>>;
  return *pending;
}

}  // namespace

void RunAside(const void* owner, std::function<void()> work, std::function<void()> finished) {
  FinishAside(owner);
  auto aside = std::make_unique<Aside>();
  aside->finished = std::move(finished);
  aside->task = std::make_unique<TaskGroup>(1, [work = std::move(work)](std::size_t) { work(); });
  const std::lock_guard<std::mutex> lock(asideMutex);
  Pending()[owner] = std::move(aside);
}

void FinishAside(const void* owner) {
  std::unique_ptr<Aside> aside;
  {
    const std::lock_guard<std::mutex> lock(asideMutex);
    const auto it = Pending().find(owner);
    if (it == Pending().end()) return;
    aside = std::move(it->second);
    Pending().erase(it);
  }
  aside->task->Wait();
  if (aside->finished) aside->finished();
}

}  // namespace zavo
