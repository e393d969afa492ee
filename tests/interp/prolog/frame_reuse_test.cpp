// Frames no backtracking can reach are given back: loops run in a fixed
// number of frames and trail entries however many calls they make, and the
// stacks grow with the choice points that stay open, up to their limits.
// Environments whose bindings hold each other (a structure built by a callee
// into a caller's variable) go once nothing reaches them.

#include <gtest/gtest.h>

#include <string>

#include "prolog_test_support.h"

namespace {

using zavo::test::Ask;
using zavo::test::ConsultText;

const char* const kLoops =
    "count(N, N) :- !.\n"
    "count(I, N) :- I1 is I + 1, count(I1, N).\n"
    // The cut after the test, in every round.
    "down(N) :- N > 0, !, M is N - 1, down(M).\n"
    "down(0).\n"
    // A finished goal between the test and the call.
    "step(I, J) :- J is I + 1.\n"
    "walk(N, N) :- !.\n"
    "walk(I, N) :- step(I, J), walk(J, N).\n"
    // The last call through a variable goal.
    "spin(0) :- !.\n"
    "spin(N) :- M is N - 1, G = spin(M), G.\n"
    // A loop over a list made first, with a choice point that each round's
    // cut removes.
    "colour(red). colour(green). colour(blue).\n"
    "paint([]).\n"
    "paint([_ | T]) :- colour(C), C = green, !, paint(T).\n"
    "make(N, N, []) :- !.\n"
    "make(I, N, [I | T]) :- J is I + 1, make(J, N, T).\n"
    "painted(N) :- make(0, N, L), paint(L).\n"
    // Each round leaves a choice point: the frames stay.
    "keep(0).\n"
    "keep(N) :- N > 0, M is N - 1, keep(M).\n"
    "keep(_).\n";

TEST(PrologFrameReuse, LoopsRunInAFixedNumberOfFrames) {
  PrologSystem sys(10000, 10000);
  ConsultText(sys, kLoops);
  const char* const goals[] = {
      "?- count(0, 1000000).",
      "?- down(100000).",
      "?- walk(0, 100000).",
      "?- spin(100000).",
      "?- colour(X), X = blue, count(0, 100000).",
  };
  for (const char* goal : goals) {
    SCOPED_TRACE(goal);
    std::string answer = Ask(sys, goal);
    EXPECT_EQ(answer.substr(answer.size() - 4), "yes\n");
    EXPECT_LT(sys.envs.Peak(), 20);
    EXPECT_LT(sys.trail.Peak(), 20);
  }
  // The list is data: its cells stay, the frames that walk it do not.
  EXPECT_EQ(Ask(sys, "?- painted(4000)."), "yes\n");
  EXPECT_LT(sys.envs.Peak(), 4100);
}

const char* const kBuilders =
    "app([], L, L).\n"
    "app([H|T], L, [H|R]) :- app(T, L, R).\n"
    "nrev([], []).\n"
    "nrev([H|T], R) :- nrev(T, RT), app(RT, [H], R).\n"
    "colour(red). colour(green). colour(blue).\n"
    "in(X, [X|_]).\n"
    "in(X, [_|T]) :- in(X, T).\n"
    // The result thrown away.
    "drop(0) :- !.\n"
    "drop(N) :- nrev([1,2,3,4], _), M is N - 1, drop(M).\n"
    // The result used after the call.
    "use(0) :- !.\n"
    "use(N) :- nrev([1,2,3,4], R), R = [4|_], M is N - 1, use(M).\n"
    // A choice point alive during the call, then failed back into and cut.
    "pick(0) :- !.\n"
    "pick(N) :- colour(C), nrev([a,b,C], R), C = green, !, R = [green|_], M is N - 1, pick(M).\n"
    // A choice point in the result, cut once a later element passes.
    "scan(0) :- !.\n"
    "scan(N) :- nrev([1,2,3,4], R), in(X, R), X < 3, !, M is N - 1, scan(M).\n"
    // What every round built stays in the list that is passed on.
    "gather(0, L, L) :- !.\n"
    "gather(N, A, L) :- nrev([N, x], [_, Y]), M is N - 1, gather(M, [Y|A], L).\n"
    "len([], N, N).\n"
    "len([_|T], A, N) :- B is A + 1, len(T, B, N).\n"
    "last([X], X) :- !.\n"
    "last([_|T], X) :- last(T, X).\n";

TEST(PrologFrameReuse, LoopsThatBuildStructuresKeepAFixedNumberOfEnvironments) {
  PrologSystem sys(zavo::kEditorStackSize, zavo::kEditorStackSize);
  sys.SetStackLimits(zavo::kEditorTrailLimit, zavo::kEditorFrameLimit);
  ConsultText(sys, kBuilders);
  using zavo::test::Case;
  const Case cases[] = {
      {"?- drop(100000).", "yes\n"},
      {"?- use(100000).", "yes\n"},
      {"?- pick(100000).", "yes\n"},
      {"?- scan(100000).", "yes\n"},
      // A choice point under the whole loop, taken up again after it.
      {"?- colour(C), use(100000), C = green, !.", "C = green\nyes\n"},
  };
  // Each round of nrev of four elements leaves ten environments that only
  // hold each other: a million for a loop of 100 000 rounds.
  const int bound = 2 * zavo::EnvStore::kCollectMin + 100;
  int usePeak = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.goal);
    const int before = sys.envs.Collections();
    EXPECT_EQ(Ask(sys, c.goal), c.answer);
    EXPECT_LT(sys.envs.Peak(), bound);
    EXPECT_LT(sys.trail.Peak(), 20);
    EXPECT_GT(sys.envs.Collections(), before);
    if (c.goal == cases[1].goal) usePeak = sys.envs.Peak();
  }
  // The loop ten times shorter reaches the same peak, give or take a round.
  ASSERT_EQ(Ask(sys, "?- use(10000)."), "yes\n");
  EXPECT_LE(usePeak, sys.envs.Peak() + 20);
}

TEST(PrologFrameReuse, WhatLoopsGatherSurvivesTheEnvironmentsGivenBack) {
  PrologSystem sys(zavo::kEditorStackSize, zavo::kEditorStackSize);
  sys.SetStackLimits(zavo::kEditorTrailLimit, zavo::kEditorFrameLimit);
  ConsultText(sys, kBuilders);
  // 20 000 rounds keep one environment of each in the list: the looks at
  // what is reached space out as the living ones grow.
  std::string answer = Ask(sys, "?- gather(20000, [], L), len(L, 0, N), last(L, X), !.");
  EXPECT_EQ(answer.substr(0, 19), "L = [ 1 , 2 , 3 , 4");
  const std::string end = "\nN = 20000\nX = 20000\nyes\n";
  ASSERT_GT(answer.size(), end.size());
  EXPECT_EQ(answer.substr(answer.size() - end.size()), end) << answer.substr(answer.size() - 200);
  EXPECT_GT(sys.envs.Collections(), 0);
  EXPECT_LT(sys.envs.Collections(), 20);
}

// A term without variables is shared by the bindings made to it without
// holding the environment it was read in: it is followed, unified and
// printed through them after that environment and thousands made since in
// its place are given back, each as its call ends.
TEST(PrologFrameReuse, TermsWithoutVariablesOutliveTheirEnvironments) {
  PrologSystem sys(10000, 10000);
  ConsultText(sys,
              "pair(p(a, [1, 2], 3)).\n"
              "hold(X) :- pair(X).\n"
              "relay(X, Y) :- Y = X.\n"
              "fresh(_).\n"
              "pass(0, X, X) :- !.\n"
              "pass(N, X, Y) :- M is N - 1, fresh(Z), relay(X, Z), pass(M, Z, Y).\n");
  EXPECT_EQ(Ask(sys, "?- hold(X), pass(5000, X, Y), Y = p(A, [B | T], C), hold(Y)."),
            "X = p(a,[ 1 , 2 ],3)\nY = p(a,[ 1 , 2 ],3)\nA = a\nB = 1\n"
            "T = [ 2 ]\nC = 3\nyes\n");
  EXPECT_LT(sys.envs.Peak(), 20);
}

TEST(PrologFrameReuse, OpenChoicePointsGrowTheStacksUpToTheirLimits) {
  PrologSystem fixed(10000, 10000);
  ConsultText(fixed, kLoops);
  EXPECT_EQ(Ask(fixed, "?- keep(20000), !."), "Prolog stack overflow\nno\n");
  EXPECT_EQ(fixed.stack.Capacity(), 10500);

  PrologSystem growing(10000, 10000);
  growing.SetStackLimits(100000, 100000);
  ConsultText(growing, kLoops);
  EXPECT_EQ(Ask(growing, "?- keep(20000), !."), "yes\n");
  EXPECT_GT(growing.envs.Peak(), 20000);
  EXPECT_GT(growing.stack.Capacity(), 20000);
  EXPECT_LE(growing.stack.Capacity(), 100000);
  // Past the limit the query ends as a stack overflow, and the system goes on.
  EXPECT_EQ(Ask(growing, "?- keep(200000), !."), "Prolog stack overflow\nno\n");
  EXPECT_EQ(Ask(growing, "?- count(0, 10)."), "yes\n");
}

}  // namespace
