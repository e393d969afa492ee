#pragma once

// The largest absolute value of a box's coordinates and of some points', two
// numbers a step, for the margins of hit points within boxes. A NaN is passed
// over as MaxAbs passes it over (maxpd keeps its second operand, the largest
// so far, which starts at 1); the largest of absolute values that are no NaN
// (no -0 among them) is the same number in whatever order they are taken, so
// the result is MaxAbs's.

#if defined(__SSE2__)
#include <emmintrin.h>

#include "geometry/box.h"
#include "geometry/hot_inline.h"

namespace zavo {

// 1 and the absolute values of the box's coordinates, in two lanes.
ZAVO_INLINE __m128d BoxScaleLanes(const GEO_Box& b) {
  const __m128d sign = _mm_set1_pd(-0.0);
  __m128d m = _mm_set1_pd(1.0);
  m = _mm_max_pd(_mm_andnot_pd(sign, _mm_loadu_pd(&b.xmin)), m);
  m = _mm_max_pd(_mm_andnot_pd(sign, _mm_loadu_pd(&b.ymin)), m);
  return _mm_max_pd(_mm_andnot_pd(sign, _mm_loadu_pd(&b.zmin)), m);
}

// The lanes of m, each the largest of it and the absolute value of v's lane.
ZAVO_INLINE __m128d MaxAbsLanes(__m128d m, __m128d v) { return _mm_max_pd(_mm_andnot_pd(_mm_set1_pd(-0.0), v), m); }

// The larger of the two lanes.
ZAVO_INLINE double LargerLane(__m128d m) { return _mm_cvtsd_f64(_mm_max_sd(_mm_unpackhi_pd(m, m), m)); }

}  // namespace zavo
#endif
