// The float box test of wide nodes (of four, and of eight in AVX2 code where
// the processor has it) never passes over a box that the double test of the
// same box takes, nor gives a later entry: for rays grazing the
// corners of boxes at every scale, down to boxes of coordinates below the
// normal floats with the ray's origin at 0, where float roundings err by an
// absolute amount rather than a relative one.

#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "geometry/wide_node.h"

namespace zavo {
namespace {

// The bounds a ray of each octant reads: its near sides, then its far ones.
constexpr int kExpectedSides[8][6] = {{0, 1, 2, 3, 4, 5}, {3, 1, 2, 0, 4, 5}, {0, 4, 2, 3, 1, 5},
                                      {3, 4, 2, 0, 1, 5}, {0, 1, 5, 3, 4, 2}, {3, 1, 5, 0, 4, 2},
                                      {0, 4, 5, 3, 1, 2}, {3, 4, 5, 0, 1, 2}};
constexpr bool SidesAsExpected() {
  for (int o = 0; o < 8; ++o) {
    for (int k = 0; k < 6; ++k) {
      if (zavo::kBoxSides.s[o][k] != kExpectedSides[o][k]) return false;
    }
  }
  return true;
}
static_assert(SidesAsExpected());

Point3D Unit(const Point3D& p) { return p * (1.0 / Length(p)); }

#if defined(ZAVO_WIDE8)
// The test written for the ray's own octant (the one the walks run).
template <int kOctant = 0>
ZAVO_AVX2 int CrossOfOctant(const WideRay& ray, const WideNode8& node, double limit, WideF8& entries) {
  if (ray.Octant() == kOctant) return ray.CrossWide8<kOctant>(node, 0.0f, limit, entries);
  if constexpr (kOctant < 7) {
    return CrossOfOctant<kOctant + 1>(ray, node, limit, entries);
  } else {
    return -1;
  }
}

// The test of the ray's octant, when it answers as the one for any ray, bit
// for bit; else -1.
ZAVO_AVX2 int CrossWide8(const WideRay& ray, const WideNode8& node, double limit, WideF8& entries) {
  const int bits = ray.CrossWide8(node, 0.0f, limit, entries);
  WideF8 own;
  if (CrossOfOctant(ray, node, limit, own) != bits || std::memcmp(&own, &entries, sizeof own) != 0) return -1;
  return bits;
}
#endif

#if defined(ZAVO_WIDE8)
// a * b - c and a * b + c of the fused steps, lane by lane, into out.
ZAVO_AVX2 void Fused(const float (&a)[8], const float (&b)[8], const float (&c)[8], float (&sub)[8],
                     float (&add)[8]) {
  const __m256 va = _mm256_loadu_ps(a), vb = _mm256_loadu_ps(b), vc = _mm256_loadu_ps(c);
  _mm256_storeu_ps(sub, FusedMulSub8(va, vb, vc));
  _mm256_storeu_ps(add, FusedMulAdd8(va, vb, vc));
}

// The fused steps of the box tests round once, as fmaf does, in every lane:
// for products whose float is off by more than the sum's rounding, of either
// sign, with zeros, infinities and numbers below the normal floats.
TEST(WideNode, FusedStepsRoundOnce) {
  if (!Avx2Available()) GTEST_SKIP() << "no AVX2 and FMA";
  const float inf = std::numeric_limits<float>::infinity(), tiny = std::numeric_limits<float>::denorm_min();
  const float e = 0x1p-13f;
  const float a[][8] = {{1 + e, 1 - e, -(1 + e), 3.0f, 0.0f, 1e30f, 0x1p-70f, 2.0f},
                        {1 + 3 * e, 7.0f, -0.5f, inf, -0.0f, 1e-20f, tiny, -1.0f}};
  const float b[][8] = {{1 + e, 1 + e, 1 + e, 1.0f / 3, 5.0f, 1e8f, 0x1p-70f, -inf},
                        {1 - 5 * e, 1.0f / 7, 3.0f, 2.0f, 1.0f, 1e-20f, 0.5f, -1.0f}};
  const float c[][8] = {{1.0f, 1.0f, -1.0f, 1.0f, -0.0f, 3e37f, 0x1p-140f, 1.0f},
                        {1.0f, 1.0f, 0.25f, 1.0f, 0.0f, -1e-40f, tiny, 1.0f}};
  int differ = 0;
  for (int row = 0; row < 2; ++row) {
    float sub[8], add[8];
    Fused(a[row], b[row], c[row], sub, add);
    for (int k = 0; k < 8; ++k) {
      const float wantSub = std::fmaf(a[row][k], b[row][k], -c[row][k]);
      const float wantAdd = std::fmaf(a[row][k], b[row][k], c[row][k]);
      EXPECT_EQ(std::memcmp(&sub[k], &wantSub, sizeof wantSub), 0) << "row " << row << " lane " << k;
      EXPECT_EQ(std::memcmp(&add[k], &wantAdd, sizeof wantAdd), 0) << "row " << row << " lane " << k;
      // Lanes where the two roundings of an unfused step answer otherwise.
      const volatile float product = a[row][k] * b[row][k];
      if (product - c[row][k] != wantSub) ++differ;
    }
  }
  EXPECT_GE(differ, 3);
}
#endif

TEST(WideNode, OutwardRoundingsAsNextafter) {
  const double inf = std::numeric_limits<double>::infinity();
  const double fmax = std::numeric_limits<float>::max(), tiny = std::numeric_limits<float>::denorm_min();
  const double values[] = {0.0,  -0.0,        0.1,       -0.1,        1.0 / 3,     -2.0 / 3,   tiny,
                           -tiny, tiny / 3,   -tiny / 3, 1.5 * tiny,  1e-40,       -1e-40,     1e-38,
                           3e38, -3e38,       fmax,      -fmax,       fmax * 1.01, -fmax * 2,  1e300,
                           -1e300, inf,       -inf,      16777217.0,  -16777217.0, 0x1p-149,   0x1.8p-126};
  for (const double v : values) {
    float down = static_cast<float>(v), up = down;
    if (static_cast<double>(down) > v) down = std::nextafter(down, -std::numeric_limits<float>::infinity());
    if (static_cast<double>(up) < v) up = std::nextafter(up, std::numeric_limits<float>::infinity());
    const float gotDown = FloatDown(v), gotUp = FloatUp(v);
    EXPECT_EQ(std::memcmp(&gotDown, &down, sizeof down), 0) << v;
    EXPECT_EQ(std::memcmp(&gotUp, &up, sizeof up), 0) << v;
    EXPECT_LE(static_cast<double>(gotDown), v) << v;
    EXPECT_GE(static_cast<double>(gotUp), v) << v;
    // The rounding up without a branch, for the values not below 0.
    if (!(v < 0.0)) {
      const float gotPositive = FloatUpOfPositive(v);
      EXPECT_EQ(std::memcmp(&gotPositive, &up, sizeof up), 0) << v;
    }
  }
  const float nan = FloatUp(std::numeric_limits<double>::quiet_NaN());
  EXPECT_TRUE(std::isnan(nan));
  EXPECT_TRUE(std::isnan(FloatUpOfPositive(std::numeric_limits<double>::quiet_NaN())));
}

// FloatSafe takes a ray whose slab values stay far within the floats for
// boxes within the bound, and refuses one with an origin or a direction that
// is not a number, or infinite, on any single axis, a direction of 0 there,
// or a slab value near 1e30 on one axis alone.
TEST(WideNode, FloatSafeRefusesEveryAxisThatIsNotANumberOrTooLarge) {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double o, d, bound;
    bool safe;
  };
  const Case cases[] = {
      {0.5, 0.6, 1.0, true},     {-3.0, -0.6, 1e28, true},  {1e29, 0.6, 1.0, true},  {0.5, 1e-29, 1.0, true},
      {0.5, 1e-31, 1.0, false},  {0.5, 1e-20, 1e11, false}, {2e30, 0.6, 1.0, false}, {nan, 0.6, 1.0, false},
      {inf, 0.6, 1.0, false},    {-inf, 0.6, 1.0, false},   {0.5, nan, 1.0, false},  {0.5, 0.0, 1.0, false},
      {0.5, -0.0, 1.0, false},   {inf, inf, 1.0, false},
  };
  for (const Case& c : cases) {
    for (int axis = 0; axis < 3; ++axis) {
      double o[3] = {0.25, -0.5, 2.0}, d[3] = {0.6, -0.48, -0.64};
      o[axis] = c.o;
      d[axis] = c.d;
      const WideRay ray(Ray{{o[0], o[1], o[2]}, {d[0], d[1], d[2]}});
      EXPECT_EQ(ray.FloatSafe(c.bound), c.safe) << "axis " << axis << ": origin " << c.o << ", direction " << c.d
                                                << ", bound " << c.bound;
    }
  }
}

TEST(WideNode, FloatTestTakesEveryBoxTheDoubleTestTakes) {
  std::mt19937 gen(7);
  std::uniform_real_distribution<double> unit(0, 1), sign(-1, 1);
  // Scales: boxes a few smallest floats wide, below the normal floats, small,
  // ordinary and large.
  const double scales[] = {1e-45, 1e-43, 1e-39, 1e-30, 1e-3, 1.0, 1e5};
  int taken = 0, taken8 = 0;
  for (const double scale : scales) {
    for (int i = 0; i < 4000; ++i) {
      // A box of floats within a few times the scale of the origin.
      float b[6];
      for (int a = 0; a < 3; ++a) {
        const double lo = sign(gen) * 3 * scale, hi = lo + (0.5 + unit(gen)) * scale;
        b[a] = FloatDown(lo);
        b[a + 3] = FloatUp(hi);
      }
      // The origin at 0 or near the box; the ray aimed at a corner, off it
      // by a tiny part of the scale.
      const Point3D origin = i % 2 == 0 ? Point3D{} : Point3D{sign(gen) * 5 * scale, sign(gen) * 5 * scale, -6 * scale};
      const Point3D corner{b[gen() % 2 == 0 ? 0 : 3], b[gen() % 2 == 0 ? 1 : 4], b[gen() % 2 == 0 ? 2 : 5]};
      const double off = scale * 1e-7 * sign(gen);
      const Point3D d = Unit(corner + Point3D{off, -off, off} - origin);
      if (d.x == 0.0 || d.y == 0.0 || d.z == 0.0 || !std::isfinite(d.x)) continue;
      const Ray ray = Ray::FromDirection(origin, d);
      const WideRay wide(ray);
      ASSERT_TRUE(wide.FloatSafe(1.0));
      WideNode node;
      node.Clear();
      const int slot = static_cast<int>(gen() % 4);
      for (int k = 0; k < 6; ++k) node.b[k][slot] = b[k];
      for (const double limit : {std::numeric_limits<double>::infinity(), 10 * scale}) {
        double entry = 0.0;
        if (!wide.Cross(b, limit, entry)) continue;
        ++taken;
        WideF4 entries;
        const int bits = wide.CrossWide(node, limit, entries);
        ASSERT_EQ(bits, 1 << slot) << "scale " << scale << " ray " << i;
        ASSERT_LE(static_cast<double>(entries[slot]), entry) << "scale " << scale << " ray " << i;
#if defined(ZAVO_WIDE8)
        // The same box in a node of eight, where this processor runs AVX2.
        if (!Avx2Available()) continue;
        WideNode8 node8;
        node8.Clear();
        const int slot8 = (3 * slot + i) % 8;
        for (int k = 0; k < 6; ++k) node8.b[k][slot8] = b[k];
        WideF8 entries8;
        ASSERT_EQ(CrossWide8(wide, node8, limit, entries8), 1 << slot8) << "scale " << scale << " ray " << i;
        ASSERT_LE(static_cast<double>(entries8[slot8]), entry) << "scale " << scale << " ray " << i;
        ++taken8;
#endif
      }
    }
  }
  EXPECT_GT(taken, 10000);
  if (Avx2Available()) {
    EXPECT_EQ(taken8, taken);
  }
}

#if defined(ZAVO_WIDE8)
// The test up to the float below the limit answers exactly the children of
// the test up to the limit whose entry lies not beyond the limit, with the
// same entries: for limits at an entry, a float or a double beside it, and
// between two floats (where the float of the limit rounds up), infinite and
// not a number. Counts in `dropped` the limits where the two differ.
ZAVO_AVX2 void CheckCutAsLimit(const WideRay& wide, const WideNode8& node, double limit, int& dropped) {
  const WideRay::Lanes8 lanes = wide.Spread8();
  WideF8 byLimit, byCut;
  const int bits = wide.CrossWide8(lanes, node, 0.0f, limit, byLimit);
  const int cut = wide.CrossWide8Cut(lanes, node, 0.0f, FloatDown(limit), byCut);
  int within = 0;
  for (int k = 0; k < 8; ++k) {
    if ((bits >> k & 1) != 0 && !(static_cast<double>(byLimit[k]) > limit)) within |= 1 << k;
  }
  ASSERT_EQ(cut, within) << "limit " << limit;
  ASSERT_EQ(std::memcmp(&byLimit, &byCut, sizeof byCut), 0) << "limit " << limit;
  if (cut != bits) ++dropped;
}

ZAVO_AVX2 int CrossAll8(const WideRay& wide, const WideNode8& node, WideF8& entries) {
  return wide.CrossWide8(node, 0.0f, std::numeric_limits<double>::infinity(), entries);
}

TEST(WideNode, TestUpToTheFloatBelowTheLimitTakesTheChildrenNotBeyondIt) {
  if (!Avx2Available()) GTEST_SKIP() << "no AVX2";
  std::mt19937 gen(5);
  std::uniform_real_distribution<double> sign(-1, 1);
  int between = 0, dropped = 0;
  for (int i = 0; i < 3000; ++i) {
    WideNode8 node;
    node.Clear();
    for (int k = 0; k < 8; ++k) {
      if (gen() % 4 == 0) continue;  // an empty slot
      for (int a = 0; a < 3; ++a) {
        const double lo = 3 + 4 * sign(gen), hi = lo + 0.1 + std::fabs(sign(gen));
        node.b[a][k] = FloatDown(lo);
        node.b[a + 3][k] = FloatUp(hi);
      }
    }
    // Aimed at the middle of the box of slot 0 (empty or not).
    const Point3D origin{sign(gen), sign(gen), sign(gen)};
    const Point3D middle{0.5 * (node.b[0][0] + node.b[3][0]), 0.5 * (node.b[1][0] + node.b[4][0]),
                         0.5 * (node.b[2][0] + node.b[5][0])};
    const Point3D d = Unit(std::isfinite(middle.x) ? middle - origin : Point3D{1.0, 1.1, 1.2});
    const WideRay wide(Ray::FromDirection(origin, d));
    WideF8 entries;
    const int bits = CrossAll8(wide, node, entries);
    std::vector<double> limits{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN(),
                               0.0, -1.0};
    for (int k = 0; k < 8; ++k) {
      if ((bits >> k & 1) == 0) continue;
      const float e = entries[k];
      const double e0 = static_cast<double>(e);
      const double above = static_cast<double>(std::nextafter(e, std::numeric_limits<float>::infinity()));
      limits.insert(limits.end(), {e0, std::nextafter(e0, -1e300), std::nextafter(e0, 1e300), above,
                                   e0 + 0.25 * (above - e0), e0 + 0.75 * (above - e0)});
    }
    for (const double limit : limits) {
      if (static_cast<double>(static_cast<float>(limit)) > limit) ++between;
      CheckCutAsLimit(wide, node, limit, dropped);
      if (HasFatalFailure()) return;
    }
  }
  // Limits whose float lies above them, and children the cut passes over
  // where the float of the limit takes them.
  EXPECT_GT(between, 1000);
  EXPECT_GT(dropped, 100);
}
#endif

// A random tree of nodes of W children for the walks: each slot empty, a
// leaf (ref numbering it, count 1 to 3) or an inner node made later; the
// crossing of each node a random set of its filled slots with random entries.
template <int W>
struct WalkCase {
  std::vector<WideNodeOf<W>> nodes;
  std::vector<int> hits;
  std::vector<std::vector<float>> entries;

  explicit WalkCase(std::mt19937& gen) {
    std::vector<int> depth{0};
    nodes.emplace_back();
    std::uint32_t leaves = 1;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      nodes[i].Clear();
      int filled = 0;
      for (int k = 0; k < W; ++k) {
        const unsigned kind = gen() % 3;
        if (kind == 0) continue;
        filled |= 1 << k;
        if (kind == 1 || depth[i] >= 5 || nodes.size() > 300) {
          nodes[i].ref[k] = 10 * leaves++;
          nodes[i].count[k] = 1 + gen() % 3;
        } else {
          nodes[i].ref[k] = static_cast<std::uint32_t>(nodes.size());
          nodes[i].count[k] = 0;
          nodes.emplace_back();
          depth.push_back(depth[i] + 1);
        }
      }
      hits.push_back(filled & static_cast<int>(gen()));
      std::vector<float> e(W);
      for (float& v : e) v = static_cast<float>(gen() % 1000) / 100.0f;
      entries.push_back(e);
    }
  }

  int Cross(const WideNodeOf<W>& node, typename WideNodeOf<W>::Floats& out) const {
    const std::size_t i = static_cast<std::size_t>(&node - nodes.data());
    for (int k = 0; k < W; ++k) out[k] = entries[i][k];
    return hits[i];
  }

  // The walk without order as a stack of every child met gives it: the
  // children of a node pushed as met, the last pushed taken first.
  template <class Leaf>
  bool StackWalk(const double& limit, Leaf&& leaf) const {
    struct Pending {
      std::uint32_t ref, count;
      float entry;
    };
    std::vector<Pending> stack;
    std::uint32_t at = 0;
    for (;;) {
      for (int k = 0; k < W; ++k) {
        if ((hits[at] >> k & 1) != 0) stack.push_back({nodes[at].ref[k], nodes[at].count[k], entries[at][k]});
      }
      for (;;) {
        if (stack.empty()) return false;
        const Pending p = stack.back();
        stack.pop_back();
        if (static_cast<double>(p.entry) > limit) continue;
        if (p.count == 0) {
          at = p.ref;
          break;
        }
        if (leaf(p.ref, p.ref + p.count)) return true;
      }
    }
  }
};

// The leaves met, a limit that some of them lower, and a stop at the leaf
// numbered `stop` (0: none).
struct LeafLog {
  explicit LeafLog(std::uint32_t stopAt = 0) : stop(stopAt) {}

  std::uint32_t stop;
  double limit = 8.0;
  std::vector<std::uint32_t> met;

  bool Take(std::uint32_t first, std::uint32_t end) {
    met.push_back(first);
    met.push_back(end);
    if (first % 70 == 0) limit *= 0.9;
    return first == stop;
  }
};

template <int W>
void CheckUnorderedWalks(int rounds) {
  std::mt19937 gen(11 + W);
  int stopped = 0;
  for (int round = 0; round < rounds; ++round) {
    const WalkCase<W> tree(gen);
    // Each walk once through, then stopped at one of the leaves it met.
    LeafLog all;
    tree.StackWalk(all.limit, [&](std::uint32_t first, std::uint32_t end) { return all.Take(first, end); });
    const std::uint32_t stops[] = {0, all.met.empty() ? 0 : all.met[2 * (gen() % (all.met.size() / 2))]};
    for (const std::uint32_t stop : stops) {
      LeafLog expected(stop), got(stop);
      const bool expectedStop = tree.StackWalk(
          expected.limit, [&](std::uint32_t first, std::uint32_t end) { return expected.Take(first, end); });
      const bool gotStop = WalkWideNodes<false, 64>(
          tree.nodes.data(), got.limit,
          [&](const WideNodeOf<W>& node, typename WideNodeOf<W>::Floats& out) { return tree.Cross(node, out); },
          [&](std::uint32_t first, std::uint32_t end) { return got.Take(first, end); });
      ASSERT_EQ(gotStop, expectedStop) << "round " << round;
      ASSERT_EQ(got.met, expected.met) << "round " << round;
      ASSERT_EQ(got.limit, expected.limit) << "round " << round;
      stopped += gotStop ? 1 : 0;
    }
  }
  EXPECT_GT(stopped, rounds / 2);
}

// The walk without order takes the leaves as a stack of all the children
// met would give them back: the same leaves in the same order, the same
// stop, with a limit lowered on the way read as each child is taken.
TEST(WideNode, UnorderedWalkTakesLeavesAsAStackOfEveryChildMet) {
  CheckUnorderedWalks<4>(400);
  CheckUnorderedWalks<8>(400);
}

// The ordered walk over the same trees, where the test answers only the
// children entered not beyond the limit at that moment (as the box tests
// do), against a walk that sorts the children met: at each node the nearest
// first (of equal entries the last met), the others stacked and taken later
// while not beyond the limit, which the leaves lower.
template <int W>
void CheckOrderedWalks(int rounds) {
  std::mt19937 gen(23 + W);
  int single = 0;
  for (int round = 0; round < rounds; ++round) {
    const WalkCase<W> tree(gen);
    const auto cross = [&tree](const double& limit, const WideNodeOf<W>& node, typename WideNodeOf<W>::Floats& out) {
      int bits = tree.Cross(node, out);
      for (int k = 0; k < W; ++k) {
        if (static_cast<double>(out[k]) > limit) bits &= ~(1 << k);
      }
      return bits;
    };
    struct Pending {
      std::uint32_t ref, count;
      float entry;
    };
    LeafLog expected;
    std::vector<Pending> stack;
    std::uint32_t at = 0;
    for (bool more = true; more;) {
      typename WideNodeOf<W>::Floats out;
      const int bits = cross(expected.limit, tree.nodes[at], out);
      std::vector<Pending> met;
      for (int k = 0; k < W; ++k) {
        if ((bits >> k & 1) != 0) met.push_back({tree.nodes[at].ref[k], tree.nodes[at].count[k], out[k]});
      }
      single += met.size() == 1 ? 1 : 0;
      std::stable_sort(met.begin(), met.end(), [](const Pending& a, const Pending& b) { return a.entry > b.entry; });
      bool inner = false;
      while (!met.empty() && !inner) {
        const Pending p = met.back();
        met.pop_back();
        if (static_cast<double>(p.entry) > expected.limit) continue;
        if (p.count != 0) {
          expected.Take(p.ref, p.ref + p.count);
          continue;
        }
        stack.insert(stack.end(), met.begin(), met.end());
        at = p.ref;
        inner = true;
      }
      while (!inner) {
        if (stack.empty()) {
          more = false;
          break;
        }
        const Pending p = stack.back();
        stack.pop_back();
        if (static_cast<double>(p.entry) > expected.limit) continue;
        if (p.count != 0) {
          expected.Take(p.ref, p.ref + p.count);
          continue;
        }
        at = p.ref;
        inner = true;
      }
    }
    LeafLog got;
    WalkWideNodes<true, 64>(
        tree.nodes.data(), got.limit,
        [&](const WideNodeOf<W>& node, typename WideNodeOf<W>::Floats& out) { return cross(got.limit, node, out); },
        [&](std::uint32_t first, std::uint32_t end) { return got.Take(first, end); });
    ASSERT_EQ(got.met, expected.met) << "round " << round;
    ASSERT_EQ(got.limit, expected.limit) << "round " << round;
  }
  EXPECT_GT(single, rounds / 4);
}

// The ordered walk takes the leaves nearest first, a node with one child met
// as one with several.
TEST(WideNode, OrderedWalkTakesTheNearestChildFirst) {
  CheckOrderedWalks<4>(400);
  CheckOrderedWalks<8>(400);
}

}  // namespace
}  // namespace zavo
