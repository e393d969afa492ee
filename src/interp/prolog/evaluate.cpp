// Evaluation of arithmetic terms without recursion.
//
// A compound of one of the operations of arithmetic.h waits on an explicit
// stack while its arguments are evaluated, left to right, each to the end
// before the next: the order, and the trace, of an evaluator that evaluates
// its arguments by calling itself. Variables are followed through their
// bindings; an evaluator installed by an embedding program is called as a
// function, with ViewFrame the frame of its compound.

#include <locale>
#include <sstream>
#include <string>

#include "interp/prolog/arithmetic.h"
#include "interp/prolog/definitions.h"
#include "interp/prolog/prolog_system.h"
#include "interp/prolog/term_access.h"

namespace {

std::string NumberText(double v) {
  std::ostringstream os;
  os.imbue(std::locale::classic());
  os << v;
  return os.str();
}

void TraceFrame(PrologSystem& sys, int frame) {
  *sys.log << "molt1: ps.Pos = " << sys.envs.NumberOfId(frame) << "\n";
}

// "Arg i = " and the argument as written through its bindings, two blanks.
void TraceArgument(PrologSystem& sys, const zavo::Operation& op, int i, pObj* arg, int frame) {
  if (op.product) TraceFrame(sys, frame);
  *sys.log << (op.product ? "molt1: Arg " : "Arg ") << i << " = ";
  int mode = sys.ViewMode;
  int view = sys.ViewFrame;
  sys.ViewMode = 1;
  sys.ViewFrame = frame;
  sys.Emit(*sys.log, *arg);
  sys.ViewMode = mode;
  sys.ViewFrame = view;
  *sys.log << "  \n";
}

// The walk beyond its step bound: the whole evaluation has no value.
struct Beyond {};

class Evaluation {
public:
  explicit Evaluation(PrologSystem& sys)
      : sys_(sys), tasks_(sys.evalPending), base_(tasks_.size()), view_(sys.ViewFrame) {
    if (sys_.evalWalk.depth == 0) {
      sys_.evalWalk.steps = 0;
      sys_.evalWalk.truncated = false;
    }
    ++sys_.evalWalk.depth;
  }
  ~Evaluation() {
    tasks_.resize(base_);
    --sys_.evalWalk.depth;
    sys_.ViewFrame = view_;
  }
  Evaluation(const Evaluation&) = delete;
  Evaluation& operator=(const Evaluation&) = delete;

  // The value of t read in `frame`, or of an operation on arguments.
  bool Run(pObj* t, int frame, const zavo::Operation* op, Seq<pObj*>* args, double& value) {
    try {
      if (op != nullptr) {
        Open(*op, *args, frame, t, frame);
      } else {
        requested_ = true;
      }
      for (;;) {
        if (requested_) {
          requested_ = false;
          ValueOf(t, frame);
          if (requested_) continue;
        }
        if (tasks_.size() == base_) {
          value = value_;
          return have_;
        }
        zavo::EvalTask& k = tasks_.back();
        if (have_) {
          k.values[k.next] = value_;
        } else {
          k.valid = false;
        }
        if (++k.next < k.op->count) {
          if (sys_.debug) TraceArgument(sys_, *k.op, k.next, (*k.args)[k.next], k.frame);
          t = (*k.args)[k.next];
          frame = k.frame;
          requested_ = true;
          continue;
        }
        Finish(k);
        tasks_.pop_back();
      }
    } catch (const Beyond&) {
      return false;
    }
  }

private:
  void Step() {
    if (++sys_.evalWalk.steps > sys_.limits.steps) throw Beyond{};
  }

  // Starts the evaluation of an operation's arguments, or gives no value for
  // a wrong count; t and frame become the first argument to evaluate.
  void Open(const zavo::Operation& op, Seq<pObj*>& args, int frame, pObj*& t, int& at) {
    if (static_cast<int>(args.Count()) != op.count) {
      have_ = false;
      return;
    }
    if (sys_.debug) *sys_.log << op.name << "\n";
    tasks_.push_back({&op, &args, frame, 0, true, {0, 0}});
    if (sys_.debug) TraceArgument(sys_, op, 0, args[0], frame);
    t = args[0];
    at = frame;
    requested_ = true;
  }

  // Computes a task whose arguments all have their values.
  void Finish(const zavo::EvalTask& k) {
    have_ = false;
    if (!k.valid) return;
    std::optional<double> r = k.op->apply(k.values[0], k.values[1]);
    if (!r) return;
    if (sys_.debug) {
      if (k.op->product) TraceFrame(sys_, k.frame);
      *sys_.log << k.op->label << NumberText(*r) << "\n";
    }
    have_ = true;
    value_ = *r;
  }

  // An evaluator of the embedding program, called with ViewFrame the frame
  // of its term.
  void CallEvaluator(DFunc* def, Seq<pObj*>& args, int frame) {
    sys_.ViewFrame = frame;
    pObj* r = def->Evaluate(sys_, 1, args);
    sys_.ViewFrame = view_;
    have_ = r != nullptr && r->Type() == zavo::kTypeNumber;
    if (have_) value_ = static_cast<RealNumber*>(r)->value;
    delete r;
  }

  // The value of t read in `frame`, or the start of its operation.
  void ValueOf(pObj*& t, int& frame) {
    have_ = false;
    while (t->Tag() == zavo::kTypeVar) {
      pDVar& c = sys_.Cell(frame, static_cast<pVar*>(t)->index);
      if (c.term == nullptr) return;
      Step();
      if (c.at != -1) frame = sys_.FrameOf(c);
      t = c.term;
    }
    switch (t->Tag()) {
      case zavo::kTypeNumber:
        have_ = true;
        value_ = static_cast<RealNumber*>(t)->value;
        return;
      case zavo::kTypeAtom: {
        DFunc* def = static_cast<Atom*>(t)->def;
        // An operation has arguments: an atom of its name has no value.
        if (def == nullptr || zavo::OperationOf(def) != nullptr) return;
        Seq<pObj*> none;
        CallEvaluator(def, none, frame);
        return;
      }
      case zavo::kTypeFunctor: {
        Step();
        auto* f = static_cast<Functor*>(t);
        if (f->def == nullptr) return;
        if (const zavo::Operation* op = zavo::OperationOf(f->def)) {
          Open(*op, f->args, frame, t, frame);
        } else {
          CallEvaluator(f->def, f->args, frame);
        }
        return;
      }
      default:
        return;
    }
  }

  PrologSystem& sys_;
  std::vector<zavo::EvalTask>& tasks_;
  const std::size_t base_;
  const int view_;
  bool requested_ = false;  // t needs its value
  bool have_ = false;       // the value just found, if any
  double value_ = 0;
};

// The commonest expressions of "is" and the comparisons (a number, a variable
// bound to one, an operation on two such as I + 1) are read here without the
// walk's stack: the same steps counted, the same value. Anything else, a
// trace to write, a nested evaluation or an answer that is no value, is left
// to the walk, which then decides.
constexpr int kQuickLinks = 4;

// `home`: the environment of `frame`, or null when there is none (a
// variable is then left to the walk, which reports it).
[[gnu::always_inline]] inline bool QuickOperand(PrologSystem& sys, pObj* t, zavo::Env* home,
                                                long& steps, double& v) {
  if (t->Tag() == zavo::kTypeVar) {
    auto* x = static_cast<pVar*>(t);
    if (home == nullptr || static_cast<unsigned>(x->index) >= home->cellCount) return false;
    // Bindings followed by their cells: a binding names the cells of the
    // environment its term is read in.
    const pDVar* cells = home->Cells();
    for (int links = 0; t->Tag() == zavo::kTypeVar; ++links) {
      if (links == kQuickLinks) return false;
      const pDVar& c = *reinterpret_cast<const pDVar*>(reinterpret_cast<const char*>(cells) +
                                                       static_cast<pVar*>(t)->cellBytes);
      if (c.term == nullptr) return false;
      ++steps;
      t = c.term;
      // A term a cell owns has no variables.
      if (c.at == -1) break;
      cells = sys.envs.CellsAt(c.at);
    }
  }
  if (t->Tag() != zavo::kTypeNumber) return false;
  v = static_cast<RealNumber*>(t)->value;
  return true;
}

[[gnu::always_inline]] inline bool QuickValue(PrologSystem& sys, pObj* t, zavo::Env* home,
                                              double& value) {
  long steps = 0;
  if (t->Tag() == zavo::kTypeFunctor) {
    auto* f = static_cast<Functor*>(t);
    const zavo::Operation* op = zavo::OperationOf(f->def);
    if (op == nullptr || f->Arity() != op->count) return false;
    ++steps;
    double v[2] = {0, 0};
    for (int i = 0; i < op->count; ++i) {
      if (!QuickOperand(sys, f->args[i], home, steps, v[i])) return false;
    }
    if (steps > sys.limits.steps) return false;
    std::optional<double> r = op->apply(v[0], v[1]);
    if (!r) return false;
    value = *r;
    return true;
  }
  return QuickOperand(sys, t, home, steps, value) && steps <= sys.limits.steps;
}

// Whether the quick reading may be tried: not while a trace is written or
// an evaluation runs.
bool QuickAllowed(const PrologSystem& sys) { return sys.debug == 0 && sys.evalWalk.depth == 0; }

}  // namespace

bool zavo::EvaluateValue(PrologSystem& sys, pObj* t, int frame, double& value) {
  if (QuickAllowed(sys) && QuickValue(sys, t, sys.envs.At(frame), value)) return true;
  Evaluation e(sys);
  return e.Run(t, frame, nullptr, nullptr, value);
}

bool zavo::EvaluateValues(PrologSystem& sys, pObj* a, pObj* b, int frame, double& x, double& y) {
  if (QuickAllowed(sys)) {
    zavo::Env* const home = sys.envs.At(frame);
    if (QuickValue(sys, a, home, x) && QuickValue(sys, b, home, y)) return true;
  }
  // Each in turn, the second also when the first has no value.
  const bool first = EvaluateValue(sys, a, frame, x);
  const bool second = EvaluateValue(sys, b, frame, y);
  return first && second;
}

bool zavo::EvaluateOperation(PrologSystem& sys, const Operation& op, Seq<pObj*>& args, int frame,
                             double& value) {
  Evaluation e(sys);
  return e.Run(nullptr, frame, &op, &args, value);
}

pObj* zavo::EvaluateTerm(PrologSystem& sys, pObj* t, int mode) {
  if (mode != 1) {
    // Only mode 1 has evaluators; another asks the definition itself.
    FramedTerm d = Deref(sys, t, sys.ViewFrame);
    if (!d.term->IsCallable()) return nullptr;
    DFunc* def = static_cast<FunctorBase*>(d.term)->def;
    if (def == nullptr) return nullptr;
    Seq<pObj*> none;
    return def->Evaluate(sys, mode, d.term->IsCompound() ? static_cast<Functor*>(d.term)->args : none);
  }
  double value = 0;
  if (!EvaluateValue(sys, t, sys.ViewFrame, value)) return nullptr;
  return new RealNumber(value);
}
