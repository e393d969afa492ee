#pragma once

// The renderer's memory (allocator.cpp).

#include <thread>
#include <vector>

namespace zavo::cli {

// The main thread's first block of memory made ready on helper threads while
// the main thread starts to read the scene: the system clears each page of
// fresh memory when it is first written, and a scene read and a hierarchy
// built on the main thread alone would wait for every page. Nothing without
// mimalloc, or on one thread. The helpers are joined by the destructor.
class MainHeapWarmer {
public:
  explicit MainHeapWarmer(int threads);
  ~MainHeapWarmer();
  MainHeapWarmer(const MainHeapWarmer&) = delete;
  MainHeapWarmer& operator=(const MainHeapWarmer&) = delete;

private:
  std::vector<std::thread> helpers_;
};

}  // namespace zavo::cli
