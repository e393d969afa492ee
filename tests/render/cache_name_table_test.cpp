// The names of a hierarchy cache's leaves matched to the elements of the
// object sequence: each to the first element of its name not matched yet.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "render/cache_name_table.h"
#include "render/hier_fixtures.h"

namespace {

using zavo::test::MakeEntry;
using zavo::test::UnitBox;
using zavo::test::VolumeObject;

struct Named {
  explicit Named(const std::vector<std::string>& names) : seq(static_cast<std::uint32_t>(names.size())) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      entries.push_back(MakeEntry(std::make_unique<VolumeObject>(names[i].c_str(),
                                                                 std::make_unique<BoundingBox>(UnitBox(0)))));
      seq[static_cast<std::uint32_t>(i)] = entries.back().get();
    }
  }
  std::vector<std::unique_ptr<CG_GraphicObjectQZData>> entries;
  SeqGraphicObject seq;
};

// The elements the texts take one after the other; -1 where a text takes none.
std::vector<int> Taken(const std::vector<std::string>& names, const std::vector<std::string>& texts) {
  Named named(names);
  zavo::CacheNameTable table(named.seq);
  std::vector<int> taken;
  for (const std::string& text : texts) {
    std::uint32_t element = 0;
    taken.push_back(table.Take(text, element) ? static_cast<int>(element) : -1);
  }
  return taken;
}

TEST(CacheNameTable, MatchesEachNameToTheFirstElementNotMatchedYet) {
  EXPECT_EQ(Taken({"a", "b", "a", "ab", "a"}, {"a", "ab", "a", "b", "a", "a", "b", "ba"}),
            (std::vector<int>{0, 3, 2, 1, 4, -1, -1, -1}));
}

// A text of the cache is one token of at most 49 characters: a longer name
// matches none. An empty name matches the empty text.
TEST(CacheNameTable, MatchesNamesOfATokensLengthAndTheEmptyName) {
  const std::string longest(49, 'n');
  const std::string longer(50, 'n');
  EXPECT_EQ(Taken({longer, longest, "", "x"}, {longer, longest, "", "", longest.substr(1), "x"}),
            (std::vector<int>{-1, 1, 2, -1, -1, 3}));
}

// Thousands of names, each matched once, in any order.
TEST(CacheNameTable, FindsEveryNameOfALargeSequence) {
  std::vector<std::string> names;
  for (int i = 0; i < 5000; ++i) names.push_back("s" + std::to_string(i % 2500) + "_" + std::to_string(i / 2500));
  std::vector<std::string> texts(names.rbegin(), names.rend());
  texts.push_back("s0_2");
  std::vector<int> expected;
  for (int i = 4999; i >= 0; --i) expected.push_back(i);
  expected.push_back(-1);
  EXPECT_EQ(Taken(names, texts), expected);
}

}  // namespace
