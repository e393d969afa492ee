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
#include "geometry/point3d.h"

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

// The corners' least and greatest coordinates, x and y in two lanes and z in
// the low lane; false (nothing set) when a corner has a coordinate that is
// not a number. Without one, each bound is the one GEO_Box::Extend keeps, as
// (v < min ? v : min) and (v > max ? v : max): minpd and maxpd with v first.
ZAVO_INLINE bool TriangleBoundLanes(const Point3D& a, const Point3D& b, const Point3D& c, __m128d& loxy, __m128d& hixy,
                                    __m128d& loz, __m128d& hiz) {
  const __m128d axy = _mm_loadu_pd(&a.x), bxy = _mm_loadu_pd(&b.x), cxy = _mm_loadu_pd(&c.x);
  const __m128d az = _mm_load_sd(&a.z), bz = _mm_load_sd(&b.z), cz = _mm_load_sd(&c.z);
  const __m128d odd = _mm_or_pd(_mm_or_pd(_mm_cmpunord_pd(axy, bxy), _mm_cmpunord_pd(cxy, cxy)),
                                _mm_or_pd(_mm_cmpunord_sd(az, bz), _mm_cmpunord_sd(cz, cz)));
  if (_mm_movemask_pd(odd) != 0) return false;
  loxy = _mm_min_pd(cxy, _mm_min_pd(bxy, axy));
  hixy = _mm_max_pd(cxy, _mm_max_pd(bxy, axy));
  loz = _mm_min_sd(cz, _mm_min_sd(bz, az));
  hiz = _mm_max_sd(cz, _mm_max_sd(bz, az));
  return true;
}

}  // namespace zavo
#endif
