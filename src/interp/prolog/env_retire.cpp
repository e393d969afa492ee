// Giving back the environment of a frame that has ended for good.
//
// A frame ends for good when its goals are proved with no choice point made
// since it began, when a last call gives its place to the callee, and when a
// cut removes it with the choice points above it. Its environment then goes
// unless a binding elsewhere still refers to it (its count of holds says
// so); it then stays as data, held by those bindings only.
//
// Bindings that only pass a value along must not keep it: a variable handed
// down a loop is bound to the callee's variable, which is bound to the next
// callee's, and so on. So a binding of a cell to a variable of a frame's
// environment that may end first (the cell is data, or an older frame's) is
// remembered when it is made (NoteHold). When that frame ends, each such
// binding whose variable is bound to a term read elsewhere (a number, a term
// of an older clause, a variable of another environment) is made a binding
// to that term: no choice point is younger than the frame, so the variable's
// binding can never be undone on its own and the two mean the same from then
// on. The chain a loop passes down stays one link long, and the frames of a
// deterministic call go as it returns.
//
// A binding to a compound term of the clause, or to an unbound variable,
// keeps the environment as data. The cells of data that nothing can reach
// any more (those of variables no term in use has) are cleared when the
// store looks at what is reached (env_collect.cpp).
//
// Bindings are neither turned round nor moved: answers, printed variables
// and traces stay those of the search that keeps every frame, but for where
// the printing of a term that holds itself writes "...".

#include <cstdint>

#include "interp/prolog/prolog_system.h"

void PrologSystem::Rebind(pDVar& r, zavo::Env* from, pObj* t, int at) {
  // The frame still holds `from`: giving up this hold cannot give it back.
  --from->refs;
  zavo::Env* const home = zavo::EnvStore::OfCell(&r);
  if (at == -1) {
    // A term another cell owns: this one gets a copy of its own.
    r.term = zavo::CopyGround(t);
    r.at = -1;
    r.counted = false;
    envs.NoteOwner(home);
    return;
  }
  r.term = t;
  r.at = at;
  r.counted = false;
  if (zavo::Ground(t)) return;
  zavo::Env* const target = zavo::EnvStore::EnvOfCells(envs.CellsAt(at));
  if (target == home) return;
  r.counted = true;
  NoteHold(r, home, target, t);
}

namespace {

// The term a remembered binding `r` into the environment `e` (at `place`)
// stands for when it is a variable of `e` bound to a term read elsewhere;
// null otherwise. A variable bound to another of the environment is
// followed; a chain longer than the cells can only be a loop.
[[gnu::always_inline]] inline const pDVar* PassedOnFrom(const pDVar* r, zavo::Env* e,
                                                       int place) {
  if (r == nullptr || r->term == nullptr || !r->counted || r->at != place) return nullptr;
  const pDVar* const cells = e->Cells();
  const int count = static_cast<int>(e->cellCount);
  pObj* t = r->term;
  for (int links = 0; links <= count && t->Tag() == zavo::kTypeVar; ++links) {
    const pDVar& c = cells[static_cast<pVar*>(t)->index];
    if (c.term == nullptr) return nullptr;
    if (c.at != place || zavo::Ground(c.term)) return &c;
    t = c.term;
  }
  return nullptr;
}

}  // namespace

int PrologSystem::RetireRemembered(zavo::Env* e, int remembered, int calleeId) {
  const zavo::Env* const callee = calleeId >= 0 ? envs.At(calleeId) : nullptr;
  const std::size_t from = static_cast<std::size_t>(remembered);
  const int place = envs.AtOf(e);
  if (remembered_.size() == from + 1) {
    // One binding, as a call that passes its answer back through an
    // argument leaves: settled and kept or not without the walks below.
    pDVar* const r = remembered_[from];
    if (e->refs > 1) {
      const pDVar* c = PassedOnFrom(r, e, place);
      if (c != nullptr && (e->refs == 2 || zavo::EnvStore::OfCell(r)->framed != 0)) {
        remembered_[from] = nullptr;
        Rebind(*r, e, c->term, c->at);
      }
    }
    envs.EndFrame(e);
    if (remembered_.size() == from + 1) {
      const pDVar* k = remembered_[from];
      if (k == nullptr || k->term == nullptr || !k->counted) {
        remembered_.pop_back();
        return remembered;
      }
      const zavo::Env* target = zavo::EnvStore::EnvOfCells(envs.CellsAt(k->at));
      if (target->framed == 0) {
        remembered_.pop_back();
        return remembered;
      }
      // (One into the callee marks the callee's part of the list.)
      return target == callee ? remembered : remembered + 1;
    }
    return TidyRemembered(remembered, callee);
  }
  if (e->refs > 1) {
    int passing = 0;
    for (std::size_t k = from; k < remembered_.size(); ++k) {
      if (PassedOnFrom(remembered_[k], e, place) != nullptr) ++passing;
    }
    // Such bindings are made bindings to that term when that gives the
    // environment back. When something else keeps it, only the bindings of
    // frames are: those of data would only be passed on again and again, by
    // every frame that ends in a loop, and the environment they refer to
    // stays as data.
    const bool gives = e->refs - 1 == passing;
    for (std::size_t k = from; k < remembered_.size() && passing > 0; ++k) {
      pDVar* r = remembered_[k];
      const pDVar* c = PassedOnFrom(r, e, place);
      if (c == nullptr) continue;
      --passing;
      if (!gives && zavo::EnvStore::OfCell(r)->framed == 0) continue;
      // (Settling may remember more bindings: none of them refers here.)
      remembered_[k] = nullptr;
      Rebind(*r, e, c->term, c->at);
    }
  }
  envs.EndFrame(e);
  return TidyRemembered(remembered, callee);
}

int PrologSystem::TidyRemembered(int remembered, const zavo::Env* callee) {
  // The remembered bindings since the frame's mark that still refer to a
  // frame's environment stay; those into the callee's last, so that the
  // callee's frame marks them.
  const std::size_t from = static_cast<std::size_t>(remembered);
  const std::size_t end = remembered_.size();
  if (from >= end) return remembered;
  std::size_t to = from;
  std::size_t calleeOnes = 0;
  for (std::size_t k = from; k < end; ++k) {
    pDVar* r = remembered_[k];
    if (r == nullptr || r->term == nullptr || !r->counted) continue;
    const zavo::Env* target = zavo::EnvStore::EnvOfCells(envs.CellsAt(r->at));
    if (target->framed == 0) continue;
    if (target == callee) {
      ++calleeOnes;
      calleeRemembered_.push_back(r);
      continue;
    }
    remembered_[to++] = r;
  }
  const int calleeMark = static_cast<int>(to);
  if (calleeOnes > 0) {
    for (pDVar* r : calleeRemembered_) remembered_[to++] = r;
    calleeRemembered_.clear();
  }
  remembered_.resize(to);
  return calleeMark;
}
