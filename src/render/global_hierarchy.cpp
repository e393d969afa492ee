// The scene's global bounding hierarchy: which entries it holds, the method
// that builds it, and its cache "<scene name>.qz_".

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <utility>
#include <fstream>
#include <ios>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "foundation/atomic_file.h"
#include "foundation/parallel_for.h"
#include "foundation/raw_vector.h"
#include "foundation/user_break.h"
#include "foundation/work_aside.h"
#include "render/bound_hier_builder.h"
#include "render/bound_hier_builder2.h"
#include "render/cache_aside.h"
#include "render/global_hier_file.h"
#include "render/hier_cache_numbers.h"
#include "render/seq_graphic_object.h"
#include "scene/ray_bvh.h"
#include "scene/scene.h"

namespace {

enum class Method { kPairing, kGridFirst, kMedian };

// "hier" and any text not named below pair with the fixed ratio 1.1.
Method MethodOf(const char* optimiz) {
  if (optimiz != nullptr) {
    if (std::strcmp(optimiz, "auto") == 0 || std::strcmp(optimiz, "fasthier") == 0) return Method::kGridFirst;
    if (std::strcmp(optimiz, "median") == 0) return Method::kMedian;
  }
  return Method::kPairing;
}

constexpr double kPairingRatio = 1.1;
constexpr const char* kHierarchyName = "Global hierarchy";

// The build by the method, reporting to the interface; `ready`, when given,
// is called once the grid-first build's searches are set up.
zavo::GlobalHierarchyPtr BuildTree(Method method, SeqGraphicObject& objects, const GParam& param,
                                   GeoInterface& reporter, int threads, bool aside,
                                   std::function<void()> ready = {}) {
  if (method == Method::kPairing) {
    BoundHierBuilder<CG_GraphicObjectQZData*, SeqGraphicObject> builder(&objects);
    builder.SetInterface(&reporter);
    builder.SetName(kHierarchyName);
    return builder.Build(kPairingRatio);
  }
  BoundHierBuilder2<CG_GraphicObjectQZData*, SeqGraphicObject> builder(&objects);
  builder.SetInterface(&reporter);
  builder.SetName(kHierarchyName);
  builder.SetThreads(threads);
  builder.SetLogAside(aside);
  builder.SetSearchesReady(std::move(ready));
  if (method == Method::kMedian) return builder.BuildMedian();
  builder.SetSeedOrder(param._general_hsort);
  builder.SetGridDimension(param._general_grid_dim);
  return builder.Build(param._general_costr);
}

// The cache of the tree at root written on a thread of its own, its text
// made on `writers` threads, with the numbers of its nodes when given; a
// failure is told through reporter.
void SaveAside(const void* owner, const std::string& path, const zavo::GlobalHierNode* root,
               std::shared_ptr<const zavo::HierCacheNumbers> numbers, int writers, GeoInterface& reporter) {
  zavo::WriteCacheAside(
      owner, std::filesystem::path(path),
      [root, numbers = std::move(numbers), writers](std::ostream& os) {
        if (numbers) {
          zavo::SaveGlobalHierarchy(os, *numbers, writers);
        } else {
          zavo::SaveGlobalHierarchy(os, root, writers);
        }
        return true;
      },
      reporter);
}

// Set once: what waits for it goes on from then on.
class Signal {
public:
  void Set() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      set_ = true;
    }
    changed_.notify_all();
  }
  void Wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return set_; });
  }

private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool set_ = false;
};

// The signal of the grouping beside the render running on this thread, set
// once its searches are set up (or it ends).
thread_local Signal* groupingReady = nullptr;

void GroupingReady() {
  if (groupingReady != nullptr) groupingReady->Set();
}

}  // namespace

// The trace list is walked once for its entries, which are told apart in
// blocks on the threads (a virtual call or three each, on objects all over
// memory), then kept in order: the bounded ones in place, the others
// appended to the unbounded objects.
std::vector<CG_GraphicObjectQZData*> CG_GraphicScene::SplitBounded() {
  std::vector<CG_GraphicObjectQZData*> bounded;
  bounded.reserve(traceEntries_);
  for (CG_GraphicObjectQZData& entry : traceList_) bounded.push_back(&entry);
  const std::size_t n = bounded.size();
  enum : std::uint8_t { kSkipped, kBounded, kUnbounded };
  zavo::RawVector<std::uint8_t> kind(n);
  const bool blurred = param_.motionblur != 0;
  constexpr std::size_t kBlock = 4096;
  const std::size_t blocks = (n + kBlock - 1) / kBlock;
  const int threads = static_cast<int>(std::min<std::size_t>(blocks / 2 + 1, Threads()));
  zavo::ParallelFor(blocks, threads, [&](std::size_t b) {
    for (std::size_t i = b * kBlock; i < std::min(n, (b + 1) * kBlock); ++i) {
      const CG_GraphicObjectQZData& entry = *bounded[i];
      const CG_GraphicObject* object = entry.object;
      if (object == nullptr || !zavo::TracedAsSurface(*object)) {
        kind[i] = kSkipped;
        continue;
      }
      // Under motion blur an anim moves from pixel to pixel: its entries are
      // searched beside the tree, whatever their bounds say now.
      const bool moving = blurred && entry.source != nullptr && entry.source->IsAnim();
      kind[i] = !moving && object->GetBoundingObject() != nullptr ? kBounded : kUnbounded;
    }
  });
  std::size_t kept = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (kind[i] == kBounded) {
      bounded[kept++] = bounded[i];
    } else if (kind[i] == kUnbounded) {
      unboundedObjects_.Append(new GObjectRef(bounded[i]));
    }
  }
  bounded.resize(kept);
  return bounded;
}

void CG_GraphicScene::BuildGlobalHierarchy() { BuildGlobalHierarchy(false); }

void CG_GraphicScene::BuildGlobalHierarchy(bool besideRender) {
  FreeGlobalHierarchy();
  std::vector<CG_GraphicObjectQZData*> bounded = SplitBounded();
  if (besideRender && StartGroupingBeside(bounded)) return;
  // Whichever way the tree comes, the ray walks get its layout.
  struct LayOut {
    CG_GraphicScene& scene;
    ~LayOut() { scene.LayOutHierarchy(); }
  } layOut{*this};
  const Method method = MethodOf(param_._general_optimiz.Text());

  if (bounded.empty()) return;
  SeqGraphicObject objects(static_cast<std::uint32_t>(bounded.size()));
  for (std::size_t i = 0; i < bounded.size(); ++i) objects[static_cast<std::uint32_t>(i)] = bounded[i];

  GeoInterface& reporter = GetInterface();
  // A large scene's hierarchy is built and written on as many threads as it
  // is rendered with.
  const int threads = Threads();
  const char* name = GetName();
  if (name == nullptr || name[0] == '\0') {
    hierarchyRoot_ = BuildTree(method, objects, param_, reporter, threads, false);
    return;
  }
  const std::string path = std::string(name) + ".qz_";
  {
    // A cache that cannot be read (a directory, an I/O error, a bad file) is
    // built again and overwritten.
    std::error_code error;
    std::ifstream in;
    if (std::filesystem::is_regular_file(path, error)) {
      in.open(std::filesystem::path(path), std::ios::in | std::ios::binary);
    }
    if (in.is_open()) {
      reporter.Status(("Loading hierarchy " + path).c_str());
      BoundHierBuilder2<CG_GraphicObjectQZData*, SeqGraphicObject> reader(&objects);
      reader.SetModules(&registry_->boundingModules);
      try {
        hierarchyRoot_ = reader.Load(in);
      } catch (const std::exception&) {
        hierarchyRoot_.reset();
      }
      if (hierarchyRoot_) return;
    }
  }
  reporter.Status("Creating hierarchy");
  // Off the way to the first pixel, as the cache below.
  const bool aside = threads > 1 && zavo::CacheAsideScope::Active();
  hierarchyRoot_ = BuildTree(method, objects, param_, reporter, threads, aside);
  if (zavo::BreakRequested()) return;  // a broken build is thrown away with the run
  reporter.Status(("Saving hierarchy " + path).c_str());
  const zavo::GlobalHierNode* root = hierarchyRoot_.get();
  if (threads > 1 && zavo::CacheAsideScope::Active()) {
    // Off the way to the first pixel: the cache is written on a thread of its
    // own (its text made on a quarter of the threads) while the image
    // renders; the tree stays until FreeGlobalHierarchy.
    SaveAside(this, path, root, nullptr, std::max(1, threads / 4), reporter);
    return;
  }
  // A cache that cannot be written is only mentioned: the tree serves all the same.
  const bool saved = zavo::WriteRemadeFileAtomically(std::filesystem::path(path), [&](std::ostream& os) {
    zavo::SaveGlobalHierarchy(os, root, threads);
    return true;
  });
  if (!saved && !zavo::BreakRequested()) reporter.Message(("Cannot write the cache " + path).c_str());
}

namespace {

std::function<void()>& GroupingHold() {
  static std::function<void()> hold;
  return hold;
}

// Fewer bounded entries than this gain nothing from a render beside their
// grouping.
constexpr std::size_t kFewestBeside = 2048;

}  // namespace

void CG_GraphicScene::SetGroupingHold(std::function<void()> hold) { GroupingHold() = std::move(hold); }

bool CG_GraphicScene::StartGroupingBeside(std::vector<CG_GraphicObjectQZData*>& bounded) {
  const int threads = Threads();
  if (bounded.size() < kFewestBeside || threads < 2 || zavo::TreeWalksForced()) return false;
  const char* name = GetName();
  const bool named = name != nullptr && name[0] != '\0';
  if (named) {
    std::error_code error;
    if (std::filesystem::is_regular_file(std::string(name) + ".qz_", error)) return false;
  }
  earlyRanks_.clear();
  earlyFailed_ = false;
  groupingError_ = nullptr;
  if (named) GetInterface().Status("Creating hierarchy");
  // The grouping first, then the early hierarchy here, which it waits for
  // only to check its tree.
  treeLatch_.Open();
  const auto entries = std::make_shared<const std::vector<CG_GraphicObjectQZData*>>(std::move(bounded));
  // The grouping's greedy searches go one seed after the other on its
  // thread. Where they would take longer than the render beside them (about
  // as long an entry as the render takes a pixel on each of its threads, a
  // rough guess), the set-up of its searches takes the threads first: the
  // early hierarchy and the render wait for it.
  const double pixels = static_cast<double>(std::max(param_.dimx, 1)) * std::max(param_.dimy, 1);
  const bool setUpFirst = static_cast<double>(entries->size()) > pixels / threads;
  // Such a grouping holds a thread for its searches, and the grid-first
  // build of a named scene one more for its log, written aside while it
  // builds its upper levels. Where those and the render's would be more
  // than the processors, the render leaves them to the grouping until its
  // searches are through: they, not the render, decide when the run ends.
  const bool logged = named && MethodOf(param_._general_optimiz.Text()) == Method::kGridFirst;
  const int processors = static_cast<int>(std::thread::hardware_concurrency());
  rowsLeftToGrouping_ = setUpFirst && processors > 0 ? std::max(0, threads + (logged ? 2 : 1) - processors) : 0;
  const auto searchesReady = std::make_shared<Signal>();
  zavo::RunAside(
      &treeLatch_,
      [this, entries, threads, searchesReady] {
        groupingReady = searchesReady.get();
        GroupBeside(*entries, threads);
        groupingReady = nullptr;
        searchesReady->Set();
      },
      {});
  if (setUpFirst) searchesReady->Wait();
  bool made = false;
  try {
    made = earlyRays_.MakeFromEntries(*entries, threads);
  } catch (...) {
    treeLatch_.Early(false);
    throw;
  }
  treeLatch_.Early(made);
  if (!made) {
    // An entry the early queries cannot take: the render waits for the tree.
    zavo::FinishAside(&treeLatch_);
    treeLatch_.Reset();
    if (groupingError_) std::rethrow_exception(groupingError_);
  }
  return true;
}

void CG_GraphicScene::GroupBeside(const std::vector<CG_GraphicObjectQZData*>& bounded, int threads) {
  GeoInterface& reporter = GetInterface();
  const char* name = GetName();
  const bool named = name != nullptr && name[0] != '\0';
  bool answered = false;
  try {
    // A grouping held back (in tests) holds nothing else back.
    if (GroupingHold()) {
      GroupingReady();
      GroupingHold()();
    }
    SeqGraphicObject objects(static_cast<std::uint32_t>(bounded.size()));
    for (std::size_t i = 0; i < bounded.size(); ++i) objects[static_cast<std::uint32_t>(i)] = bounded[i];
    const Method method = MethodOf(param_._general_optimiz.Text());
    // Only the grid-first build is worth waiting for.
    if (method != Method::kGridFirst) GroupingReady();
    hierarchyRoot_ = BuildTree(method, objects, param_, reporter, threads, named, GroupingReady);
    GroupingReady();  // (before the wait for the early hierarchy, whatever the build did)
    // The render's workers that left their threads to the searches take them back.
    treeLatch_.MarkGrouped();
    // The rays go on with the early hierarchy: the tree is laid out for the
    // walks of those it cannot answer, and wholly where it fails the check.
    // The check comes first, on the threads the render leaves free: the
    // rays that wait for the tree wait for it, and the cache written beside
    // it would take those threads.
    answered = treeLatch_.WaitEarly() && !zavo::BreakRequested() && TreeAnswersEarly(bounded);
    if (named && !zavo::BreakRequested()) {
      // The cache is written aside from here on, its text on every thread
      // the render leaves free; the tree stays until FreeGlobalHierarchy.
      const std::string path = std::string(name) + ".qz_";
      reporter.Status(("Saving hierarchy " + path).c_str());
      // Its nodes are numbered first, here, on every thread the render
      // leaves free (where that cannot be, the writer numbers them).
      std::shared_ptr<const zavo::HierCacheNumbers> numbers;
      try {
        numbers = std::make_shared<const zavo::HierCacheNumbers>(hierarchyRoot_.get(), threads);
      } catch (...) {
        numbers.reset();
      }
      SaveAside(this, path, hierarchyRoot_.get(), std::move(numbers), threads, reporter);
    }
    if (!answered) LayOutHierarchy();
  } catch (...) {
    groupingError_ = std::current_exception();
    // No tree then: the rays that go on search without one.
    zavo::FinishAside(this);
    hierarchyRoot_.reset();
    rayHierarchy_.Clear();
  }
  earlyFailed_ = !answered;
  treeLatch_.Release();
}

// The entries of the tree in the shadow walk's preorder (the leaves' entries
// depth first, children in order) give the ranks of MakeFromOwnBoxes: the
// layout for the walks tells them run by run, on its threads, and each
// bounded entry is found by its place in the trace list. As many entries in
// the tree as bounded ones, each bounded entry ranked: none is met twice.
bool CG_GraphicScene::TreeAnswersEarly(const std::vector<CG_GraphicObjectQZData*>& bounded) {
  const zavo::GlobalHierNode* root = hierarchyRoot_.get();
  if (root == nullptr) return false;
  const int threads = Threads();
  const std::size_t n = bounded.size();
  constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();
  constexpr std::size_t kBlock = 8192;
  const std::size_t blocks = (n + kBlock - 1) / kBlock;
  // The place in bounded of each entry, by its place in the trace list.
  const std::size_t listed = traceEntries_;
  zavo::RawVector<std::uint32_t> place(listed);
  zavo::ParallelFor((listed + kBlock - 1) / kBlock, threads, [&](std::size_t b) {
    std::fill(place.begin() + b * kBlock, place.begin() + std::min(listed, (b + 1) * kBlock), kNone);
  });
  std::atomic<bool> failed{false};
  zavo::ParallelFor(blocks, threads, [&](std::size_t b) {
    for (std::size_t i = b * kBlock; i < std::min(n, (b + 1) * kBlock); ++i) {
      if (bounded[i]->index >= listed) {
        failed.store(true, std::memory_order_relaxed);
        return;
      }
      place[bounded[i]->index] = static_cast<std::uint32_t>(i);
    }
  });
  if (failed.load()) return false;
  std::vector<std::uint32_t> ranks(n, kNone);
  const auto rank = [&](std::uint32_t first, CG_GraphicObjectQZData* const* entries, std::size_t count) {
    if (count > n || first > n - count) return false;
    for (std::size_t i = 0; i < count; ++i) {
      const CG_GraphicObjectQZData* entry = entries[i];
      const std::uint32_t at = entry->index < listed ? place[entry->index] : kNone;
      if (at == kNone || bounded[at] != entry) return false;
      std::atomic_ref<std::uint32_t>(ranks[at]).store(first + static_cast<std::uint32_t>(i),
                                                      std::memory_order_relaxed);
    }
    return true;
  };
  if (!rayHierarchy_.MakeWalks(root, threads, rank)) return false;
  if (GetRayHierarchy() == nullptr || rayHierarchy_.EntryCount() != n ||
      !(rayHierarchy_.Node(0).grownScale <= earlyRays_.Node(0).grownScale)) {
    return false;
  }
  zavo::ParallelFor(blocks, threads, [&](std::size_t b) {
    const auto begin = ranks.begin() + b * kBlock, end = ranks.begin() + std::min(n, (b + 1) * kBlock);
    if (std::find(begin, end, kNone) != end) failed.store(true, std::memory_order_relaxed);
  });
  if (failed.load()) return false;
  earlyRanks_ = std::move(ranks);
  return true;
}

void CG_GraphicScene::FinishHierarchyFiles() {
  // A grouping beside the render first: it may hand its log aside.
  zavo::FinishAside(&treeLatch_);
  zavo::FinishAside(this);
  BoundHierBuilder2<CG_GraphicObjectQZData*, SeqGraphicObject>::FinishGridLog();
}

void CG_GraphicScene::FreeGlobalHierarchy() {
  // The cache and the log written aside read the tree.
  FinishHierarchyFiles();
  treeLatch_.Reset();
  earlyRays_.Clear();
  earlyRanks_.clear();
  earlyFailed_ = false;
  groupingError_ = nullptr;
  hierarchyRoot_.reset();
  rayHierarchy_.Clear();
  unboundedObjects_.Clear();
}
