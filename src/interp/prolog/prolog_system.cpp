/*
 * Builds a Prolog system. The constructor walks the fixed table, where each row defines an
 * operator, a definition or both and attaches a built-in or an evaluator. It then adds the list
 * definitions and the built-in predicates that have no operator. The Define helpers register each
 * new operator and definition in the system's tables. Emit sends output to the host's window while
 * the host is talking and writes to the stream otherwise. For a term it prints the whole text into
 * a string first, so the host gets it in one piece.
 */
#include "interp/prolog/prolog_system.h"

#include <sstream>
#include <locale>

#include "foundation/runtime_error_box.h"
#include "interp/prolog/arithmetic.h"
#include "interp/prolog/builtins.h"

namespace {

// The fixed operator and definition table, in its order. Predicate entries
// get the built-in of their name, evaluable entries their evaluator.
enum class Entry { kPlain, kPredicate, kEvaluable };

// One row of the table. An evaluable row with type -1 gets a definition but no operator.
struct TableRow {
  const char* name;
  int type;      // -1: no operator
  int priority;
  Entry entry;
  zavo::PrologEvaluator evaluator = nullptr;
};

// "*", "/" and "mod" group to the left (type 2), so that their chains read.
const TableRow kTable[] = {
    {":-", 0, 1200, Entry::kPlain},
    {":-", 5, 1200, Entry::kPlain},
    {"?-", 5, 1200, Entry::kPlain},
    {";", 1, 1100, Entry::kPlain},
    {",", 1, 1000, Entry::kPlain},
    {"=", 0, 700, Entry::kPredicate},
    {"is", 0, 700, Entry::kPredicate},
    {"<", 0, 700, Entry::kPredicate},
    {">", 0, 700, Entry::kPredicate},
    {"=<", 0, 700, Entry::kPredicate},
    {">=", 0, 700, Entry::kPredicate},
    {"==", 0, 700, Entry::kPlain},
    {"=\\=", 0, 700, Entry::kPredicate},
    {"\\==", 0, 700, Entry::kPlain},
    {"=:=", 0, 700, Entry::kPredicate},
    {"+", 2, 500, Entry::kEvaluable, fneval_plus1},
    {"-", 2, 500, Entry::kEvaluable, fneval_minus1},
    {"*", 2, 400, Entry::kEvaluable, fneval_molt1},
    {"/", 2, 400, Entry::kEvaluable, fneval_div1},
    {"mod", 2, 300, Entry::kEvaluable, fneval_mod1},
    {"sin", -1, 0, Entry::kEvaluable, fneval_sin1},
    {"cos", -1, 0, Entry::kEvaluable, fneval_cos1},
    {"tan", -1, 0, Entry::kEvaluable, fneval_tan1},
    {"asin", -1, 0, Entry::kEvaluable, fneval_asin1},
    {"acos", -1, 0, Entry::kEvaluable, fneval_acos1},
    {"atan", -1, 0, Entry::kEvaluable, fneval_atan1},
    {"sqrt", -1, 0, Entry::kEvaluable, fneval_sqrt1},
    {"log", -1, 0, Entry::kEvaluable, fneval_log1},
    {"exp", -1, 0, Entry::kEvaluable, fneval_exp1},
    {"pow", -1, 0, Entry::kEvaluable, fneval_pow1},
    {"+", 5, 500, Entry::kEvaluable, fneval_fplus1},
    {"-", 5, 500, Entry::kEvaluable, fneval_fminus1},
    {"not", 5, 500, Entry::kPlain},
    {"*", 2, 400, Entry::kPlain},
    {"/", 2, 400, Entry::kPlain},
    {"div", 0, 400, Entry::kPlain},
    {"mod", 2, 300, Entry::kPlain},
};

constexpr const char* kBuiltins[] = {"write",   "nl",    "fail",    "consult", "reconsult",
                                     "list",    "debug", "undebug", "spy",     "mem"};

}  // namespace

// log and out start on the discard stream. The environment store is sized in whole blocks like the
// frame stack: a stackSize of 1000 gives 1500 environments.
PrologSystem::PrologSystem(int trailSize, int stackSize)
    : log(&discard_),
      out(&discard_),
      envs(zavo::WholeBlocks(stackSize)),
      stack(stackSize, envs),
      trail(trailSize, envs) {
  // Rows are handled in table order, and a repeated name such as "*" or ":-" adds a further
  // operator and definition for each of its rows.
  for (const TableRow& row : kTable) {
    switch (row.entry) {
      case Entry::kPlain:
        DefineOperator(row.name, row.type, row.priority);
        break;
      case Entry::kPredicate:
        DefineOperatorPredicate(row.name, row.type, row.priority,
                                zavo::BuiltinPredicate(row.name));
        break;
      case Entry::kEvaluable: {
        DFuncEval* d = row.type < 0 ? DefineEvaluable(row.name)
                                    : DefineEvaluableOperator(row.name, row.type, row.priority);
        // Each evaluable row's evaluator goes into slot 1 of its definition.
        d->evaluators[1] = row.evaluator;
        break;
      }
    }
  }
  // "," is defined by the table loop above, so these lookups must follow it.
  comma = operators.Find(",", zavo::kInfix);
  conjunction_ = definitions.Linked(comma);
  // "." and "[]" get definitions without operators.
  listDef = new DFuncNorm(".", nullptr);
  definitions.Add(listDef);
  emptyListDef = new DFuncNorm("[]", nullptr);
  definitions.Add(emptyListDef);
  for (const char* name : kBuiltins) DefinePredicate(name, zavo::BuiltinPredicate(name));
  envs.SetCollector(&PrologSystem::CollectFor, this);
}

// Popping every frame unbinds and frees what the frames made. Resume(0) then unbinds any bindings
// still left on the trail, FreeAll gives back the environments that are still held, and the rules
// are cleared last.
PrologSystem::~PrologSystem() {
  stack.PopTo(*this, 0);
  trail.Resume(0);
  envs.FreeAll();
  rules.Clear();
}

DFunc* PrologSystem::DefineOperator(const char* name, int type, int priority) {
  auto* op = new pOperator(name, type, priority);
  operators.Add(op);
  auto* d = new DFuncNorm(name, op);
  definitions.Add(d);
  return d;
}

DFunc* PrologSystem::DefineOperatorPredicate(const char* name, int type, int priority,
                                             zavo::PrologPredicate fn) {
  auto* op = new pOperator(name, type, priority);
  operators.Add(op);
  auto* d = new DFuncPred(name, op, fn);
  definitions.Add(d);
  return d;
}

DFuncEval* PrologSystem::DefineEvaluableOperator(const char* name, int type, int priority) {
  auto* op = new pOperator(name, type, priority);
  operators.Add(op);
  auto* d = new DFuncEval(name, op, zavo::kEvaluatorSlots);
  definitions.Add(d);
  return d;
}

DFuncEval* PrologSystem::DefineEvaluable(const char* name) {
  auto* d = new DFuncEval(name, nullptr, zavo::kEvaluatorSlots);
  definitions.Add(d);
  return d;
}

DFunc* PrologSystem::DefinePredicate(const char* name, zavo::PrologPredicate fn) {
  auto* d = new DFuncPred(name, nullptr, fn);
  definitions.Add(d);
  return d;
}

void PrologSystem::BadCell() { RuntimeErrorBox("ValueStack::Get"); }

// Output goes to the host only outside a capture, on a stream other than log, with a host
// installed that is not quiet.
bool PrologSystem::Talking(const std::ostream& s) const {
  return capture_ == 0 && &s != log && host != nullptr && !host->IsQuiet();
}

void PrologSystem::Emit(std::ostream& s, std::string_view text) {
  if (Talking(s)) {
    host->Output(std::string(text));
  } else {
    s << text;
  }
}

// While capture_ is raised, every nested Emit made during Out writes into `text` rather than to
// the host. The count is lowered again if Out throws. The classic locale keeps the number format
// the same in any global locale.
void PrologSystem::Emit(std::ostream& s, pObj& term) {
  if (!Talking(s)) {
    term.Out(*this, s);
    return;
  }
  std::ostringstream text;
  text.imbue(std::locale::classic());
  ++capture_;
  try {
    term.Out(*this, text);
  } catch (...) {
    --capture_;
    throw;
  }
  --capture_;
  host->Output(text.str());
}
