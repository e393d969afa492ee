// The six float bounds of a box at once are the floats FloatDown and FloatUp
// give one by one, bit for bit: zeros of either sign, values a float holds
// exactly, values between floats, tiny values that round to zero or to the
// least floats, values beyond the floats, infinities and values that are not
// numbers, at every one of the six places.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "geometry/float_bounds.h"
#include "geometry/wide_node.h"

namespace {

void ExpectAsOneByOne(const double* v) {
  float b[6];
  zavo::FloatBounds(v, b);
  for (int k = 0; k < 6; ++k) {
    const float one = k < 3 ? zavo::FloatDown(v[k]) : zavo::FloatUp(v[k]);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(b[k]), std::bit_cast<std::uint32_t>(one)) << "place " << k << ", " << v[k];
  }
}

TEST(FloatBounds, TheFloatsOfFloatDownAndFloatUp) {
  const double inf = std::numeric_limits<double>::infinity();
  const double fmax = std::numeric_limits<float>::max();
  const double fmin = std::numeric_limits<float>::denorm_min();
  const std::vector<double> values = {0.0,       -0.0,       1.0,      -1.0,        0.1,      -0.1,
                                      1e-50,     -1e-50,     fmin,     -fmin,       fmin / 3, -fmin / 3,
                                      fmin * 1.5, -fmin * 1.5, 1e-40,  -1e-40,      fmax,     -fmax,
                                      fmax * 1.0000001, -fmax * 1.0000001, 1e300, -1e300, inf, -inf,
                                      std::numeric_limits<double>::quiet_NaN(), 0.5 + 1e-12, -0.5 - 1e-12,
                                      123456.789, -123456.789, 16777217.0, -16777217.0};
  // Each value at each place, the others ordinary.
  for (const double x : values) {
    for (int k = 0; k < 6; ++k) {
      double v[6] = {-1.3, 2.7, -0.0, 0.3, 5.1, -2.2};
      v[k] = x;
      ExpectAsOneByOne(v);
    }
  }
  // Random boxes of all sizes.
  std::mt19937 gen(7);
  std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
  std::uniform_int_distribution<int> exponent(-160, 140);
  for (int i = 0; i < 20000; ++i) {
    double v[6];
    for (double& x : v) x = std::ldexp(mantissa(gen), exponent(gen));
    ExpectAsOneByOne(v);
  }
}

// The float bounds of a few boxes from their least and greatest bounds are
// the ones of taking each box's floats into an empty slot one by one, bit for
// bit, whenever FloatBoundsOfLeast gives them; it refuses only where a bound is
// a zero: boxes with zeros of either sign, tiny bounds that round to zero,
// equal bounds and bounds a float apart.
TEST(FloatBounds, TheLeastBoundsOfBoxesGiveTheirFloatsOneByOne) {
  const double fmin = std::numeric_limits<float>::denorm_min();
  const std::vector<double> values = {0.0,  -0.0,  1e-50, -1e-50,     fmin / 3,  -fmin / 3, fmin,   -fmin,
                                      0.25, -0.25, 0.1,   0.1 + 1e-17, 0.1 + 1e-9, -7.5,      1e20,   -3e-3};
  std::mt19937 gen(41);
  std::uniform_int_distribution<std::size_t> pick(0, values.size() - 1);
  int given = 0;
  for (int round = 0; round < 20000; ++round) {
    const int boxes = 1 + round % 6;
    const double inf = std::numeric_limits<double>::infinity();
    double least[6] = {inf, inf, inf, -inf, -inf, -inf};
    float one[6];
    for (int k = 0; k < 6; ++k) one[k] = k < 3 ? std::numeric_limits<float>::infinity() : -one[0];
    bool zero = false;
    for (int i = 0; i < boxes; ++i) {
      double v[6];
      for (double& x : v) x = values[pick(gen)];
      float b[6];
      zavo::FloatBounds(v, b);
      for (int k = 0; k < 3; ++k) {
        one[k] = std::min(one[k], b[k]);
        one[k + 3] = std::max(one[k + 3], b[k + 3]);
      }
      zavo::ExtendLeast(least, v);
    }
    for (const float f : one) zero |= f == 0.0f;
    float b[6];
    ASSERT_EQ(zavo::FloatBoundsOfLeast(least, b), !zero) << "round " << round;
    if (zero) continue;
    ++given;
    for (int k = 0; k < 6; ++k) {
      ASSERT_EQ(std::bit_cast<std::uint32_t>(b[k]), std::bit_cast<std::uint32_t>(one[k]))
          << "round " << round << ", place " << k;
    }
  }
  EXPECT_GT(given, 1000);
}

}  // namespace
