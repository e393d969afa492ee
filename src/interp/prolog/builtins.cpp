// Unification, arithmetic comparison, output, consult and the debugging
// switches.

#include "interp/prolog/builtins.h"

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "interp/prolog/arithmetic.h"
#include "interp/prolog/prolog_system.h"
#include "interp/prolog/term_access.h"

namespace {

using Args = Seq<pObj*>;

int Count(const Args& args) { return static_cast<int>(args.Count()); }

// A message of a built-in used against its contract; the goal fails.
int Refuse(PrologSystem& sys, const char* message) {
  sys.Emit(*sys.out, std::string(message) + "\n");
  return 0;
}

// "=": both arguments read in the goal's frame.
int Unify(PrologSystem& sys, Args& args) {
  if (Count(args) != 2) return Refuse(sys, "pred diff");
  return sys.Unify(args[0], sys.LeftPos, args[1], sys.LeftPos);
}

// The cell at the end of the chain of bindings from variable v of the
// goal's frame, with the cells of its environment; null when the chain ends
// at a term that is no variable, or when it is no plain chain of the
// frame's cells (Deref then reads it the long way).
pDVar* ChainEnd(PrologSystem& sys, const pVar* v, pDVar*& cells, bool& plain) {
  plain = false;
  const zavo::Env* e = sys.envs.At(sys.LeftPos);
  if (e == nullptr || static_cast<unsigned>(v->index) >= e->cellCount) return nullptr;
  cells = const_cast<zavo::Env*>(e)->Cells();
  pDVar* c = &cells[v->index];
  while (c->term != nullptr) {
    if (c->term->Tag() != zavo::kTypeVar) {
      plain = true;
      return nullptr;
    }
    if (c->at == -1) return nullptr;
    cells = sys.envs.CellsAt(c->at);
    c = &cells[static_cast<const pVar*>(c->term)->index];
  }
  plain = true;
  return c;
}

int Is(PrologSystem& sys, Args& args) {
  if (Count(args) != 2 || args[0]->Tag() != zavo::kTypeVar) return Refuse(sys, "pred is");
  // The left variable stands for the end of its chain of bindings.
  pDVar* cells = nullptr;
  bool plain = false;
  pDVar* cell = ChainEnd(sys, static_cast<pVar*>(args[0]), cells, plain);
  zavo::Env* home = cell != nullptr ? zavo::EnvStore::EnvOfCells(cells) : nullptr;
  if (!plain) {
    zavo::FramedTerm left = zavo::Deref(sys, args[0], sys.LeftPos);
    if (left.term->Tag() == zavo::kTypeVar) {
      cell = &sys.Cell(left.frame, static_cast<pVar*>(left.term)->index);
      home = &sys.EnvOf(left.frame);
    }
  }
  // A left side bound to a value would be bound twice.
  if (cell == nullptr) return Refuse(sys, "pred is");
  double value = 0;
  if (!zavo::EvaluateValue(sys, args[1], sys.LeftPos, value)) return Refuse(sys, "Eval fail in is");
  return sys.BindOwned(*cell, home, new RealNumber(value));
}

// The comparisons evaluate both sides and compare the two numbers. A
// comparison is written as the negation of its opposite where the table says
// so: with NaN on either side "not greater" holds while "less or equal" does
// not.
template <class Compare>
int CompareValues(PrologSystem& sys, Args& args, const char* valueMessage, Compare compare) {
  if (Count(args) != 2) return Refuse(sys, "pred diff");
  double x = 0;
  double y = 0;
  if (!zavo::EvaluateValues(sys, args[0], args[1], sys.LeftPos, x, y)) {
    return Refuse(sys, valueMessage);
  }
  return compare(x, y) ? 1 : 0;
}

int Less(PrologSystem& sys, Args& args) {
  return CompareValues(sys, args, "pred minor", [](double a, double b) { return !(a >= b); });
}

int Greater(PrologSystem& sys, Args& args) {
  return CompareValues(sys, args, "pred minor", [](double a, double b) { return a > b; });
}

int LessOrEqual(PrologSystem& sys, Args& args) {
  return CompareValues(sys, args, "pred minor", [](double a, double b) { return !(a > b); });
}

int GreaterOrEqual(PrologSystem& sys, Args& args) {
  return CompareValues(sys, args, "pred minor", [](double a, double b) { return a >= b; });
}

int Equal(PrologSystem& sys, Args& args) {
  return CompareValues(sys, args, "pred minor",
                       [](double a, double b) { return !(a < b) && !(a > b); });
}

int NotEqual(PrologSystem& sys, Args& args) {
  return CompareValues(sys, args, "pred diff", [](double a, double b) { return a < b || a > b; });
}

int Write(PrologSystem& sys, Args& args) {
  int mode = sys.ViewMode;
  int frame = sys.ViewFrame;
  for (int i = 0; i < Count(args); ++i) {
    sys.ViewMode = 1;
    sys.ViewFrame = sys.LeftPos;
    sys.Emit(*sys.out, *args[i]);
    sys.Emit(*sys.out, " ");
  }
  sys.ViewMode = mode;
  sys.ViewFrame = frame;
  return 1;
}

int Nl(PrologSystem& sys, Args&) {
  sys.Emit(*sys.out, "\n");
  return 1;
}

int Fail(PrologSystem&, Args&) { return 0; }

// The name a consult reads, after its messages; null when the goal is wrong.
const char* ConsultName(PrologSystem& sys, Args& args) {
  if (sys.host == nullptr || !sys.host->IsQuiet()) {
    sys.ToHost("%consult " + std::to_string(Count(args)) + "\n");
  }
  if (Count(args) != 1) {
    sys.ToHost("consult: size must be 1.\n");
    return nullptr;
  }
  if (!args[0]->IsCallable()) {
    sys.ToHost("consult: arg must be a functor.\n");
    return nullptr;
  }
  const char* name = static_cast<FunctorBase*>(args[0])->def->name.Text();
  if (name == nullptr) name = "";
  sys.ToHost(std::string("name = ") + name + "\n");
  return name;
}

// Reads <name>.pro where the host finds it (PrologInterface::ConsultFile),
// each clause with the name as its source; without a host, <name>.pro in the
// working directory. A file the host finds nowhere is reported ("file not
// found: loop.pro") and the consult fails. Every clause that cannot be read
// is reported with the file, its line and why ("fam.pro:2: more than 20
// variables in a clause"), and the consult then fails, the clauses read
// being kept.
int ReadLibraryFile(PrologSystem& sys, const char* name) {
  const std::string fileName = std::string(name) + ".pro";
  const std::filesystem::path file =
      sys.host != nullptr ? sys.host->ConsultFile(fileName) : std::filesystem::path(fileName);
  if (file.empty()) {
    sys.Report("file not found: " + fileName + "\n");
    return 0;
  }
  zavo::ConsultReport report;
  if (sys.Consult(file, name, &report) == 0) return 0;
  for (const zavo::ReadIssue& issue : report.skipped) {
    sys.Report(fileName + ":" + std::to_string(issue.line) + ": " + issue.reason + "\n");
  }
  return report.skipped.empty() ? 1 : 0;
}

int ConsultFile(PrologSystem& sys, Args& args) {
  const char* name = ConsultName(sys, args);
  if (name == nullptr) return 0;
  return ReadLibraryFile(sys, name);
}

int ReconsultFile(PrologSystem& sys, Args& args) {
  const char* name = ConsultName(sys, args);
  if (name == nullptr) return 0;
  // The name lives in the goal, which a reconsult never removes while it runs.
  sys.RemoveSource(name);
  return ReadLibraryFile(sys, name);
}

int List(PrologSystem& sys, Args&) {
  sys.ListRules(*sys.out);
  return 1;
}

int Debug(PrologSystem& sys, Args&) {
  sys.debug = 1;
  return 1;
}

int Undebug(PrologSystem& sys, Args&) {
  sys.debug = 0;
  return 1;
}

int Spy(PrologSystem& sys, Args&) {
  if (sys.debug) {
    *sys.out << "SPY\n";
    sys.stack.Dump(sys, *sys.out);
  }
  return 1;
}

int Mem(PrologSystem&, Args&) { return 0; }

struct Builtin {
  const char* name;
  zavo::PrologPredicate fn;
};

constexpr Builtin kBuiltins[] = {
    {"=", Unify},        {"is", Is},          {"<", Less},         {">", Greater},
    {"=<", LessOrEqual}, {">=", GreaterOrEqual}, {"=\\=", NotEqual}, {"=:=", Equal},
    {"write", Write},    {"nl", Nl},          {"fail", Fail},      {"consult", ConsultFile},
    {"reconsult", ReconsultFile}, {"list", List}, {"debug", Debug}, {"undebug", Undebug},
    {"spy", Spy},        {"mem", Mem},
};

}  // namespace

zavo::PrologPredicate zavo::BuiltinPredicate(const char* name) {
  for (const Builtin& b : kBuiltins) {
    if (std::strcmp(b.name, name) == 0) return b.fn;
  }
  return nullptr;
}
