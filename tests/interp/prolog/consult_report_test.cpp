// Consulting skips every clause it cannot read, says where and why, and reads
// on after the clause's full stop.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "common/temp_dir.h"
#include "foundation/user_break.h"
#include "prolog_test_support.h"

namespace {

using zavo::test::Ask;
using zavo::test::RecordingHost;

// n comma-separated texts made by `item` from 1 to n.
template <class Item>
std::string Joined(int n, Item item) {
  std::string s;
  for (int i = 1; i <= n; ++i) s += (i > 1 ? ", " : "") + item(i);
  return s;
}

std::string Variables(int n) {
  return Joined(n, [](int i) { return "V" + std::to_string(i); });
}
std::string Goals(int n) {
  return Joined(n, [](int i) { return "g(" + std::to_string(i) + ")"; });
}
std::string Numbers(int n) {
  return Joined(n, [](int i) { return std::to_string(i); });
}

zavo::ConsultReport ConsultText(PrologSystem& sys, const std::string& text) {
  std::istringstream in(text);
  return sys.Consult(in, nullptr);
}

// The clause between "before." and "after." cannot be read: it is reported
// with the line at which reading stopped and the reason, and "after." is
// still read.
TEST(PrologConsultReport, EachLimitAndErrorIsReportedAndTheRestIsRead) {
  const std::string longName(150, 'k');
  const struct {
    std::string clause;
    int line;
    std::string reason;
  } cases[] = {
      {"fam(" + Variables(21) + ").", 2, "more than 20 variables in a clause"},
      {"q :- " + Goals(100) + ".", 2, "more than 99 goals in a body"},
      {"l([" + Numbers(101) + "]).", 2, "more than 100 elements in a list"},
      {"f(" + Numbers(101) + ").", 2, "more than 100 arguments in a compound term"},
      {"n(" + longName + ").", 2, "token too long"},
      {"d :- " + std::string(101, '(') + "a" + std::string(101, ')') + ".", 2,
       "terms nested more than 100 deep"},
      {"colour(blue.", 2, "syntax error at '.'"},
      {"e :- a = b = c.", 2, "operator priority clash"},
      {"3.", 2, "a clause must be an atom or a compound term"},
      {"m :- a\nb.", 3, "syntax error at 'b'"},
      {"w :- \n  x,\n  (y ; z.", 4, "syntax error at '.'"},
      {"big(1e999).", 2, "number out of range: '1E999'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clause);
    PrologSystem sys(1000, 1000);
    zavo::ConsultReport report = ConsultText(sys, "before.\n" + c.clause + "\nafter.\n");
    EXPECT_EQ(report.clauses, 2);
    ASSERT_EQ(report.skipped.size(), 1u);
    EXPECT_EQ(report.skipped[0].line, c.line);
    EXPECT_EQ(report.skipped[0].reason, c.reason);
    EXPECT_EQ(Ask(sys, "?- before, after."), "yes\n");
  }
}

// Clauses right at the limits are read.
TEST(PrologConsultReport, ClausesAtTheLimitsAreRead) {
  PrologSystem sys(1000, 1000);
  zavo::ConsultReport report =
      ConsultText(sys, "fam(" + Variables(20) + ").\n" + "q :- " + Goals(99) + ".\n" + "l([" +
                           Numbers(100) + "]).\n" + "f(" + Numbers(100) + ").\n" + "g(_).\n");
  EXPECT_EQ(report.clauses, 5);
  EXPECT_TRUE(report.skipped.empty());
  EXPECT_EQ(Ask(sys, "?- q, l([1, 2 | _])."), "yes\n");
}

// Several wrong clauses are all reported; the end of the text inside a clause
// or inside a comment is one more.
TEST(PrologConsultReport, EveryWrongClauseIsReported) {
  PrologSystem sys(1000, 1000);
  zavo::ConsultReport report = ConsultText(sys,
                                           "a(1).\n"
                                           "a(2.\n"
                                           "a(3).\n"
                                           "a(4) :- .\n"
                                           "a(5).\n"
                                           "a(6) :- a(\n");
  EXPECT_EQ(report.clauses, 3);
  ASSERT_EQ(report.skipped.size(), 3u);
  EXPECT_EQ(report.skipped[0].line, 2);
  EXPECT_EQ(report.skipped[1].line, 4);
  EXPECT_EQ(report.skipped[1].reason, "syntax error at '.'");
  EXPECT_EQ(report.skipped[2].reason, "the text ends inside a clause");
  EXPECT_EQ(Ask(sys, "?- a(X)."), "X = 1\nX = 3\nX = 5\nyes\n");

  PrologSystem other(1000, 1000);
  report = ConsultText(other, "b.\n/* never closed\nc.\n");
  EXPECT_EQ(report.clauses, 1);
  ASSERT_EQ(report.skipped.size(), 1u);
  EXPECT_EQ(report.skipped[0].reason, "a comment is not closed at the end of the text");
}

// consult/1 shows each report with the file name and line on the host and in
// the log, keeps the clauses it read, and fails when it skipped any.
TEST(PrologConsultReport, ConsultTellsTheHostAndTheLogAndFails) {
  zavo::test::TempDir dir;
  {
    std::ofstream fam(dir / "fam.pro");
    fam << "parent(tom, bob).\n"
        << "grand(" << Variables(21) << ").\n"
        << "parent(bob, ann).\n";
    std::ofstream good(dir / "good.pro");
    good << "likes(ann, tea).\n";
  }
  PrologSystem sys(1000, 1000);
  RecordingHost host(1, dir.path());
  sys.host = &host;
  std::ostringstream log;
  sys.log = &log;
  EXPECT_EQ(Ask(sys, "?- consult(fam)."), "no\n");
  EXPECT_EQ(host.Joined(), "name = fam\nfam.pro:2: more than 20 variables in a clause\n");
  EXPECT_EQ(log.str(), "fam.pro:2: more than 20 variables in a clause\n");
  EXPECT_EQ(Ask(sys, "?- parent(X, Y)."), "X = tom\nY = bob\nX = bob\nY = ann\nyes\n");
  host.outputs.clear();
  EXPECT_EQ(Ask(sys, "?- consult(good)."), "yes\n");
  EXPECT_EQ(host.Joined(), "name = good\n");
  sys.host = nullptr;
}

// A clause whose head names a built-in predicate, of any arity, would never be
// tried: a goal of that name runs the built-in. It is reported at its first
// line and left out; the clauses around it are read.
TEST(PrologConsultReport, AClauseOnABuiltinsNameIsReportedAndLeftOut) {
  const struct {
    const char* clause;
    const char* reason;
  } cases[] = {
      {"mem(X, [X | _]).", "mem/2 is a built-in; the clause is not used"},
      {"mem(a, b, c).", "mem/3 is a built-in; the clause is not used"},
      {"nl.", "nl/0 is a built-in; the clause is not used"},
      {"write(X) :- nl.", "write/1 is a built-in; the clause is not used"},
      {"list([_ | T]) :-\n  list(T).", "list/1 is a built-in; the clause is not used"},
      {"X = X.", "=/2 is a built-in; the clause is not used"},
      {"is(X, Y) :- X = Y.", "is/2 is a built-in; the clause is not used"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clause);
    PrologSystem sys(1000, 1000);
    zavo::ConsultReport report = ConsultText(sys, std::string("before.\n") + c.clause + "\nafter.\n");
    EXPECT_EQ(report.clauses, 2);
    ASSERT_EQ(report.skipped.size(), 1u);
    EXPECT_EQ(report.skipped[0].line, 2);
    EXPECT_EQ(report.skipped[0].reason, c.reason);
    EXPECT_EQ(Ask(sys, "?- list."), "before.\nafter.\nyes\n");
  }
  // Operators without a built-in meaning name clauses like any other name.
  PrologSystem sys(1000, 1000);
  zavo::ConsultReport report = ConsultText(sys, "X == X.\nnot(G) :- G, !, fail.\n");
  EXPECT_EQ(report.clauses, 2);
  EXPECT_TRUE(report.skipped.empty());
}

// The consult of a family file whose author wrote his own mem/2, list/1 and
// write/1 says which clauses are not used, where, and reads the rest.
TEST(PrologConsultReport, ConsultNamesTheClausesOnBuiltinsAndReadsOn) {
  PrologSystem sys(1000, 1000);
  RecordingHost host(1, zavo::test::DataPath("interp/prolog/consult"));
  sys.host = &host;
  std::ostringstream log;
  sys.log = &log;
  EXPECT_EQ(Ask(sys, "?- consult(fam)."), "no\n");
  const std::string reports =
      "fam.pro:4: mem/2 is a built-in; the clause is not used\n"
      "fam.pro:5: mem/2 is a built-in; the clause is not used\n"
      "fam.pro:6: list/1 is a built-in; the clause is not used\n"
      "fam.pro:7: list/1 is a built-in; the clause is not used\n"
      "fam.pro:8: write/1 is a built-in; the clause is not used\n";
  EXPECT_EQ(host.Joined(), "name = fam\n" + reports);
  EXPECT_EQ(log.str(), reports);
  EXPECT_EQ(Ask(sys, "?- ancestor(tom, X)."), "X = bob\nX = ann\nX = joe\nyes\n");
  sys.host = nullptr;
}

// A user break stops a consult: what was read stays, and the report says it
// was stopped.
TEST(PrologConsultReport, AUserBreakStopsTheConsult) {
  PrologSystem sys(1000, 1000);
  zavo::SetBreakSource([] { return true; });
  zavo::ConsultReport report = ConsultText(sys, "a.\nb.\nc.\n");
  zavo::SetBreakSource({});
  EXPECT_EQ(report.clauses, 0);
  ASSERT_EQ(report.skipped.size(), 1u);
  EXPECT_EQ(report.skipped[0].line, 1);
  EXPECT_EQ(report.skipped[0].reason, "consult stopped by the user");
  report = ConsultText(sys, "a.\nb.\nc.\n");
  EXPECT_EQ(report.clauses, 3);
  EXPECT_TRUE(report.skipped.empty());
}

// A break while a long program is consulted (200 000 clauses, each naming
// atoms of its own) stops the reading within moments; the clauses read before
// it stay, the consult names the line where it stopped and fails, and the
// clause of that line and those after it are not stored.
TEST(PrologConsultReport, AUserBreakStopsTheConsultOfALongProgram) {
  constexpr int kClauses = 200000;
  zavo::test::TempDir dir;
  std::string text;
  for (int i = 1; i <= kClauses; ++i) {
    text += "item(" + std::to_string(i) + ", name_" + std::to_string(i) + ").\n";
  }
  zavo::test::WriteFile(dir.path() / "big.pro", text);
  PrologSystem sys(1000, 1000);
  RecordingHost host(1, dir.path());
  sys.host = &host;
  std::ostringstream log;
  sys.log = &log;
  // The user presses the key a moment after the reading began: the source
  // says yes from its third question on.
  int asked = 0;
  zavo::SetBreakSource([&asked] { return ++asked >= 3; });
  const std::string answer = Ask(sys, "?- consult(big).");
  zavo::SetBreakSource({});
  EXPECT_EQ(answer, "no\n");
  const std::string said = host.Joined();
  const std::string prefix = "name = big\nbig.pro:";
  const std::string suffix = ": consult stopped by the user\n";
  ASSERT_EQ(said.rfind(prefix, 0), 0u) << said;
  ASSERT_GT(said.size(), prefix.size() + suffix.size());
  ASSERT_EQ(said.substr(said.size() - suffix.size()), suffix) << said;
  const int line = std::stoi(said.substr(prefix.size()));
  EXPECT_GT(line, 1);
  EXPECT_LT(line, kClauses / 2);
  const std::string read = std::to_string(line - 1);
  EXPECT_EQ(Ask(sys, "?- item(1, X)."), "X = name_1\nyes\n");
  EXPECT_EQ(Ask(sys, "?- item(" + read + ", X)."), "X = name_" + read + "\nyes\n");
  EXPECT_EQ(Ask(sys, "?- item(" + std::to_string(line) + ", X)."), "no\n");
  std::ostringstream listing;
  sys.ListRules(listing);
  const std::string all = listing.str();
  EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), line - 1);
  sys.host = nullptr;
}

}  // namespace
