// A number computed by is is owned by the cell it is bound to, and by every
// cell it is passed to afterwards, one number for them all: it keeps its
// value while any of them holds it, whichever way the others let it go (the
// frame's end, backtracking, the collector, the end of the search), also
// past the count a number can keep, and both with every frame kept and
// without.

#include <gtest/gtest.h>

#include <string>

#include "prolog_test_support.h"

namespace {

using zavo::test::Ask;
using zavo::test::AskBothWays;
using zavo::test::ConsultText;

const char* const kProgram =
    // The list of N times X, built by a last call: each element is a cell
    // bound to the number the caller's cell owns.
    "spread(0, _, []) :- !.\n"
    "spread(N, X, [X | T]) :- M is N - 1, spread(M, X, T).\n"
    "sum([], S, S).\n"
    "sum([X | T], S0, S) :- S1 is S0 + X, sum(T, S1, S).\n"
    "m(X, [X | _]).\n"
    "m(X, [_ | T]) :- m(X, T).\n"
    "total(N, S) :- X is 6 * 7, spread(N, X, L), sum(L, 0, S).\n"
    // Every element tried by backtracking, then the list dropped.
    "tries(N, K) :- X is 2.5 * 2, spread(N, X, L), count(L, 0, K).\n"
    "count(L, K0, K) :- m(Y, L), Y > 10, !, K = K0.\n"
    "count(_, K, K).\n"
    // The numbers outlive the frames that computed them in a structure.
    "pairs(0, []) :- !.\n"
    "pairs(N, [p(X, X) | T]) :- X is N * 0.5, M is N - 1, pairs(M, T).\n"
    "firsts([], S, S).\n"
    "firsts([p(A, B) | T], S0, S) :- A =:= B, S1 is S0 + A, firsts(T, S1, S).\n"
    "halves(N, S) :- pairs(N, L), firsts(L, 0, S).\n";

TEST(PrologSharedNumbers, AValuePassedToManyCellsKeepsItsValue) {
  const struct {
    const char* goal;
    const char* answer;
  } cases[] = {
      {"?- total(30, S).", "S = 1260\nyes\n"},
      {"?- tries(30, K).", "K = 0\nyes\n"},
      {"?- halves(20, S).", "S = 105\nyes\n"},
      {"?- X is 1 + 2, total(3, S), Y = X, Z = Y.", "X = 3\nS = 126\nY = 3\nZ = 3\nyes\n"},
  };
  for (const auto& c : cases) {
    PrologSystem sys(zavo::kEditorStackSize, zavo::kEditorStackSize);
    sys.SetStackLimits(zavo::kEditorTrailLimit, zavo::kEditorFrameLimit);
    ConsultText(sys, kProgram);
    const zavo::test::BothWays answers = AskBothWays(sys, c.goal);
    EXPECT_EQ(answers.thrifty, c.answer) << c.goal;
    EXPECT_EQ(answers.kept, c.answer) << c.goal;
    EXPECT_EQ(sys.envs.Count(), 0) << c.goal;
  }
}

// More cells than the count a number keeps: copies take over; the
// collector looks at the list's cells meanwhile.
TEST(PrologSharedNumbers, MoreCellsThanANumberCountsKeepTheValue) {
  PrologSystem sys(zavo::kEditorStackSize, zavo::kEditorStackSize);
  sys.SetStackLimits(zavo::kEditorTrailLimit, zavo::kEditorFrameLimit);
  ConsultText(sys, kProgram);
  EXPECT_EQ(Ask(sys, "?- total(70000, S)."), "S = 2.94e+06\nyes\n");
  EXPECT_GT(sys.envs.Collections(), 0);
  EXPECT_EQ(Ask(sys, "?- tries(3000, K)."), "K = 0\nyes\n");
  EXPECT_EQ(Ask(sys, "?- halves(2000, S)."), "S = 1.0005e+06\nyes\n");
  EXPECT_EQ(sys.envs.Count(), 0);
}

}  // namespace
