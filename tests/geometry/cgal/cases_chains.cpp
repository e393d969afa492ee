// Chains of booleans 10 to 20 deep mixing the operations, each result taken
// on as the next first solid (CGAL's chain on the exact kernel beside it),
// directly and as CSG objects nested in a scene; grids of boxes on common
// planes united one by one.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>
#include <string>

#include "verify_support.h"

namespace zavo::cgal_test {
namespace {

template <class Random>
std::string Piece(Random& r, const char* name) {
  std::uniform_real_distribution<double> u(-1, 1), size(0.2, 0.7), angle(-3.1, 3.1);
  std::uniform_int_distribution<int> kind(0, 3), div(6, 28);
  const std::string inner = std::string(name) + "_";
  std::string object;
  switch (kind(r)) {
    case 0:
      object = SphereText(inner.c_str(), size(r), div(r));
      break;
    case 1: {
      const double x = size(r), y = size(r), z = size(r);
      object = BoxText(inner.c_str(), -x, x, -y, y, -z, z);
      break;
    }
    case 2:
      object = CylinderText(inner.c_str(), size(r) * 0.6, size(r) * 2, div(r));
      break;
    default:
      object = ConeText(inner.c_str(), size(r), 2 * size(r), div(r));
  }
  return Placed(name, object, {angle(r), angle(r), angle(r)}, {0.7 * u(r), 0.7 * u(r), 0.7 * u(r)});
}

// The chain from a box: level k takes the result so far and the next piece
// by the operation; the CSG text nests the same.
void Chain(unsigned seed, int levels, bool csg) {
  std::mt19937 r(seed);
  std::uniform_int_distribution<int> pick(0, 2);
  std::string text = Placed("c0", BoxText("c0_", -0.9, 0.8, -0.85, 0.95, -0.75, 0.7), {0.1, 0.2, 0.3}, {0.01, 0.02, 0.03});
  auto current = MeshOfObject(text);
  ASSERT_TRUE(current);
  std::optional<ExactSolid> exact = ExactSolid::From(Outward(Welded(SoupOf(*current))));
  ASSERT_TRUE(exact);
  const std::string kind = csg ? "chains (CSG path)" : "chains";
  for (int level = 1; level <= levels; ++level) {
    const Op op = level % 5 == 0 ? Op::kUnion : static_cast<Op>(pick(r));
    const std::string name = "p" + std::to_string(level);
    const std::string piece = Piece(r, name.c_str());
    const auto next = MeshOfObject(piece);
    ASSERT_TRUE(next);
    const std::string what = "seed " + std::to_string(seed) + " level " + std::to_string(level);
    std::unique_ptr<BRepModel3> result;
    text = CsgText(("c" + std::to_string(level)).c_str(), Keyword(op), text, piece);
    if (csg) {
      CsgRun run = RunCsg(text);
      result = std::move(run.mesh);
      if (!result) {
        Count(kind, false, "no mesh");
        ADD_FAILURE() << what << ": no mesh; " << (run.messages.empty() ? "" : run.messages[0]);
        return;
      }
    } else {
      result = Function(op)(*current, *next);
      if (!result) {
        Count(kind, false, "no result");
        ADD_FAILURE() << what << ": no result";
        Dump(kind, what + " " + OpName(op) + ": no result", *current, *next);
        return;
      }
    }
    Expectation e;
    e.reference = false;
    std::optional<ExactSolid> following;
    if (exact) {
      if (const auto other = ExactSolid::From(Outward(Welded(SoupOf(*next))))) following = exact->Combine(op, *other);
    }
    if (following) e.volume = following->Volume();
    if (!following) Count(kind + " (CGAL refused)", true);
    Verify(kind, what, op, *current, *next, e, result.get());
    exact = following;
    current = std::move(result);
  }
}

TEST(VerifyChains, DirectTwentyDeep) {
  for (unsigned seed = 1; seed <= 12; ++seed) Chain(seed, seed % 2 == 0 ? 20 : 12, false);
}

TEST(VerifyChains, CsgNestedInAScene) {
  for (unsigned seed = 21; seed <= 25; ++seed) Chain(seed, seed % 2 == 0 ? 15 : 10, true);
}

// Boxes of a grid (side non-dyadic, on common planes) united one by one in
// the order given; the union of all must be one box's volume.
void Grid(const std::string& what, int nx, int ny, int nz, double side, std::vector<int> order) {
  const auto at = [side](int k) { return -0.7 + k * side; };
  const auto cell = [&](int i) {
    const int x = i % nx, y = (i / nx) % ny, z = i / (nx * ny);
    if (z >= nz) ADD_FAILURE() << what << ": cell " << i << " beyond the grid";
    return MeshOfObject(BoxText("g", at(x), at(x + 1), at(y), at(y + 1), at(z), at(z + 1)));
  };
  auto current = cell(order[0]);
  double volume = 0;
  const auto cellVolume = [&](int i) {
    const int x = i % nx, y = (i / nx) % ny, z = i / (nx * ny);
    return (at(x + 1) - at(x)) * (at(y + 1) - at(y)) * (at(z + 1) - at(z));
  };
  volume = cellVolume(order[0]);
  for (std::size_t k = 1; k < order.size(); ++k) {
    const auto next = cell(order[k]);
    volume += cellVolume(order[k]);
    Expectation e;
    e.volume = volume;
    e.reference = false;
    e.touching = true;
    e.tolerance = 1e-12;
    auto result = MeshUnion(*current, *next);
    if (!Verify("grids", what + " step " + std::to_string(k), Op::kUnion, *current, *next, e, result.get())) return;
    current = std::move(result);
  }
  std::printf("%s: %u vertices, %u faces at the end\n", what.c_str(), current->vertices.Count(), current->faces.Count());
}

TEST(VerifyChains, GridsOfBoxesUnitedOneByOne) {
  std::vector<int> order(64);
  std::iota(order.begin(), order.end(), 0);
  Grid("8x8 in rows", 8, 8, 1, 0.3, order);
  Grid("4x4x4 in rows", 4, 4, 4, 0.3, order);
  std::mt19937 r(5);
  std::shuffle(order.begin(), order.end(), r);
  Grid("8x8 at random", 8, 8, 1, 0.1 * std::sqrt(2.0), order);
  Grid("4x4x4 at random", 4, 4, 4, 0.37, order);
  // A checkerboard first (every cell touching the others along edges
  // only), then the rest.
  std::vector<int> board;
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < 64; ++i) {
      if (((i % 8) + (i / 8)) % 2 == pass) board.push_back(i);
    }
  }
  Grid("8x8 checkerboard first", 8, 8, 1, 0.3, board);
}

}  // namespace
}  // namespace zavo::cgal_test
