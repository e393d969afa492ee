#pragma once

// A hierarchy cache written on a worker thread while the image renders
// (geometry/cache_write_aside.h): the tree it writes stays as it is until the
// write is finished by FinishAside(owner), which the scene asks for before it
// frees or replaces the tree.

#include "geometry/cache_write_aside.h"

namespace zavo {

// While one lives on a thread, the global hierarchy built there has its
// cache written aside (when built on several threads); elsewhere the cache
// is written before the build returns. The image renderers open one around
// their build: they finish the write before they free the tree.
class CacheAsideScope {
public:
  CacheAsideScope();
  ~CacheAsideScope();
  CacheAsideScope(const CacheAsideScope&) = delete;
  CacheAsideScope& operator=(const CacheAsideScope&) = delete;
  static bool Active();
};

}  // namespace zavo
