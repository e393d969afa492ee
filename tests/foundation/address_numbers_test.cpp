// Numbers given to addresses: the first number an address gets stays, every
// address is found again while the table grows, others are not found.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "foundation/address_numbers.h"

namespace zavo {
namespace {

TEST(AddressNumbers, KeepsTheFirstNumberOfEveryAddressAsItGrows) {
  std::vector<std::uint64_t> cells(20000);
  for (const std::size_t room : {std::size_t{0}, std::size_t{20000}}) {
    AddressNumbers numbers(room);
    for (std::uint32_t i = 0; i < cells.size(); ++i) EXPECT_TRUE(numbers.Add(&cells[i], i));
    // Again, with other numbers: the first ones stay.
    for (std::uint32_t i = 0; i < cells.size(); i += 3) EXPECT_FALSE(numbers.Add(&cells[i], i + 7));
    for (std::uint32_t i = 0; i < cells.size(); ++i) ASSERT_EQ(numbers.Find(&cells[i], 999999), i) << i;
  }
}

TEST(AddressNumbers, AnAddressWithoutANumberIsNotFound) {
  std::vector<std::uint64_t> cells(100);
  AddressNumbers numbers;
  for (std::uint32_t i = 0; i < 50; ++i) numbers.Add(&cells[2 * i], i);
  for (std::uint32_t i = 0; i < 50; ++i) EXPECT_EQ(numbers.Find(&cells[2 * i + 1], 7777), 7777u);
  EXPECT_EQ(numbers.Find(nullptr, 5), 5u);
  EXPECT_EQ(AddressNumbers().Find(&cells[0], 3), 3u);
}

}  // namespace
}  // namespace zavo
