// Pairs of zavo's own solids (sphere, box, cylinder, cone at many divs)
// turned at random and placed at non-dyadic positions; the same far from
// the origin and tiny; the same through the CSG path of a scene.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "verify_support.h"

namespace zavo::cgal_test {
namespace {

// Registered as a global environment, so its TearDown runs once after every test in the binary and
// the tally covers them all.
class TallyPrinter : public ::testing::Environment {
public:
  void TearDown() override { PrintTally(); }
};
// The call runs during static initialization, and GoogleTest takes ownership of the environment;
// the pointer is kept only so the call is made.
[[maybe_unused]] ::testing::Environment* const printer = ::testing::AddGlobalTestEnvironment(new TallyPrinter);

int Cases(int fallback) {
  const char* n = std::getenv("VERIFY_SCALE");
  return n != nullptr ? std::max(1, static_cast<int>(fallback * std::atof(n))) : fallback;
}

// A solid of the kind (0 sphere, 1 box, 2 cylinder, 3 cone) at the origin.
template <class Random>
std::string Primitive(Random& r, int kind, const char* name, double size) {
  std::uniform_real_distribution<double> u(0.45, 1.15);
  // Weights 6:3:1:1, so 6 draws in 11 take divisions 3 to 11 and the rest take 12 to 32, 40 to 80
  // or 90 to 130.
  std::discrete_distribution<int> divPick({6, 3, 1, 1});
  const int pick = divPick(r);
  std::uniform_int_distribution<int> div(pick == 0 ? 3 : (pick == 1 ? 12 : (pick == 2 ? 40 : 90)),
                                         pick == 0 ? 11 : (pick == 1 ? 32 : (pick == 2 ? 80 : 130)));
  switch (kind) {
    case 0:
      return SphereText(name, size * u(r), div(r));
    case 1: {
      const double x = size * u(r), y = size * u(r), z = size * u(r);
      // The box spans -x to a fraction of x and a fraction of -y to y, so it is not centred on the
      // origin.
      return BoxText(name, -x, x * u(r), -y * u(r), y, -z, z);
    }
    case 2:
      // Cylinders and cones get one division more than the drawn number, at least 4.
      return CylinderText(name, size * u(r), size * u(r), div(r) + 1);
    default:
      return ConeText(name, size * u(r), 2 * size * u(r), div(r) + 1);
  }
}

template <class Random>
std::string RandomSolid(Random& r, const char* name, double size, const Point3D& offset) {
  std::uniform_real_distribution<double> angle(-3.1, 3.1), shift(-0.55, 0.55);
  std::uniform_int_distribution<int> kind(0, 3);
  const std::string inner = std::string(name) + "_";
  return Placed(name, Primitive(r, kind(r), inner.c_str(), size), {angle(r), angle(r), angle(r)},
                offset + Point3D{size * shift(r), size * shift(r), size * shift(r)});
}

void Pairs(const std::string& kind, unsigned seed, int n, double size, const Point3D& offset, int csgEvery) {
  // A fixed seed per test makes each run draw the same pairs.
  std::mt19937 r(seed);
  for (int i = 0; i < n; ++i) {
    const std::string ta = RandomSolid(r, "a", size, offset), tb = RandomSolid(r, "b", size, offset);
    const auto a = MeshOfObject(ta);
    const auto b = MeshOfObject(tb);
    // A failed ASSERT_TRUE returns from Pairs, so the pairs after it are not tried.
    ASSERT_TRUE(a && b);
    for (const Op op : {Op::kUnion, Op::kIntersection, Op::kDifference}) {
      const std::string what = "pair " + std::to_string(i);
      // The texts of both solids are printed so a failing pair can be rebuilt.
      if (!Verify(kind, what, op, *a, *b)) ADD_FAILURE() << ta << "\n" << tb;
      // With csgEvery 4, pairs 0, 4, 8, … also go through the CSG path of a scene; 0 turns this
      // off.
      if (csgEvery > 0 && i % csgEvery == 0) {
        const CsgRun run = RunCsg(CsgText("c", Keyword(op), ta, tb));
        if (!run.mesh) {
          Count(kind + " (CSG path)", false, "no mesh");
          ADD_FAILURE() << what << " CSG path gave no mesh";
          // Moves on to the next operation of the same pair.
          continue;
        }
        Verify(kind + " (CSG path)", what, op, *a, *b, {}, run.mesh.get());
      }
    }
  }
}

TEST(VerifyPairs, RandomTurnsAndNonDyadicPlaces) { Pairs("pairs", 1107, Cases(120), 1.0, {0.137, -0.291, 0.053}, 4); }

TEST(VerifyPairs, FarFromTheOrigin) {
  // Solids of size 1 placed about 1e5 from the origin.
  Pairs("pairs at 1e5", 2207, Cases(40), 1.0, {123456.789, -98765.4321, 55555.55}, 0);
}

// Size and offset are both of order 1e-4.
TEST(VerifyPairs, Tiny) { Pairs("pairs of 1e-4", 3307, Cases(40), 1e-4, {3.3e-5, -1.7e-5, 0.9e-5}, 0); }

TEST(VerifyPairs, TinyFarOut) { Pairs("pairs of 1e-3 at 1e3", 4407, Cases(20), 1e-3, {1234.567, 890.123, -456.789}, 0); }

}  // namespace
}  // namespace zavo::cgal_test
