#pragma once

// The clause search, inline where the engine steps call it.

#include "foundation/runtime_error_box.h"
#include "interp/prolog/prolog_system.h"

namespace zavo::clause_search {

// The first argument of a compound, else null.
inline pObj* FirstArgument(pObj* t) {
  if (t->Tag() != zavo::kTypeFunctor) return nullptr;
  auto* f = static_cast<Functor*>(t);
  return f->Arity() > 0 ? f->args[0] : nullptr;
}

// The term reached from t (read in the environment of `cells`) through
// bound variables. A term a cell owns has no variables: where it is read
// does not matter.
inline pObj* FollowBindings(const PrologSystem& sys, pObj* t, const pDVar* cells) {
  while (t->Tag() == zavo::kTypeVar) {
    const pDVar& c = *reinterpret_cast<const pDVar*>(reinterpret_cast<const char*>(cells) +
                                                     static_cast<pVar*>(t)->cellBytes);
    if (c.term == nullptr) break;
    cells = sys.envs.CellsAt(c.at);
    t = c.term;
  }
  return t;
}

}  // namespace zavo::clause_search

[[gnu::always_inline]] inline Rule* PrologSystem::FindClause(pObj* goal, int read, Rule*& cursor,
                                                            int parent, int reuse,
                                                            bool* replaced) {
  if (cursor == nullptr) RuntimeErrorBox("PrologSystem::Find");
  // A goal that is no atom or compound matches no head.
  if (!goal->TagCallable()) {
    cursor = nullptr;
    return nullptr;
  }
  // Only the clauses of the goal's name and arity (and those whose head is
  // a variable or a number) are tried, in stored order. The cursor moves as
  // the walk over every clause would move it: after the clause tried
  // last, or to null.
  // The list is asked for them only when a walk over them is needed: a goal
  // whose clause is known, with nothing after it, needs none.
  RuleManager::Candidates candidates;
  bool asked = false;
  auto ask = [&]() {
    if (!asked) candidates = rules.For(*static_cast<FunctorBase*>(goal));
    asked = true;
  };
  // The goal's first argument through its bindings: a clause whose head
  // has a first argument of another kind, name or value cannot match, and
  // gets no frame (its unification would fail, undoing all it did).
  zavo::ArgKey key{};
  if (pObj* first = zavo::clause_search::FirstArgument(goal)) {
    // (A goal read in no environment, one a cell owns, has no variables.)
    if (first->Tag() == zavo::kTypeVar) {
      first = zavo::clause_search::FollowBindings(*this, first, envs.CellsOf(read));
    }
    key = zavo::ArgKey::Of(first);
  }
  const int tag = key.tag;
  const int arity = key.arity;
  const DFunc* const def = key.def;
  auto fits = [&](const Rule* r) { return !r->removed && !r->keys[0].Clashes(key); };
  auto following = [&]() {
    ask();
    Rule* r = candidates.Next();
    while (r != nullptr && !fits(r)) r = candidates.Next();
    return r;
  };
  // Whether the clause after the one tried, `next`, or one after it could
  // match by the other keyed arguments too: otherwise the frame is no
  // choice point, since coming back to it would only fail again. The goal's
  // arguments are followed through their bindings once, when first needed.
  zavo::ArgKey keys[Rule::kKeyedArguments];
  int keyed = 0;
  auto mayFollow = [&](Rule* next) {
    if (next == nullptr) return false;
    if (!next->keyedPastFirst || goal->Tag() != zavo::kTypeFunctor) return true;
    auto* g = static_cast<Functor*>(goal);
    const int n = g->Arity() < Rule::kKeyedArguments ? g->Arity() : Rule::kKeyedArguments;
    if (n < 2) return true;
    if (keyed == 0) {
      for (int i = 1; i < n; ++i) {
        pObj* a = g->args[i];
        if (a->Tag() == zavo::kTypeVar) {
          a = zavo::clause_search::FollowBindings(*this, a, envs.CellsOf(read));
        }
        keys[i] = zavo::ArgKey::Of(a);
      }
      keyed = n;
    }
    auto argumentsFit = [&](const Rule* q) {
      for (int i = 1; i < n; ++i) {
        if (q->keys[i].Clashes(keys[i])) return false;
      }
      return true;
    };
    if (argumentsFit(next)) return true;
    // A copy of the walk: the search itself goes on from `next`.
    RuleManager::Candidates rest = candidates;
    for (Rule* q = rest.Next(); q != nullptr; q = rest.Next()) {
      if (fits(q) && argumentsFit(q)) return true;
    }
    return false;
  };
  // A goal searched from the first clause with a first argument of the same
  // name and arity as last time finds the same clause.
  auto& found = static_cast<FunctorBase*>(goal)->FoundFor(tag);
  const bool fresh = cursor == rules.First() && tag != 0 && tag != zavo::kTypeNumber;
  const bool known = fresh && found.at == rules.Version() && found.tag == tag &&
                     found.def == def && found.arity == arity;
  Rule* r = nullptr;
  if (known) {
    r = found.rule;
  } else {
    ask();
    r = candidates.Start(cursor);
    while (r != nullptr && !fits(r)) r = candidates.Next();
  }
  // A head of the goal's name and arity is unified argument by argument.
  pDVar* const readCells = envs.CellsOfAny(read);
  auto unifyHead = [&](Rule* clause, pDVar* env) {
    pObj* head = clause->head;
    if (goal->Tag() == zavo::kTypeFunctor && head->Tag() == zavo::kTypeFunctor) {
      auto* g = static_cast<Functor*>(goal);
      auto* h = static_cast<Functor*>(head);
      if (g->def == h->def && g->Arity() == h->Arity()) {
        return UnifyArgumentsIn(g, readCells, h, env);
      }
    }
    return UnifyIn(goal, readCells, head, env);
  };
  bool first = true;
  while (r != nullptr) {
    // The clause after it that could match too, if any: the frame is then a
    // choice point.
    Rule* next = nullptr;
    if (known && first && found.only) {
      // Nothing follows it.
    } else {
      // The walk goes on after the clause found.
      if (known && first) {
        ask();
        candidates.Start(r);
      }
      next = following();
      if (fresh && first) found = {rules.Version(), def, arity, tag, r, next == nullptr};
    }
    first = false;
    const bool choice = mayFollow(next);
    if (!choice && reuse >= 0) {
      // The caller's frame goes once its goal is unified with the head.
      ValueStackItem& f = stack.Frame(reuse);
      zavo::Env* const callerEnv = f.environment;
      const int callerGoalEnv = f.heldGoalEnv;
      pDVar* const cells = stack.Reuse(rules.First(), reuse, r);
      RightPos = f.env;
      *replaced = true;
      const int unified = unifyHead(r, cells);
      if (callerGoalEnv >= 0) envs.Drop(callerGoalEnv);
      // A callee whose head fails leaves the caller's environment to the
      // backtracking that follows.
      if (unified) {
        f.remembered = Retire(callerEnv, f.remembered, f.env);
      } else {
        envs.DropEnv(callerEnv);
      }
      // A callee whose head fails stays in the place until backtracking
      // removes it.
      return unified ? r : nullptr;
    }
    int c = stack.Add(*this, r, parent, rules.Next(r));
    ValueStackItem& f = stack.Frame(c);
    if (choice) {
      f.alternatives = true;
      stack.MarkChoice(c);
      SetTrailBoundary();
    }
    RightPos = f.env;
    // A failed head leaves bindings of cells newer than the newest choice
    // point: the backtracking that follows, or the frame that is a choice
    // point for the next clause, gives them back.
    if (unifyHead(r, f.environment->Cells())) {
      cursor = rules.Next(r);
      return r;
    }
    stack.Pop(*this);
    SetTrailBoundary();
    // (The clauses left, if none could match, would only fail.)
    r = choice ? next : nullptr;
  }
  cursor = nullptr;
  return nullptr;
}

[[gnu::always_inline]] inline bool PrologSystem::KnownLastCall(ValueStackItem& f, int frame,
                                                              Functor* goal, int& rc) {
  // The goal Forward would hand to the clause search, with the frame
  // reused: neither a built-in nor a conjunction, read in a frame, searched
  // from the first clause, the frame the top one with no choice point at or
  // above it.
  if (goal->searchedByFirst != 1) [[unlikely]] {
    if (goal->searchedByFirst == 0) {
      const DFunc* def = goal->def;
      const bool searched = def != nullptr && !def->predicate && goal->Arity() > 0 &&
                            !(def == conjunction_ && goal->Arity() == 2);
      goal->searchedByFirst = searched ? 1 : 2;
      if (searched) goal->firstArg = goal->args[0];
    }
    if (goal->searchedByFirst != 1) return false;
  }
  const int read = f.goalTermFrame;
  Rule* const first = rules.First();
  // (A clause remembered for this version of the clause list means the list
  // is not empty: a cursor at its first clause is not null.)
  if (read < 0 || f.ruleCursor != first) return false;
  if (frame != stack.Count() - 1 || stack.LastChoice() >= frame || f.parent == -1) return false;
  // The clause the last search found for a first argument of this name and
  // arity, when nothing could follow it. The entry for an atom holds atoms
  // only, that for a compound compounds only.
  // A variable of the frame's own clause is read in the cells the frame
  // holds, without the table of environments.
  pDVar* const readCells = read == f.env ? f.environment->Cells() : envs.CellsOf(read);
  pObj* arg = goal->firstArg;
  if (arg->Tag() == zavo::kTypeVar) {
    arg = zavo::clause_search::FollowBindings(*this, arg, readCells);
  }
  const int tag = arg->Tag();
  const FunctorBase::Found* found;
  if (tag == zavo::kTypeFunctor) {
    found = &goal->found[1];
    if (found->arity != static_cast<Functor*>(arg)->Arity()) return false;
  } else if (tag == zavo::kTypeAtom) {
    found = &goal->found[0];
  } else {
    // A number or an unbound variable: the search remembers nothing for
    // them, and this goal is not looked at here again.
    goal->searchedByFirst = 2;
    return false;
  }
  if (found->at != rules.Version() || !found->only ||
      found->def != static_cast<FunctorBase*>(arg)->def) {
    return false;
  }
  Rule* r = found->rule;
  // The frame goes once its goal is unified with the head.
  LeftPos = read;
  zavo::Env* const callerEnv = f.environment;
  const int callerGoalEnv = f.heldGoalEnv;
  pDVar* const cells = stack.Reuse(f, first, r);
  RightPos = f.env;
  // A compound head is one of the goal's name and arity: the clause was
  // found among those of its key.
  pObj* head = r->head;
  int unified;
  if (head->Tag() == zavo::kTypeFunctor) {
    unified = UnifyArgumentsIn(goal, readCells, static_cast<Functor*>(head), cells);
  } else {
    unified = UnifyIn(goal, readCells, head, cells);
  }
  if (callerGoalEnv >= 0) envs.Drop(callerGoalEnv);
  // A callee whose head fails stays in the place until backtracking
  // removes it, and leaves the caller's environment to it.
  if (unified) {
    f.remembered = Retire(callerEnv, f.remembered, f.env);
  } else {
    envs.DropEnv(callerEnv);
  }
  if (unified) {
    current_ = frame;
    rc = 0;
  } else {
    rc = -1;
  }
  return true;
}
