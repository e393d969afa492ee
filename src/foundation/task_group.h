#pragma once

// The process's worker threads: started when work first asks for them and
// kept, asleep, for the next work, so that a render or a loading step does
// not pay again for starting threads.

#include <cstddef>
#include <functional>
#include <memory>

namespace zavo {

// Tasks 0 .. count-1 of a piece of work, each run once on a worker thread of
// its own (never on the thread that made the group), as soon as one is free:
// the process starts more threads when every one is busy, so that all tasks
// of a group can run at once. A task must not throw.
class TaskGroup {
public:
  TaskGroup(std::size_t count, std::function<void(std::size_t)> task);
  TaskGroup(const TaskGroup&) = delete;
  TaskGroup& operator=(const TaskGroup&) = delete;
  // Waits for every task.
  ~TaskGroup();

  // Returns when every task has run.
  void Wait();
  // Drops the tasks that no thread has begun, then waits for those begun.
  void Cancel();

  struct Shared;

private:
  // Closes the group (dropping the tasks not begun when cancelling) and waits
  // for the tasks that will run.
  void Finish(bool cancel);

  std::shared_ptr<Shared> shared_;
};

// How many of `wanted` tasks that need not run at once to take a thread each:
// as many as find a thread free now, and more only while the process has
// fewer than `wanted` threads. Every thread the process starts keeps memory
// of its own for the rest of the run: work shared out while other work holds
// some of the threads (a cache written while an image renders) takes fewer of
// them instead of starting more.
std::size_t ThreadsFreeFor(std::size_t wanted);

// Starts worker threads now, until the process has `count`, each idle until
// work comes: a program that will share out work soon starts them while its
// calling thread still works alone, and the first tasks find them ready.
void StartWorkerThreads(std::size_t count);

// A function that each worker thread started from now on runs once, before
// its first task (the allocator makes the thread's memory ready). Tasks that
// come meanwhile wait for it.
void SetWorkerThreadStart(void (*start)());

}  // namespace zavo
