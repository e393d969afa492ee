#pragma once

// A cache file written on a worker thread (see foundation/work_aside.h): what
// it writes from stays as it is until the write is finished by
// FinishAside(owner), which the owner asks for before it frees or replaces it.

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
// as the write in place would, and writes nothing. True when the write was
// handed aside.
bool WriteCacheAside(const void* owner, const std::filesystem::path& path,
                     std::function<bool(std::ostream&)> write, GeoInterface& reporter);

// While one lives anywhere in the process, a mesh that builds its face
// hierarchy on more than one loading thread writes the hierarchy's cache
// aside (the tree is the owner); elsewhere the cache is written before the
// build returns. Its end finishes every work aside; the reporters given to
// the writes must live until then. A headless render opens one around its
// whole run.
class MeshCachesAside {
public:
  MeshCachesAside();
  ~MeshCachesAside();
  MeshCachesAside(const MeshCachesAside&) = delete;
  MeshCachesAside& operator=(const MeshCachesAside&) = delete;
  static bool Active();
};

}  // namespace zavo
