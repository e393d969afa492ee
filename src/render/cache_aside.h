#pragma once

// A hierarchy cache written on a worker thread while the image renders (see
// foundation/work_aside.h): the tree it writes stays as it is until the write
// is finished by FinishAside(owner), which the scene asks for before it frees
// or replaces the tree.

#include <filesystem>
#include <functional>
#include <iosfwd>

class GeoInterface;

namespace zavo {

// Writes path through WriteFileAtomically(path, write) aside for the owner
// (nothing once the user broke the run; a break during the write does not
// stop it).
// A write that fails tells reporter so when it is finished ("Cannot write the
// cache " and the path, unless the user broke the run); one that cannot
// begin at all (no temporary file can be made beside path) tells it at once,
// as the write in place would, and writes nothing.
void WriteCacheAside(const void* owner, const std::filesystem::path& path,
                     std::function<bool(std::ostream&)> write, GeoInterface& reporter);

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
