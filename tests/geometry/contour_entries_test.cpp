/*
 * Tests that SetSize on ContourEntries leaves only zeros at every size change, and that copy
 * construction and assignment give equal contents that stay independent, self-assignment included.
 * Each case runs over the sizes in kCounts, and Values reads the raw buffer for comparison.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "geometry/contour_entries.h"

namespace {

std::vector<int> Values(const ContourEntries& e) { return std::vector<int>(e.Data(), e.Data() + e.Count()); }

// Entries 1..n, the even ones negative.
ContourEntries Numbered(std::uint32_t n) {
  ContourEntries e;
  e.SetSize(n);
  // For example, Numbered(4) gives 1, -2, 3, -4.
  for (std::uint32_t i = 0; i < n; ++i) e[i] = (i % 2 == 0 ? 1 : -1) * static_cast<int>(i + 1);
  return e;
}

// The counts around the three held in place: none, held, and a block.
const std::uint32_t kCounts[] = {0, 1, 3, 4, 9};

TEST(ContourEntries, SetSizeGivesZerosWhateverWasHeldBefore) {
  for (std::uint32_t before : kCounts) {
    for (std::uint32_t after : kCounts) {
      ContourEntries e = Numbered(before);
      e.SetSize(after);
      EXPECT_EQ(e.Count(), after) << before << " -> " << after;
      EXPECT_EQ(Values(e), std::vector<int>(after, 0)) << before << " -> " << after;
    }
  }
}

TEST(ContourEntries, CopiesAreEqualAndIndependent) {
  for (std::uint32_t from : kCounts) {
    const ContourEntries source = Numbered(from);
    ContourEntries copy(source);
    EXPECT_EQ(Values(copy), Values(source)) << from;
    for (std::uint32_t to : kCounts) {
      ContourEntries target = Numbered(to);
      target = source;
      EXPECT_EQ(Values(target), Values(source)) << to << " = " << from;
      if (from > 0) {
        // Writing into target and copy after the copies are made must leave source as Numbered
        // built it.
        target[0] = 77;
        copy[from - 1] = 78;
        EXPECT_EQ(Values(source), Values(Numbered(from))) << to << " = " << from;
      }
    }
    ContourEntries self = Numbered(from);
    const ContourEntries& alias = self;
    // Assigning through a const alias of itself must keep the contents unchanged.
    self = alias;
    EXPECT_EQ(Values(self), Values(Numbered(from))) << from;
  }
}

}  // namespace
