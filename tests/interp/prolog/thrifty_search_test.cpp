// The search that gives back frames no backtracking can reach answers as the
// traced search, which keeps every frame: the same solutions, in the same
// order, with unbound variables shown by the same frame numbers.

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <sstream>
#include <string>

#include "prolog_test_support.h"

namespace {

using zavo::test::Ask;
using zavo::test::AskBothWays;
using zavo::test::BothWays;
using zavo::test::ConsultText;


// Each goal answers the same with frames kept and given back, and the same
// again when asked a second time (when a clause remembered by the first
// search is taken).
void ExpectSameBothWaysAndAgain(PrologSystem& sys, std::initializer_list<const char*> goals) {
  for (const char* goal : goals) {
    SCOPED_TRACE(goal);
    BothWays first = AskBothWays(sys, goal);
    EXPECT_EQ(first.thrifty, first.kept);
    EXPECT_EQ(Ask(sys, goal), first.thrifty);
  }
}

const char* const kProgram =
    "app([], L, L).\n"
    "app([H | T], L, [H | R]) :- app(T, L, R).\n"
    "mem(X, [X | _]).\n"
    "mem(X, [_ | T]) :- mem(X, T).\n"
    "len([], 0).\n"
    "len([_ | T], N) :- len(T, M), N is M + 1.\n"
    "lena([], A, A).\n"
    "lena([_ | T], A, N) :- B is A + 1, lena(T, B, N).\n"
    "count(N, N) :- !.\n"
    "count(I, N) :- I1 is I + 1, count(I1, N).\n"
    "upto(N, N, [N]) :- !.\n"
    "upto(I, N, [I | T]) :- J is I + 1, upto(J, N, T).\n"
    "colour(red). colour(green). colour(blue).\n"
    "pair(X, Y) :- colour(X), colour(Y).\n"
    "first(X) :- colour(X), !.\n"
    "notfirst(X) :- colour(X), X = green, !.\n"
    "nested(X, Y) :- colour(X), first(Y).\n"
    "cutfail(X) :- colour(X), X = blue, !, fail.\n"
    "cutfail(none).\n"
    "max(X, Y, X) :- X >= Y, !.\n"
    "max(_, Y, Y).\n"
    "call1(G) :- G.\n"
    "twice(G) :- G, G.\n"
    "lastvar(G) :- colour(_), G.\n"
    "free(X, Y, f(X, Z, Y, Z)).\n"
    "deep(0, Z, Z) :- !.\n"
    "deep(N, Z, g(T)) :- M is N - 1, deep(M, Z, T).\n"
    "pass(X, X).\n"
    "chain(0, L, L) :- !.\n"
    "chain(K, L, R) :- J is K - 1, pass(L, M), chain(J, M, R).\n"
    "sel(X, [X | T], T).\n"
    "sel(X, [H | T], [H | R]) :- sel(X, T, R).\n"
    "perm([], []).\n"
    "perm(L, [H | T]) :- sel(H, L, R), perm(R, T).\n"
    "loop(0) :- !.\n"
    "loop(N) :- colour(C), C = blue, M is N - 1, loop(M).\n"
    "inner(X) :- colour(X), X = green.\n"
    "outer(X, Y) :- inner(X), !, colour(Y).\n"
    "local :- G = (!, fail), G.\n"
    "local.\n"
    "once(G) :- G, !.\n";

TEST(PrologThriftySearch, AnswersAsTheSearchThatKeepsEveryFrame) {
  PrologSystem sys(20000, 20000);
  ConsultText(sys, kProgram);
  const char* const goals[] = {
      "?- app(X, Y, [a, b, c]).",
      "?- app(X, [c], [a, b, c]).",
      "?- mem(X, [a, b, c]), mem(Y, [X, d]).",
      "?- len([a, b, c, d], N).",
      "?- lena([a, b, c], 0, N).",
      "?- count(0, 500).",
      "?- upto(1, 5, L).",
      "?- pair(X, Y).",
      "?- first(X).",
      "?- notfirst(X).",
      "?- nested(X, Y).",
      "?- cutfail(X).",
      "?- max(3, 5, M).",
      "?- max(7, 5, M).",
      "?- call1(colour(X)).",
      "?- twice(colour(X)).",
      "?- lastvar(colour(X)).",
      "?- free(A, B, T).",
      "?- free(1, B, T), colour(B).",
      "?- deep(5, Z, T).",
      "?- deep(3, Z, T), Z = end.",
      "?- chain(50, L, R).",
      "?- perm([1, 2, 3], P).",
      "?- loop(3).",
      "?- outer(X, Y).",
      "?- local.",
      "?- once(mem(X, [p, q])).",
      "?- X = f(Y), app([Y], Z, W).",
      "?- app(X, Y, Z), !.",
      "?- mem(X, [a | T]), !, app(T, [X], R).",
      "?- G = mem(X, [1, 2]), G, Y is X * 10.",
      "?- colour(X), Y = X, !, colour(Z).",
      "?- undefined(X).",
  };
  for (const char* goal : goals) {
    SCOPED_TRACE(goal);
    BothWays answers = AskBothWays(sys, goal);
    EXPECT_EQ(answers.thrifty, answers.kept);
    EXPECT_EQ(sys.stack.Count(), 0);
    EXPECT_EQ(sys.trail.Count(), 0);
    EXPECT_EQ(sys.envs.Count(), 0);
  }
}

// A goal remembers the clause its last search found for a first argument of
// one name: a search with another name, with clauses added or taken out
// meanwhile, or with more clauses that match, finds what a full search finds.
TEST(PrologThriftySearch, AGoalsRememberedClauseFollowsTheClauseList) {
  PrologSystem sys(1000, 1000);
  ConsultText(sys,
              "p(a, 1).\n"
              "p(b, 2).\n"
              "p(a, 3).\n"
              "q(X, Y) :- p(X, Y).\n"
              "w(f(1), one).\n"
              "w(g(1), other).\n"
              "walk(X, Y) :- w(X, Y).\n");
  ExpectSameBothWaysAndAgain(sys, {"?- q(a, Y).", "?- q(b, Y).", "?- walk(f(Z), Y).", "?- walk(g(Z), Y)."});
  EXPECT_EQ(Ask(sys, "?- q(a, Y)."), "Y = 1\nY = 3\nyes\n");
  EXPECT_EQ(Ask(sys, "?- walk(f(Z), Y)."), "Z = 1\nY = one\nyes\n");
  ConsultText(sys, "w(f(2), two).\n");
  EXPECT_EQ(Ask(sys, "?- walk(f(Z), Y)."), "Z = 1\nY = one\nZ = 2\nY = two\nyes\n");
  sys.RemoveSource(nullptr);
  std::istringstream more("w(f(3), three).\n");
  sys.Consult(more, "more");
  EXPECT_EQ(Ask(sys, "?- walk(f(3), Y)."), "Y = three\nyes\n");
  sys.RemoveSource("more");
  EXPECT_EQ(Ask(sys, "?- walk(f(3), Y)."), "no\n");
}

// A goal that walks a list meets a compound first argument at every step and
// "[]" at the end: it remembers a clause for each, and both follow the clause
// list; an atom of another name, or a compound of another arity, is searched
// again. The last goal of each step calls its remembered clause in its
// caller's place, and a head that fails there backtracks as any other.
TEST(PrologThriftySearch, AGoalRemembersItsClauseForAnAtomAndACompoundApart) {
  PrologSystem sys(1000, 1000);
  ConsultText(sys,
              "ends([], done).\n"
              "ends(stop, stopped).\n"
              "ends([_ | T], R) :- ends(T, R).\n"
              "ends(f(X), X).\n"
              "ends(f(X, Y), X - Y).\n"
              "via(L, R) :- ends(L, R).\n");
  ExpectSameBothWaysAndAgain(sys, {"?- ends([a, b, c], R).", "?- ends([a, b | stop], R).", "?- ends([a | f(1)], R).",
                                   "?- ends([a | f(1, 2)], R).", "?- ends([a, b], stopped).", "?- via([a, b], done).",
                                   "?- ends(L, done), !.", "?- ends(3, R).", "?- via(f(2), R)."});
  EXPECT_EQ(Ask(sys, "?- ends([a, b, c], R)."), "R = done\nyes\n");
  EXPECT_EQ(Ask(sys, "?- ends([a, b | stop], R)."), "R = stopped\nyes\n");
  EXPECT_EQ(Ask(sys, "?- ends([a | f(1, 2)], R)."), "R = 1 - 2\nyes\n");
  EXPECT_EQ(Ask(sys, "?- ends([a, b], stopped)."), "no\n");
  ConsultText(sys, "ends([], again).\n");
  EXPECT_EQ(Ask(sys, "?- ends([a, b, c], R)."), "R = done\nR = again\nyes\n");
  EXPECT_EQ(Ask(sys, "?- via([a, b], again)."), "yes\n");
}

}  // namespace
