#pragma once

// Wide nodes of the ray queries' own hierarchies: up to four (or eight)
// children whose boxes, in floats rounded outward, are tested against a ray
// together (four lanes at once where the processor has vector registers, eight
// where it has AVX2 and FMA, which are asked at run time). The test is
// conservative: it never reports a miss, or an entry too far, for a box that
// the ray truly crosses, nor for one that the double test of the same boxes
// (WideRay::Cross) takes.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// Nodes of eight children, tested by AVX2 code that the processor is asked
// for at run time (Avx2Available) before it runs. The code is not compiled for
// FMA, so that no product and sum of the code inlined into it is fused: the
// box tests write their fused steps out (FusedMulSub8, FusedMulAdd8).
#define ZAVO_WIDE8 1
#define ZAVO_AVX2 __attribute__((target("avx2")))
#endif

#include "geometry/hot_inline.h"
#include "geometry/ray.h"

namespace zavo {

// Four floats, and four lanes of a comparison (all bits set where true);
// eight of each.
using WideF4 = float __attribute__((vector_size(16)));
using WideI4 = std::int32_t __attribute__((vector_size(16)));
using WideF8 = float __attribute__((vector_size(32)));
using WideI8 = std::int32_t __attribute__((vector_size(32)));
using WideD2 = double __attribute__((vector_size(16)));
using WideD4 = double __attribute__((vector_size(32)));

template <int W>
struct WideLanes;
template <>
struct WideLanes<4> {
  using Floats = WideF4;
};
template <>
struct WideLanes<8> {
  using Floats = WideF8;
};

// b[k] holds bound k (xmin, ymin, zmin, xmax, ymax, zmax) of the W
// children; an empty slot has a box that no ray crosses (+inf lows, -inf
// highs). A child with count 0 is the wide node ref; one with a count is a
// leaf of count items from ref on.
template <int W>
struct alignas(64) WideNodeOf {
  static constexpr int kWidth = W;
  using Floats = typename WideLanes<W>::Floats;

  float b[6][W];
  std::uint32_t ref[W];
  std::uint32_t count[W];

  // Every slot empty.
  void Clear() {
    for (int k = 0; k < W; ++k) {
      for (int a = 0; a < 3; ++a) {
        b[a][k] = std::numeric_limits<float>::infinity();
        b[a + 3][k] = -std::numeric_limits<float>::infinity();
      }
      ref[k] = 0;
      count[k] = 0;
    }
  }
};
using WideNode = WideNodeOf<4>;
using WideNode8 = WideNodeOf<8>;
static_assert(sizeof(WideNode) == 128);
static_assert(sizeof(WideNode8) == 256);

// Whether this processor runs the AVX2 code of the nodes of eight (which
// takes the fused products of FMA as well).
inline bool Avx2Available() {
#if defined(ZAVO_WIDE8)
  static const bool available = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  return available;
#else
  return false;
#endif
}

#if defined(ZAVO_WIDE8)
// a * b - c and a * b + c, each rounded once (the FMA instructions, written
// out: only where Avx2Available()).
ZAVO_INLINE ZAVO_AVX2 __m256 FusedMulSub8(__m256 a, __m256 b, __m256 c) {
  asm("vfmsub213ps %2, %1, %0" : "+x"(a) : "x"(b), "xm"(c));
  return a;
}
ZAVO_INLINE ZAVO_AVX2 __m256 FusedMulAdd8(__m256 a, __m256 b, __m256 c) {
  asm("vfmadd213ps %2, %1, %0" : "+x"(a) : "x"(b), "xm"(c));
  return a;
}
#endif

// The float next above f (the smallest one above 0 for either zero), for an
// f below infinity and not NaN; and the one next below.
inline float FloatAbove(float f) {
  if (f == 0.0f) return std::numeric_limits<float>::denorm_min();
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  bits = f > 0.0f ? bits + 1 : bits - 1;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}
inline float FloatBelow(float f) { return -FloatAbove(-f); }

// A double rounded to a float not above it, or not below it.
inline float FloatDown(double v) {
  const float f = static_cast<float>(v);
  return static_cast<double>(f) > v ? FloatBelow(f) : f;
}
inline float FloatUp(double v) {
  const float f = static_cast<float>(v);
  return static_cast<double>(f) < v ? FloatAbove(f) : f;
}
// FloatUp for a v not below 0 (or not a number), without a branch: there
// the float next above f, 0 included, is the one of the next bit pattern.
inline float FloatUpOfPositive(double v) {
  float f = static_cast<float>(v);
  std::uint32_t bits;
  std::memcpy(&bits, &f, sizeof bits);
  bits += static_cast<double>(f) < v ? 1u : 0u;
  std::memcpy(&f, &bits, sizeof f);
  return f;
}

// For the rays of an octant (bit a set where the direction is negative on
// axis a), the bound of a box (xmin, ymin, zmin, xmax, ymax, zmax) read for
// slot k: the near side on axis k (k < 3), the far side on axis k - 3
// (k >= 3). Where the direction is negative on an axis the high bound is
// the near one.
constexpr int BoxSide(int octant, int k) {
  const int axis = k % 3;
  const bool flipped = ((octant >> axis) & 1) != 0;
  return (k < 3) != flipped ? axis : axis + 3;
}
struct BoxSideTable {
  int s[8][6];
};
constexpr BoxSideTable MakeBoxSides() {
  BoxSideTable t{};
  for (int o = 0; o < 8; ++o) {
    for (int k = 0; k < 6; ++k) t.s[o][k] = BoxSide(o, k);
  }
  return t;
}
// BoxSide() of every octant and slot.
inline constexpr BoxSideTable kBoxSides = MakeBoxSides();

// A ray prepared for the box tests of wide nodes: in floats for the four
// children of a node at once, in doubles for one box of six floats.
class WideRay {
public:
  // Its box tests hold for rays with a direction on every axis
  // (RaySlabs::Plain); made for any other ray, only FloatSafe reads it.
  explicit WideRay(const Ray& ray) {
    // The three axes side by side (x and y in one pair, z in the other), in
    // the operations of the scalar steps they stand for: the same numbers.
    const WideD2 oxy = {ray.origin.x, ray.origin.y}, oz = {ray.origin.z, 0.0};
    const WideD2 ixy = 1.0 / WideD2{ray.direction.x, ray.direction.y};
    const WideD2 iz = 1.0 / WideD2{ray.direction.z, 1.0};
    std::memcpy(o_, &oxy, sizeof oxy);
    std::memcpy(o_ + 2, &oz, sizeof oz);
    std::memcpy(inv_, &ixy, sizeof ixy);
    std::memcpy(inv_ + 2, &iz, sizeof iz);
    octant_ = Negative(ixy) | Negative(iz) << 2;
    // Zeros of either sign become +0 (as f + 0 does).
    finv_ = __builtin_convertvector(WideD4{ixy[0], ixy[1], iz[0], 0.0}, WideF4) + 0.0f;
    // o / d, as the product of the origin and the inverse, in floats.
    const WideD2 pxy = oxy * ixy, pz = oz * iz;
    foinv_ = __builtin_convertvector(WideD4{pxy[0], pxy[1], pz[0], 0.0}, WideF4);
    // The sums of the |o / d| and of the |1 / d| of the three axes: not a
    // number where one of their terms is not (FloatSafe then fails), and
    // each not below the largest of its terms.
    const WideD2 rxy = Abs(pxy), rz = Abs(pz);
    const WideD2 axy = Abs(ixy), az = Abs(iz);
    reachSum_ = rxy[0] + rxy[1] + rz[0];
    inverseSum_ = axy[0] + axy[1] + az[0];
    // The slab values in floats, b / d - o / d: the roundings of the inverse,
    // the product and o / d move each by at most about 3 u |o / d| (u =
    // 2^-24), and those with the difference by at most 3.1 u of the value
    // itself; the span is widened by more than twice the first (the sum of
    // the |o / d| is not below any of them) and five times the second.
    // Where the numbers fall below the normal floats, the roundings of o / d,
    // the product and the difference err by up to 2^-150 each whatever the
    // value: the span is widened by far more than that too.
    widen_ = FloatUpOfPositive(kFloatReach * reachSum_ + kFloatTiny * (1.0 + inverseSum_));
  }

  // The start of the span of the float tests for the distances beyond
  // `least`: 0, or a float not above least.
  static float From(double least) { return least > 0.0 ? FloatDown(least) : 0.0f; }

  // Whether the float tests are sound for boxes within [-bound, bound] (bound
  // >= 1) on every axis, for a ray of unit direction: no slab value overflows.
  // Asked as bound times the sum of the |1 / d| and the sum of the |o / d|
  // (each made in the constructor) together below 1e30: each |b / d| and each
  // |o / d| is then below 1e30 too, and so the largest |o / d| and every
  // |1 / d| (bound >= 1); the roundings move the sums by a few units in their
  // last place, far within the range of floats. Where an origin or an inverse
  // is not a number on some axis, or infinite, the sums are too, which the
  // comparison refuses.
  bool FloatSafe(double bound) const { return bound * inverseSum_ + reachSum_ < 1e30; }

  // The four box tests of a wide node at once: bit k of the answer is set
  // when the ray crosses child k's box somewhere in [from, limit] (from >=
  // 0), entry[k] then a lower bound of where it enters. Only where FloatSafe
  // holds for every box of the hierarchy.
  ZAVO_INLINE int CrossWide(const WideNode& n, double limit, WideF4& entry) const {
    return CrossWide(n, 0.0f, limit, entry);
  }
  ZAVO_INLINE int CrossWide(const WideNode& n, float from, double limit, WideF4& entry) const {
    const WideF4 p0 = __builtin_shufflevector(foinv_, foinv_, 0, 0, 0, 0);
    const WideF4 p1 = __builtin_shufflevector(foinv_, foinv_, 1, 1, 1, 1);
    const WideF4 p2 = __builtin_shufflevector(foinv_, foinv_, 2, 2, 2, 2);
    const WideF4 i0 = __builtin_shufflevector(finv_, finv_, 0, 0, 0, 0);
    const WideF4 i1 = __builtin_shufflevector(finv_, finv_, 1, 1, 1, 1);
    const WideF4 i2 = __builtin_shufflevector(finv_, finv_, 2, 2, 2, 2);
    const int* const sides = kSides[octant_];
    const WideF4 n0 = Load(n.b[sides[0]]) * i0 - p0;
    const WideF4 f0 = Load(n.b[sides[3]]) * i0 - p0;
    const WideF4 n1 = Load(n.b[sides[1]]) * i1 - p1;
    const WideF4 f1 = Load(n.b[sides[4]]) * i1 - p1;
    const WideF4 n2 = Load(n.b[sides[2]]) * i2 - p2;
    const WideF4 f2 = Load(n.b[sides[5]]) * i2 - p2;
    WideF4 tn = Max(n0, Max(n1, n2));
    WideF4 tf = Min(f0, Min(f1, f2));
    // An empty slot gives inf - inf here: not a number, which no comparison
    // below accepts.
    const WideF4 widen = WideF4{} + widen_;
    tn = tn - (kFloatWiden * Abs(tn) + widen);
    tf = tf + (kFloatWiden * Abs(tf) + widen);
    entry = tn;
    // A float not above the limit is one not above its float (rounded to
    // the nearest).
    const WideF4 cut = WideF4{} + static_cast<float>(limit);
    const WideI4 hit = (tn <= tf) & (tf >= from) & (tn <= cut);
    return Bits(hit);
  }
#if defined(ZAVO_WIDE8)
  // The inverse direction, the origin times it and the widening in floats,
  // each in all eight lanes: made once for the box tests of a walk (the
  // constants of the widening are the tests' own).
  struct Lanes8 {
    __m256 inv[3], oinv[3], widen;
  };
  ZAVO_INLINE ZAVO_AVX2 Lanes8 Spread8() const {
    Lanes8 lanes;
    for (int a = 0; a < 3; ++a) {
      lanes.inv[a] = _mm256_set1_ps(finv_[a]);
      lanes.oinv[a] = _mm256_set1_ps(foinv_[a]);
    }
    lanes.widen = _mm256_set1_ps(widen_);
    return lanes;
  }

  // The eight box tests of a node of eight, as CrossWide answers them (not
  // step for step: each slab value b / d - o / d is one fused step here, and
  // the exit is widened in one): only where
  // Avx2Available(). kOctant: the ray's Octant(), which fixes the bounds
  // read; -1: any ray. lanes: Spread8() of this ray.
  template <int kOctant = -1>
  ZAVO_INLINE ZAVO_AVX2 int CrossWide8(const Lanes8& lanes, const WideNode8& n, float from, double limit,
                                       WideF8& entry) const {
    return CrossWide8Cut<kOctant>(lanes, n, from, static_cast<float>(limit), entry);
  }
  // The same up to cut, a float in place of the limit: FloatDown(limit)
  // answers exactly the children entered not beyond the limit (a float is
  // not above a number when it is not above the largest float not above it).
  //
  // Why the test is sound. The slab value is rounded once from b i - p,
  // where i is 1 / d rounded to a double and then to a float, and p is o i
  // (in doubles) rounded to a float: it errs from (b - o) / d by at most
  // about 2 u |o / d| + 2 u of the value (u = 2^-24), or by a few 2^-150
  // where the floats fall below the normal ones. The entry is widened as
  // CrossWide widens it, t - (16 u |t| + w), and the exit to t (1 + 16 u) + w
  // in one rounding (w: the widening of CrossWide): both move outward by far
  // more than the errors, but for an exit below 0, which moves in by 16 u of
  // its size: an exit below 0 that is truly not below 0 lies within the
  // errors of 0, which w alone covers several times, and one truly below 0
  // ends before any span beyond from (not below 0). A child is then taken
  // when [entry, exit] meets [from, cut]. Empty slots give an infinite entry
  // and exit (b infinite, i and p finite where FloatSafe holds), which meet
  // no span.
  template <int kOctant = -1>
  ZAVO_INLINE ZAVO_AVX2 int CrossWide8Cut(const Lanes8& lanes, const WideNode8& n, float from, float cut,
                                          WideF8& entry) const {
    const auto slab = [&](int bound, int a) ZAVO_AVX2 {
      return FusedMulSub8(_mm256_loadu_ps(n.b[bound]), lanes.inv[a], lanes.oinv[a]);
    };
    const auto nearOf = [&](int a) { return kOctant < 0 ? kSides[octant_][a] : BoxSide(kOctant, a); };
    const auto farOf = [&](int a) { return kOctant < 0 ? kSides[octant_][a + 3] : BoxSide(kOctant, a + 3); };
    const __m256 n0 = slab(nearOf(0), 0), f0 = slab(farOf(0), 0);
    const __m256 n1 = slab(nearOf(1), 1), f1 = slab(farOf(1), 1);
    const __m256 n2 = slab(nearOf(2), 2), f2 = slab(farOf(2), 2);
    // The mask of the absolute value, the scale of the widening and 1 + it.
    const __m256 abs = _mm256_castsi256_ps(_mm256_set1_epi32(0x7fffffff));
    const __m256 scale = _mm256_set1_ps(kFloatWiden), grow = _mm256_set1_ps(1.0f + kFloatWiden);
    __m256 tn = _mm256_max_ps(n0, _mm256_max_ps(n1, n2));
    tn = _mm256_sub_ps(tn, FusedMulAdd8(_mm256_and_ps(tn, abs), scale, lanes.widen));
    const __m256 tf = FusedMulAdd8(_mm256_min_ps(f0, _mm256_min_ps(f1, f2)), grow, lanes.widen);
    entry = reinterpret_cast<WideF8>(tn);
    // The maximum takes its second number where one is not a number, the
    // minimum too: a cut that is not a number takes no child.
    const __m256 hit =
        _mm256_cmp_ps(_mm256_max_ps(_mm256_set1_ps(from), tn), _mm256_min_ps(tf, _mm256_set1_ps(cut)), _CMP_LE_OQ);
    return _mm256_movemask_ps(hit);
  }
  template <int kOctant = -1>
  ZAVO_INLINE ZAVO_AVX2 int CrossWide8(const WideNode8& n, float from, double limit, WideF8& entry) const {
    return CrossWide8<kOctant>(Spread8(), n, from, limit, entry);
  }
#endif

  // Bit a set where the direction is negative on axis a (the far side of
  // the boxes on that axis is the low one).
  int Octant() const { return octant_; }

  // Whether the ray crosses the box b (six floats: xmin, ymin, zmin, xmax,
  // ymax, zmax) somewhere in [0, limit]; entry: a lower bound of where it
  // enters.
  ZAVO_INLINE bool Cross(const float* b, double limit, double& entry) const {
    const int* const sides = kSides[octant_];
    const double n0 = (static_cast<double>(b[sides[0]]) - o_[0]) * inv_[0];
    const double f0 = (static_cast<double>(b[sides[3]]) - o_[0]) * inv_[0];
    const double n1 = (static_cast<double>(b[sides[1]]) - o_[1]) * inv_[1];
    const double f1 = (static_cast<double>(b[sides[4]]) - o_[1]) * inv_[1];
    const double n2 = (static_cast<double>(b[sides[2]]) - o_[2]) * inv_[2];
    const double f2 = (static_cast<double>(b[sides[5]]) - o_[2]) * inv_[2];
    double tn = std::max(n0, std::max(n1, n2));
    double tf = std::min(f0, std::min(f1, f2));
    // Each slab value is within a few units in the last place of the exact
    // one: widen the span by far more than that.
    tn -= kWiden * std::fabs(tn);
    tf += kWiden * std::fabs(tf);
    entry = tn;
    return tn <= tf && tf >= 0.0 && tn <= limit;
  }

private:
  static constexpr double kWiden = 1e-14;
  // 16 u and 8 u (u = 2^-24): the widening of the float tests; and 2^-140,
  // far above the errors where floats fall below the normal ones.
  static constexpr float kFloatWiden = 0x1p-20f;
  static constexpr double kFloatReach = 0x1p-21;
  static constexpr double kFloatTiny = 0x1p-140;

  ZAVO_INLINE static WideF4 Load(const float* p) {
    WideF4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
  }
  // Bit k set where lane k is below 0 (not a number is not).
  ZAVO_INLINE static int Negative(WideD2 v) {
#if defined(__SSE2__)
    return _mm_movemask_pd(_mm_cmplt_pd(reinterpret_cast<__m128d>(v), _mm_setzero_pd()));
#else
    return (v[0] < 0.0) | (v[1] < 0.0) << 1;
#endif
  }
  ZAVO_INLINE static WideF4 Max(WideF4 a, WideF4 b) { return a > b ? a : b; }
  ZAVO_INLINE static WideF4 Min(WideF4 a, WideF4 b) { return a < b ? a : b; }
  // The sign bit cleared (a zero of either sign gives +0, which the
  // widenings above, all positive, take alike).
  ZAVO_INLINE static WideF4 Abs(WideF4 a) {
    WideI4 bits;
    std::memcpy(&bits, &a, sizeof bits);
    bits &= 0x7fffffff;
    std::memcpy(&a, &bits, sizeof a);
    return a;
  }
  ZAVO_INLINE static WideD2 Abs(WideD2 a) {
    using Bits64 = std::uint64_t __attribute__((vector_size(16)));
    Bits64 bits;
    std::memcpy(&bits, &a, sizeof bits);
    bits &= 0x7fffffffffffffffull;
    std::memcpy(&a, &bits, sizeof a);
    return a;
  }
  ZAVO_INLINE static int Bits(WideI4 m) {
#if defined(__SSE__)
    return _mm_movemask_ps(reinterpret_cast<__m128>(m));
#else
    return (m[0] & 1) | (m[1] & 2) | (m[2] & 4) | (m[3] & 8);
#endif
  }

  static constexpr const int (&kSides)[8][6] = kBoxSides.s;

  // The origin and the inverse direction (x, y, z, then 0 and 1).
  alignas(16) double o_[4], inv_[4];
  // Octant(): the bounds each slab reads are kSides[octant_], the near sides
  // then the far ones.
  int octant_ = 0;
  // The inverse direction and the origin times it in floats (x, y, z, 0),
  // and the widening of the float tests.
  WideF4 finv_, foinv_;
  float widen_ = 0.0f;
  // The sums of the |o / d| and of the |1 / d| of the three axes (FloatSafe).
  double reachSum_ = 0.0, inverseSum_ = 0.0;
};

// The walk of a tree of wide nodes from nodes[0]: cross(node, entries) gives
// the bits of the children that the ray crosses at a distance not beyond
// limit, and where it enters them; leaf(first, end) is called for every leaf
// met, until it answers true (true then); a child entered beyond the limit
// is passed over. kOrdered: children taken nearest first, and the limit
// (which a leaf may lower) checked again when each is taken. kCrossExact
// (without kOrdered, where no leaf lowers the limit while the walk goes on):
// cross answers no child entered beyond the limit, which is then not
// checked again. No tree is deeper than kMaxDepth.
template <bool kOrdered, int kMaxDepth, bool kCrossExact = false, class Node, class Cross, class Leaf>
ZAVO_INLINE bool WalkWideNodes(const Node* nodes, const double& limit, Cross&& cross, Leaf&& leaf) {
  constexpr int kWidth = Node::kWidth;
  struct Pending {
    std::uint32_t ref;
    std::uint32_t count;
    float entry;
  };
  Pending stack[(kWidth - 1) * kMaxDepth + kWidth];
  int size = 0;
  std::uint32_t at = 0;
  // Takes the waiting children, the last stacked first, until one is an
  // inner node still before the limit (then `at`, answering -1), a leaf
  // answers true (1), or none waits (0).
  auto takeWaiting = [&]() -> int {
    for (;;) {
      if (size == 0) return 0;
      const Pending p = stack[--size];
      if (static_cast<double>(p.entry) > limit) continue;
      if (p.count != 0) {
        if (leaf(p.ref, p.ref + p.count)) return 1;
        continue;
      }
      at = p.ref;
      return -1;
    }
  };
  if constexpr (!kOrdered) {
    // The children met are taken the last met first, as a stack of them all
    // would give them back, and before the children stacked earlier: the
    // leaves at once, up to an inner child, which is walked now, the
    // children met before it stacked for later.
    for (;;) {
      const Node& node = nodes[at];
      typename Node::Floats entries;
      unsigned hits = static_cast<unsigned>(cross(node, entries));
      for (;;) {
        Pending p;
        if (hits != 0) {
          const int k = 31 - __builtin_clz(hits);
          hits ^= 1u << k;
          // Where the tests answer no child beyond the limit, where one is
          // entered is never read.
          p = Pending{node.ref[k], node.count[k], kCrossExact ? 0.0f : entries[k]};
        } else if (size != 0) {
          p = stack[--size];
        } else {
          return false;
        }
        if (!kCrossExact && static_cast<double>(p.entry) > limit) continue;
        if (p.count != 0) {
          if (leaf(p.ref, p.ref + p.count)) return true;
          continue;
        }
        while (hits != 0) {
          const int j = __builtin_ctz(hits);
          hits &= hits - 1;
          stack[size++] = Pending{node.ref[j], node.count[j], kCrossExact ? 0.0f : entries[j]};
        }
        at = p.ref;
        break;
      }
    }
  }
  for (;;) {
    const Node& node = nodes[at];
    typename Node::Floats entries;
    int hits = cross(node, entries);
    // One child met, the common case below the first levels: taken at once,
    // as the steps below take it (no leaf has lowered the limit since the
    // test, which answers no child beyond it).
    if (hits != 0 && (hits & (hits - 1)) == 0) {
      const int k = __builtin_ctz(static_cast<unsigned>(hits));
      const std::uint32_t ref = node.ref[k], count = node.count[k];
      if (count == 0) {
        at = ref;
        continue;
      }
      if (leaf(ref, ref + count)) return true;
      if (const int taken = takeWaiting(); taken >= 0) return taken == 1;
      continue;
    }
    // The children met, nearest last (to be taken first).
    Pending met[kWidth];
    int n = 0;
    if (const int rest = hits & (hits - 1); rest != 0 && (rest & (rest - 1)) == 0) {
      // Two, ranked as the steps below rank them: of equal entries the one
      // met last is taken first.
      const int k0 = __builtin_ctz(static_cast<unsigned>(hits)), k1 = __builtin_ctz(static_cast<unsigned>(rest));
      const Pending p0{node.ref[k0], node.count[k0], entries[k0]}, p1{node.ref[k1], node.count[k1], entries[k1]};
      const bool swap = p0.entry < p1.entry;
      met[0] = swap ? p1 : p0;
      met[1] = swap ? p0 : p1;
      n = 2;
      hits = 0;
    }
    while (hits != 0) {
      const int k = __builtin_ctz(static_cast<unsigned>(hits));
      hits &= hits - 1;
      const Pending p{node.ref[k], node.count[k], entries[k]};
      int j = n++;
      if constexpr (kOrdered) {
        for (; j > 0 && met[j - 1].entry < p.entry; --j) met[j] = met[j - 1];
      }
      met[j] = p;
    }
    bool next = false;
    while (n > 0) {
      const Pending& p = met[--n];
      // A leaf met before may have lowered the limit.
      if (kOrdered && static_cast<double>(p.entry) > limit) continue;
      if (p.count != 0) {
        if (leaf(p.ref, p.ref + p.count)) return true;
        continue;
      }
      // The nearest inner child is walked now, the others later.
      for (int k = 0; k < n; ++k) stack[size++] = met[k];
      at = p.ref;
      next = true;
      break;
    }
    if (next) continue;
    if (const int taken = takeWaiting(); taken >= 0) return taken == 1;
  }
}

#if defined(ZAVO_WIDE8)
// The walk of a tree of nodes of eight, as WalkWideNodes with the box tests of
// WideRay::CrossWide8 beyond `from`: AVX2 code, only where Avx2Available().
// One walk for each octant of the ray, whose box tests know which bounds to
// read.
template <bool kOrdered, int kMaxDepth, int kOctant, class Leaf>
ZAVO_INLINE ZAVO_AVX2 bool WalkWideNodes8Octant(const WideNode8* nodes, const WideRay& ray, float from,
                                                const double& limit, Leaf& leaf) {
  WideRay::Lanes8 lanes = ray.Spread8();
  // The box tests read the lanes where they lie in memory (the leaves the
  // walk calls are told where, so each test reads them again), rather than
  // from copies spilled and loaded back at every node or leaf.
  asm volatile("" : : "r"(&lanes) : "memory");
  if constexpr (!kOrdered) {
    // No leaf lowers the limit while this walk goes on: its float is made
    // once, and the children the tests answer need no check of their own.
    const float cut = FloatDown(limit);
    const auto cross = [&](const WideNode8& node, WideF8& entries) ZAVO_AVX2 {
      return ray.CrossWide8Cut<kOctant>(lanes, node, from, cut, entries);
    };
    return WalkWideNodes<false, kMaxDepth, true>(nodes, limit, cross, leaf);
  }
  const auto cross = [&](const WideNode8& node, WideF8& entries) ZAVO_AVX2 {
    return ray.CrossWide8<kOctant>(lanes, node, from, limit, entries);
  };
  return WalkWideNodes<kOrdered, kMaxDepth>(nodes, limit, cross, leaf);
}

template <bool kOrdered, int kMaxDepth, class Leaf>
ZAVO_AVX2 bool WalkWideNodes8(const WideNode8* nodes, const WideRay& ray, float from, const double& limit,
                              Leaf& leaf) {
  switch (ray.Octant()) {
    case 0: return WalkWideNodes8Octant<kOrdered, kMaxDepth, 0>(nodes, ray, from, limit, leaf);
    case 1: return WalkWideNodes8Octant<kOrdered, kMaxDepth, 1>(nodes, ray, from, limit, leaf);
    case 2: return WalkWideNodes8Octant<kOrdered, kMaxDepth, 2>(nodes, ray, from, limit, leaf);
    case 3: return WalkWideNodes8Octant<kOrdered, kMaxDepth, 3>(nodes, ray, from, limit, leaf);
    case 4: return WalkWideNodes8Octant<kOrdered, kMaxDepth, 4>(nodes, ray, from, limit, leaf);
    case 5: return WalkWideNodes8Octant<kOrdered, kMaxDepth, 5>(nodes, ray, from, limit, leaf);
    case 6: return WalkWideNodes8Octant<kOrdered, kMaxDepth, 6>(nodes, ray, from, limit, leaf);
    default: return WalkWideNodes8Octant<kOrdered, kMaxDepth, 7>(nodes, ray, from, limit, leaf);
  }
}
#endif

}  // namespace zavo
