/*
 * Hands the writing of a cache file to a worker thread for an owner and tells the reporter about
 * failures. Before a write is handed over, any earlier work for the same owner is finished, a user
 * break stops it, and a target that cannot be written atomically is reported at once. The worker
 * and the completion step share one flag that carries the result. MeshCachesAside objects keep a
 * process-wide count that Active reports, and each one finishes all work aside when it ends.
 */
#include "geometry/cache_write_aside.h"

#include <atomic>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

#include "foundation/atomic_file.h"
#include "foundation/user_break.h"
#include "foundation/work_aside.h"
#include "geometry/geo_interface.h"

namespace zavo {

namespace {

// The number of living MeshCachesAside objects, shared by all threads.
std::atomic<int> meshScopes{0};

void Failed(const std::filesystem::path& path, GeoInterface& reporter) {
  if (!BreakRequested()) reporter.Message(("Cannot write the cache " + path.string()).c_str());
}

}  // namespace

bool WriteCacheAside(const void* owner, const std::filesystem::path& path,
                     std::function<bool(std::ostream&)> write, GeoInterface& reporter) {
  // The owner's earlier write finishes first, so two writes for one owner never overlap.
  FinishAside(owner);
  // A broken run changes no file; the worker itself does not ask.
  if (BreakRequested()) return false;
  std::error_code error;
  if (!CanWriteFileAtomically(path, error)) {
    Failed(path, reporter);
    return false;
  }
  // Shared, so the flag the worker sets is the one the completion step reads, whichever runs last.
  auto saved = std::make_shared<bool>(false);
  RunAside(
      owner,
      [saved, path, write = std::move(write)] {
        try {
          *saved = WriteRemadeFileAtomicallyOnWorker(path, write);
        } catch (...) {
          *saved = false;
        }
      },
      [saved, path, &reporter] {
        if (!*saved) Failed(path, reporter);
      });
  return true;
}

MeshCachesAside::MeshCachesAside() { ++meshScopes; }

MeshCachesAside::~MeshCachesAside() {
  // Every work aside is finished before the scope leaves the count.
  FinishAllAside();
  --meshScopes;
}

bool MeshCachesAside::Active() { return meshScopes.load() > 0; }

}  // namespace zavo
