// Clause heads whose variables recur (in two arguments, or inside a
// structure of another argument), and the choice of clauses by the kind,
// name and arity of a goal's first argument: the same answers, with unbound
// variables shown by the same frames, whether every frame is kept (the debug
// flag on) or frames are given back.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "prolog_test_support.h"

namespace {

using zavo::test::Ask;
using zavo::test::ConsultText;
using zavo::test::Case;

// Asks the goal with every frame kept (its trace thrown away), then with
// frames given back; both answer as the case says and leave nothing behind.
void ExpectBothWays(PrologSystem& sys, const Case& c) {
  SCOPED_TRACE(c.goal);
  std::ostream nowhere(nullptr);
  std::ostream* log = sys.log;
  sys.log = &nowhere;
  sys.debug = 1;
  EXPECT_EQ(Ask(sys, c.goal), c.answer);
  sys.debug = 0;
  sys.log = log;
  EXPECT_EQ(Ask(sys, c.goal), c.answer);
  EXPECT_EQ(sys.stack.Count(), 0);
  EXPECT_EQ(sys.trail.Count(), 0);
  EXPECT_EQ(sys.envs.Count(), 0);
}

TEST(PrologHeads, RecurringVariablesBindOnceAndAgreeEverywhere) {
  PrologSystem sys(10000, 10000);
  ConsultText(sys,
              "f(X, X).\n"
              "g(X, g(X)).\n"
              "h(g(Y), A, A, Y).\n"
              "k(A, g(Y), Y, A).\n"
              "m([X | Y], Y, X).\n"
              "same(X, Y, X, Y).\n"
              "u(A, B) :- f(A, B).\n"
              "u(A, B) :- g(A, B).\n");
  const Case cases[] = {
      {"?- f(A, B).", "A = X_1\nB = X_1\nyes\n"},
      {"?- f(a, Z).", "Z = a\nyes\n"},
      {"?- f(a, b).", "no\n"},
      {"?- f(g(X), g(Y)).", "X = ???\nY = X_0\nyes\n"},
      {"?- f(X, f(X)), write(done).", "done X = f(...)\nyes\n"},
      {"?- g(Q, R).", "Q = X_1\nR = g(X_1)\nyes\n"},
      {"?- g(a, W).", "W = g(a)\nyes\n"},
      {"?- g(W, g(b)).", "W = b\nyes\n"},
      {"?- g(a, g(b)).", "no\n"},
      {"?- X = f(Y), g(Y, X).", "no\n"},
      {"?- h(V, V, Z, Z).", "V = g(g(...))\nZ = g(g(...))\nyes\n"},
      {"?- h(g(1), B, C, D).", "B = A_1\nC = A_1\nD = 1\nyes\n"},
      {"?- k(V, V, 5, g(W)).", "V = g(5)\nW = 5\nyes\n"},
      {"?- k(Z, g(1), Q, Z).", "Z = A_1\nQ = 1\nyes\n"},
      {"?- k(g(2), g(Y), Y, g(3)).", "no\n"},
      {"?- m(L, [b, c], a).", "L = [ a , b , c ]\nyes\n"},
      {"?- m([p, q], T, H).", "T = [ q ]\nH = p\nyes\n"},
      {"?- same(A, B, B, A).", "A = Y_1\nB = Y_1\nyes\n"},
      {"?- same(1, B, C, 2).", "B = 2\nC = 1\nyes\n"},
      {"?- u(1, Z).", "Z = 1\nZ = g(1)\nyes\n"},
      {"?- f(X, Y), f(Y, Z), Z = 3.", "X = 3\nY = 3\nZ = 3\nyes\n"},
  };
  for (const Case& c : cases) ExpectBothWays(sys, c);
}

// The first occurrence of a variable in a head, alone or in a compound of
// such (a list cell [A | B]), takes what the goal holds there: a value an
// arithmetic step made, a chain of variables, the anonymous variable, an
// unbound variable, which joins it instead.
TEST(PrologHeads, FirstOccurrencesTakeWhatTheGoalHolds) {
  PrologSystem sys(10000, 10000);
  ConsultText(sys,
              "pair([A | B], A, B).\n"
              "wrap(f(X, Y), X, Y).\n"
              "twice(g(X, X), X).\n");
  const Case cases[] = {
      {"?- X is 7 - 2, pair(L, X, [X]).", "X = 5\nL = [ 5 , 5 ]\nyes\n"},
      {"?- X is 1.5 * 2, pair([X | T], H, T2).", "X = 3\nT = B_1\nH = 3\nT2 = B_1\nyes\n"},
      {"?- A = B, B = C, pair([A | z], H, R), C = q.",
       "A = q\nB = q\nC = q\nH = q\nR = z\nyes\n"},
      {"?- pair([_ | tail], H, R).", "H = A_1\nR = tail\nyes\n"},
      {"?- pair(L, H, T), H = 1, T = [].", "L = [ 1 ]\nH = 1\nT = []\nyes\n"},
      {"?- wrap(W, 1, 2).", "W = f(1,2)\nyes\n"},
      {"?- wrap(f(a, B), A, b).", "B = b\nA = a\nyes\n"},
      {"?- X is 4, wrap(f(X, X), P, Q).", "X = 4\nP = 4\nQ = 4\nyes\n"},
      {"?- wrap(f(P, Q), Q, P).", "P = Y_1\nQ = Y_1\nyes\n"},
      {"?- twice(g(1, Y), Z).", "Y = 1\nZ = 1\nyes\n"},
      {"?- twice(W, 3).", "W = g(3,3)\nyes\n"},
      {"?- twice(g(A, B), C), C = 2.", "A = 2\nB = 2\nC = 2\nyes\n"},
      {"?- twice(g(1, 2), Z).", "no\n"},
  };
  for (const Case& c : cases) ExpectBothWays(sys, c);
}

// A variable of a head whose first occurrence the walk skipped (its goal
// took the whole structure) or met already, reached again through a binding,
// is unified as any bound variable is: the head's term bound to a goal's
// variable, and another clause's head met through the bindings of the goal.
TEST(PrologHeads, VariablesReachedThroughBindingsAreNotTakenForFreshOnes) {
  PrologSystem sys(10000, 10000);
  ConsultText(sys,
              "app([], L, L).\n"
              "app([H | T], L, [R]) :- app(T, L, R).\n"
              "p(f(Y), f(a), Z, Z).\n"
              "s(f(Y), Z, Z, Y).\n");
  const Case cases[] = {
      {"?- app(X, Y, L), app([], L, L), X = [a], !.", "X = [ a ]\nY = L_2\nL = [ L_2 ]\nyes\n"},
      {"?- app(X, Y, L), app([], L, L), X = [a, b], !.", "X = [ a , b ]\nY = L_3\nL = [ [ L_3 ] ]\nyes\n"},
      {"?- p(G, G, G, f(b)).", "no\n"},
      {"?- p(G, G, G, f(a)).", "G = f(a)\nyes\n"},
      {"?- s(G, G, f(c), W).", "G = f(c)\nW = c\nyes\n"},
      {"?- s(G, G, f(c), d).", "no\n"},
  };
  for (const Case& c : cases) ExpectBothWays(sys, c);
}

// Compounds of a head that mix first occurrences with atoms, numbers,
// recurring and anonymous variables and deeper structures, met by goals
// whose arguments are bound, unbound, or bound during the same unification
// to terms of the head itself.
TEST(PrologHeads, MixedCompoundsBindLikeTheWholeWalk) {
  PrologSystem sys(10000, 10000);
  ConsultText(sys,
              "q(f(A, _, b, A), A).\n"
              "r([x | T], T).\n"
              "n(g(h(X), X, Y), Y).\n"
              "t(f(A, B), f(C, A), B, C).\n"
              "v(f(A), A, g(A, B), B).\n"
              "w(p(1, Z, 2.5), Z, k).\n");
  const Case cases[] = {
      {"?- q(f(1, 2, b, 1), R).", "R = 1\nyes\n"},
      {"?- q(f(1, 2, b, 3), R).", "no\n"},
      {"?- q(f(P, Q, b, c), P).", "P = c\nQ = ???\nyes\n"},
      {"?- q(F, z).", "F = f(z,_,b,z)\nyes\n"},
      {"?- q(f(V, _, W, V), V), W = b.", "V = A_1\nW = b\nyes\n"},
      {"?- r([x, y, z], T).", "T = [ y , z ]\nyes\n"},
      {"?- r([y], T).", "no\n"},
      {"?- r(L, [e]).", "L = [ x , e ]\nyes\n"},
      {"?- n(g(h(1), 1, 2), Y).", "Y = 2\nyes\n"},
      {"?- n(g(H, 4, Q), 5).", "H = h(4)\nQ = 5\nyes\n"},
      {"?- n(g(h(U), 3, U), W).", "U = 3\nW = 3\nyes\n"},
      {"?- n(g(_, 1, 2), Y).", "Y = 2\nyes\n"},
      {"?- n(g(k(1), 1, 2), Y).", "no\n"},
      {"?- n(g(h, 1, 2), Y).", "no\n"},
      {"?- n(g(h(1, 2), 1, 2), Y).", "no\n"},
      {"?- A = h(B), B = 6, n(g(A, 6, 7), C).", "A = h(6)\nB = 6\nC = 7\nyes\n"},
      {"?- t(G, G, P, Q).", "G = f(C_1,C_1)\nP = C_1\nQ = C_1\nyes\n"},
      {"?- t(G, G, 1, 2).", "no\n"},
      {"?- t(G, G, 1, 1).", "G = f(1,1)\nyes\n"},
      {"?- t(f(1, 2), f(3, 1), B, C).", "B = 2\nC = 3\nyes\n"},
      {"?- t(f(1, 2), f(3, 4), B, C).", "no\n"},
      {"?- v(G, G, H, H).", "G = f(f(...))\nH = g(f(...),g(f(...),...))\nyes\n"},
      {"?- v(F, 7, g(S, 8), T).", "F = f(7)\nS = 7\nT = 8\nyes\n"},
      {"?- X is 3 - 2, w(p(X, a, Y), Z, K).", "X = 1\nY = 2.5\nZ = a\nK = k\nyes\n"},
      {"?- w(p(1.0, M, 2.5), n, k).", "M = n\nyes\n"},
      {"?- w(p(2, M, 2.5), n, k).", "no\n"},
      {"?- w(W, Z, Z).", "W = p(1,k,2.5)\nZ = k\nyes\n"},
  };
  for (const Case& c : cases) ExpectBothWays(sys, c);
}

TEST(PrologHeads, TheFirstArgumentPicksTheClausesOfItsKindNameAndArity) {
  PrologSystem sys(10000, 10000);
  ConsultText(sys,
              "col(red, 1).\n"
              "col(green, 2).\n"
              "col(1, one).\n"
              "col(2.5, two).\n"
              "col(f(a), fa).\n"
              "col(f(a, b), fab).\n"
              "col([], nil).\n"
              "col([x | _], cons).\n"
              "col(X, any(X)).\n"
              "col(red, 3).\n"
              "all(A) :- col(A, B), write(B), nl, fail.\n"
              "all(_).\n"
              "only(A, B) :- col(A, B), !.\n");
  const Case cases[] = {
      {"?- all(red).", "1 \nany(red) \n3 \nyes\n"},
      {"?- all(green).", "2 \nany(green) \nyes\n"},
      {"?- all(blue).", "any(blue) \nyes\n"},
      {"?- all(1).", "one \nany(1) \nyes\n"},
      {"?- all(2.5).", "two \nany(2.5) \nyes\n"},
      {"?- all(3).", "any(3) \nyes\n"},
      {"?- all(f(a)).", "fa \nany(f(a)) \nyes\n"},
      {"?- all(f(Y)).", "fa \nany(f(Y_0)) \nY = ???\nyes\n"},
      {"?- all(f(a, B)).", "fab \nany(f(a,B_0)) \nB = ???\nyes\n"},
      {"?- all(f(a, b, c)).", "any(f(a,b,c)) \nyes\n"},
      {"?- all(g(a)).", "any(g(a)) \nyes\n"},
      {"?- all([]).", "nil \nany([]) \nyes\n"},
      {"?- all([x, y]).", "cons \nany([ x , y ]) \nyes\n"},
      {"?- all([y]).", "any([ y ]) \nyes\n"},
      {"?- all(A).", "1 \n2 \none \ntwo \nfa \nfab \nnil \ncons \nany(X_2) \n3 \nA = ???\nyes\n"},
      {"?- X = green, Y = X, all(Y).", "2 \nany(green) \nX = green\nY = green\nyes\n"},
      {"?- X is 5 / 2, all(X).", "two \nany(2.5) \nX = 2.5\nyes\n"},
      {"?- only(red, B).", "B = 1\nyes\n"},
      {"?- only(blue, B).", "B = any(blue)\nyes\n"},
      {"?- only(f(a, b), B).", "B = fab\nyes\n"},
      {"?- col(red, 3).", "yes\n"},
      {"?- col(f(b), fa).", "no\n"},
  };
  for (const Case& c : cases) ExpectBothWays(sys, c);
}

}  // namespace
