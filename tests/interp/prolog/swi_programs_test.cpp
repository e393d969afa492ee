// Fifteen classic programs (tests/data/interp/prolog/classic) answer as
// SWI-Prolog does, on stacks set up as the editor's. Each program's goal "go"
// writes its answers; NAME.swi holds what SWI-Prolog wrote for it (made by
// expected.sh there). The texts are compared token by token: white space and
// the form of lists ("[ 1 , 2 ]" against "[1,2]") aside, and numbers compared
// as this system prints them, six significant digits.

#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "common/temp_dir.h"
#include "prolog_test_support.h"

namespace {

using zavo::test::Ask;
using zavo::test::DataPath;

// Numbers are parsed and printed again through the classic locale's default format (six
// significant digits), so both texts meet in one form: "2000000" and "2e+06" both give "#2e+06",
// "3.14159265" gives "#3.14159". The "#" keeps a number from ever equalling a word token.
std::string NumberToken(const std::string& digits) {
  double v = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), v);
  std::ostringstream os;
  os.imbue(std::locale::classic());
  os << v;
  return "#" + os.str();
}

// Names, numbers and single characters of a text, white space dropped.
std::vector<std::string> Tokens(const std::string& text) {
  std::vector<std::string> tokens;
  std::size_t i = 0;
  auto digit = [&](std::size_t k) { return k < text.size() && text[k] >= '0' && text[k] <= '9'; };
  auto word = [&](std::size_t k) {
    return k < text.size() && (std::isalnum(static_cast<unsigned char>(text[k])) || text[k] == '_');
  };
  while (i < text.size()) {
    char c = text[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
    } else if (digit(i)) {
      std::size_t start = i;
      while (digit(i)) ++i;
      // A dot joins the number only when a digit follows it, so the full stop in "X = 3." stays
      // its own token: "#3", ".".
      if (i + 1 < text.size() && text[i] == '.' && digit(i + 1)) {
        ++i;
        while (digit(i)) ++i;
      }
      // The exponent is taken only when digits follow its optional sign; in "2e" the "e" is left
      // for the word branch.
      if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t k = i + 1;
        if (k < text.size() && (text[k] == '+' || text[k] == '-')) ++k;
        if (digit(k)) {
          i = k;
          while (digit(i)) ++i;
        }
      }
      tokens.push_back(NumberToken(text.substr(start, i - start)));
    } else if (word(i)) {
      std::size_t start = i;
      while (word(i)) ++i;
      tokens.push_back(text.substr(start, i - start));
    } else {
      // Every other character, brackets and commas included, is one token, which is why "[ 1 , 2
      // ]" and "[1,2]" compare equal. A minus sign is its own token, apart from the number after
      // it.
      tokens.emplace_back(1, c);
      ++i;
    }
  }
  return tokens;
}

// Shows up to five tokens either side of `at`, marking it with ">>"; the guard keeps `at - 5` from
// wrapping below zero.
std::string Around(const std::vector<std::string>& tokens, std::size_t at) {
  std::string s;
  for (std::size_t i = at > 5 ? at - 5 : 0; i < tokens.size() && i < at + 6; ++i) {
    s += (i == at ? " >>" : " ") + tokens[i];
  }
  return s;
}

std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(PrologSwiPrograms, AnswerAsSwiPrologWithTheEditorsStacks) {
  const char* const programs[] = {
      "nrev",  "queens8", "queens10", "zebra",      "hanoi",      "ackermann", "quicksort",
      "permutations", "family", "count", "biglist", "arithmetic", "fibonacci", "primes",
      "differentiate",
  };
  const std::filesystem::path dir = DataPath("interp/prolog/classic");
  for (const char* name : programs) {
    SCOPED_TRACE(name);
    PrologSystem sys(zavo::kEditorStackSize, zavo::kEditorStackSize);
    sys.SetStackLimits(zavo::kEditorTrailLimit, zavo::kEditorFrameLimit);
    zavo::ConsultReport report;
    ASSERT_EQ(sys.Consult(dir / (std::string(name) + ".pro"), nullptr, &report), 1);
    EXPECT_TRUE(report.skipped.empty());
    std::string answer = Ask(sys, "?- go.");
    // The size check keeps the substr below from starting before the text; "yes\n" is cut because
    // the .swi files do not hold it.
    ASSERT_GE(answer.size(), 4u);
    EXPECT_EQ(answer.substr(answer.size() - 4), "yes\n");
    answer.resize(answer.size() - 4);
    const std::vector<std::string> ours = Tokens(answer);
    const std::vector<std::string> theirs = Tokens(ReadAll(dir / (std::string(name) + ".swi")));
    ASSERT_FALSE(theirs.empty());
    // Counts the common prefix: the first check fails at the first differing token and shows it in
    // context, and the size check catches extra tokens of ours.
    std::size_t same = 0;
    while (same < ours.size() && same < theirs.size() && ours[same] == theirs[same]) ++same;
    EXPECT_EQ(same, theirs.size()) << "ours:" << Around(ours, same) << "\nswi: " << Around(theirs, same);
    EXPECT_EQ(ours.size(), theirs.size());
    EXPECT_EQ(sys.stack.Count(), 0);
    EXPECT_EQ(sys.envs.Count(), 0);
  }
}

}  // namespace
