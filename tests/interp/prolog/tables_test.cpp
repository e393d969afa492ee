/*
 * Checks the Prolog system's built-in tables: the order and kinds of the definitions a new system
 * starts with, operator lookup by name and kind, how Get and the Define calls add entries, that
 * lookups still return first definitions after the table grows to tens of thousands of names, and
 * how pairs of operators are ranked. Positions are 1-based entry numbers as EntryOf reports them,
 * so these tests fix the exact order in which the system fills its table.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "prolog_test_support.h"

namespace {

using zavo::test::EntryOf;

TEST(PrologTables, AFreshSystemHoldsTheTableAndNoClauses) {
  PrologSystem sys(10000, 10000);
  // 27 is the number of entries given an operator in the loop below: entries 1 to 20 plus 31 to
  // 37.
  EXPECT_EQ(sys.operators.Count(), 27);
  // The 49 names listed below: 37 entries up to the second "mod", then "." and "[]" (the list and
  // empty-list definitions checked at the end), then the 10 names from "write" to "mem".
  EXPECT_EQ(sys.definitions.Count(), 37 + 2 + 10);
  EXPECT_EQ(sys.rules.Count(), 0);

  std::vector<std::string> names;
  for (const DFunc& d : sys.definitions.All()) names.push_back(d.name.Text());
  const std::vector<std::string> expected = {
      ":-",   ":-",   "?-",   ";",    ",",    "=",         "is",   "<",     ">",
      "=<",   ">=",   "==",   "=\\=", "\\==", "=:=",       "+",    "-",     "*",
      "/",    "mod",  "sin",  "cos",  "tan",  "asin",      "acos", "atan",  "sqrt",
      "log",  "exp",  "pow",  "+",    "-",    "not",       "*",    "/",     "div",
      "mod",  ".",    "[]",   "write", "nl",  "fail",      "consult", "reconsult", "list",
      "debug", "undebug", "spy", "mem"};
  EXPECT_EQ(names, expected);

  // Kinds of definition: predicates, evaluable functors, plain names.
  int i = 1;
  for (DFunc& d : const_cast<List<DFunc>&>(sys.definitions.All())) {
    SCOPED_TRACE(i);
    // Predicates are "=", "is" and the four comparisons (entries 6 to 11), "=\=" (13), "=:=" (15)
    // and every name from "write" on (40 and up); "==" at 12 and "\==" at 14 are not.
    bool predicate = (i >= 6 && i <= 11) || i == 13 || i == 15 || i >= 40;
    // Evaluable entries run from the infix "+" at 16 through the second "+" and "-" at 31 and 32;
    // "not", "*", "/", "div" and "mod" at 33 to 37 carry operators but are not evaluable.
    bool evaluable = (i >= 16 && i <= 32);
    EXPECT_EQ(d.IsPredicate(), predicate ? 1 : 0);
    EXPECT_EQ(dynamic_cast<DFuncEval*>(&d) != nullptr, evaluable);
    bool hasOperator = i <= 20 || (i >= 31 && i <= 37);
    EXPECT_EQ(d.op != nullptr, hasOperator);
    ++i;
  }
  EXPECT_EQ(EntryOf(sys, sys.listDef), 38);
  EXPECT_EQ(EntryOf(sys, sys.emptyListDef), 39);
  // The comma operator links back to entry 5, the "," between ";" and "=".
  EXPECT_EQ(EntryOf(sys, sys.definitions.Linked(sys.comma)), 5);
}

TEST(PrologTables, FindsActiveOperatorsByNameAndKind) {
  PrologSystem sys(1000, 1000);
  // "-" has two operators: the prefix one links to entry 32 and the infix one to entry 17, so the
  // kind argument chooses between them.
  EXPECT_EQ(EntryOf(sys, sys.definitions.Linked(sys.operators.Find("-", zavo::kPrefix))), 32);
  EXPECT_EQ(EntryOf(sys, sys.definitions.Linked(sys.operators.Find("-", zavo::kInfix))), 17);
  EXPECT_EQ(EntryOf(sys, sys.definitions.Linked(sys.operators.Find("*", zavo::kInfix))), 18);
  EXPECT_EQ(sys.operators.Find("-", zavo::kPostfix), nullptr);
  // "sin" is evaluable (entry 21) but has no operator of any kind.
  EXPECT_EQ(sys.operators.Find("sin", zavo::kPrefix), nullptr);
  EXPECT_EQ(sys.operators.Find(",", zavo::kInfix), sys.comma);
  // Find skips an operator whose active flag is 0; the flag is then set back to 1.
  sys.comma->active = 0;
  EXPECT_EQ(sys.operators.Find(",", zavo::kInfix), nullptr);
  sys.comma->active = 1;
}

TEST(PrologTables, GetCreatesOnePlainDefinitionPerNewName) {
  PrologSystem sys(1000, 1000);
  int before = sys.definitions.Count();
  DFunc* d = sys.definitions.Get("colour");
  EXPECT_EQ(sys.definitions.Count(), before + 1);
  EXPECT_EQ(d->op, nullptr);
  EXPECT_EQ(d->IsPredicate(), 0);
  // Get adds only for an unknown name: asking again returns the same pointer and the count stays
  // at before + 1.
  EXPECT_EQ(sys.definitions.Get("colour"), d);
  EXPECT_EQ(sys.definitions.Count(), before + 1);
  // An existing name gives its first definition.
  EXPECT_EQ(EntryOf(sys, sys.definitions.Get("+")), 16);
  EXPECT_EQ(EntryOf(sys, sys.definitions.Get(":-")), 1);
}

TEST(PrologTables, DefineAppendsAlsoForAKnownName) {
  PrologSystem sys(1000, 1000);
  int before = sys.definitions.Count();
  // DefinePredicate appends even for an existing name, while Get keeps returning the older "write"
  // entry.
  DFunc* again = sys.DefinePredicate("write", nullptr);
  EXPECT_EQ(sys.definitions.Count(), before + 1);
  EXPECT_NE(sys.definitions.Get("write"), again);
  // The operator made here is the one Find returns for the prefix kind, and Linked maps it back to
  // its definition.
  DFunc* op = sys.DefineOperator("~", 6, 200);
  EXPECT_EQ(sys.operators.Find("~", zavo::kPrefix), op->op);
  EXPECT_EQ(sys.definitions.Linked(op->op), op);
}

// The table of names grows many times over while a long program is read: every
// name keeps the definition it got first, a name defined again included, and
// an operator of a character no operator began with is found.
TEST(PrologTables, NamesKeepTheirFirstDefinitionsAsTheTableGrows) {
  PrologSystem sys(1000, 1000);
  const int before = sys.definitions.Count();
  std::vector<DFunc*> made;
  for (int i = 0; i < 30000; ++i) made.push_back(sys.definitions.Get(("item_" + std::to_string(i)).c_str()));
  EXPECT_EQ(sys.definitions.Count(), before + 30000);
  DFunc* again = sys.DefinePredicate("item_17", nullptr);
  for (int i = 0; i < 30000; ++i) {
    ASSERT_EQ(sys.definitions.Get(("item_" + std::to_string(i)).c_str()), made[i]) << i;
  }
  EXPECT_NE(again, made[17]);
  EXPECT_EQ(sys.definitions.Count(), before + 30001);
  // Find, unlike Get, adds nothing: "item_30000" was never made because the loop stops at 29999,
  // and "item_" is only the start of the names made.
  EXPECT_EQ(sys.definitions.Find("item_30000"), nullptr);
  EXPECT_EQ(sys.definitions.Find("item_"), nullptr);
  EXPECT_EQ(EntryOf(sys, sys.definitions.Get("+")), 16);
  // "write" is still entry 40 after 30001 later entries.
  EXPECT_EQ(EntryOf(sys, sys.definitions.Get("write")), 40);
  EXPECT_EQ(sys.operators.Find("@@", zavo::kInfix), nullptr);
  DFunc* op = sys.DefineOperator("@@", 1, 200);
  EXPECT_EQ(sys.operators.Find("@@", zavo::kInfix), op->op);
  // "@", only the first character of "@@", does not find the "@@" operator.
  EXPECT_EQ(sys.operators.Find("@", zavo::kInfix), nullptr);
}

struct OrderCase {
  const char* a;
  int aKind;
  const char* b;
  int bKind;
  int order;  // 1 IsBig, 0 not, -1 no order
};

TEST(PrologTables, OrdersOperators) {
  using zavo::kInfix;
  using zavo::kPrefix;
  const OrderCase cases[] = {
      {"*", kInfix, "+", kInfix, 1},        {"+", kInfix, "*", kInfix, 0},
      {"+", kInfix, "-", kInfix, 1},        {",", kInfix, ",", kInfix, 0},
      {"*", kInfix, "*", kInfix, 1},        {"/", kInfix, "/", kInfix, 1},
      {"mod", kInfix, "mod", kInfix, 1},    {"-", kInfix, "-", kInfix, 1},
      {"=", kInfix, "=", kInfix, -1},       {"is", kInfix, "is", kInfix, -1},
      {"=", kInfix, "is", kInfix, 1},       {":-", kInfix, ":-", kInfix, -1},
      {"-", kPrefix, "-", kInfix, 1},       {"-", kPrefix, "-", kPrefix, -1},
      {":-", kPrefix, ":-", kInfix, 1},     {":-", kInfix, ":-", kPrefix, -1},
      {"-", kPrefix, "+", kInfix, 1},       {";", kInfix, ",", kInfix, 0},
  };
  PrologSystem sys(1000, 1000);
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " " + c.b);
    const pOperator* a = sys.operators.Find(c.a, c.aKind);
    const pOperator* b = sys.operators.Find(c.b, c.bKind);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // OperatorOrder gives 1, 0 or -1, and IsBig is true only for 1: "=" against "=" gives -1 and
    // "+" against "*" gives 0, and both make IsBig false.
    EXPECT_EQ(zavo::OperatorOrder(a, b), c.order);
    EXPECT_EQ(pOperator::IsBig(a, b), c.order == 1);
  }
}

}  // namespace
