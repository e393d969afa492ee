#pragma once

// Exact arithmetic on reals given as doubles, for the geometric decisions of
// the mesh booleans: a value is an expansion, a sum of doubles of increasing
// magnitude that do not overlap, whose sign is the sign of its largest
// component (the error-free sums and products of Dekker, Knuth and Shewchuk).
// Beside it, Filtered: a double with a bound on its error, whose sign is sure
// when the value lies farther from 0 than the bound. A decision is first
// taken on Filtered values; only when their sign is not sure is the same
// formula evaluated on expansions.
//
// The sums and products are exact as long as nothing overflows or falls
// below the normal range; the callers keep their coordinates within it. The
// error-free steps need every operation rounded once: the project is built
// without contracted multiply-adds (ISO mode, no -ffast-math).

#include <cmath>
#include <cstdint>
#include <memory>

namespace zavo {

// a + b = x + y exactly, y the rounding error of x.
inline void TwoSum(double a, double b, double& x, double& y) {
  x = a + b;
  const double bv = x - a;
  const double av = x - bv;
  y = (a - av) + (b - bv);
}

// a - b = x + y exactly.
inline void TwoDiff(double a, double b, double& x, double& y) {
  x = a - b;
  const double bv = a - x;
  const double av = x + bv;
  y = (a - av) + (bv - b);
}

// a * b = x + y exactly.
inline void TwoProduct(double a, double b, double& x, double& y) {
  x = a * b;
#ifdef __FMA__
  y = std::fma(a, b, -x);
#else
  constexpr double kSplitter = 134217729.0;  // 2^27 + 1
  const double ca = kSplitter * a;
  const double ahi = ca - (ca - a);
  const double alo = a - ahi;
  const double cb = kSplitter * b;
  const double bhi = cb - (cb - b);
  const double blo = b - bhi;
  y = alo * blo - (((x - ahi * bhi) - alo * bhi) - ahi * blo);
#endif
}

// An exact real as a sum of non-overlapping doubles, smallest first; zero
// has no component. Small sums live in the object, larger ones on the heap.
class Expansion {
public:
  Expansion() = default;
  // The double itself (implicit, so that formulas take plain numbers).
  Expansion(double v) {  // NOLINT(google-explicit-constructor)
    if (v != 0.0) {
      inline_[0] = v;
      size_ = 1;
    }
  }
  Expansion(const Expansion& other);
  Expansion(Expansion&& other) noexcept;
  Expansion& operator=(const Expansion& other);
  Expansion& operator=(Expansion&& other) noexcept;
  ~Expansion() = default;

  friend Expansion operator+(const Expansion& a, const Expansion& b);
  friend Expansion operator-(const Expansion& a, const Expansion& b);
  friend Expansion operator*(const Expansion& a, const Expansion& b);
  Expansion operator-() const;
  // The expansion times a double.
  Expansion Scaled(double b) const;

  // -1, 0 or 1.
  int Sign() const { return size_ == 0 ? 0 : (Data()[size_ - 1] > 0.0 ? 1 : -1); }
  // The sum of the components in double (close to the value).
  double Estimate() const;
  int Size() const { return size_; }

private:
  static constexpr int kInline = 12;

  const double* Data() const { return heap_ ? heap_.get() : inline_; }
  double* Data() { return heap_ ? heap_.get() : inline_; }
  // Room for n components (the present ones are not kept).
  double* Room(int n);

  int size_ = 0;
  int capacity_ = kInline;
  double inline_[kInline];
  std::unique_ptr<double[]> heap_;
};

// A double with a bound on its distance to the exact value of the formula
// it was computed by; numbers given as doubles are exact.
struct Filtered {
  double v = 0.0;
  double e = 0.0;

  Filtered() = default;
  Filtered(double value) : v(value) {}  // NOLINT(google-explicit-constructor)
  Filtered(double value, double error) : v(value), e(error) {}
};

namespace filter_detail {
// The unit roundoff, and what a product may lose below the normal range.
inline constexpr double kUnit = 1.1102230246251565e-16;
inline constexpr double kTiny = 2.2250738585072014e-308;
}  // namespace filter_detail

inline Filtered operator+(const Filtered& a, const Filtered& b) {
  const double v = a.v + b.v;
  return {v, a.e + b.e + filter_detail::kUnit * std::fabs(v)};
}
inline Filtered operator-(const Filtered& a, const Filtered& b) {
  const double v = a.v - b.v;
  return {v, a.e + b.e + filter_detail::kUnit * std::fabs(v)};
}
inline Filtered operator-(const Filtered& a) { return {-a.v, a.e}; }
inline Filtered operator*(const Filtered& a, const Filtered& b) {
  const double v = a.v * b.v;
  return {v, std::fabs(a.v) * b.e + std::fabs(b.v) * a.e + a.e * b.e + filter_detail::kUnit * std::fabs(v) +
                 filter_detail::kTiny};
}

// The sign when the bound makes it sure, else 0 (also for a value that is
// not finite): the caller then decides on expansions.
inline int SureSign(const Filtered& f) {
  // The bound itself was rounded a few hundred times at most.
  const double bound = f.e * (1.0 + 1e-10);
  if (f.v > bound) return 1;
  if (-f.v > bound) return -1;
  return 0;
}

inline int ExactSign(const Expansion& x) { return x.Sign(); }

}  // namespace zavo
