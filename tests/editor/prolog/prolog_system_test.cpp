// The editor's Prolog system as set up for the document: consult reports on
// the console and in prolog.log, and stacks that hold long loops and lists.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "editor/modules/module_test_support.h"
#include "prolog_fixture.h"

namespace zavo::test {
namespace {

std::string TwentyOneVariables() {
  std::string s = "grand(";
  for (int i = 1; i <= 21; ++i) s += (i > 1 ? ", V" : "V") + std::to_string(i);
  return s + ").\n";
}

// A clause of system.pro that cannot be read is reported in prolog.log at
// the start, and on the console once it opens; the rest of the file is read.
TEST_F(PrologDocumentTest, StartReportsWhatSystemProCannotReadOnTheConsole) {
  TempDir library;
  std::filesystem::create_directories(library / "prolog");
  WriteFile(library / "prolog" / "system.pro",
            "ready(yes).\n" + TwentyOneVariables() + "qz_system.\nafter(yes).\n");
  driver.Request(81, library.path().c_str());
  fakes.system.messages.clear();
  driver.Request(80);
  EXPECT_TRUE(fakes.system.messages.empty());
  const std::string report = "system.pro:2: more than 20 variables in a clause\n";
  EXPECT_NE(ReadFile(dir / "prolog.log").find(report), std::string::npos);
  EXPECT_EQ(ConsoleText(), "");

  driver.Request(79);
  EXPECT_EQ(ConsoleText(), report);
  EXPECT_EQ(Type("?-ready(X), after(Y)."), "X = yes\nY = yes\nyes\n\n");
}

// consult/1 typed into the console reports on the console and in the log,
// and answers no.
TEST_F(PrologDocumentTest, ConsoleConsultReportsAndFails) {
  TempDir library;
  std::filesystem::create_directories(library / "prolog");
  WriteFile(library / "prolog" / "fam.pro", "parent(tom, bob).\n" + TwentyOneVariables() + "parent(bob, ann).\n");
  driver.Request(81, library.path().c_str());
  driver.Request(79);
  const std::string report = "fam.pro:2: more than 20 variables in a clause\n";
  EXPECT_EQ(Type("?-consult(fam)."), "%consult 1\nname = fam\n" + report + "no\n\n");
  EXPECT_NE(ReadFile(dir / "prolog.log").find(report), std::string::npos);
  EXPECT_EQ(Type("?-parent(bob, X)."), "X = ann\nyes\n\n");
}

// The document's stacks: a count to a million runs in a few frames, and a
// list of 100 000 elements, more than the stacks hold at the start, grows
// them.
TEST_F(PrologDocumentTest, DefaultStacksRunLongLoopsAndLists) {
  driver.Request(79);
  QZPrologSystem& prolog = editor->prolog;
  std::istringstream program(
      "count(N, N) :- !.\n"
      "count(I, N) :- I1 is I + 1, count(I1, N).\n"
      "numlist(N, N, [N]) :- !.\n"
      "numlist(I, N, [I | T]) :- I1 is I + 1, numlist(I1, N, T).\n"
      "sum([], S, S).\n"
      "sum([X | Xs], A, S) :- B is A + X, sum(Xs, B, S).\n"
      "total(S) :- numlist(1, 100000, L), sum(L, 0, S).\n");
  prolog.Consult(program, nullptr);
  EXPECT_EQ(Type("?-count(0, 1000000)."), "yes\n\n");
  EXPECT_LT(prolog.envs.Peak(), 10);
  EXPECT_EQ(Type("?-total(S)."), "S = 5.00005e+09\nyes\n\n");
  EXPECT_GT(prolog.envs.Peak(), zavo::kEditorStackSize);
  EXPECT_EQ(prolog.stack.Count(), 0);
}

}  // namespace
}  // namespace zavo::test
