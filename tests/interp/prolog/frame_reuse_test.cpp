// Frames no backtracking can reach are given back: loops run in a fixed
// number of frames and trail entries however many calls they make, and the
// stacks grow with the choice points that stay open, up to their limits.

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
