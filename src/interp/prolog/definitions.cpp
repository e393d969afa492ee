/*
 * Keeps the interpreter's operators and name definitions and decides how operators group. A new
 * operator takes its kind from its type, and OperatorOrder compares two operators by priority,
 * then by name, then by a's type. pOperatorManager holds operators in a list and marks their first
 * characters, so most lookups skip the list walk. DFuncManager holds definitions in creation
 * order, an open-addressing table from each name to its first definition, and a map from each
 * operator to its first linked definition; Add fills all three at once.
 */
#include "interp/prolog/definitions.h"

#include <cstring>
#include <functional>
#include <utility>

namespace {

bool SameName(const charString& a, const char* b) {
  return a.Text() != nullptr && b != nullptr && std::strcmp(a.Text(), b) == 0;
}

}  // namespace

pOperator::pOperator(const char* name_, int type_, int priority_)
    : name(name_), type(type_), priority(priority_) {
  if (type == 5 || type == 6) {
    kind = zavo::kPrefix;
  } else if (type == 3 || type == 4) {
    kind = zavo::kPostfix;
  } else {
    kind = zavo::kInfix;
  }
}

int zavo::OperatorOrder(const pOperator* a, const pOperator* b) {
  if (a->priority < b->priority) return 1;
  if (a->priority > b->priority) return 0;
  // Equal priorities but different names: a goes first, whatever its type.
  if (!(a->name == b->name)) return 1;
  switch (a->type) {
    case 1:  // xfy: group to the right
    case 6:  // fy
      return 0;
    case 2:  // yfx: group to the left
    case 4:  // yf
      return 1;
    case 5:  // fx: a prefix operator meeting an infix or postfix one of its own
             // name and priority is reduced first, so that - 1 - 2 is (-1) - 2
      return b->kind == kPrefix ? -1 : 1;
    default:  // xfx, xf
      return -1;
  }
}

bool pOperator::IsBig(const pOperator* a, const pOperator* b) {
  return zavo::OperatorOrder(a, b) == 1;
}

void pOperatorManager::Add(pOperator* op) {
  list_.Append(op);
  // Marks are only ever set, so an operator made inactive keeps its first character marked and
  // Find falls back to the list walk.
  if (op->name.Text() != nullptr) starts_[static_cast<unsigned char>(op->name.Text()[0])] = 1;
}

pOperator* pOperatorManager::Find(const char* name, int kind) const {
  // A name whose first character begins no operator's name fails here without walking the list.
  if (name == nullptr || starts_[static_cast<unsigned char>(name[0])] == 0) return nullptr;
  for (pOperator* op = list_.First(); op != nullptr; op = list_.Next(op)) {
    if (op->active && op->kind == kind && SameName(op->name, name)) return op;
  }
  return nullptr;
}

int pOperatorManager::Count() const {
  int n = 0;
  for (pOperator* op = list_.First(); op != nullptr; op = list_.Next(op)) ++n;
  return n;
}

DFunc::DFunc(const char* name_, pOperator* op_)
    : name(name_), op(op_), cut(name.Text() != nullptr && std::strcmp(name.Text(), "!") == 0) {}

DFunc::~DFunc() = default;

int DFunc::IsPredicate() const { return 0; }

pObj* DFunc::Evaluate(PrologSystem&, int, Seq<pObj*>&) { return nullptr; }

DFuncEval::DFuncEval(const char* name_, pOperator* op_, int slots)
    : DFunc(name_, op_), evaluators(slots) {
  // Empty slots make Evaluate return null for that mode; evaluation 0, unlike the base's -1, marks
  // the definition as evaluable.
  for (int i = 0; i < slots; ++i) evaluators[i] = nullptr;
  evaluation = 0;
}

pObj* DFuncEval::Evaluate(PrologSystem& sys, int mode, Seq<pObj*>& args) {
  if (mode < 0 || mode >= static_cast<int>(evaluators.Count())) return nullptr;
  zavo::PrologEvaluator fn = evaluators[mode];
  return fn != nullptr ? fn(sys, args) : nullptr;
}

DFuncPred::DFuncPred(const char* name_, pOperator* op_, zavo::PrologPredicate fn_)
    : DFunc(name_, op_), fn(fn_) {
  predicate = true;
}

int DFuncPred::IsPredicate() const { return 1; }

namespace {

std::size_t NameHash(std::string_view name) { return std::hash<std::string_view>{}(name); }

}  // namespace

DFunc* DFuncManager::Find(const char* name) const {
  if (name == nullptr || first_.empty()) return nullptr;
  const std::size_t hash = NameHash(name);
  // The size is 1024, doubled zero or more times, so the mask takes the hash modulo the size: hash
  // 1030 in 1024 slots starts at slot 6.
  const std::size_t mask = first_.size() - 1;
  // Add keeps at most half the slots taken, so probing always reaches an empty slot and the loop
  // ends.
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const NameSlot& s = first_[i];
    if (s.def == nullptr) return nullptr;
    if (s.hash == hash && std::strcmp(s.def->name.Text(), name) == 0) return s.def;
  }
}

void DFuncManager::Grow() {
  std::vector<NameSlot> old = std::move(first_);
  // Each slot keeps its stored hash, so rehashing never reads a name again.
  first_.assign(old.empty() ? 1024 : 2 * old.size(), NameSlot{});
  const std::size_t mask = first_.size() - 1;
  for (const NameSlot& s : old) {
    if (s.def == nullptr) continue;
    std::size_t i = s.hash & mask;
    while (first_[i].def != nullptr) i = (i + 1) & mask;
    first_[i] = s;
  }
}

DFunc* DFuncManager::Get(const char* name) {
  if (DFunc* d = Find(name)) return d;
  // A new DFuncNorm becomes the name's table entry, since Find found none.
  auto* d = new DFuncNorm(name, nullptr);
  Add(d);
  return d;
}

DFunc* DFuncManager::Linked(const pOperator* op) const {
  if (op == nullptr) return nullptr;
  auto at = linked_.find(op);
  return at != linked_.end() ? at->second : nullptr;
}

void DFuncManager::Add(DFunc* def) {
  list_.Append(def);
  // A name defined again keeps its first definition in the table.
  if (def->name.Text() != nullptr && Find(def->name.Text()) == nullptr) {
    // Growth keeps names at half the slots or fewer: with 1024 slots the 512th name fits, since 2
    // × 512 = 1024, while the 513th gives 1026 and the table doubles to 2048.
    if (2 * (names_ + 1) > first_.size()) Grow();
    const std::size_t hash = NameHash(def->name.Text());
    const std::size_t mask = first_.size() - 1;
    std::size_t i = hash & mask;
    while (first_[i].def != nullptr) i = (i + 1) & mask;
    first_[i] = {hash, def};
    ++names_;
  }
  // emplace leaves an existing key untouched, so the operator's first linked definition stays.
  if (def->op != nullptr) linked_.emplace(def->op, def);
}

int DFuncManager::Count() const {
  int n = 0;
  for (DFunc* d = list_.First(); d != nullptr; d = list_.Next(d)) ++n;
  return n;
}
