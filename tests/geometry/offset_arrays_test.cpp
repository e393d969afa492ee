/*
 * Tests the offset-indexed vectors and matrices. Each allocation is expected to be addressable
 * exactly over its requested bounds, to start zeroed, and to keep what is stored in it. Matrix
 * rows are expected to lie back to back in one block. Death tests check that oversized requests
 * and unsupported lower bounds end the process with code 1 and one exact "Runtime Error" line.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "geometry/offset_arrays.h"

namespace {

// Every element of v[lo..hi] is zero at first and keeps what is stored in it.
template <class T, class Alloc, class Free>
void CheckVector(Alloc alloc, Free release, long lo, long hi) {
  T* v = alloc(lo, hi);
  for (long i = lo; i <= hi; ++i) EXPECT_EQ(v[i], T(0)) << i;
  // Storing i + 7 gives values 7..10 for lo = 0 and hi = 3, so none equals the initial zero and a
  // write that went elsewhere shows up.
  for (long i = lo; i <= hi; ++i) v[i] = static_cast<T>(i + 7);
  for (long i = lo; i <= hi; ++i) EXPECT_EQ(v[i], static_cast<T>(i + 7)) << i;
  release(v, lo, hi);
}

TEST(OffsetArrays, VectorsAddressTheirBounds) {
  for (long lo : {0L, 1L}) {
    CheckVector<float>(vector, zavo::free_vector, lo, 3);
    CheckVector<std::int32_t>(ivector, zavo::free_ivector, lo, 3);
  }
  // No usable element.
  zavo::free_vector(vector(1, 0), 1, 0);
}

// m[rlo][clo] .. m[rhi][chi] are usable, the rows lie one after the other in
// one block.
template <class T, class Alloc, class Free>
void CheckMatrix(Alloc alloc, Free release, long rlo, long rhi, long clo, long chi) {
  T** m = alloc(rlo, rhi, clo, chi);
  const long cols = chi - clo + 1;
  for (long r = rlo; r <= rhi; ++r) {
    if (r > rlo) {
      // Row r must start exactly cols elements after row r - 1. For example, with clo = 1 and chi
      // = 4 that is 4 elements.
      EXPECT_EQ(m[r], m[r - 1] + cols);
    }
    for (long c = clo; c <= chi; ++c) {
      EXPECT_EQ(m[r][c], T(0));
      // 10 * r + c is distinct for every cell because c stays below 10. For example, m[2][3] holds
      // 23, so swapped rows or columns are caught.
      m[r][c] = static_cast<T>(10 * r + c);
    }
  }
  for (long r = rlo; r <= rhi; ++r) {
    for (long c = clo; c <= chi; ++c) EXPECT_EQ(m[r][c], static_cast<T>(10 * r + c)) << r << " " << c;
  }
  release(m, rlo, rhi, clo, chi);
}

TEST(OffsetArrays, MatricesAddressTheirBounds) {
  for (long rlo : {0L, 1L}) {
    for (long clo : {0L, 1L}) {
      CheckMatrix<float>(matrix, zavo::free_matrix, rlo, 3, clo, 4);
    }
  }
  // No rows, and rows without columns.
  zavo::free_matrix(matrix(1, 0, 1, 3), 1, 0, 1, 3);
  zavo::free_matrix(matrix(1, 3, 1, 0), 1, 3, 1, 0);
}

// The whole message as a death-test pattern.
std::string Whole(const std::string& text) {
  std::string pattern = "^Runtime Error: ";
  for (char c : text) {
    // The pattern is a regex, so each parenthesis is escaped; "vector()" becomes "vector\(\)". The
    // ^ and \n$ anchors make the whole stderr output match, not just part of it.
    if (c == '(' || c == ')') pattern += '\\';
    pattern += c;
  }
  return pattern + "\n$";
}

// Requests too large to be met report their allocation failure.
TEST(OffsetArraysDeathTest, AllocationFailures) {
  const struct {
    void (*request)();
    const char* text;
  } cases[] = {
      {[] { vector(1, LONG_MAX); }, "allocation failure in vector()"},
      {[] { ivector(1, LONG_MAX / 2); }, "allocation failure in ivector()"},
      {[] { ivector(0, LONG_MAX / 3); }, "allocation failure in ivector()"},
      {[] { matrix(1, LONG_MAX / 2, 1, 2); }, "allocation failure 1 in matrix()"},
      {[] { matrix(0, LONG_MAX, 1, 2); }, "allocation failure 1 in matrix()"},
      {[] { matrix(1, 4, 1, LONG_MAX / 4); }, "allocation failure 2 in matrix()"},
      {[] { matrix(1, 1 << 20, 1, 1L << 50); }, "allocation failure 2 in matrix()"},
      {[] { matrix(1, 2, 0, LONG_MAX / 2); }, "allocation failure 2 in matrix()"},
  };
  for (const auto& c : cases) {
    EXPECT_EXIT(c.request(), ::testing::ExitedWithCode(1), Whole(c.text)) << c.text;
  }
}

TEST(OffsetArraysDeathTest, BoundsThatWouldLeaveTheAllocation) {
  // Only 0 and 1 are accepted as lower bounds, so a lower bound of 2 or -1 must fail. A matrix
  // column lower bound of 2 fails the same way.
  EXPECT_EXIT(vector(2, 5), ::testing::ExitedWithCode(1), "^Runtime Error: bad bounds in vector\\(\\)\n$");
  EXPECT_EXIT(vector(-1, 5), ::testing::ExitedWithCode(1), "^Runtime Error: bad bounds in vector\\(\\)\n$");
  EXPECT_EXIT(ivector(1, -1), ::testing::ExitedWithCode(1), "^Runtime Error: bad bounds in ivector\\(\\)\n$");
  EXPECT_EXIT(matrix(1, 3, 2, 3), ::testing::ExitedWithCode(1), "^Runtime Error: bad bounds in matrix\\(\\)\n$");
}

}  // namespace
