// Giving back the environments that nothing reaches any more: those whose
// bindings only hold each other (see env_store.h). The engine reaches the
// environments of its frames, its trail and its registers first: when the
// store asks, a new frame is about to be made, and nothing else keeps an
// environment (the clause search keeps the goal's in LeftPos, and a frame
// made in place of another still has the other's).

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
  const auto ids = static_cast<std::size_t>(ids_);
  if (marks_.size() < ids) marks_.resize(ids, 0);
  // A binding that holds the environment of its term reaches it.
  while (!reached_.empty()) {
    Env* e = reached_.back();
    reached_.pop_back();
    const pDVar* c = e->Cells();
    for (int i = 0; i < e->cellCount; ++i) {
      if (c[i].term != nullptr && c[i].counted) Reach(IdAt(c[i].at));
    }
  }
  unreached_.clear();
  for (int k = 0; k < orderCount_; ++k) {
    const int id = order_[k];
    if (id >= 0 && marks_[id] == 0) unreached_.push_back(table_[id]);
  }
  // Their bindings give up the holds they have on the environments that
  // stay; those on the others go with them. One that stays reached only
  // through the trail or a register may be left held by nothing: the next
  // look, or backtracking, gives it back.
  for (Env* e : unreached_) {
    pDVar* c = e->Cells();
    for (int i = 0; i < e->cellCount; ++i) {
      if (c[i].term == nullptr) continue;
      if (c[i].at == -1) {
        delete c[i].term;
      } else if (c[i].counted && marks_[IdAt(c[i].at)] != 0) {
        --EnvOfCells(CellsAt(c[i].at))->refs;
      }
      c[i].term = nullptr;
      c[i].counted = false;
    }
  }
  // Newest first: the order of making shrinks from its end where it can.
  for (auto e = unreached_.rbegin(); e != unreached_.rend(); ++e) Unlink(*e);
  std::fill(marks_.begin(), marks_.end(), 0);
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
    envs.Reach(f.env);
    envs.Reach(f.heldGoalEnv);
    envs.Reach(f.goalTermFrame);
    envs.Reach(f.saved.goalTermFrame);
  }
  trail.ForEach([this](const pDVar* cell) { envs.ReachCell(cell); });
  envs.Reach(LeftPos);
  envs.Reach(RightPos);
  envs.Reach(ViewFrame);
  envs.SweepUnreached();
}
