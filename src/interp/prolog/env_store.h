#pragma once

// The binding cells of clause activations, kept apart from the frames that
// run them.
//
// Each frame gets an environment: one cell per variable name of its clause,
// the clause (whose names the cells print by) and the frame's number. A
// binding refers to the environment its term is read in by the
// environment's id, the "frame" of a binding. An environment lives while a
// frame uses it or a binding elsewhere refers to it with a term that has
// variables: it counts both. When its frame ends for good (env_retire.cpp)
// it goes, or stays as data for the terms built in it, held by the bindings
// that refer to it, and goes at once when nothing refers to it any more.
//
// Backtracking gives back every environment made since the point it returns
// to, whatever refers to it (FreeFrom): environments are kept in the order
// they were made, which is also the order of their numbers. Ids are reused
// last given back, first taken: while frames are only pushed and popped an id
// goes back to the frame number it had.
//
// Environments are carved from blocks of 64 KiB aligned on their size, one
// size of environment a block, so the environment of a cell is found from
// the cell's address (OfCell). The blocks lie in one stretch of address
// space the store reserves, so that a binding names the environment of its
// term by the place of its cells there (pDVar::at), which is read without a
// look-up in the table of environments.
//
// Counting alone never gives back environments whose bindings hold each
// other, nor clears the cells of data that no term in use reaches (a list
// cell built by a clause keeps the clause's other variables). So once the
// store has grown by as many environments as were alive after the last look
// (and by kCollectMin at least), the store asks its collector, before it
// makes the next environment, to look at what is reached from the frames,
// the trail and the registers, cell by cell (the collector calls Reach for
// what it holds, then SweepUnreached): environments not reached are given
// back, and the cells of data not reached are cleared.

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "interp/prolog/terms.h"

namespace zavo {

struct Env {
  Rule* rule;           // whose names the cells print by; null for none
  std::int64_t number;  // the frame number shown for the activation
  unsigned cellCount : 8;
  unsigned owns : 1;    // a cell has held a term of its own
  // The environment of a frame that still runs it. When the frame ends it
  // is given back, or, while bindings still refer to it, kept as data: then
  // only those bindings hold it (see env_retire.cpp).
  unsigned framed : 1;
  unsigned alive : 1;   // made and not yet given back
  // While the store looks at what is reached (env_collect.cpp): kKept once
  // reached at all, and a bit for each cell reached; 0 otherwise.
  unsigned mark : 21;
  int id;
  int place;  // in the order of making
  int refs;   // frames using it and bindings elsewhere into it


  pDVar* Cells() { return reinterpret_cast<pDVar*>(this + 1); }
};
static_assert(sizeof(Env) == 32, "an environment's header stays half a cache line");

class EnvStore {
public:
  // The most cells of one environment: one per variable name of a clause.
  static constexpr int kMaxCells = 20;

  explicit EnvStore(int capacity);
  ~EnvStore();
  EnvStore(const EnvStore&) = delete;
  EnvStore& operator=(const EnvStore&) = delete;

  // A new environment of `cells` unbound cells, held once (by the frame that
  // asks for it). Throws xPrologOverflow when Count() would pass Capacity()
  // and the limit.
  inline int Make(Rule* rule, int cells, std::int64_t number) {
    return MakeEnv(rule, cells, number)->id;
  }
  // The same, answering the environment itself.
  inline Env* MakeEnv(Rule* rule, int cells, std::int64_t number);

  // The cells of the environment at a place of the store's space (a
  // binding's `at`), without a look-up: -1 gives an address no environment
  // has.
  pDVar* CellsAt(int at) const {
    return reinterpret_cast<pDVar*>(
        base_ + (static_cast<std::size_t>(static_cast<std::uint32_t>(at)) << 4));
  }
  // Where the places count from: CellsAt(at) is Base() + 16 * at.
  char* Base() const { return base_; }
  // The cells of the environment of a frame's id, or of the place it last
  // had (AtOfId); for -1, CellsAt(-1).
  pDVar* CellsOfAny(int id) const {
    if (id < 0) return CellsAt(-1);
    const Slot& s = slots_[static_cast<unsigned>(id)];
    return s.env != nullptr ? s.env->Cells() : CellsAt(s.goneAt);
  }
  // The place of an environment's cells in the store's space.
  int AtOf(const Env* e) const {
    return static_cast<int>((reinterpret_cast<const char*>(e + 1) - base_) >> 4);
  }
  // The place for a frame's id; -1 for -1 (a term owned by a cell). For an
  // id given back, the place its environment had: a term read there has no
  // variables (it would hold the environment), so the place is only passed
  // along, and it names the environment now there or the given-back one.
  int AtOfId(int id) const {
    if (id < 0) return -1;
    const Slot& s = slots_[static_cast<unsigned>(id)];
    return s.env != nullptr ? AtOf(s.env) : s.goneAt;
  }
  // The environment whose cells start at `cells`.
  static Env* EnvOfCells(const pDVar* cells) {
    return reinterpret_cast<Env*>(const_cast<pDVar*>(cells)) - 1;
  }
  // The id of the environment at a place (the one it last had, for one given
  // back); -1 for -1.
  int IdAt(int at) const { return at == -1 ? -1 : EnvOfCells(CellsAt(at))->id; }

  // Whether an environment (one carved by this store) is a living one.
  static bool Alive(const Env* e) { return e->alive != 0; }

  // The environment of an id, or null.
  Env* At(int id) const {
    return static_cast<unsigned>(id) < static_cast<unsigned>(ids_) ? slots_[id].env : nullptr;
  }
  // The cells of a living environment, unchecked: for the engine's inner
  // loops, which only meet the environments of bindings and frames.
  pDVar* CellsOf(int id) const { return slots_[static_cast<unsigned>(id)].env->Cells(); }
  std::int64_t NumberOf(int id) const { return slots_[static_cast<unsigned>(id)].env->number; }
  // The environment whose cells hold `cell`; the cell must be one of them.
  static Env* OfCell(const pDVar* cell);
  // The number of the environment that has or last had an id (the id itself
  // when it never had one): how traces show a frame register.
  std::int64_t NumberOfId(int id) const {
    if (static_cast<unsigned>(id) >= static_cast<unsigned>(ids_)) return id;
    const Slot& s = slots_[static_cast<unsigned>(id)];
    return s.env != nullptr ? s.env->number : s.number;
  }

  void Hold(int id) { ++slots_[static_cast<unsigned>(id)].env->refs; }
  [[gnu::always_inline]] void DropEnv(Env* e) {
    if (--e->refs == 0) Free(e);
  }
  // Gives up one hold; an environment held no more is given back, and with
  // it the holds of its bindings.
  [[gnu::always_inline]] void Drop(int id) {
    Env* e = slots_[static_cast<unsigned>(id)].env;
    if (--e->refs == 0) Free(e);
  }
  // The frame that used a framed environment has ended: the environment
  // goes, or stays as data while bindings refer to it (its cells that
  // nothing can reach any more are cleared when the store looks at what is
  // reached).
  void EndFrame(Env* e) {
    if (--e->refs == 0) {
      Free(e);
    } else {
      e->framed = 0;
    }
  }
  // Unbinds a cell: deletes the term it owns, or drops the hold its binding
  // has on the environment of its term.
  void Unbind(pDVar& c) {
    if (c.at == -1) {
      DeleteOwned(c.term);
    } else if (c.counted) {
      c.counted = false;
      DropEnv(EnvOfCells(CellsAt(c.at)));
    }
    c.term = nullptr;
  }

  // Notes that a cell of `e` holds a term of its own.
  void NoteOwner(Env* e) {
    e->owns = 1;
    owners_ = true;
  }

  // Gives back every environment whose number is `number` or more.
  void FreeFrom(std::int64_t number);
  // Gives back every environment.
  void FreeAll();

  // ---- Giving back what nothing reaches
  // The fewest environments made between two looks.
  static constexpr int kCollectMin = 2000;
  // Who is asked, at the next Make once the store has grown enough; it runs
  // where everything that refers to environments is in its reach (no Make
  // happens while ids are kept anywhere else).
  using Collector = void (*)(void* context);
  void SetCollector(Collector collector, void* context) {
    collector_ = collector;
    collectorContext_ = context;
  }
  // Marks the environment of an id, and every cell of it, as reached (an id
  // of none: nothing).
  [[gnu::always_inline]] void Reach(int id) {
    if (static_cast<unsigned>(id) < static_cast<unsigned>(ids_) && slots_[id].env != nullptr) {
      ReachEnv(slots_[id].env, kEveryCell);
    }
  }
  // The same for the living environment whose cells start at `cells`.
  [[gnu::always_inline]] void ReachCells(const pDVar* cells) {
    ReachEnv(EnvOfCells(cells), kEveryCell);
  }
  // Keeps the environment of a cell that may be one of a given-back
  // environment's (a cell on the trail, which backtracking unbinds): the
  // cell itself is reached only if something else reaches it.
  void ReachCell(const pDVar* cell) {
    Env* e = OfCell(cell);
    if (Alive(e)) ReachEnv(e, 0);
  }
  // Reaches what the bindings of the reached cells refer to (the cells of
  // the variables of their terms), then gives back every environment not
  // reached and clears the cells of data that are not. Answers how many
  // environments went.
  int SweepUnreached();
  // How many times SweepUnreached ran since the store was made.
  int Collections() const { return collections_; }

  int Count() const { return count_; }
  // The most environments alive at once since ResetPeak. (The count is
  // noted as the peak when it falls, not at every Make.)
  int Peak() const { return peak_ > count_ ? peak_ : count_; }
  void ResetPeak() { peak_ = count_; }
  int Capacity() const { return capacity_; }
  // Lets the capacity grow, a block of 500 at a time, up to `limit`.
  void SetLimit(int limit) { limit_ = limit > capacity_ ? limit : capacity_; }
  int Limit() const { return limit_; }

private:
  void Free(Env* e);
  void Release(Env* e);
  // Takes a given-back environment out of the tables and keeps its memory
  // for the next of its size.
  void Unlink(Env* e);
  // Before a Make that cannot go the usual way: checks the cell count,
  // asks the collector, grows the capacity (or throws) and compacts the
  // order of making.
  void Prepare(int cells);
  static std::size_t EnvBytes(int cells) {
    return sizeof(Env) + static_cast<std::size_t>(cells) * sizeof(pDVar);
  }
  void AddBlock(int cells);
  // Reserves the stretch of address space the blocks are carved from.
  void Reserve();
  void GrowOrder();
  // Room in the tables by id for more ids, the next among them (of an
  // environment of that number) first.
  void GrowTables(std::int64_t number);
  void Compact();
  // The marks of Env::mark: kKept once reached at all, and a bit for each
  // cell reached.
  static constexpr std::uint32_t kKept = std::uint32_t{1} << kMaxCells;
  static constexpr std::uint32_t kEveryCell = kKept - 1;
  [[gnu::always_inline]] void ReachEnv(Env* e, std::uint32_t cells) {
    const std::uint32_t m = e->mark;
    const std::uint32_t grown = m | (cells & kEveryCell) | kKept;
    if (grown == m) return;
    e->mark = grown;
    // The bindings of the cells reached anew are followed, once.
    const std::uint32_t fresh = grown & ~m & kEveryCell;
    if (fresh != 0) reached_.push_back({e, fresh});
  }
  int NextCollect() const;

  // By id, for the ids below ids_ (the ids handed out since the store was
  // last emptied; the entries above are left from before and mean nothing):
  // the environment (null for a free id), and, once given back, the number
  // and the place it had, and the next free id.
  struct Slot {
    Env* env;
    std::int64_t number;
    int goneAt;
    int nextFree;
  };
  std::vector<Slot> slots_;
  int ids_ = 0;
  int freeId_ = -1;  // the free id given back last, or -1
  // Ids in the order of making, -1 for one given back: the first
  // orderCount_ entries (the vector's size, orderRoom_, is its room).
  std::vector<int> order_;
  int orderCount_ = 0;
  int orderRoom_ = 0;
  int tableSize_ = 0;  // the size of slots_
  int gone_ = 0;                         // the -1 in order_
  Env* spare_[kMaxCells + 1] = {};       // given-back environments by cell count
  char* carve_[kMaxCells + 1] = {};      // by cell count: the block being carved
  char* carveEnd_[kMaxCells + 1] = {};
  std::vector<std::vector<void*>> sizedBlocks_;  // by cell count
  // The reserved stretch: its mapping, the first block's place (the base of
  // the places of cells) and the blocks not yet handed out.
  void* mapping_ = nullptr;
  std::size_t mappingBytes_ = 0;
  char* base_ = nullptr;
  char* unused_ = nullptr;
  char* end_ = nullptr;
  std::vector<std::size_t> nextBlock_;   // by cell count: the next to carve
  std::vector<Env*> dropped_;            // environments waiting to be given back
  bool freeing_ = false;                 // Free is giving back
  // Collecting: the cells reached whose bindings are not yet followed.
  struct Reached {
    Env* env;
    std::uint32_t cells;
  };
  std::vector<Reached> reached_;
  std::vector<Env*> unreached_;
  bool owners_ = false;  // a cell held a term of its own since FreeAll
  int collectAt_ = kCollectMin;
  int collections_ = 0;
  Collector collector_ = nullptr;
  void* collectorContext_ = nullptr;
  // The count at which a Make goes through Prepare: the capacity, or the
  // next look when it comes first; 0 once the order of making holds more
  // given-back entries than living ones (Unlink), so that it is compacted.
  int makeBelow_ = 0;
  int count_ = 0;
  int peak_ = 0;
  int capacity_ = 0;
  int limit_ = 0;
};

[[gnu::always_inline]] inline Env* EnvStore::MakeEnv(Rule* rule, int cells, std::int64_t number) {
  if (static_cast<unsigned>(cells) > static_cast<unsigned>(kMaxCells) || count_ >= makeBelow_)
      [[unlikely]] {
    Prepare(cells);
  }
  Env* e = spare_[cells];
  if (e != nullptr) {
    spare_[cells] = reinterpret_cast<Env*>(e->rule);
  } else {
    const std::size_t bytes = EnvBytes(cells);
    if (static_cast<std::size_t>(carveEnd_[cells] - carve_[cells]) < bytes) [[unlikely]] {
      AddBlock(cells);
    }
    e = reinterpret_cast<Env*>(carve_[cells]);
    carve_[cells] += bytes;
  }
  // The members are read once into locals: the stores into the new
  // environment could otherwise be taken to change them.
  int id = freeId_;
  if (id >= 0) {
    freeId_ = slots_[static_cast<unsigned>(id)].nextFree;
  } else {
    id = ids_++;
    if (id >= tableSize_) [[unlikely]] GrowTables(number);
  }
  slots_[static_cast<unsigned>(id)].env = e;
  const int place = orderCount_;
  if (place == orderRoom_) [[unlikely]] GrowOrder();
  order_[place] = id;
  orderCount_ = place + 1;
  ++count_;
  // The header in one piece, so that its bits are written together.
  *e = Env{rule, number, static_cast<unsigned>(cells), 0, 1, 1, 0, id, place, 1};
  // Every cell unbound: the bytes of an unbound cell, copied whole, one
  // vector store a cell.
  static_assert(sizeof(pDVar) == 16);
  using Bytes16 = char __attribute__((vector_size(16)));
  static const pDVar unbound{};
  Bytes16 pattern;
  std::memcpy(&pattern, &unbound, sizeof pattern);
#if defined(__x86_64__)
  // Kept in a vector register: otherwise the constants are made again
  // for every cell.
  asm("" : "+x"(pattern));
#endif
  char* c = reinterpret_cast<char*>(e->Cells());
  // The few cells of a clause's usual environment are stored straight, with
  // no loop to count them.
  switch (cells) {
    case 6: std::memcpy(c + 16 * 5, &pattern, sizeof pattern); [[fallthrough]];
    case 5: std::memcpy(c + 16 * 4, &pattern, sizeof pattern); [[fallthrough]];
    case 4: std::memcpy(c + 16 * 3, &pattern, sizeof pattern); [[fallthrough]];
    case 3: std::memcpy(c + 16 * 2, &pattern, sizeof pattern); [[fallthrough]];
    case 2: std::memcpy(c + 16 * 1, &pattern, sizeof pattern); [[fallthrough]];
    case 1: std::memcpy(c, &pattern, sizeof pattern); [[fallthrough]];
    case 0: break;
    default:
      for (int i = 0; i < cells; ++i) std::memcpy(c + 16 * i, &pattern, sizeof pattern);
  }
  return e;
}

}  // namespace zavo
