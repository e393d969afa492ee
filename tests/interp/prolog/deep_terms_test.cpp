// Unification and arithmetic walk terms of any depth without recursion;
// printing stays bounded at its depth.

#include <gtest/gtest.h>

#include <string>

#include "prolog_test_support.h"

namespace {

using zavo::test::Ask;
using zavo::test::ConsultText;

// Terms 100 000 deep in their first argument, where a recursive walk would
// recurse at every level.
const char* const kDeep =
    "nest(0, a) :- !.\n"
    "nest(N, f(T, b)) :- M is N - 1, nest(M, T).\n"
    "sum(0, 0) :- !.\n"
    "sum(N, S + 1) :- M is N - 1, sum(M, S).\n"
    "prod(0, 1) :- !.\n"
    "prod(N, P * 1) :- M is N - 1, prod(M, P).\n"
    "same(N) :- nest(N, X), nest(N, Y), X = Y.\n"
    "differ(N) :- nest(N, X), nest(N, f(Y, c)), X = f(Y, c).\n"
    "bind(N) :- nest(N, X), nest(N, Y), X = f(Z, b), Y = f(Z, b).\n";

TEST(PrologDeepTerms, UnifyAndEvaluateAtAnyDepth) {
  PrologSystem sys(10000, 10000);
  sys.SetStackLimits(1000000, 1000000);
  ConsultText(sys, kDeep);
  EXPECT_EQ(Ask(sys, "?- same(100000)."), "yes\n");
  EXPECT_EQ(Ask(sys, "?- differ(100000)."), "no\n");
  EXPECT_EQ(Ask(sys, "?- bind(100000)."), "yes\n");
  // The values are right; the terms print up to the depth bound.
  const struct {
    const char* goal;
    const char* ends;
  } values[] = {
      {"?- sum(100000, S), X is S, !.", "\nX = 100000\nyes\n"},
      {"?- prod(100000, P), X is P + 1, !.", "\nX = 2\nyes\n"},
      {"?- sum(100000, S), S > 99999, S =:= 100000, !.", " + 1\nyes\n"},
  };
  for (const auto& v : values) {
    SCOPED_TRACE(v.goal);
    std::string answer = Ask(sys, v.goal);
    const std::string ends = v.ends;
    ASSERT_GE(answer.size(), ends.size());
    EXPECT_EQ(answer.substr(answer.size() - ends.size()), ends);
    EXPECT_NE(answer.find("..."), std::string::npos);
    EXPECT_LT(answer.size(), 20000u);
  }
}

}  // namespace
