// Unification of two terms, each read in its own frame.
//
// The cases are those of the term classes: a variable binds or follows its
// binding, a non-variable meeting a variable binds it or follows it, numbers
// compare, atoms compare their definitions, compounds unify their arguments
// pairwise from the first. Pairs of arguments wait on an explicit stack, so
// terms of any depth are unified without recursion, in the order a
// recursive walk takes: the whole of the first arguments before the second.
//
// The walk counts one step for every binding it follows, and stops at the
// step bound of term_walk.h: every walk without end (two terms that hold
// themselves) and every walk of a term of exponential size (bindings that
// share subterms) passes through bindings again and again. That is a stack
// overflow, as a full stack is.
//
// A goal meets a clause head of its name and arity argument by argument
// (UnifyHead): the arguments a head most often has, first occurrences of
// variables, atoms, numbers and compounds of first occurrences, are unified
// on the spot, each other pair the general way, whole before the next, in
// the same order and with the same bindings as the general walk of the two
// compounds.
//
// A frame of -1 reads a term owned by a cell (the result of "is", a term
// made by a predicate): such a term has no variables, and a cell bound to it
// gets a copy of its own, so that no binding outlives the term it shares.

#include <algorithm>

#include "interp/prolog/prolog_system.h"
#include "interp/prolog/terms.h"

using zavo::kTypeAnonim;
using zavo::kTypeAtom;
using zavo::kTypeFunctor;
using zavo::kTypeNumber;
using zavo::kTypeVar;

namespace {

// In the loop below an environment is named by its cells: a variable's cell
// is at their start plus the variable's cellBytes, and a binding gives the
// cells of its term's environment without a look-up (EnvStore::CellsAt).
using Cells = pDVar*;

inline pDVar& CellOf(Cells cells, const pVar* v) {
  return *reinterpret_cast<pDVar*>(reinterpret_cast<char*>(cells) + v->cellBytes);
}

// The end of a chain of variables: the last variable reached from a variable
// by following cells bound to variables, with its environment and cell. The
// cell is unbound or bound to a term that is not a variable.
struct ChainEnd {
  pVar* var;
  Cells frame;
  pDVar* cell;
  // The walk met a cycle of variables (which unification never makes).
  bool cycle;
};

// The chain from variable `v` of `frame`, whose cell is `c`.
inline ChainEnd LastVariable(PrologSystem& sys, pVar* v, Cells frame, pDVar* c) {
  // Every link of a chain is a bound cell: a chain longer than the cells
  // there are can only be a cycle made outside unification.
  long budget = sys.limits.steps;
  for (;;) {
    if (c->term == nullptr || c->term->Tag() != kTypeVar) return {v, frame, c, false};
    if (budget-- <= 0) [[unlikely]] return {v, frame, c, true};
    frame = sys.envs.CellsAt(c->at);
    v = static_cast<pVar*>(c->term);
    c = &CellOf(frame, v);
  }
}

// Binds the cell (of environment `home`) to the term t read in `frame`; a
// term owned by another cell (frame -1) is copied.
inline int BindTo(PrologSystem& sys, pDVar& cell, Cells home, pObj* t, int at) {
  if (at == -1) {
    return sys.BindOwned(cell, zavo::EnvStore::EnvOfCells(home), zavo::CopyGround(t));
  }
  return sys.BindShared(cell, home, t, sys.envs.CellsAt(at), sys.envs.Base());
}

// Binds the unbound cell to what the variable chain ending at `end` stands
// for: the term at its end when it has one, else the last variable. Binding
// past the links keeps every chain short: a variable passed down a recursion
// is one link from its value at every depth, not one link per level. When
// the chain ends at the cell itself, the two are already one variable.
inline int BindToChain(PrologSystem& sys, pDVar& cell, Cells home, const ChainEnd& end) {
  if (end.cell == &cell || end.cycle) return 1;
  if (end.cell->term != nullptr) return BindTo(sys, cell, home, end.cell->term, end.cell->at);
  return sys.BindShared(cell, home, end.var, end.frame, sys.envs.Base());
}

// Binds whichever of two variables the rule of BindToChain says; out of the
// inner loop, as binding a variable to a variable is the rarer case.
[[gnu::noinline]] void BindVariables(PrologSystem& sys, pDVar& cell, Cells home, pVar* other,
                                     Cells frame, pDVar* otherCell) {
  BindToChain(sys, cell, home, LastVariable(sys, other, frame, otherCell));
}

[[gnu::noinline]] void BindCopy(PrologSystem& sys, pDVar& cell, Cells home, pObj* t) {
  sys.BindOwned(cell, zavo::EnvStore::EnvOfCells(home), zavo::CopyGround(t));
}

[[gnu::noinline]] void BindFreshCopy(PrologSystem& sys, pDVar& cell, Cells home, pObj* t) {
  sys.BindFreshOwned(cell, zavo::EnvStore::EnvOfCells(home), zavo::CopyGround(t));
}

// Binds the cell to the non-variable term t read in `frame` (`owned`: the
// cells of a term owned by a cell).
[[gnu::always_inline]] inline void BindTerm(PrologSystem& sys, const char* base, pDVar& cell,
                                            Cells home, pObj* t, Cells frame, Cells owned) {
  if (frame == owned) [[unlikely]] {
    BindCopy(sys, cell, home, t);
  } else {
    sys.BindShared(cell, home, t, frame, base);
  }
}

}  // namespace

// The environments by their cells; -1, a term owned by a cell, by the
// address the store gives a place of -1, which is no environment's. (A term
// read in a given-back environment has no variables: the place it had does.)
int PrologSystem::Unify(pObj* a, int lp, pObj* b, int rp) {
  return UnifyFrom<false>(a, envs.CellsOfAny(lp), b, envs.CellsOfAny(rp));
}

int PrologSystem::UnifyIn(pObj* a, pDVar* lp, pObj* b, pDVar* rp) {
  return UnifyFrom<true>(a, lp, b, rp);
}

// Each argument of the head is met where the walk of the head reaches it by
// itself, later than every term it walked before: the first occurrences of
// variables there are still unbound, whatever the bindings made before.
// The bindings made in the new environment of a clause head (its cells rp)
// and in the environments of a goal's terms, while the head is unified with
// the goal.
// kTrailAll: the trail keeps every cell, the new ones too.
template <bool kTrailAll>
struct PrologSystem::HeadBinder {
  PrologSystem& sys;
  char* const base;
  pDVar* const rp;
  const int rpAt;

  [[gnu::always_inline]] HeadBinder(PrologSystem& s, pDVar* cells)
      : sys(s), base(s.envs.Base()), rp(cells), rpAt(AtOf(cells)) {}

  [[gnu::always_inline]] Cells CellsAt(int at) const {
    const auto place = static_cast<std::size_t>(static_cast<std::uint32_t>(at));
    return reinterpret_cast<Cells>(base + (place << 4));
  }
  [[gnu::always_inline]] int AtOf(const pDVar* cells) const {
    return static_cast<int>((reinterpret_cast<const char*>(cells) - base) >> 4);
  }

  // The unbound cell `fresh` of the new environment takes the non-variable
  // term t read at place `at`.
  [[gnu::always_inline]] void Fresh(pDVar& fresh, pObj* t, int at) {
    // A term with variables is never one a cell owns.
    bool counted = false;
    if (zavo::Ground(t)) {
      if (at == -1) {
        // A number owned by a cell (the value of an arithmetic step, passed
        // down a recursion) is owned once more, here without a call.
        if (t->Tag() != kTypeNumber || t->moreOwners == UINT16_MAX) [[unlikely]] {
          BindFreshCopy(sys, fresh, rp, t);
          return;
        }
        ++t->moreOwners;
        sys.envs.NoteOwner(zavo::EnvStore::EnvOfCells(rp));
      }
    } else {
      counted = at != rpAt;
    }
    // (On a full trail the number just owned is given up: -1.)
    if (kTrailAll && !sys.trail.TryPush(&fresh)) [[unlikely]] {
      sys.BindOnFullTrail(fresh, t, at == -1 ? -1 : 0);
    }
    if (counted) ++zavo::EnvStore::EnvOfCells(CellsAt(at))->refs;
    fresh.term = t;
    fresh.at = at;
    fresh.counted = counted;
  }

  // The trail takes the cell c of environment e (made before the new one)
  // when backtracking has to undo its binding to t.
  [[gnu::always_inline]] void Trail(pDVar& c, const zavo::Env* e, pObj* t) {
    if (kTrailAll || e->number < sys.trailBelow_) {
      if (!sys.trail.TryPush(&c)) [[unlikely]] sys.BindOnFullTrail(c, t, 0);
    }
  }

  // The unbound cell c of the environment `home` takes the head's
  // non-variable term t.
  [[gnu::always_inline]] void Older(pDVar& c, Cells home, pObj* t) {
    Trail(c, zavo::EnvStore::EnvOfCells(home), t);
    const bool counted = home != rp && !zavo::Ground(t);
    if (counted) ++zavo::EnvStore::EnvOfCells(rp)->refs;
    c.term = t;
    c.at = rpAt;
    c.counted = counted;
  }

  // The unbound cell c of the environment `home` joins the unbound first
  // occurrence w of a variable of the head: remembered, as the new
  // environment is a frame's that may end before `home`.
  [[gnu::always_inline]] void ToHead(pDVar& c, Cells home, pVar* w) {
    zavo::Env* const e = zavo::EnvStore::EnvOfCells(home);
    Trail(c, e, w);
    const bool counted = home != rp;
    if (counted) sys.NoteHold(c, e, zavo::EnvStore::EnvOfCells(rp), w);
    c.term = w;
    c.at = rpAt;
    c.counted = counted;
  }

  // Follows the bindings of the variable x (tag tx) read in `from` to their
  // end: most often one, which needs no count. Answers the last cell, which
  // is unbound when x is left a variable.
  [[gnu::always_inline]] pDVar* Follow(pObj*& x, Cells& from, int& tx) {
    pDVar* c = &CellOf(from, static_cast<pVar*>(x));
    if (c->term != nullptr) {
      from = CellsAt(c->at);
      x = c->term;
      tx = x->Tag();
      if (tx == kTypeVar) {
        c = &CellOf(from, static_cast<pVar*>(x));
        long steps = sys.limits.steps;
        while (c->term != nullptr) {
          if (--steps < 0) [[unlikely]] throw zavo::xPrologOverflow{};
          from = CellsAt(c->at);
          x = c->term;
          tx = x->Tag();
          if (tx != kTypeVar) break;
          c = &CellOf(from, static_cast<pVar*>(x));
        }
      }
    }
    return c;
  }

  // A compound h of the head whose arguments are all first occurrences
  // meets x read in `from`: 1 unified, 0 not.
  [[gnu::always_inline]] int FreshCompound(pObj* x, Cells from, Functor* h) {
    int tx = x->Tag();
    if (tx == kTypeVar) {
      pDVar* const c = Follow(x, from, tx);
      if (tx == kTypeVar) {
        Older(*c, from, h);
        return 1;
      }
    }
    if (tx != kTypeFunctor) return tx == kTypeAnonim;
    auto* fx = static_cast<Functor*>(x);
    if (fx->def != h->def || fx->Arity() != h->Arity()) return 0;
    pObj* const* ya = fx->args.Data();
    pObj* const* yb = h->args.Data();
    const int m = h->Arity();
    for (int j = 0; j < m; ++j) Join(ya[j], from, static_cast<pVar*>(yb[j]));
    return 1;
  }

  // The first occurrence w of a variable of the head, whose cell is still
  // unbound, meets x read in `from`.
  [[gnu::always_inline]] void Join(pObj* x, Cells from, pVar* w) {
    pDVar& fresh = CellOf(rp, w);
    const int tx = x->Tag();
    if (tx == kTypeVar) {
      pDVar& mine = CellOf(from, static_cast<pVar*>(x));
      if (mine.term == nullptr) {
        ToHead(mine, from, w);
      } else if (mine.term->Tag() != kTypeVar) {
        Fresh(fresh, mine.term, mine.at);
      } else {
        BindVariables(sys, fresh, rp, static_cast<pVar*>(x), from, &mine);
      }
    } else if (tx != kTypeAnonim) {
      Fresh(fresh, x, AtOf(from));
    }
  }
};

template <bool kTrailAll>
int PrologSystem::UnifyHead(Functor* goal, pDVar* lp, Functor* head, pDVar* rp) {
  pObj* const* xa = goal->args.Data();
  pObj* const* xb = head->args.Data();
  pObj* const* const xaEnd = xa + head->Arity();
  HeadBinder<kTrailAll> bind(*this, rp);
  for (; xa != xaEnd; ++xa, ++xb) {
    pObj* x = xa[0];
    pObj* const h = xb[0];
    const int th = h->Tag();
    Cells from = lp;
    if (th == kTypeVar) {
      if (static_cast<pVar*>(h)->headFirst) {
        bind.Join(x, from, static_cast<pVar*>(h));
        continue;
      }
    } else if (th == kTypeAnonim) {
      continue;
    } else {
      int tx = x->Tag();
      if (tx == kTypeVar) {
        pDVar* const c = bind.Follow(x, from, tx);
        if (tx == kTypeVar) {
          bind.Older(*c, from, h);
          continue;
        }
      }
      if (tx != th) {
        if (tx == kTypeAnonim) continue;
        return 0;
      }
      if (th == kTypeFunctor) {
        auto* fx = static_cast<Functor*>(x);
        auto* fh = static_cast<Functor*>(h);
        if (fx->def != fh->def || fx->Arity() != fh->Arity()) return 0;
        if (fh->freshArgs) {
          // A compound of first occurrences ([H|T]): each takes its binding.
          pObj* const* ya = fx->args.Data();
          pObj* const* yb = fh->args.Data();
          const int m = fh->Arity();
          if (m == 2) {
            bind.Join(ya[0], from, static_cast<pVar*>(yb[0]));
            bind.Join(ya[1], from, static_cast<pVar*>(yb[1]));
          } else {
            for (int j = 0; j < m; ++j) bind.Join(ya[j], from, static_cast<pVar*>(yb[j]));
          }
          continue;
        }
        // The arguments one by one: first occurrences and anonymous
        // variables here, the others the general way, each whole before the
        // next as the walk takes them.
        pObj* const* ya = fx->args.Data();
        pObj* const* yb = fh->args.Data();
        const int m = fh->Arity();
        for (int j = 0; j < m; ++j) {
          pObj* const y = yb[j];
          const int ty = y->Tag();
          if (ty == kTypeVar && static_cast<pVar*>(y)->headFirst) {
            bind.Join(ya[j], from, static_cast<pVar*>(y));
          } else if (ty == kTypeFunctor && static_cast<Functor*>(y)->freshArgs) {
            if (bind.FreshCompound(ya[j], from, static_cast<Functor*>(y)) == 0) return 0;
          } else if (ty != kTypeAnonim && UnifyFrom<true>(ya[j], from, y, rp) == 0) {
            return 0;
          }
        }
        continue;
      } else if (th == kTypeAtom) {
        if (static_cast<Atom*>(x)->def != static_cast<Atom*>(h)->def) return 0;
        continue;
      } else {
        if (static_cast<RealNumber*>(x)->value != static_cast<RealNumber*>(h)->value) return 0;
        continue;
      }
    }
    if (UnifyFrom<true>(x, from, h, rp) == 0) return 0;
  }
  return 1;
}

template int PrologSystem::UnifyHead<false>(Functor*, pDVar*, Functor*, pDVar*);
template int PrologSystem::UnifyHead<true>(Functor*, pDVar*, Functor*, pDVar*);

template <bool kHead>
int PrologSystem::UnifyFrom(pObj* a, pDVar* lp, pObj* b, pDVar* rp) {
  const Cells owned = envs.CellsAt(-1);
  // The pairs waiting, newest on top: in this array while they fit, then in
  // the system's vector, which keeps its room for the next time.
  constexpr int kLocal = 32;
  UnifyPair local[kLocal];
  UnifyPair* pending = local;
  int room = kLocal;
  int waiting = 0;
  long steps = limits.steps;
  // Where the places of bindings count from, kept in a register.
  char* const base = envs.Base();
  auto cellsAt = [base](int at) {
    const auto place = static_cast<std::size_t>(static_cast<std::uint32_t>(at));
    return reinterpret_cast<Cells>(base + (place << 4));
  };
  int ta;
  int tb;
  Functor* fa;
  Functor* fb;
  const Cells topRp = rp;
  // The first occurrence of a variable of the head, w, met with x (read in
  // `from`): w's cell, in the new environment, is unbound. The bindings the
  // general case below makes, without looking at that cell.
  //
  // That holds of the terms of the head the walk reaches by itself. A term
  // reached through a binding of the head's side is another clause's (read
  // in another environment), or a term of this head that a variable was
  // bound to on the way, whose first occurrences may be bound by now: from
  // the first such step into the new environment on, every variable goes the
  // general way. The new environment's cells while the walk is the head's
  // own, else none.
  Cells headCells = kHead ? rp : nullptr;
  auto joinFresh = [this, rp](pObj* x, Cells from, pVar* w) __attribute__((always_inline)) {
    if (trailBelow_ == std::numeric_limits<std::int64_t>::max()) {
      HeadBinder<true>(*this, rp).Join(x, from, w);
    } else {
      HeadBinder<false>(*this, rp).Join(x, from, w);
    }
  };
  for (;;) {
    ta = a->Tag();
    tb = b->Tag();
    if (kHead && tb == kTypeVar && static_cast<pVar*>(b)->headFirst && rp == headCells) {
      joinFresh(a, lp, static_cast<pVar*>(b));
      goto settled;
    }
    if (ta == kTypeVar) {
      auto* v = static_cast<pVar*>(a);
      pDVar& mine = CellOf(lp, v);
      if (mine.term != nullptr) {
        if (tb != kTypeVar) {
          if (tb == kTypeAnonim) goto settled;
          // Follows the bindings of a to their end here, without going round.
          pDVar* c = &mine;
          for (;;) {
            if (--steps < 0) [[unlikely]] throw zavo::xPrologOverflow{};
            lp = cellsAt(c->at);
            a = c->term;
            if (a->Tag() != kTypeVar) break;
            c = &CellOf(lp, static_cast<pVar*>(a));
            if (c->term == nullptr) break;
          }
          if (a->Tag() == kTypeVar) {
            BindTerm(*this, base, *c, lp, b, rp, owned);
            goto settled;
          }
          continue;
        }
        pDVar* theirs = &CellOf(rp, static_cast<pVar*>(b));
        if (theirs->term != nullptr) {
          if (--steps < 0) [[unlikely]] throw zavo::xPrologOverflow{};
          lp = cellsAt(mine.at);
          a = mine.term;
          continue;
        } else if (mine.term->Tag() != kTypeVar) {
          // A chain of one link: the other variable takes the term.
          BindTerm(*this, base, *theirs, rp, mine.term, cellsAt(mine.at), owned);
        } else {
          BindVariables(*this, *theirs, rp, v, lp, &mine);
        }
      } else if (tb == kTypeVar) {
        auto* w = static_cast<pVar*>(b);
        pDVar& theirs = CellOf(rp, w);
        if (theirs.term == nullptr) {
          // Two free variables: this one joins the other.
          if (&theirs != &mine) BindShared(mine, lp, w, rp, base);
        } else if (theirs.term->Tag() != kTypeVar) {
          BindTerm(*this, base, mine, lp, theirs.term, cellsAt(theirs.at), owned);
        } else {
          BindVariables(*this, mine, lp, w, rp, &theirs);
        }
      } else if (tb != kTypeAnonim) {
        BindTerm(*this, base, mine, lp, b, rp, owned);
      }
    } else if (tb == kTypeVar) {
      if (ta != kTypeAnonim) {
        pDVar& c = CellOf(rp, static_cast<pVar*>(b));
        if (c.term != nullptr) {
          if (--steps < 0) [[unlikely]] throw zavo::xPrologOverflow{};
          rp = cellsAt(c.at);
          b = c.term;
          if (kHead && rp == topRp) headCells = nullptr;
          continue;
        }
        BindTerm(*this, base, c, rp, a, lp, owned);
      }
    } else if (ta != tb) {
      if (ta != kTypeAnonim && tb != kTypeAnonim) return 0;
    } else if (ta == kTypeFunctor) {
      fa = static_cast<Functor*>(a);
      fb = static_cast<Functor*>(b);
      if (fa->def != fb->def || fa->Arity() != fb->Arity()) return 0;
      const int n = fa->Arity();
      if (n > 0) {
        pObj* const* xa = fa->args.Data();
        pObj* const* xb = fb->args.Data();
        if (kHead && fb->freshArgs && rp == headCells) {
          // A compound of the head whose arguments are all first
          // occurrences of variables (a list cell [H|T]): each takes its
          // binding in turn, in the order the walk would take them.
          for (int i = 0; i < n; ++i) joinFresh(xa[i], lp, static_cast<pVar*>(xb[i]));
          goto settled;
        }
        // The arguments after the first wait, the last at the bottom; the
        // first is unified next. Pairs are stored field by field: a whole
        // pair built first and copied in stalls on its way through memory.
        if (waiting + n > room) [[unlikely]] pending = MorePending(pending, waiting, n, room);
        if (n == 2) {
          // A list cell, the commonest compound: one pair waits.
          UnifyPair& p = pending[waiting++];
          p.a = xa[1];
          p.b = xb[1];
          p.lp = lp;
          p.rp = rp;
        } else {
          for (int i = n - 1; i > 0; --i) {
            UnifyPair& p = pending[waiting++];
            p.a = xa[i];
            p.b = xb[i];
            p.lp = lp;
            p.rp = rp;
          }
        }
        a = xa[0];
        b = xb[0];
        continue;
      }
    } else if (ta == kTypeNumber) {
      if (static_cast<RealNumber*>(a)->value != static_cast<RealNumber*>(b)->value) return 0;
    } else if (ta == kTypeAtom) {
      if (static_cast<Atom*>(a)->def != static_cast<Atom*>(b)->def) return 0;
    }
  settled:
    if (waiting == 0) return 1;
    const UnifyPair& p = pending[--waiting];
    a = p.a;
    b = p.b;
    lp = p.lp;
    rp = p.rp;
  }
}

PrologSystem::UnifyPair* PrologSystem::MorePending(UnifyPair* pending, int waiting, int more,
                                                    int& room) {
  std::size_t need = static_cast<std::size_t>(waiting) + static_cast<std::size_t>(more);
  std::size_t size = std::max<std::size_t>(2 * static_cast<std::size_t>(room), need);
  if (pending != unifyPending_.data()) {
    // Out of the local array: what waits there moves to the vector.
    if (unifyPending_.size() < size) unifyPending_.resize(size);
    std::copy(pending, pending + waiting, unifyPending_.data());
  } else {
    unifyPending_.resize(size);
  }
  room = static_cast<int>(unifyPending_.size());
  return unifyPending_.data();
}

int zavo::UnifyTerms(PrologSystem& sys, pObj* a, pObj* b) {
  return sys.Unify(a, sys.LeftPos, b, sys.RightPos);
}
