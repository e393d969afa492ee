#pragma once

// Prolog terms and binding cells.
//
// A term is a small tree that is never copied while a proof runs: a clause is
// stored once and every use gets a fresh frame of binding cells, so a term
// always travels with the number of the frame in which its variables are looked
// up. Unification reads the term itself in the system's `LeftPos` frame and the
// other term in `RightPos`; printing and evaluation use `ViewFrame`.

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <vector>

#include "foundation/seq.h"

class DFunc;
class PrologSystem;
class Rule;

namespace zavo {

// Type codes answered by pObj::Type.
inline constexpr int kTypeAnonim = 1;
inline constexpr int kTypeAtom = 4;
inline constexpr int kTypeFunctor = 5;
inline constexpr int kTypeVar = 10;
inline constexpr int kTypeNumber = 100;

}  // namespace zavo

template <class System>
class pObjectBase {
public:
  virtual ~pObjectBase() = default;
};

class pObj : public pObjectBase<PrologSystem> {
public:
  pObj(const pObj&) = delete;
  pObj& operator=(const pObj&) = delete;

  // 1 for a compound term.
  virtual int IsCompound() const;
  // One of the zavo::kType codes.
  virtual int Type() const = 0;
  // Writes the term to the stream through the system's output routing.
  virtual void Out(PrologSystem& sys, std::ostream& os) = 0;
  // 1 when the term (read in LeftPos) unifies with the other (read in
  // RightPos). The bindings made are trailed and stay when it fails. A pair
  // of terms beyond the walk bounds (terms that hold themselves) raises
  // zavo::xPrologOverflow, as a full stack does.
  virtual int Unify(PrologSystem& sys, pObj& other) = 0;
  // Arithmetic evaluation: a new term owned by the caller, or null; null also
  // beyond the walk bounds.
  virtual pObj* Eval(PrologSystem& sys, int mode);
  // 1 for a term that can stand as a goal (an atom or a compound).
  virtual int IsCallable() const;

  // The type code read without a virtual call, for the engine's inner loops;
  // always the answer of Type().
  int Tag() const { return tag_; }
  bool TagCallable() const { return tag_ == zavo::kTypeAtom || tag_ == zavo::kTypeFunctor; }

  // Whether the term holds no variable (the anonymous variable binds nothing
  // and counts as none): known from the start for all but a compound, whose
  // answer zavo::Ground works out once.
  mutable std::uint8_t groundKnown = 0;  // 0 not yet, 1 ground, 2 not ground
  // For a goal: whether it is a compound of one argument or more whose
  // name is neither a built-in predicate nor the conjunction of two goals,
  // one the engine searches the clause list for by its first argument.
  // Worked out once, by the engine: 0 not yet, 1 it is, 2 it is not, or its
  // first argument was once met as a number or an unbound variable (a goal
  // the engine's shortcut for a remembered clause then leaves alone).
  mutable std::uint8_t searchedByFirst = 0;
  // For a number owned by binding cells: how many cells own it beside the
  // first (see zavo::CopyGround and zavo::DeleteOwned).
  mutable std::uint16_t moreOwners = 0;

protected:
  explicit pObj(int tag)
      : groundKnown(tag == zavo::kTypeVar ? 2 : tag == zavo::kTypeFunctor ? 0 : 1), tag_(tag) {}

private:
  const int tag_;
};

class RealNumber final : public pObj {
public:
  explicit RealNumber(double v) : pObj(zavo::kTypeNumber), value(v) {}
  // Numbers come and go at every arithmetic step: they are carved from
  // blocks kept for them (number_pool.cpp).
  static void* operator new(std::size_t size);
  static void operator delete(void* p, std::size_t size) noexcept;
  int Type() const override;
  void Out(PrologSystem& sys, std::ostream& os) override;
  int Unify(PrologSystem& sys, pObj& other) override;
  pObj* Eval(PrologSystem& sys, int mode) override;

  double value;
};

class FunctorBase : public pObj {
public:
  FunctorBase(DFunc* d, int tag) : pObj(tag), def(d) {}
  int IsCallable() const override;

  DFunc* def;  // the name's definition; not owned
  // For a goal the engine searches by its first argument (searchedByFirst
  // 1): that argument, kept beside the name when that was worked out, so
  // that the engine reaches it without the array of arguments.
  mutable pObj* firstArg = nullptr;

  // The clause list's answer for this term's name and arity, kept for the
  // next search of the same goal while the list's table of names stays as
  // it was (see RuleManager::For).
  mutable const std::vector<Rule*>* clausesSeen = nullptr;
  mutable std::uint64_t clausesSeenAt = 0;

  // The last clause search of this goal from the first clause: the key of
  // the first argument it met (a name and arity), the clause it found and
  // whether no other clause could match, while the clause list stays as it
  // was (RuleManager::Version). One for a first argument that is an atom,
  // one for a compound: a goal that walks a list meets both, "[]" once at
  // its end.
  struct Found {
    std::uint64_t at = 0;
    const DFunc* def = nullptr;
    int arity = 0;
    int tag = 0;
    Rule* rule = nullptr;
    bool only = false;
  };
  mutable Found found[2];
  Found& FoundFor(int tag) const { return found[tag == zavo::kTypeFunctor ? 1 : 0]; }
};

class Atom : public FunctorBase {
public:
  explicit Atom(DFunc* d) : FunctorBase(d, zavo::kTypeAtom) {}
  int Type() const override;
  void Out(PrologSystem& sys, std::ostream& os) override;
  int Unify(PrologSystem& sys, pObj& other) override;
  pObj* Eval(PrologSystem& sys, int mode) override;
};

class Functor : public FunctorBase {
public:
  // A compound of `arity` arguments, all null until the caller stores them.
  Functor(DFunc* d, int arity);
  ~Functor() override;

  int IsCompound() const override;
  int Type() const override;
  void Out(PrologSystem& sys, std::ostream& os) override;
  int Unify(PrologSystem& sys, pObj& other) override;
  pObj* Eval(PrologSystem& sys, int mode) override;

  int Arity() const { return static_cast<int>(args.Count()); }

  Seq<pObj*> args;  // owned
  // The variables of the term, bit i for index i (zavo::VarMask), once
  // worked out.
  mutable std::uint32_t varMask = 0;
  mutable bool varMaskKnown = false;
  // A compound of a clause head whose arguments are all first occurrences
  // of their variables there (pVar::headFirst; set by Rule::Set).
  bool freshArgs = false;
};

class pVar : public pObj {
public:
  explicit pVar(int i) : pObj(zavo::kTypeVar), index(i), cellBytes(i * 16) {}
  int Type() const override;
  void Out(PrologSystem& sys, std::ostream& os) override;
  int Unify(PrologSystem& sys, pObj& other) override;
  pObj* Eval(PrologSystem& sys, int mode) override;

  int index;  // position of the name in the clause's variable-name list
  // The place of its cell among an environment's cells, in bytes (a cell
  // is 16 bytes): read by the inner loops without a multiplication.
  int cellBytes;
  // The first occurrence of its variable in a clause head, left to right
  // (set by Rule::Set): when a goal is unified with the head in a new
  // environment, its cell is still unbound where the walk meets it here.
  bool headFirst = false;
};

class Anonim : public pObj {
public:
  Anonim() : pObj(zavo::kTypeAnonim) {}
  int Type() const override;
  void Out(PrologSystem& sys, std::ostream& os) override;
  int Unify(PrologSystem& sys, pObj& other) override;
};

// One binding cell: a variable of one clause in one frame.
class pDVar {
public:
  // Binds the unbound cell to the term read in `frame`, noting the cell on
  // the trail when backtracking has to undo the binding. Frame -1 means the
  // cell owns the term: the term is deleted when the binding is undone, and
  // also when the trail is full (the push then throws zavo::xPrologOverflow
  // and the cell stays unbound). Binding a bound cell is an internal error
  // ("pDVar::Set"). The cell is one of an environment's (PrologSystem::Cell
  // gives them). Defined with PrologSystem.
  inline int Set(PrologSystem& sys, pObj* t, int f);

  // The environment the bound term is read in, as the place of its cells
  // in the store's space, counted in cells (EnvStore::CellsAt reads it
  // without a table); -1 when the cell owns the term.
  int at = -1;
  // Set while the bound term is being printed: meeting the cell again on the
  // way down means the term holds itself.
  bool printing = false;
  // The binding holds the environment of `at` (a term with variables read
  // in another environment than the cell's own).
  bool counted = false;
  pObj* term = nullptr;  // null while unbound

  [[noreturn]] static void BoundTwice();
};
static_assert(sizeof(pDVar) == 16, "pVar::cellBytes counts cells of 16 bytes");

namespace zavo {

// Whether a term holds no variable: a term without variables needs no
// environment to be read in.
bool GroundCompound(const pObj* t);
inline bool Ground(const pObj* t) {
  const std::uint8_t known = t->groundKnown;
  if (known == 2) return false;
  if (known == 1) [[likely]] return true;
  return GroundCompound(t);
}

// A copy of a term without variables, owned by the caller: a binding cell.
// A number is not copied but owned once more: a computed value passed down
// a recursion goes from cell to cell at every call, and the number is never
// changed. A term so answered goes by DeleteOwned.
// A new copy: what CopyGround answers for all but a number it can own once
// more.
pObj* CopyGroundNew(const pObj* t);
inline pObj* CopyGround(const pObj* t) {
  if (t->Tag() == kTypeNumber && t->moreOwners < UINT16_MAX) [[likely]] {
    ++t->moreOwners;
    return const_cast<pObj*>(t);
  }
  return CopyGroundNew(t);
}
// Gives up a cell's ownership of a term answered by CopyGround or made for
// the cell; the term goes with its last owner.
inline void DeleteOwned(pObj* t) {
  if (t->moreOwners != 0) {
    --t->moreOwners;
    return;
  }
  // (A number, the commonest, without the virtual call.)
  if (t->Tag() == kTypeNumber) {
    delete static_cast<RealNumber*>(t);
  } else {
    delete t;
  }
}

// The variables a term holds, as bits by their index (bit i: the variable
// of index i of its clause).
std::uint32_t VarMaskCompound(const Functor* f);
inline std::uint32_t VarMask(const pObj* t) {
  switch (t->Tag()) {
    case kTypeVar:
      return std::uint32_t{1} << (static_cast<const pVar*>(t)->index & 31);
    case kTypeFunctor: {
      auto* f = static_cast<const Functor*>(t);
      return f->varMaskKnown ? f->varMask : VarMaskCompound(f);
    }
    default:
      return 0;
  }
}

// Unifies a (read in the system's LeftPos frame) with b (read in RightPos),
// as pObj::Unify does, without a virtual call.
int UnifyTerms(PrologSystem& sys, pObj* a, pObj* b);

}  // namespace zavo
