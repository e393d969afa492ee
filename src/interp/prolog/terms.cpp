/*
 * Gives the term classes their virtual answers and the walks over compound terms that must not
 * recurse: destruction, the ground test, the variable mask and the ground copy. Unify on each
 * class, and Eval on atoms, compounds and variables, call zavo::UnifyTerms and zavo::EvaluateTerm,
 * so virtual calls and the engine's tag-driven loops share one implementation. Each compound walk
 * keeps the compounds still to visit on a vector, so term depth is bounded by memory rather than
 * by the machine stack. GroundCompound and VarMaskCompound store their answers in the mutable
 * cache fields, which Ground and VarMask then read without walking.
 */
#include "interp/prolog/terms.h"

#include <limits>
#include <vector>

#include "foundation/runtime_error_box.h"
#include "interp/prolog/arithmetic.h"
#include "interp/prolog/definitions.h"
#include "interp/prolog/prolog_system.h"

using zavo::kTypeAnonim;
using zavo::kTypeAtom;
using zavo::kTypeFunctor;
using zavo::kTypeNumber;
using zavo::kTypeVar;
using zavo::UnifyTerms;


// ---- pObj

int pObj::IsCompound() const { return 0; }

pObj* pObj::Eval(PrologSystem&, int) { return nullptr; }

int pObj::IsCallable() const { return 0; }

// ---- RealNumber

int RealNumber::Type() const { return kTypeNumber; }

int RealNumber::Unify(PrologSystem& sys, pObj& other) { return UnifyTerms(sys, this, &other); }

pObj* RealNumber::Eval(PrologSystem&, int mode) {
  // Mode 1 answers a new number the caller owns; any other mode answers null.
  return mode == 1 ? new RealNumber(value) : nullptr;
}

// ---- FunctorBase, Atom

int FunctorBase::IsCallable() const { return 1; }

int Atom::Type() const { return kTypeAtom; }

int Atom::Unify(PrologSystem& sys, pObj& other) { return UnifyTerms(sys, this, &other); }

pObj* Atom::Eval(PrologSystem& sys, int mode) { return zavo::EvaluateTerm(sys, this, mode); }

// ---- Functor

Functor::Functor(DFunc* d, int arity) : FunctorBase(d, kTypeFunctor), args(arity) {
  // Unset arguments stay null, and the destructor and every walk below skip null slots.
  for (int i = 0; i < arity; ++i) args[i] = nullptr;
}

Functor::~Functor() {
  // Arguments that are compounds are emptied before they are deleted, and
  // their arguments handled here in turn: a term of any depth is destroyed
  // without recursion.
  std::vector<pObj*> pending;
  auto take = [&pending](Functor& f) {
    for (int i = 0; i < f.Arity(); ++i) {
      pObj* a = f.args[i];
      f.args[i] = nullptr;
      if (a == nullptr) continue;
      // Only compounds are put off: deleting one here would run its destructor inside this one and
      // nest as deep as the term.
      if (a->Tag() == kTypeFunctor) {
        pending.push_back(a);
      } else {
        // (A number of a compound a cell owns may be owned by cells too.)
        zavo::DeleteOwned(a);
      }
    }
  };
  take(*this);
  while (!pending.empty()) {
    auto* f = static_cast<Functor*>(pending.back());
    pending.pop_back();
    take(*f);
    // Its arguments were all set to null by take, so its own destructor finds nothing left to
    // free.
    delete f;
  }
}

int Functor::IsCompound() const { return 1; }

int Functor::Type() const { return kTypeFunctor; }

int Functor::Unify(PrologSystem& sys, pObj& other) { return UnifyTerms(sys, this, &other); }

pObj* Functor::Eval(PrologSystem& sys, int mode) { return zavo::EvaluateTerm(sys, this, mode); }

// ---- pVar

int pVar::Type() const { return kTypeVar; }

int pVar::Unify(PrologSystem& sys, pObj& other) { return UnifyTerms(sys, this, &other); }

pObj* pVar::Eval(PrologSystem& sys, int mode) { return zavo::EvaluateTerm(sys, this, mode); }

// ---- Anonim

int Anonim::Type() const { return kTypeAnonim; }

// The anonymous variable matches any term and binds nothing.
int Anonim::Unify(PrologSystem&, pObj&) { return 1; }

// ---- pDVar

void pDVar::BoundTwice() { RuntimeErrorBox("pDVar::Set"); }

// ---- Terms without variables

bool zavo::GroundCompound(const pObj* t) {
  // Post-order without recursion: a compound is settled once all its
  // compound arguments are.
  std::vector<const Functor*> pending{static_cast<const Functor*>(t)};
  while (!pending.empty()) {
    const Functor* f = pending.back();
    bool ground = true;
    bool waiting = false;
    for (int i = 0; i < f->Arity(); ++i) {
      const pObj* a = f->args[i];
      if (a == nullptr) continue;
      if (a->Tag() == kTypeVar) {
        ground = false;
      } else if (a->Tag() == kTypeFunctor) {
        // An argument not yet worked out keeps this compound on the stack; it is visited again
        // once that argument is settled. For f(g(X),a), g is pushed and settled as 2, then f is
        // revisited and settled as 2.
        if (a->groundKnown == 0) {
          pending.push_back(static_cast<const Functor*>(a));
          waiting = true;
        } else if (a->groundKnown == 2) {
          ground = false;
        }
      }
    }
    // Only a visit on which every compound argument is already known settles the node and pops it.
    if (waiting) continue;
    f->groundKnown = ground ? 1 : 2;
    pending.pop_back();
  }
  return t->groundKnown == 1;
}

std::uint32_t zavo::VarMaskCompound(const Functor* f) {
  // Every node once, without recursion.
  std::uint32_t mask = 0;
  std::vector<const Functor*> pending{f};
  while (!pending.empty()) {
    const Functor* g = pending.back();
    pending.pop_back();
    // A cached mask stands for its whole subterm, so that subterm is not walked.
    if (g->varMaskKnown) {
      mask |= g->varMask;
      continue;
    }
    for (int i = 0; i < g->Arity(); ++i) {
      const pObj* a = g->args[i];
      if (a == nullptr) continue;
      if (a->Tag() == kTypeFunctor) {
        pending.push_back(static_cast<const Functor*>(a));
      } else {
        mask |= VarMask(a);
      }
    }
  }
  // Only the root's mask is cached; inner compounds are walked but their varMaskKnown stays false.
  f->varMask = mask;
  f->varMaskKnown = true;
  return mask;
}

namespace {

// A copy of its own, for the arguments of a copied compound, which its
// destructor deletes.
pObj* CopyGroundAlone(const pObj* t);

}  // namespace

pObj* zavo::CopyGroundNew(const pObj* t) { return CopyGroundAlone(t); }

namespace {

pObj* CopyGroundAlone(const pObj* t) {
  switch (t->Tag()) {
    case kTypeNumber:
      return new RealNumber(static_cast<const RealNumber*>(t)->value);
    case kTypeAtom:
      return new Atom(static_cast<const Atom*>(t)->def);
    case kTypeAnonim:
      return new Anonim;
    case kTypeVar:
      // The new variable has the same index, so its cellBytes matches; headFirst stays false.
      return new pVar(static_cast<const pVar*>(t)->index);
    default:
      break;
  }
  // Compounds are copied level by level without recursion: each copy's
  // arguments are filled from the original's.
  auto* root = new Functor(static_cast<const Functor*>(t)->def,
                           static_cast<const Functor*>(t)->Arity());
  std::vector<std::pair<const Functor*, Functor*>> pending{
      {static_cast<const Functor*>(t), root}};
  while (!pending.empty()) {
    auto [from, to] = pending.back();
    pending.pop_back();
    for (int i = 0; i < from->Arity(); ++i) {
      const pObj* a = from->args[i];
      if (a == nullptr) continue;
      if (a->Tag() == kTypeFunctor) {
        auto* f = static_cast<const Functor*>(a);
        auto* copy = new Functor(f->def, f->Arity());
        // The copy is linked into its parent before its own arguments are filled; the stack pairs
        // each original with its copy.
        to->args[i] = copy;
        pending.emplace_back(f, copy);
      } else {
        // Non-compound arguments get a copy of their own rather than another owner, so the
        // compound's destructor can delete them through DeleteOwned.
        to->args[i] = CopyGroundAlone(a);
      }
    }
  }
  // Only the root carries over the cached ground answer; inner copies start at 0 and are worked
  // out again if asked.
  root->groundKnown = t->groundKnown;
  return root;
}

}  // namespace
