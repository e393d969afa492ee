// Arithmetic on doubles for "is" and the comparisons: the operations of the
// evaluable functors.

#include "interp/prolog/arithmetic.h"

#include <cmath>

#include "foundation/number_text.h"
#include "interp/prolog/definitions.h"
#include "interp/prolog/prolog_system.h"

namespace {

using Result = std::optional<double>;

// Evaluates the operation's arguments (read in ViewFrame) and applies it.
pObj* Apply(PrologSystem& sys, int which, Seq<pObj*>& args);

}  // namespace

// Each wrapper passes its own index into kOperations, so the order of these wrappers and of the
// table rows must stay the same: fneval_mod1 passes 4, and row 4 holds Mod.
pObj* fneval_plus1(PrologSystem& sys, Seq<pObj*>& args) { return Apply(sys, 0, args); }
pObj* fneval_minus1(PrologSystem& sys, Seq<pObj*>& args) { return Apply(sys, 1, args); }
pObj* fneval_molt1(PrologSystem& sys, Seq<pObj*>& args) { return Apply(sys, 2, args); }
pObj* fneval_div1(PrologSystem& sys, Seq<pObj*>& args) { return Apply(sys, 3, args); }
pObj* fneval_mod1(PrologSystem& sys, Seq<pObj*>& args) { return Apply(sys, 4, args); }
pObj* fneval_pow1(PrologSystem& sys, Seq<pObj*>& args) { return Apply(sys, 5, args); }
pObj* fneval_sin1(PrologSystem& sys, Seq<pObj*>& args) { return Apply(sys, 6, args); }
pObj* fneval_cos1(PrologSystem& sys, Seq<pObj*>& args) { return Apply(sys, 7, args); }
pObj* fneval_tan1(PrologSystem& sys, Seq<pObj*>& args) { return Apply(sys, 8, args); }
pObj* fneval_asin1(PrologSystem& sys, Seq<pObj*>& args) { return Apply(sys, 9, args); }
pObj* fneval_acos1(PrologSystem& sys, Seq<pObj*>& args) { return Apply(sys, 10, args); }
pObj* fneval_atan1(PrologSystem& sys, Seq<pObj*>& args) { return Apply(sys, 11, args); }
pObj* fneval_sqrt1(PrologSystem& sys, Seq<pObj*>& args) { return Apply(sys, 12, args); }
pObj* fneval_log1(PrologSystem& sys, Seq<pObj*>& args) { return Apply(sys, 13, args); }
pObj* fneval_exp1(PrologSystem& sys, Seq<pObj*>& args) { return Apply(sys, 14, args); }
pObj* fneval_fminus1(PrologSystem& sys, Seq<pObj*>& args) { return Apply(sys, 15, args); }
pObj* fneval_fplus1(PrologSystem& sys, Seq<pObj*>& args) { return Apply(sys, 16, args); }

namespace {

// Both arguments go through zavo::SaturateToInt before the remainder. C++ % truncates toward zero,
// so the remainder takes the sign of the first operand: Mod(-7.9, 2) gives -7 % 2 = -1, and Mod(7,
// -2) gives 1.
Result Mod(double a, double b) {
  int x = zavo::SaturateToInt(a);
  int y = zavo::SaturateToInt(b);
  // An integer division by zero has no value; the smallest int by -1
  // overflows, its remainder is 0.
  if (y == 0) return std::nullopt;
  // Every x % -1 is 0, so this early return changes no other result.
  if (y == -1) return 0.0;
  return static_cast<double>(x % y);
}

// In the order of the functions above.
const zavo::Operation kOperations[] = {
    {fneval_plus1, "fneval_plus1", "plus1 res = ", 2, false,
     [](double a, double b) -> Result { return a + b; }},
    {fneval_minus1, "fneval_minus1", "minus1 res = ", 2, false,
     [](double a, double b) -> Result { return a - b; }},
    {fneval_molt1, "fneval_molt1", "molt1: res = ", 2, true,
     [](double a, double b) -> Result { return a * b; }},
    {fneval_div1, "fneval_div1", "div res = ", 2, false,
     [](double a, double b) -> Result { return a / b; }},
    {fneval_mod1, "fneval_mod1", "mod1 res = ", 2, false, Mod},
    {fneval_pow1, "fneval_pow1", "pow1 res = ", 2, false,
     [](double a, double b) -> Result { return std::pow(a, b); }},
    {fneval_sin1, "fneval_sin1", "sin1 res = ", 1, false,
     [](double a, double) -> Result { return std::sin(a); }},
    {fneval_cos1, "fneval_cos1", "cos1 res = ", 1, false,
     [](double a, double) -> Result { return std::cos(a); }},
    {fneval_tan1, "fneval_tan1", "tan1 res = ", 1, false,
     [](double a, double) -> Result { return std::tan(a); }},
    {fneval_asin1, "fneval_asin1", "asin res = ", 1, false,
     [](double a, double) -> Result { return std::asin(a); }},
    {fneval_acos1, "fneval_acos1", "acos res = ", 1, false,
     [](double a, double) -> Result { return std::acos(a); }},
    {fneval_atan1, "fneval_atan1", "atan1 res = ", 1, false,
     [](double a, double) -> Result { return std::atan(a); }},
    {fneval_sqrt1, "fneval_sqrt1", "sqrt res = ", 1, false,
     [](double a, double) -> Result { return std::sqrt(a); }},
    {fneval_log1, "fneval_log1", "log1 res = ", 1, false,
     [](double a, double) -> Result { return std::log(a); }},
    {fneval_exp1, "fneval_exp1", "exp1 res = ", 1, false,
     [](double a, double) -> Result { return std::exp(a); }},
    {fneval_fminus1, "fneval_fminus1", "fminus1 res = ", 1, false,
     [](double a, double) -> Result { return -a; }},
    {fneval_fplus1, "fneval_fplus1", "fplus1 res = ", 1, false,
     [](double a, double) -> Result { return a; }},
};

// which is not bounds-checked; only the wrappers above call this, with 0 to 16. The result is a
// new RealNumber owned by the caller, or null when EvaluateOperation reports no value. The
// arguments are read in sys.ViewFrame.
pObj* Apply(PrologSystem& sys, int which, Seq<pObj*>& args) {
  double value = 0;
  bool ok = zavo::EvaluateOperation(sys, kOperations[which], args, sys.ViewFrame, value);
  return ok ? new RealNumber(value) : nullptr;
}

}  // namespace

// def->evaluation serves as a cache of the table index. A negative value means the definition has
// no evaluation, and the evaluator looked up is entry 1 of evaluators (evaluation mode 1). A null
// definition, fewer than two evaluators or a null entry 1 all give null.
const zavo::Operation* zavo::OperationOf(const DFunc* def) {
  if (def == nullptr || def->evaluation < 0) return nullptr;
  auto* eval = static_cast<const DFuncEval*>(def);
  if (eval->evaluators.Count() < 2) return nullptr;
  PrologEvaluator fn = eval->evaluators[1];
  if (fn == nullptr) return nullptr;
  // The evaluator found last for this definition, unless it was replaced.
  int known = def->evaluation;
  // The known < size test keeps the table index in range. It also rejects the out-of-table marker
  // stored below, so that case falls through to the scan.
  if (known < static_cast<int>(std::size(kOperations)) && kOperations[known].evaluator == fn) {
    return &kOperations[known];
  }
  // This is a linear search over all 17 rows. On a match the index is stored, so the next call for
  // the same evaluator returns at the cached check.
  for (std::size_t i = 0; i < std::size(kOperations); ++i) {
    if (kOperations[i].evaluator == fn) {
      def->evaluation = static_cast<int>(i);
      return &kOperations[i];
    }
  }
  // The table size (17) marks an evaluator that is not in the table, such as one installed by the
  // embedding program. The next call still rescans, so a later replacement by a table evaluator is
  // found.
  def->evaluation = static_cast<int>(std::size(kOperations));
  return nullptr;
}
