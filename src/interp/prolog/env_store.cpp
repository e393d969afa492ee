#include "interp/prolog/env_store.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include <sys/mman.h>

#include "foundation/runtime_error_box.h"
#include "interp/prolog/frames.h"

namespace zavo {

namespace {

// Blocks of environments: aligned on their size, with the size of their
// environments at the start.
constexpr std::uintptr_t kBlockBytes = 64 * 1024;
struct BlockHeader {
  int cells;
  int envBytes;
};
constexpr std::size_t kHeaderBytes = 64;

// Capacities are whole blocks of 500 entries.
int Rounded(long n) { return static_cast<int>((n + 499) / 500 * 500); }

}  // namespace

EnvStore::EnvStore(int capacity)
    : sizedBlocks_(kMaxCells + 1),
      nextBlock_(kMaxCells + 1, 0),
      capacity_(capacity),
      limit_(capacity) {
  makeBelow_ = std::min(capacity_, collectAt_);
}

EnvStore::~EnvStore() {
  FreeAll();
  if (mapping_ != nullptr) munmap(mapping_, mappingBytes_);
}

void EnvStore::Reserve() {
  // Address space only: a block's pages are asked for when it is handed
  // out. The largest stretch the system grants, within what the places of
  // cells can count (below 32 GiB).
  for (std::size_t bytes : {std::size_t{16} << 30, std::size_t{2} << 30, std::size_t{512} << 20,
                            std::size_t{128} << 20}) {
    void* m = mmap(nullptr, bytes + kBlockBytes, PROT_NONE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (m == MAP_FAILED) continue;
    mapping_ = m;
    mappingBytes_ = bytes + kBlockBytes;
    auto first = (reinterpret_cast<std::uintptr_t>(m) + kBlockBytes - 1) & ~(kBlockBytes - 1);
    base_ = reinterpret_cast<char*>(first);
    unused_ = base_;
    end_ = base_ + bytes;
    return;
  }
  throw std::bad_alloc();
}

Env* EnvStore::OfCell(const pDVar* cell) {
  auto at = reinterpret_cast<std::uintptr_t>(cell);
  std::uintptr_t block = at & ~(kBlockBytes - 1);
  const auto* header = reinterpret_cast<const BlockHeader*>(block);
  std::uintptr_t first = block + kHeaderBytes;
  auto bytes = static_cast<std::uintptr_t>(header->envBytes);
  return reinterpret_cast<Env*>(first + (at - first) / bytes * bytes);
}

void EnvStore::AddBlock(int cells) {
  // The blocks of a size are reused in order once everything was given back.
  std::vector<void*>& mine = sizedBlocks_[cells];
  void* b;
  if (nextBlock_[cells] < mine.size()) {
    b = mine[nextBlock_[cells]++];
  } else {
    if (mapping_ == nullptr) Reserve();
    // A store that has used up its stretch is full.
    if (unused_ == end_) throw xPrologOverflow{};
    if (mprotect(unused_, kBlockBytes, PROT_READ | PROT_WRITE) != 0) throw std::bad_alloc();
    b = unused_;
    unused_ += kBlockBytes;
    mine.push_back(b);
    ++nextBlock_[cells];
    auto* header = static_cast<BlockHeader*>(b);
    header->cells = cells;
    header->envBytes = static_cast<int>(EnvBytes(cells));
  }
  carve_[cells] = static_cast<char*>(b) + kHeaderBytes;
  carveEnd_[cells] = static_cast<char*>(b) + kBlockBytes;
}

void EnvStore::GrowOrder() {
  order_.resize(2 * order_.size() + 64);
  orderRoom_ = static_cast<int>(order_.size());
}

void EnvStore::GrowTables(std::int64_t number) {
  // Twice the room at a time. (The first place of the first block, until
  // the id has had one.)
  const Slot fresh{nullptr, number, static_cast<int>((kHeaderBytes + sizeof(Env)) / sizeof(pDVar)),
                   -1};
  slots_.resize(std::max<std::size_t>(2 * slots_.size(), 1024), fresh);
  tableSize_ = static_cast<int>(slots_.size());
}

void EnvStore::FreeAll() {
  // Everything goes at once: only the terms the cells own need deleting,
  // and the blocks are carved again from their start.
  for (int k = 0; owners_ && k < orderCount_; ++k) {
    if (order_[k] < 0) continue;
    Env* e = slots_[order_[k]].env;
    if (!e->owns) continue;
    pDVar* c = e->Cells();
    for (int i = 0; i < e->cellCount; ++i) {
      if (c[i].term != nullptr && c[i].at == -1) DeleteOwned(c[i].term);
    }
  }
  orderCount_ = 0;
  owners_ = false;
  gone_ = 0;
  ids_ = 0;
  freeId_ = -1;
  dropped_.clear();
  if (count_ > peak_) peak_ = count_;
  count_ = 0;
  collectAt_ = kCollectMin;
  makeBelow_ = std::min(capacity_, collectAt_);
  for (int cells = 0; cells <= kMaxCells; ++cells) {
    spare_[cells] = nullptr;
    carve_[cells] = nullptr;
    carveEnd_[cells] = nullptr;
    nextBlock_[cells] = 0;
  }
}

void EnvStore::Prepare(int cells) {
  if (static_cast<unsigned>(cells) > static_cast<unsigned>(kMaxCells)) {
    RuntimeErrorBox("ValueStack::Add");
  }
  if (count_ >= collectAt_) {
    if (collector_ != nullptr) collector_(collectorContext_);
    // No look taken (tracing, or no search running): the next waits as
    // long as after one.
    if (count_ >= collectAt_) collectAt_ = NextCollect();
  }
  if (count_ >= capacity_) {
    if (capacity_ >= limit_) throw xPrologOverflow{};
    long grown = std::max<long>(2L * capacity_, 500);
    capacity_ = std::min(Rounded(grown), limit_);
  }
  makeBelow_ = std::min(capacity_, collectAt_);
  if (gone_ > 64 && gone_ > count_) Compact();
}

void EnvStore::Compact() {
  int to = 0;
  for (int k = 0; k < orderCount_; ++k) {
    const int id = order_[k];
    if (id < 0) continue;
    slots_[id].env->place = to;
    order_[to++] = id;
  }
  orderCount_ = to;
  gone_ = 0;
}

void EnvStore::Release(Env* e) {
  pDVar* const c = e->Cells();
  const int n = static_cast<int>(e->cellCount);
  for (int i = 0; i < n; ++i) {
    pObj* t = c[i].term;
    if (t == nullptr) continue;
    c[i].term = nullptr;
    if (c[i].at == -1) {
      DeleteOwned(t);
    } else if (c[i].counted) {
      c[i].counted = false;
      // A binding into an environment given back before it (a newer one,
      // during FreeFrom) holds nothing any more.
      Env* target = EnvOfCells(CellsAt(c[i].at));
      if (Alive(target) && --target->refs == 0) dropped_.push_back(target);
    }
  }
  Unlink(e);
}

void EnvStore::Unlink(Env* e) {
  if (e->place + 1 == orderCount_) {
    --orderCount_;
  } else {
    order_[e->place] = -1;
    ++gone_;
  }
  Slot& s = slots_[static_cast<unsigned>(e->id)];
  s.env = nullptr;
  s.number = e->number;
  s.goneAt = AtOf(e);
  s.nextFree = freeId_;
  freeId_ = e->id;
  e->alive = false;
  if (count_ > peak_) peak_ = count_;
  --count_;
  if (gone_ > 64 && gone_ > count_) makeBelow_ = 0;
  int cells = e->cellCount;
  e->rule = reinterpret_cast<Rule*>(spare_[cells]);
  spare_[cells] = e;
}

// (Flattened: every frame that ends in a deterministic program gives its
// environment back here, and the steps are one piece of code.)
[[gnu::flatten]] void EnvStore::Free(Env* e) {
  // Giving one back may leave others held no more: they are given back in
  // turn, without recursion.
  if (freeing_) {
    dropped_.push_back(e);
    return;
  }
  freeing_ = true;
  Release(e);
  while (!dropped_.empty()) {
    Env* x = dropped_.back();
    dropped_.pop_back();
    Release(x);
  }
  freeing_ = false;
}

void EnvStore::FreeFrom(std::int64_t number) {
  while (orderCount_ > 0) {
    int id = order_[orderCount_ - 1];
    if (id < 0) {
      --orderCount_;
      --gone_;
      continue;
    }
    Env* e = slots_[id].env;
    if (e->number < number) break;
    // Whatever held it, it goes; so do those it was the last to hold.
    e->refs = 0;
    Free(e);
  }
}

}  // namespace zavo
