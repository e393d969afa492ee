#include "geometry/expansion.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace zavo {

namespace {

// h = e + f, zero components left out (Shewchuk's fast expansion sum: the
// components of both are merged by magnitude and summed with their errors
// kept). h has room for elen + flen components; the length of h.
int SumInto(const double* e, int elen, const double* f, int flen, double* h) {
  if (elen == 0 || flen == 0) {
    const double* from = elen == 0 ? f : e;
    const int n = elen == 0 ? flen : elen;
    std::copy(from, from + n, h);
    return n;
  }
  int ei = 0, fi = 0;
  // The next component of the merge: the one of smaller magnitude.
  const auto next = [&]() {
    if (fi >= flen) return e[ei++];
    if (ei >= elen) return f[fi++];
    const double a = e[ei], b = f[fi];
    if ((b > a) == (b > -a)) {
      ++ei;
      return a;
    }
    ++fi;
    return b;
  };
  double q = next();
  int hi = 0;
  while (ei < elen || fi < flen) {
    double sum, error;
    TwoSum(q, next(), sum, error);
    q = sum;
    if (error != 0.0) h[hi++] = error;
  }
  if (q != 0.0 || hi == 0) h[hi++] = q;
  // A lone zero is no component.
  if (hi == 1 && h[0] == 0.0) hi = 0;
  return hi;
}

// h = e * b, zero components left out. h has room for 2 * elen components.
int ScaleInto(const double* e, int elen, double b, double* h) {
  if (elen == 0 || b == 0.0) return 0;
  double q, error;
  TwoProduct(e[0], b, q, error);
  int hi = 0;
  if (error != 0.0) h[hi++] = error;
  for (int i = 1; i < elen; ++i) {
    double high, low, sum;
    TwoProduct(e[i], b, high, low);
    TwoSum(q, low, sum, error);
    if (error != 0.0) h[hi++] = error;
    // |high| >= |sum|: the fast sum is exact.
    q = high + sum;
    error = sum - (q - high);
    if (error != 0.0) h[hi++] = error;
  }
  if (q != 0.0 || hi == 0) h[hi++] = q;
  if (hi == 1 && h[0] == 0.0) hi = 0;
  return hi;
}

}  // namespace

Expansion::Expansion(const Expansion& other) { *this = other; }

Expansion::Expansion(Expansion&& other) noexcept { *this = std::move(other); }

Expansion& Expansion::operator=(const Expansion& other) {
  if (this == &other) return *this;
  double* out = Room(other.size_);
  std::memcpy(out, other.Data(), sizeof(double) * static_cast<std::size_t>(other.size_));
  size_ = other.size_;
  return *this;
}

Expansion& Expansion::operator=(Expansion&& other) noexcept {
  if (this == &other) return *this;
  if (other.heap_) {
    heap_ = std::move(other.heap_);
    capacity_ = other.capacity_;
  } else {
    heap_.reset();
    capacity_ = kInline;
    std::memcpy(inline_, other.inline_, sizeof(double) * static_cast<std::size_t>(other.size_));
  }
  size_ = other.size_;
  other.size_ = 0;
  other.capacity_ = kInline;
  return *this;
}

double* Expansion::Room(int n) {
  if (n > capacity_) {
    heap_ = std::make_unique<double[]>(static_cast<std::size_t>(n));
    capacity_ = n;
  }
  return Data();
}

double Expansion::Estimate() const {
  double sum = 0.0;
  const double* d = Data();
  for (int i = 0; i < size_; ++i) sum += d[i];
  return sum;
}

Expansion Expansion::operator-() const {
  Expansion out;
  double* h = out.Room(size_);
  const double* d = Data();
  for (int i = 0; i < size_; ++i) h[i] = -d[i];
  out.size_ = size_;
  return out;
}

Expansion operator+(const Expansion& a, const Expansion& b) {
  Expansion out;
  out.size_ = SumInto(a.Data(), a.size_, b.Data(), b.size_, out.Room(a.size_ + b.size_));
  return out;
}

Expansion operator-(const Expansion& a, const Expansion& b) { return a + (-b); }

Expansion Expansion::Scaled(double b) const {
  Expansion out;
  out.size_ = ScaleInto(Data(), size_, b, out.Room(2 * size_));
  return out;
}

Expansion operator*(const Expansion& a, const Expansion& b) {
  // The sum of the longer one scaled by each component of the shorter one.
  const Expansion& longer = a.size_ >= b.size_ ? a : b;
  const Expansion& shorter = a.size_ >= b.size_ ? b : a;
  Expansion sum;
  for (int i = 0; i < shorter.size_; ++i) sum = sum + longer.Scaled(shorter.Data()[i]);
  return sum;
}

}  // namespace zavo
