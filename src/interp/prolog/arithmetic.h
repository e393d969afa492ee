#pragma once

// The evaluators of the evaluable functors: each takes the system and the
// arguments of a compound term, evaluates the arguments left to right (their
// variables read in ViewFrame) and answers a new number owned by the caller,
// or null when the argument count is wrong or an argument has no value.
// Results follow IEEE arithmetic: 1 / 0 is infinite, sqrt(-1) is NaN.
// While the system's debug flag is set each evaluator traces to the log.
//
// Evaluation walks the term with an explicit stack (evaluate.cpp), so an
// expression of any depth is evaluated without recursion; an evaluator that
// an embedding program installs is called as a function.

#include <optional>

#include "foundation/seq.h"

class DFunc;
class PrologSystem;
class pObj;

pObj* fneval_plus1(PrologSystem& sys, Seq<pObj*>& args);
pObj* fneval_minus1(PrologSystem& sys, Seq<pObj*>& args);
pObj* fneval_molt1(PrologSystem& sys, Seq<pObj*>& args);
pObj* fneval_div1(PrologSystem& sys, Seq<pObj*>& args);
// Both arguments truncated toward zero to 32-bit integers, the remainder with
// the sign of the first; null when the second truncates to 0.
pObj* fneval_mod1(PrologSystem& sys, Seq<pObj*>& args);
pObj* fneval_pow1(PrologSystem& sys, Seq<pObj*>& args);
pObj* fneval_sin1(PrologSystem& sys, Seq<pObj*>& args);
pObj* fneval_cos1(PrologSystem& sys, Seq<pObj*>& args);
pObj* fneval_tan1(PrologSystem& sys, Seq<pObj*>& args);
pObj* fneval_asin1(PrologSystem& sys, Seq<pObj*>& args);
pObj* fneval_acos1(PrologSystem& sys, Seq<pObj*>& args);
pObj* fneval_atan1(PrologSystem& sys, Seq<pObj*>& args);
pObj* fneval_sqrt1(PrologSystem& sys, Seq<pObj*>& args);
pObj* fneval_log1(PrologSystem& sys, Seq<pObj*>& args);
pObj* fneval_exp1(PrologSystem& sys, Seq<pObj*>& args);
// Prefix minus and prefix plus.
pObj* fneval_fminus1(PrologSystem& sys, Seq<pObj*>& args);
pObj* fneval_fplus1(PrologSystem& sys, Seq<pObj*>& args);

namespace zavo {

// One of the operations above: its evaluator, its trace texts, its argument
// count and the computation.
struct Operation {
  pObj* (*evaluator)(PrologSystem&, Seq<pObj*>&);
  const char* name;   // traced first: "fneval_plus1"
  const char* label;  // traced before the result: "plus1 res = "
  int count;
  bool product;  // also traces the frame it evaluates in ("molt1: ps.Pos = ")
  std::optional<double> (*apply)(double a, double b);
};

// The operation a definition evaluates with (evaluation mode 1), or null for
// an evaluator of the embedding program or none.
const Operation* OperationOf(const DFunc* def);

// The value of a term read in `frame`: false when it has none (an atom, an
// unbound variable, a compound that is not evaluable, a wrong argument count,
// a step count beyond the walk bound).
bool EvaluateValue(PrologSystem& sys, pObj* t, int frame, double& value);
// The values of two terms read in `frame`, as EvaluateValue gives them, the
// second also when the first has none: whether both have one.
bool EvaluateValues(PrologSystem& sys, pObj* a, pObj* b, int frame, double& x, double& y);
// The value of an operation on the arguments of a compound read in `frame`.
bool EvaluateOperation(PrologSystem& sys, const Operation& op, Seq<pObj*>& args, int frame,
                       double& value);
// pObj::Eval of atoms, compounds and variables: the value as a new number read
// in ViewFrame, or null.
pObj* EvaluateTerm(PrologSystem& sys, pObj* t, int mode);

}  // namespace zavo
