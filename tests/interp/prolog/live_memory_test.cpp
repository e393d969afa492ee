// The memory of a search follows what is alive, not the number of calls: an
// environment that no choice point, no binding and no term in use needs goes
// as its call ends, and chains of variables passed down loops stay short.
// Each program runs on the editor's stacks; the store's counters say how
// many environments were alive at most.

#include <gtest/gtest.h>

#include <string>

#include "prolog_test_support.h"

namespace {

using zavo::test::Ask;
using zavo::test::ConsultText;

void EditorStacks(PrologSystem& sys) {
  sys.SetStackLimits(zavo::kEditorTrailLimit, zavo::kEditorFrameLimit);
}

// Every call returns its value through an argument: the caller's variable is
// bound to the callee's, which is bound to the value once the callee is done.
const char* const kDoubleRecursion =
    "u2(X, A) :- X =< 0, !, A = 0.\n"
    "u2(X, A) :- X1 is X - 1, u2(X1, A1), u2(X1, A2), A is A1 + A2.\n"
    "c2(X, A) :- X =< 0, !, A = 1.\n"
    "c2(X, A) :- X1 is X - 1, c2(X1, A1), c2(X1, A2), A is A1 + A2.\n"
    "tak(X, Y, Z, A) :- X =< Y, !, Z = A.\n"
    "tak(X, Y, Z, A) :- X1 is X - 1, Y1 is Y - 1, Z1 is Z - 1,\n"
    "    tak(X1, Y, Z, A1), tak(Y1, Z, X, A2), tak(Z1, X, Y, A3), tak(A1, A2, A3, A).\n";

TEST(PrologLiveMemory, CallsThatReturnThroughArgumentsPeakAtTheirDepth) {
  PrologSystem sys(zavo::kEditorStackSize, zavo::kEditorStackSize);
  EditorStacks(sys);
  ConsultText(sys, kDoubleRecursion);
  // 131 071 calls at a depth of 16; 65 537 calls at a depth of 16.
  EXPECT_EQ(Ask(sys, "?- u2(16, A)."), "A = 0\nyes\n");
  const int peak16 = sys.envs.Peak();
  EXPECT_EQ(Ask(sys, "?- c2(16, A)."), "A = 65536\nyes\n");
  EXPECT_LT(sys.envs.Peak(), 4 * 16);
  EXPECT_EQ(Ask(sys, "?- u2(8, A)."), "A = 0\nyes\n");
  const int peak8 = sys.envs.Peak();
  // Twice as deep: twice as many environments or so, not 256 times.
  EXPECT_LT(peak16, 4 * 16);
  EXPECT_LE(peak16, 2 * peak8 + 4);
  EXPECT_LT(sys.trail.Peak(), 4);
  // About a million calls, none of them a last call that could give its
  // place away.
  EXPECT_EQ(Ask(sys, "?- tak(24, 16, 8, A)."), "A = 9\nyes\n");
  EXPECT_LT(sys.envs.Peak(), 100);
  EXPECT_LT(sys.trail.Peak(), 4);
  EXPECT_EQ(sys.envs.Count(), 0);
}

// The result is handed down a loop of a million steps and bound at its end.
TEST(PrologLiveMemory, AnAccumulatorLoopRunsInAFewEnvironments) {
  PrologSystem sys(zavo::kEditorStackSize, zavo::kEditorStackSize);
  EditorStacks(sys);
  ConsultText(sys,
              "l(I, N, S, S) :- I > N, !.\n"
              "l(I, N, S0, S) :- S1 is S0 + I, I1 is I + 1, l(I1, N, S1, S).\n"
              "sum(N, S) :- l(1, N, 0, S).\n"
              // The result left unbound: it prints as the variable of the
              // last call, as the search that keeps every frame shows it.
              "free(I, N, S) :- I >= N, !.\n"
              "free(I, N, S) :- I1 is I + 1, free(I1, N, S).\n");
  EXPECT_EQ(Ask(sys, "?- l(1, 1000000, 0, S)."), "S = 5e+11\nyes\n");
  EXPECT_LT(sys.envs.Peak(), 6);
  EXPECT_EQ(Ask(sys, "?- sum(1000000, S), T is S - 500000000000."), "S = 5e+11\nT = 500000\nyes\n");
  EXPECT_LT(sys.envs.Peak(), 6);
  EXPECT_EQ(Ask(sys, "?- free(0, 100000, S)."), "S = S_100001\nyes\n");
  EXPECT_LT(sys.envs.Peak(), 6);
  EXPECT_LT(sys.trail.Peak(), 4);
  // The search that keeps every frame (debug) names it the same way.
  zavo::test::BothWays answers = zavo::test::AskBothWays(sys, "?- free(0, 300, S).");
  EXPECT_EQ(answers.kept, "S = S_301\nyes\n");
  EXPECT_EQ(answers.thrifty, answers.kept);
}

// A recursion whose clauses all match its goal until a cut drops the others:
// each call is a choice point when made, so its caller cannot give it its
// place then; it does once the cut has run.
TEST(PrologLiveMemory, ALastCallAfterACutRunsInAFewEnvironments) {
  PrologSystem sys(zavo::kEditorStackSize, zavo::kEditorStackSize);
  EditorStacks(sys);
  ConsultText(sys,
              "down(N) :- N > 0, !, M is N - 1, down(M).\n"
              "down(_).\n"
              "nest(0, X, X) :- !.\n"
              "nest(N, X, Y) :- M is N - 1, nest(M, f(X), Y).\n"
              "depth(f(X), D0, D) :- !, D1 is D0 + 1, depth(X, D1, D).\n"
              "depth(_, D, D).\n"
              "nd(N, D) :- nest(N, a, T), depth(T, 0, D).\n");
  EXPECT_EQ(Ask(sys, "?- down(1000000)."), "yes\n");
  EXPECT_LT(sys.envs.Peak(), 6);
  // The term of 300 000 levels is alive while the walk over it runs, and
  // the walk adds a few environments to it.
  EXPECT_EQ(Ask(sys, "?- nd(300000, D)."), "D = 300000\nyes\n");
  EXPECT_LT(sys.envs.Peak(), 300000 + 10);
  EXPECT_LT(sys.trail.Peak(), 4);
  // The search that keeps every frame answers the same, unbound variables
  // named by the same frames.
  ConsultText(sys,
              "tail(N, X) :- N > 0, !, M is N - 1, tail(M, X).\n"
              "tail(_, _).\n"
              "wrap(N, X, Y) :- N > 0, !, M is N - 1, wrap(M, f(X), Y).\n"
              "wrap(_, X, X).\n"
              "gen(N, N).\n"
              "gen(N, X) :- N < 3, M is N + 1, gen(M, X).\n"
              "both(X, Y) :- gen(0, X), tail(X, Y).\n"
              "viacall(N) :- N > 0, !, M is N - 1, G = viacall(M), G.\n"
              "viacall(_).\n");
  for (const char* goal : {"?- tail(3, X).", "?- wrap(3, X, Y).", "?- both(X, Y).",
                           "?- viacall(50), tail(2, Z).", "?- tail(2, X), X = 1."}) {
    SCOPED_TRACE(goal);
    zavo::test::BothWays answers = zavo::test::AskBothWays(sys, goal);
    EXPECT_EQ(answers.thrifty, answers.kept);
    EXPECT_EQ(sys.envs.Count(), 0);
  }
}

// A predicate of the test that fails when its argument is reached from its
// cell through more than two bindings of variables to variables.
int ShortChain(PrologSystem& sys, Seq<pObj*>& args) {
  pObj* t = args[0];
  int frame = sys.LeftPos;
  int links = 0;
  while (t->Type() == zavo::kTypeVar) {
    pDVar& c = sys.Cell(frame, static_cast<pVar*>(t)->index);
    if (c.term == nullptr) break;
    if (c.at != -1) frame = sys.FrameOf(c);
    t = c.term;
    ++links;
  }
  return links <= 2 ? 1 : 0;
}

// Backtracking into a generator whose every answer is one call deeper: the
// variable of the query is bound through the frames of all the calls made,
// and the chain to its value stays short however deep they go.
TEST(PrologLiveMemory, AFailureDrivenLoopFindsItsValuesInAFewSteps) {
  PrologSystem sys(zavo::kEditorStackSize, zavo::kEditorStackSize);
  EditorStacks(sys);
  sys.DefinePredicate("short_chain", ShortChain);
  ConsultText(sys,
              "btw(L, H, L) :- L =< H.\n"
              "btw(L, H, X) :- L < H, M is L + 1, btw(M, H, X).\n"
              "fdl(N) :- btw(1, N, X), short_chain(X), X >= N, !.\n");
  EXPECT_EQ(Ask(sys, "?- fdl(300000)."), "yes\n");
  EXPECT_LT(sys.envs.Peak(), 10);
  EXPECT_EQ(Ask(sys, "?- btw(1, 5, X), short_chain(X), X > 3."), "X = 4\nX = 5\nyes\n");
}

// Data lives as long as it is used: lists built by last calls, and the
// lists a sieve makes and drops at each step.
TEST(PrologLiveMemory, ListsAreKeptWhileUsedWithinTheDefaultLimits) {
  PrologSystem sys(zavo::kEditorStackSize, zavo::kEditorStackSize);
  EditorStacks(sys);
  ConsultText(sys,
              "mk(N, N, []) :- !.\n"
              "mk(I, N, [I | T]) :- J is I + 1, mk(J, N, T).\n"
              "len([], N, N).\n"
              "len([_ | T], A, N) :- B is A + 1, len(T, B, N).\n"
              "last([X], X) :- !.\n"
              "last([_ | T], X) :- last(T, X).\n"
              "big(N, X) :- mk(0, 2000000, L), len(L, 0, N), last(L, Y), X is Y - 1999000.\n"
              "upto(N, N, [N]) :- !.\n"
              "upto(I, N, [I | T]) :- J is I + 1, upto(J, N, T).\n"
              "sieve([], []).\n"
              "sieve([P | Xs], [P | Ps]) :- strike(P, Xs, Ys), sieve(Ys, Ps).\n"
              "strike(_, [], []).\n"
              "strike(P, [X | Xs], Ys) :- X mod P =:= 0, !, strike(P, Xs, Ys).\n"
              "strike(P, [X | Xs], [X | Ys]) :- strike(P, Xs, Ys).\n"
              "primes(N, C, Last) :- upto(2, N, L), sieve(L, Ps), len(Ps, 0, C), last(Ps, Last).\n");
  EXPECT_EQ(Ask(sys, "?- big(N, X)."), "N = 2e+06\nX = 999\nyes\n");
  EXPECT_EQ(Ask(sys, "?- primes(20000, C, Last)."), "C = 2262\nLast = 19997\nyes\n");
  // The sieve keeps what is alive: the list of numbers left and the primes
  // found; each step's list goes when the next is made.
  EXPECT_LT(sys.envs.Peak(), 4 * 20000);
  EXPECT_EQ(sys.envs.Count(), 0);
}

// Frames given back as their calls end, values passed on past the variables
// that carried them and environments kept as data answer as the search that
// keeps every frame: the same solutions, the same variables left unbound,
// shown by the same frames.
TEST(PrologLiveMemory, CallsThatGiveTheirFramesBackAnswerAsTheSearchThatKeepsThem) {
  PrologSystem sys(20000, 20000);
  ConsultText(sys,
              "pass(X, X).\n"
              "same(A, A).\n"
              "down(0, X, X) :- !.\n"
              "down(N, X, Y) :- M is N - 1, pass(X, Z), down(M, Z, Y).\n"
              "wrap(0, X, X) :- !.\n"
              "wrap(N, X, f(Y)) :- M is N - 1, wrap(M, X, Y).\n"
              "build(0, []) :- !.\n"
              "build(N, [g(N, V) | T]) :- M is N - 1, build(M, T).\n"
              "pick([g(_, V) | _], V).\n"
              "pick([_ | T], V) :- pick(T, V).\n"
              "mid(N, R) :- build(N, L), pick(L, R).\n"
              "twice(X, Y) :- same(X, Z), same(Z, Y).\n"
              "hold(G, X) :- G = pass(X, Y), G, Y = done.\n"
              "keep(L, L).\n"
              "dropcut(N, L) :- build(N, L0), !, keep(L0, L).\n"
              "u(X, A) :- X =< 0, !, A = leaf(X).\n"
              "u(X, A) :- X1 is X - 1, u(X1, A1), u(X1, A2), A = node(A1, A2).\n"
              "mix(N, S) :- build(N, L), pick(L, V), V = N, !, S = L.\n"
              "first(N, X, Y) :- down(N, X, Y), !.\n"
              "loop(0, A, A) :- !.\n"
              "loop(N, A, B) :- M is N - 1, loop(M, [t(N, _) | A], B).\n");
  const char* const goals[] = {
      "?- down(5, a, Y).",
      "?- down(3, X, Y).",
      "?- down(4, X, Y), X = q.",
      "?- wrap(4, z, R).",
      "?- wrap(3, X, R).",
      "?- build(3, L).",
      "?- mid(3, R).",
      "?- twice(A, B).",
      "?- hold(G, X).",
      "?- dropcut(3, L).",
      "?- u(3, A).",
      "?- u(2, A), u(1, B).",
      "?- mix(3, S).",
      "?- first(3, X, Y).",
      "?- loop(4, [], L).",
      "?- loop(3, X, L), X = [end].",
  };
  for (const char* goal : goals) {
    SCOPED_TRACE(goal);
    zavo::test::BothWays answers = zavo::test::AskBothWays(sys, goal);
    EXPECT_EQ(answers.thrifty, answers.kept);
    EXPECT_EQ(sys.stack.Count(), 0);
    EXPECT_EQ(sys.envs.Count(), 0);
  }
}

}  // namespace
