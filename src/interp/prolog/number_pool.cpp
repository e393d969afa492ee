// The store of number terms: every "is" makes one and most go at once, so
// they are carved from blocks of slots, and a slot given back is kept on the
// giving thread's list for the next number. Blocks stay for the process;
// the list of a thread that ends is handed on to the others. Under the
// address sanitizer every number is allocated alone, so that its checks see
// each one.

#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "interp/prolog/terms.h"

#if defined(__SANITIZE_ADDRESS__)
#define ZAVO_NUMBERS_ALONE 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZAVO_NUMBERS_ALONE 1
#endif
#endif

#ifdef ZAVO_NUMBERS_ALONE

void* RealNumber::operator new(std::size_t size) { return ::operator new(size); }

void RealNumber::operator delete(void* p, std::size_t) noexcept { ::operator delete(p); }

#else

namespace {

union Slot {
  Slot* next;
  alignas(RealNumber) unsigned char bytes[sizeof(RealNumber)];
};

constexpr int kSlotsPerBlock = 2048;

struct SharedSlots {
  std::mutex lock;
  std::vector<std::unique_ptr<Slot[]>> blocks;
  Slot* free = nullptr;  // handed on by threads that ended
};

// Never destroyed: numbers may be given back while statics are destroyed.
SharedSlots& Shared() {
  static SharedSlots* shared = new SharedSlots;
  return *shared;
}

struct ThreadSlots {
  Slot* free = nullptr;
  ThreadSlots() = default;
  ThreadSlots(const ThreadSlots&) = delete;
  ThreadSlots& operator=(const ThreadSlots&) = delete;
  ~ThreadSlots() {
    if (free == nullptr) return;
    Slot* last = free;
    while (last->next != nullptr) last = last->next;
    SharedSlots& shared = Shared();
    std::lock_guard<std::mutex> hold(shared.lock);
    last->next = shared.free;
    shared.free = free;
  }
};

thread_local ThreadSlots threadSlots;

[[gnu::noinline]] Slot* Refill() {
  SharedSlots& shared = Shared();
  std::lock_guard<std::mutex> hold(shared.lock);
  if (shared.free != nullptr) {
    Slot* list = shared.free;
    shared.free = nullptr;
    return list;
  }
  shared.blocks.push_back(std::make_unique<Slot[]>(kSlotsPerBlock));
  Slot* block = shared.blocks.back().get();
  for (int i = 0; i + 1 < kSlotsPerBlock; ++i) block[i].next = &block[i + 1];
  block[kSlotsPerBlock - 1].next = nullptr;
  return block;
}

}  // namespace

void* RealNumber::operator new(std::size_t size) {
  if (size != sizeof(Slot)) [[unlikely]] return ::operator new(size);
  ThreadSlots& slots = threadSlots;
  if (slots.free == nullptr) [[unlikely]] slots.free = Refill();
  Slot* s = slots.free;
  slots.free = s->next;
  return s;
}

void RealNumber::operator delete(void* p, std::size_t size) noexcept {
  if (size != sizeof(Slot)) [[unlikely]] {
    ::operator delete(p);
    return;
  }
  auto* s = static_cast<Slot*>(p);
  ThreadSlots& slots = threadSlots;
  s->next = slots.free;
  slots.free = s;
}

#endif
