// Eighteen programs of the kinds users bring (tests/data/interp/prolog/
// beside_swi) answer exactly as SWI-Prolog 9 does, run on the editor's
// stacks. Each program's goal "go" writes its answers with write/1 and nl/0;
// NAME.swi holds what SWI-Prolog wrote for it (made by expected.sh there,
// with write/1 writing the blank after its argument that this dialect's
// write writes). The output is compared byte for byte.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/temp_dir.h"
#include "prolog_test_support.h"

namespace {

using zavo::test::Ask;
using zavo::test::DataPath;

std::string ReadText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class PrologBesideSwi : public ::testing::TestWithParam<const char*> {};

TEST_P(PrologBesideSwi, WritesWhatSwiPrologWrites) {
  const std::filesystem::path dir = DataPath("interp/prolog/beside_swi");
  const std::string name = GetParam();
  PrologSystem sys(zavo::kEditorStackSize, zavo::kEditorStackSize);
  sys.SetStackLimits(zavo::kEditorTrailLimit, zavo::kEditorFrameLimit);
  zavo::ConsultReport report;
  ASSERT_EQ(sys.Consult(dir / (name + ".pro"), nullptr, &report), 1);
  for (const auto& skipped : report.skipped) ADD_FAILURE() << skipped.line << ": " << skipped.reason;
  const std::string expected = ReadText(dir / (name + ".swi"));
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(Ask(sys, "?- go."), expected + "yes\n");
  EXPECT_EQ(sys.stack.Count(), 0);
  EXPECT_EQ(sys.envs.Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Programs, PrologBesideSwi,
                         ::testing::Values("accumulate", "browse", "crypt", "deriv", "fdl",
                                           "longlist", "meta", "nontail", "nrev", "poly", "qsort",
                                           "query", "queens", "serialise", "sieve", "tak", "u2",
                                           "zebra"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

}  // namespace
