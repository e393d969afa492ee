// Giving back the environments that nothing reaches any more, and clearing
// the cells of data that nothing reaches (see env_store.h). The engine
// reaches the environments of its frames, its trail and its registers first:
// when the store asks, a new frame is about to be made, and nothing else
// keeps an environment (the clause search keeps the goal's in LeftPos, and a
// frame made in place of another still has the other's). A frame may read
// any cell of its environments; a binding reaches the cells of the variables
// of its term; a cell on the trail keeps its environment, but only what
// reaches the cell keeps its binding (backtracking only unbinds it).

#include <algorithm>

#include "interp/prolog/env_store.h"
#include "interp/prolog/prolog_system.h"

namespace zavo {

int EnvStore::NextCollect() const {
  // As many more as are alive now, and kCollectMin at least; near the limit
  // half of what is left, so that a store full of living environments is
  // looked at a few times before it overflows, not at every step.
  const long live = count_;
  const long room = static_cast<long>(limit_) - live;
  long gap = std::max<long>(kCollectMin, live);
  if (gap > room / 2) gap = std::max<long>(room / 2, 1);
  return static_cast<int>(live + gap);
}

int EnvStore::SweepUnreached() {
  // A reached cell reaches the cells of the variables of its bound term:
  // those of its own environment for a term read there, those of the
  // environment its binding holds otherwise.
  while (!reached_.empty()) {
    const Reached r = reached_.back();
    reached_.pop_back();
    Env* const e = r.env;
    std::uint32_t fresh = r.cells & ((std::uint32_t{1} << e->cellCount) - 1);
    const int place = AtOf(e);
    const pDVar* c = e->Cells();
    for (; fresh != 0; fresh &= fresh - 1) {
      const pDVar& cell = c[__builtin_ctz(fresh)];
      if (cell.term == nullptr || cell.at == -1) continue;
      if (cell.at == place) {
        ReachEnv(e, VarMask(cell.term));
      } else if (cell.counted) {
        ReachEnv(EnvOfCells(CellsAt(cell.at)), VarMask(cell.term));
      }
    }
  }
  // Unbinds a cell that nothing reaches: the term it owns goes, and the
  // hold it has on an environment is given up (on one that goes as well,
  // to no effect: it is taken out whatever holds it).
  auto clear = [this](pDVar& c) {
    if (c.at == -1) {
      zavo::DeleteOwned(c.term);
    } else if (c.counted) {
      --EnvOfCells(CellsAt(c.at))->refs;
    }
    c.term = nullptr;
    c.counted = false;
  };
  // The marks are cleared for the next look as they are read.
  unreached_.clear();
  for (int k = 0; k < orderCount_; ++k) {
    const int id = order_[k];
    if (id < 0) continue;
    Env* e = slots_[id].env;
    const std::uint32_t m = e->mark;
    if (m == 0) {
      unreached_.push_back(e);
      continue;
    }
    e->mark = 0;
    if (e->framed != 0) continue;
    // Data reached in part: the cells no binding reaches are cleared. (A
    // hold on an environment that stays is given up without giving it back
    // there and then: one left held by nothing goes at the next look, or
    // when backtracking passes it.)
    pDVar* c = e->Cells();
    for (int i = 0; i < static_cast<int>(e->cellCount); ++i) {
      if ((m >> i & 1) != 0 || c[i].term == nullptr) continue;
      clear(c[i]);
    }
  }
  // The bindings of the unreached give up the holds they have on the
  // environments that stay; those on the others go with them. One that
  // stays reached only through the trail or a register may be left held by
  // nothing: the next look, or backtracking, gives it back.
  for (Env* e : unreached_) {
    pDVar* c = e->Cells();
    for (int i = 0; i < static_cast<int>(e->cellCount); ++i) {
      if (c[i].term == nullptr) continue;
      clear(c[i]);
    }
  }
  // Newest first: the order of making shrinks from its end where it can.
  for (auto e = unreached_.rbegin(); e != unreached_.rend(); ++e) Unlink(*e);
  ++collections_;
  collectAt_ = NextCollect();
  return static_cast<int>(unreached_.size());
}

}  // namespace zavo

void PrologSystem::CollectFor(void* sys) { static_cast<PrologSystem*>(sys)->Collect(); }

void PrologSystem::Collect() {
  // While every frame stays (tracing) every environment is a frame's, and
  // outside a search there is nothing to look at.
  if (!thrifty_) return;
  // What backtracking comes back to is reached from the frames that stay
  // and from the cells it unbinds; bindings undone then only reach less.
  for (int i = 0; i < stack.Count(); ++i) {
    const ValueStackItem& f = stack.Frame(i);
    // (A frame's environment without the table of ids.)
    envs.ReachCells(f.environment->Cells());
    envs.Reach(f.heldGoalEnv);
    // (Most frames read their goals in their own environments.)
    if (f.goalTermFrame != f.env) envs.Reach(f.goalTermFrame);
    envs.Reach(f.saved.goalTermFrame);
  }
  trail.ForEach([this](const pDVar* cell) { envs.ReachCell(cell); });
  envs.Reach(LeftPos);
  envs.Reach(RightPos);
  envs.Reach(ViewFrame);
  envs.SweepUnreached();
}
