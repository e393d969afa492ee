/*
 * Tests the is/2 evaluator and the arithmetic comparisons by sending goals through Ask and
 * matching the printed answer text. A success prints the bindings and then "yes"; a failure prints
 * a built-in's message and then "no". Each test builds its own PrologSystem and runs its goals on
 * it in turn, and SCOPED_TRACE tags any mismatch with the goal that caused it. The last test calls
 * an evaluator directly with debugging on and checks the trace it writes to the log.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "prolog_test_support.h"

namespace {

using zavo::test::Ask;
using zavo::test::ConsultText;
using zavo::test::Case;

// Results are printed in a short form, so whole values show no decimals: 2.5 * 2 prints 5, 7 / 2
// prints 3.5, and atan(1) * 4 prints 3.14159. The mod cases expect 7.9 mod 2.5 to give 1 and 7 mod
// 0.5 to fail like 7 mod 0, which is consistent with mod working on truncated operands. The sign
// of a mod result follows the left operand: (-7) mod 2 gives -1.
TEST(PrologArithmetic, IsEvaluatesOnDoubles) {
  PrologSystem sys(1000, 1000);
  // A "." after digits ends the goal when the text ends after it.
  const Case cases[] = {
      {"?- X is 2 + 3 * 4 .", "X = 14\nyes\n"},
      {"?- X is 2 + 3 * 4.", "X = 14\nyes\n"},
      {"?- X is 2.5 * 2.", "X = 5\nyes\n"},
      {"?- X is 2 * 3 * 4 .", "X = 24\nyes\n"},
      {"?- X is 10 - 2 - 3 .", "X = 5\nyes\n"},
      {"?- X is 12 / 2 / 3 .", "X = 2\nyes\n"},
      {"?- X is 7 / 2 .", "X = 3.5\nyes\n"},
      {"?- X is 7 mod 2 .", "X = 1\nyes\n"},
      {"?- X is (- 7) mod 2 .", "X = -1\nyes\n"},
      {"?- X is 7 mod (- 2) .", "X = 1\nyes\n"},
      {"?- X is 7.9 mod 2.5 .", "X = 1\nyes\n"},
      {"?- X is pow(2, 10).", "X = 1024\nyes\n"},
      {"?- X is - 3 .", "X = -3\nyes\n"},
      {"?- X is + 3 .", "X = 3\nyes\n"},
      {"?- X is -(2 + 3).", "X = -5\nyes\n"},
      {"?- X is sin(0) + cos(0) + tan(0).", "X = 1\nyes\n"},
      {"?- X is asin(1) * 2 - acos(-1).", "X = 0\nyes\n"},
      {"?- X is atan(1) * 4 .", "X = 3.14159\nyes\n"},
      {"?- X is sqrt(16) + exp(0) + log(1).", "X = 5\nyes\n"},
      {"?- X is 1 / 0 .", "X = inf\nyes\n"},
      {"?- Y = 4, X is Y * Y .", "Y = 4\nX = 16\nyes\n"},
      {"?- X is 2, Y is X + X .", "X = 2\nY = 4\nyes\n"},
      // The left side stands for the end of its chain of variables.
      {"?- X = Y, Y = Z, X is 2 + 1 .", "X = 3\nY = 3\nZ = 3\nyes\n"},
      // No value: an atom, an unbound variable, a name without evaluator,
      // a wrong argument count, an integer division by zero.
      {"?- X is 1 + a .", "Eval fail in is\nno\n"},
      {"?- X is Y + 1 .", "Eval fail in is\nno\n"},
      {"?- X is 1 div 2 .", "Eval fail in is\nno\n"},
      {"?- X is sin(1, 2).", "Eval fail in is\nno\n"},
      {"?- X is pow(2).", "Eval fail in is\nno\n"},
      {"?- X is sin .", "Eval fail in is\nno\n"},
      {"?- X is 7 mod 0 .", "Eval fail in is\nno\n"},
      {"?- X is 7 mod 0.5 .", "Eval fail in is\nno\n"},
      {"?- X is f(1).", "Eval fail in is\nno\n"},
  };
  // All cases share one system. Each expected answer lists only that query's own variables, so no
  // binding may carry over from an earlier query.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.goal);
    EXPECT_EQ(Ask(sys, c.goal), c.answer);
  }
}

// A comparison whose side fails to evaluate reports "pred minor", and so do both sides of =:=.
// Only =\= reports "pred diff".
TEST(PrologArithmetic, ComparisonsEvaluateBothSides) {
  PrologSystem sys(1000, 1000);
  const Case cases[] = {
      {"?- 3 < 3 .", "no\n"},
      {"?- 2 < 3 .", "yes\n"},
      {"?- 3 =< 3 .", "yes\n"},
      {"?- 4 =< 3 .", "no\n"},
      {"?- 3 > 2 .", "yes\n"},
      {"?- 3 > 3 .", "no\n"},
      {"?- 3 >= 3 .", "yes\n"},
      {"?- 2 >= 3 .", "no\n"},
      {"?- 2 =:= 2.0 .", "yes\n"},
      {"?- 1 + 1 =:= 3 .", "no\n"},
      {"?- 1 =\\= 2 .", "yes\n"},
      {"?- 2 =\\= 2 .", "no\n"},
      {"?- X = 2, X * X =:= 4 .", "X = 2\nyes\n"},
      {"?- X = Y, Y = 2, X * Y =:= 4 .", "X = 2\nY = 2\nyes\n"},
      {"?- X = Y, Y = 2.5, X >= Y .", "X = 2.5\nY = 2.5\nyes\n"},
      {"?- X = 2, X * (X + 1) =:= 6 .", "X = 2\nyes\n"},
      // NaN is neither less nor greater: the forms written as negations hold.
      {"?- sqrt(- 1) < 0 .", "yes\n"},
      {"?- sqrt(- 1) =< 0 .", "yes\n"},
      {"?- sqrt(- 1) =:= 1 .", "yes\n"},
      {"?- sqrt(- 1) > 0 .", "no\n"},
      {"?- sqrt(- 1) >= 0 .", "no\n"},
      {"?- sqrt(- 1) =\\= 1 .", "no\n"},
      {"?- 1 < a .", "pred minor\nno\n"},
      {"?- X > 1 .", "pred minor\nno\n"},
      {"?- X = Y, Y < 1 .", "pred minor\nno\n"},
      {"?- a < 1 + 1 .", "pred minor\nno\n"},
      {"?- 1 =:= 1 mod 0 .", "pred minor\nno\n"},
      {"?- 1 =\\= a .", "pred diff\nno\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.goal);
    EXPECT_EQ(Ask(sys, c.goal), c.answer);
  }
}

// After every failing goal, colour(C) is asked again to check that the failure left the consulted
// clause in place and answerable.
TEST(PrologArithmetic, BuiltinsUsedAgainstTheirContractFail) {
  PrologSystem sys(1000, 1000);
  ConsultText(sys, "colour(red).");
  // is/2 fails when its left side is already bound, even to the equal value in "3 is 3", and when
  // its argument count is wrong. A wrong argument count for =, < or =:= reports "pred diff"
  // instead.
  const Case cases[] = {
      {"?- X = 1, X is 2 .", "pred is\nno\n"},
      {"?- X = Y, Y = 3, X is 1 .", "pred is\nno\n"},
      {"?- is(X, 1, 2).", "pred is\nno\n"},
      {"?- 3 is 3 .", "pred is\nno\n"},
      {"?- =(a).", "pred diff\nno\n"},
      {"?- <(1).", "pred diff\nno\n"},
      {"?- =:=(1, 2, 3).", "pred diff\nno\n"},
      {"?- colour(X), X is 2 .", "pred is\nno\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.goal);
    EXPECT_EQ(Ask(sys, c.goal), c.answer);
    EXPECT_EQ(Ask(sys, "?- colour(C)."), "C = red\nyes\n");
  }
}

TEST(PrologArithmetic, EvaluatorsTraceToTheLogWhileDebugging) {
  PrologSystem sys(1000, 1000);
  std::ostringstream log;
  sys.log = &log;
  sys.debug = 1;
  auto rule = zavo::test::ReadRule(sys, "x(Y) :- Y is 2 * 3 + (- 1).");
  ASSERT_NE(rule, nullptr);
  // The rule has one goal, so its body is the is/2 functor itself, and args[1] is its right side,
  // 2 * 3 + (- 1).
  auto* is = static_cast<Functor*>(rule->body);
  // The rule's frame is pushed onto the stack before evaluation, and PopTo(sys, 0) at the end of
  // the test empties the stack again.
  sys.stack.Add(sys, rule.get());
  sys.ViewFrame = 0;
  // The result is held in a unique_ptr, so the test owns the value object that Eval returns.
  std::unique_ptr<pObj> value(is->args[1]->Eval(sys, 1));
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(static_cast<RealNumber*>(value.get())->value, 5);
  // Each evaluator logs its own name, each argument as written and its result. The nested 2 * 3 is
  // fully traced before the second argument, - 1, is looked at. Together: 6 + (-1) = 5.
  EXPECT_EQ(log.str(),
            "fneval_plus1\n"
            "Arg 0 = 2 * 3  \n"
            "fneval_molt1\n"
            "molt1: ps.Pos = 0\n"
            "molt1: Arg 0 = 2  \n"
            "molt1: ps.Pos = 0\n"
            "molt1: Arg 1 = 3  \n"
            "molt1: ps.Pos = 0\n"
            "molt1: res = 6\n"
            "Arg 1 =  - 1  \n"
            "fneval_fminus1\n"
            "Arg 0 = 1  \n"
            "fminus1 res = -1\n"
            "plus1 res = 5\n");
  sys.stack.PopTo(sys, 0);
}

}  // namespace
