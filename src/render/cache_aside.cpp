#include "render/cache_aside.h"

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

thread_local int asideScopes = 0;

void Failed(const std::filesystem::path& path, GeoInterface& reporter) {
  if (!BreakRequested()) reporter.Message(("Cannot write the cache " + path.string()).c_str());
}

}  // namespace

void WriteCacheAside(const void* owner, const std::filesystem::path& path,
                     std::function<bool(std::ostream&)> write, GeoInterface& reporter) {
  FinishAside(owner);
  // A broken run changes no file; the worker itself does not ask.
  if (BreakRequested()) return;
  std::error_code error;
  if (!CanWriteFileAtomically(path, error)) {
    Failed(path, reporter);
    return;
  }
  auto saved = std::make_shared<bool>(false);
  RunAside(
      owner,
      [saved, path, write = std::move(write)] {
        try {
          *saved = WriteFileAtomicallyOnWorker(path, write);
        } catch (...) {
          *saved = false;
        }
      },
      [saved, path, &reporter] {
        if (!*saved) Failed(path, reporter);
      });
}

CacheAsideScope::CacheAsideScope() { ++asideScopes; }
CacheAsideScope::~CacheAsideScope() { --asideScopes; }
bool CacheAsideScope::Active() { return asideScopes > 0; }

}  // namespace zavo
