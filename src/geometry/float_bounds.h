#pragma once

// A box's six bounds as floats for the wide nodes: the minimums rounded down
// and the maximums up, the floats FloatDown and FloatUp give, all six at
// once. About half the bounds of a mesh round the wrong way and take a step,
// which no branch foresees.

#include <cstdint>

#include "geometry/wide_node.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zavo {

// b[k] = FloatDown(v[k]) for k < 3 and FloatUp(v[k]) for k >= 3.
inline void FloatBounds(const double* v, float* b) {
#if defined(__SSE2__)
  // Each pair of doubles to floats and back; a lane rounded the wrong way is
  // one that came back above its double (a minimum) or below it (a maximum):
  // a maximum's pair is compared negated.
  const auto wrongWay = [](__m128d d, __m128d flip, __m128& f) {
    f = _mm_cvtpd_ps(d);
    return _mm_cmpgt_pd(_mm_xor_pd(_mm_cvtps_pd(f), flip), _mm_xor_pd(d, flip));
  };
  __m128 f01, f23, f45;
  const __m128d w01 = wrongWay(_mm_loadu_pd(v), _mm_setzero_pd(), f01);
  const __m128d w23 = wrongWay(_mm_loadu_pd(v + 2), _mm_set_pd(-0.0, 0.0), f23);
  const __m128d w45 = wrongWay(_mm_loadu_pd(v + 4), _mm_set1_pd(-0.0), f45);
  // Steps of the floats' bits: toward minus infinity for a minimum (dir -1),
  // toward infinity for a maximum (dir 1); from either zero to the least
  // float of the step's sign.
  const auto stepped = [](__m128i bits, __m128i wrong, __m128i dir, __m128i fromZero) {
    const __m128i sign = _mm_srai_epi32(bits, 31);
    const __m128i step = _mm_add_epi32(bits, _mm_sub_epi32(_mm_xor_si128(dir, sign), sign));
    const __m128i zero = _mm_cmpeq_epi32(_mm_and_si128(bits, _mm_set1_epi32(0x7fffffff)), _mm_setzero_si128());
    const __m128i to = _mm_or_si128(_mm_and_si128(zero, fromZero), _mm_andnot_si128(zero, step));
    return _mm_or_si128(_mm_and_si128(wrong, to), _mm_andnot_si128(wrong, bits));
  };
  const auto low32 = [](__m128d a, __m128d b) {
    return _mm_castps_si128(_mm_shuffle_ps(_mm_castpd_ps(a), _mm_castpd_ps(b), _MM_SHUFFLE(2, 0, 2, 0)));
  };
  const auto kDown = static_cast<std::int32_t>(0x80000001u);
  const __m128i first = stepped(_mm_castps_si128(_mm_movelh_ps(f01, f23)), low32(w01, w23),
                                _mm_set_epi32(1, -1, -1, -1), _mm_set_epi32(1, kDown, kDown, kDown));
  const __m128i last = stepped(_mm_castps_si128(f45), low32(w45, w45), _mm_set1_epi32(1), _mm_set1_epi32(1));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(b), first);
  _mm_storel_epi64(reinterpret_cast<__m128i*>(b + 4), last);
#else
  for (int k = 0; k < 3; ++k) {
    b[k] = FloatDown(v[k]);
    b[k + 3] = FloatUp(v[k + 3]);
  }
#endif
}

// The least minimums and greatest maximums of boxes' bounds (least: six
// numbers, minimums first) extended by the bounds v of one more box: the one
// before kept where they are equal.
inline void ExtendLeast(double* least, const double* v) {
#if defined(__SSE2__)
  _mm_storeu_pd(least, _mm_min_pd(_mm_loadu_pd(v), _mm_loadu_pd(least)));
  _mm_store_sd(least + 2, _mm_min_sd(_mm_load_sd(v + 2), _mm_load_sd(least + 2)));
  _mm_store_sd(least + 3, _mm_max_sd(_mm_load_sd(v + 3), _mm_load_sd(least + 3)));
  _mm_storeu_pd(least + 4, _mm_max_pd(_mm_loadu_pd(v + 4), _mm_loadu_pd(least + 4)));
#else
  for (int k = 0; k < 3; ++k) {
    least[k] = v[k] < least[k] ? v[k] : least[k];
    least[k + 3] = v[k + 3] > least[k + 3] ? v[k + 3] : least[k + 3];
  }
#endif
}

// The float bounds of boxes whose bounds are not numbers nowhere, as taking
// their FloatBounds one by one into an empty slot makes them (each float the
// least or greatest so far, the one before kept where equal), from the least
// of their bounds: rounding keeps the order, so the float of the least bound
// is the least float. But a zero's sign is the one of the first box whose
// float is a zero: false when a bound is a zero (b is then of no use).
inline bool FloatBoundsOfLeast(const double* least, float* b) {
  FloatBounds(least, b);
#if defined(__SSE2__)
  // The six compared at once: four, then the last two (the lanes above
  // them, zeros, left out of the mask).
  const __m128 zero = _mm_setzero_ps();
  const __m128 first = _mm_loadu_ps(b);
  const __m128 last = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(b + 4)));
  const int zeros = _mm_movemask_ps(_mm_cmpeq_ps(first, zero)) | (_mm_movemask_ps(_mm_cmpeq_ps(last, zero)) & 3);
  return zeros == 0;
#else
  bool zero = false;
  for (int k = 0; k < 6; ++k) zero |= b[k] == 0.0f;
  return !zero;
#endif
}

}  // namespace zavo
