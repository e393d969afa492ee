// The mesh booleans against the plain pipeline they replace: every triangle
// of the first mesh intersected with every triangle of the second, every
// piece classified by a scan over every triangle and every face of the other
// mesh. Both give the same triangles (orientation aside) and the same welded
// vertices, on random pairs of spheres, boxes and cylinders, touching and
// sharing planes among them, and on 1 and 8 threads the same text.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <locale>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/parallel_for.h"
#include "geometry/geo_scanner.h"
#include "geometry/mesh_boolean.h"
#include "geometry/mesh_builders.h"
#include "geometry/raw_to_brep.h"
#include "geometry/real_text.h"
#include "mesh_fixtures.h"
#include "solid_meshes.h"

namespace {

// ---- the plain pipeline

// The triangle of the other mesh that a point lies on, by a scan over all.
class TriangleScan {
public:
  explicit TriangleScan(const BRepModel3& mesh) {
    Seq<Tri3D> triangles;
    zavo::MeshTriangles(mesh, triangles);
    for (std::uint32_t i = 0; i < triangles.Count(); ++i) {
      const Tri3D& t = triangles[i];
      const Plane p = TrianglePlane(t.corners[0], t.corners[1], t.corners[2]);
      const double length = Length(p.Normal());
      if (!(length > 0.0)) continue;
      Face f;
      f.normal = p.Normal() * (1.0 / length);
      f.d = p.d / length;
      KeptAxes(t.axis, f.k1, f.k2);
      for (int k = 0; k < 3; ++k) {
        f.corners[k] = {zavo::Coord(t.corners[k], f.k1), zavo::Coord(t.corners[k], f.k2)};
        for (double c : {t.corners[k].x, t.corners[k].y, t.corners[k].z}) scale_ = std::max(scale_, std::fabs(c));
      }
      faces_.push_back(f);
    }
  }

  int Side(const Point3D& p, const Point3D& normal) const {
    const double eps = 1e-9 * scale_;
    for (const Face& f : faces_) {
      if (!(std::fabs(Dot(f.normal, p) + f.d) <= eps)) continue;
      const Point2D q{zavo::Coord(p, f.k1), zavo::Coord(p, f.k2)};
      if (!Inside(f.corners, q, eps)) continue;
      return Dot(f.normal, normal) > 0.0 ? 1 : -1;
    }
    return 0;
  }

private:
  struct Face {
    Point3D normal;
    double d = 0.0;
    int k1 = 0, k2 = 1;
    Point2D corners[3];
  };

  static bool Inside(const Point2D (&c)[3], const Point2D& q, double eps) {
    const double area = (c[1].x - c[0].x) * (c[2].y - c[0].y) - (c[2].x - c[0].x) * (c[1].y - c[0].y);
    if (area == 0.0) return false;
    for (int k = 0; k < 3; ++k) {
      const Point2D& a = c[k];
      const Point2D& b = c[(k + 1) % 3];
      const double side = ((b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x)) / std::hypot(b.x - a.x, b.y - a.y);
      if ((area > 0.0 ? side : -side) < -eps) return false;
    }
    return true;
  }

  std::vector<Face> faces_;
  double scale_ = 1.0;
};

// The pieces of both meshes, by all pairs.
struct Pieces {
  List<Tri> cutFirst, cutSecond, wholeFirst, wholeSecond;

  Pieces(const BRepModel3& first, const BRepModel3& second) {
    Seq<Tri3D> one, two;
    zavo::MeshTriangles(first, one);
    zavo::MeshTriangles(second, two);
    for (std::uint32_t i = 0; i < one.Count(); ++i) {
      for (std::uint32_t j = 0; j < two.Count(); ++j) IntersectTriangles(one[i], two[j]);
    }
    SplitTriangles(cutFirst, wholeFirst, one);
    SplitTriangles(cutSecond, wholeSecond, two);
  }
};

// Which pieces the operations keep: parity of the hits of a ray along +x
// from the centroid on every face (the meshes have no hierarchy), or the
// turn of the face the centroid lies on.
struct Rule {
  bool odd, same, opposite;
};
const Rule kRules[3][2] = {{{false, true, false}, {false, false, false}},
                           {{true, true, false}, {true, false, false}},
                           {{false, false, true}, {true, false, false}}};

// A piece on a face of the other mesh: its normal and the face's compared
// as the solids' outward normals (turn -1 when one of the two meshes is wound
// inward).
void WriteKept(const List<Tri>& pieces, const BRepModel3& other, const TriangleScan& scan, Rule rule, int turn,
               std::ostream& raw) {
  BRepModel3::Hits hits;
  for (const Tri& t : pieces) {
    const Point3D c = TriangleCentroid(t.corners[0], t.corners[1], t.corners[2]);
    const int side = scan.Side(c, t.normal) * turn;
    if (side != 0 ? !(side > 0 ? rule.same : rule.opposite)
                  : (((other.Intersect(Ray{c, {1.0, 0.0, 0.0}}, hits, 0.0) & 1) != 0) != rule.odd)) {
      continue;
    }
    for (const Point3D& p : t.corners) {
      for (const double v : {p.x, p.y, p.z}) {
        zavo::WriteReal(raw, v);
        raw << ' ';
      }
    }
    raw << '\n';
  }
}

std::unique_ptr<BRepModel3> PlainResult(const BRepModel3& first, const BRepModel3& second, const Pieces& pieces,
                                        int op) {
  const TriangleScan firstScan(first), secondScan(second);
  std::ostringstream raw;
  raw.imbue(std::locale::classic());
  const int turn = (zavo::test::SignedVolume(first) < 0) == (zavo::test::SignedVolume(second) < 0) ? 1 : -1;
  WriteKept(pieces.wholeFirst, second, secondScan, kRules[op][0], turn, raw);
  WriteKept(pieces.wholeSecond, first, firstScan, kRules[op][1], turn, raw);
  WriteKept(pieces.cutFirst, second, secondScan, kRules[op][0], turn, raw);
  WriteKept(pieces.cutSecond, first, firstScan, kRules[op][1], turn, raw);
  std::istringstream rawIn(raw.str());
  std::ostringstream pbrep;
  pbrep.imbue(std::locale::classic());
  RawToBRep(rawIn, pbrep);
  auto result = std::make_unique<BRepModel3>("intr");
  std::istringstream in(pbrep.str());
  GeoScanner scanner(in);
  scanner.Next();
  result->Read(scanner);
  CloseMeshGaps(*result);
  return result;
}

// ---- comparison, orientation aside

using Corners = std::array<std::array<double, 3>, 3>;

std::vector<Corners> Triangles(const BRepModel3& m) {
  std::vector<Corners> out;
  for (std::uint32_t f = 0; f < m.faces.Count(); ++f) {
    Corners c;
    for (std::uint32_t k = 0; k < 3; ++k) {
      const Point3D p = zavo::test::Corner(m, f, k);
      c[k] = {p.x, p.y, p.z};
    }
    std::sort(c.begin(), c.end());
    out.push_back(c);
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::array<double, 3>> Vertices(const BRepModel3& m) {
  std::vector<std::array<double, 3>> out;
  for (std::uint32_t i = 0; i < m.vertices.Count(); ++i) out.push_back({m.vertices[i].x, m.vertices[i].y, m.vertices[i].z});
  std::sort(out.begin(), out.end());
  return out;
}

const zavo::MeshBoolean kOperations[] = {MeshUnion, MeshIntersect, MeshSubtract};
const char* const kNames[] = {"union", "intersection", "difference"};

void ExpectAsThePlainPipeline(const BRepModel3& a, const BRepModel3& b, const std::string& what) {
  const Pieces pieces(a, b);
  for (int op = 0; op < 3; ++op) {
    SCOPED_TRACE(what + ", " + kNames[op]);
    const auto plain = PlainResult(a, b, pieces, op);
    const auto result = kOperations[op](a, b);
    EXPECT_EQ(Triangles(*result), Triangles(*plain));
    EXPECT_EQ(Vertices(*result), Vertices(*plain));
  }
}

// ---- random solids

struct Random {
  std::mt19937 gen;
  explicit Random(unsigned seed) : gen(seed) {}
  double Real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(gen); }
  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); }
  Point3D Point(double lo, double hi) { return {Real(lo, hi), Real(lo, hi), Real(lo, hi)}; }
};

// A box, a sphere or a cylinder (turned about a random axis) near the origin.
std::unique_ptr<BRepModel3> RandomSolid(Random& r, int kind) {
  if (kind == 0) {
    const Point3D lo = r.Point(-1.2, 0.3), size = r.Point(0.3, 1.6);
    return MakeBoxBRep("box", lo.x, lo.x + size.x, lo.y, lo.y + size.y, lo.z, lo.z + size.z);
  }
  if (kind == 1) return zavo::test::SphereMesh(r.Point(-0.6, 0.6), r.Real(0.4, 1.3), r.Int(3, 14));
  Point3D axis = r.Point(-1, 1);
  axis *= 1.0 / Length(axis);
  const double angle = r.Real(0, 3.1), c = std::cos(angle), s = std::sin(angle);
  const Point3D shift = r.Point(-0.6, 0.6);
  return zavo::test::CylinderMesh(r.Real(0.3, 1.1), r.Real(0.3, 1.2), r.Int(4, 16), [&](const Point3D& p) {
    // Rodrigues' rotation, then the shift.
    return p * c + Cross(axis, p) * s + axis * (Dot(axis, p) * (1 - c)) + shift;
  });
}

TEST(MeshBooleanReference, RandomSolidsAsThePlainPipeline) {
  for (unsigned seed = 1; seed <= 24; ++seed) {
    Random r(seed);
    const int kindA = r.Int(0, 2), kindB = r.Int(0, 2);
    const auto a = RandomSolid(r, kindA);
    const auto b = RandomSolid(r, kindB);
    ExpectAsThePlainPipeline(*a, *b, "seed " + std::to_string(seed));
  }
}

TEST(MeshBooleanReference, TouchingAndSharingPlanesAsThePlainPipeline) {
  Random r(99);
  for (int n = 0; n < 10; ++n) {
    // Boxes that share planes or touch: some limits of the second taken
    // from the first.
    const double a[6] = {r.Real(-1, 0), r.Real(0.2, 1), r.Real(-1, 0), r.Real(0.2, 1), r.Real(-1, 0), r.Real(0.2, 1)};
    double b[6] = {r.Real(-0.5, 0.5), 0, r.Real(-0.5, 0.5), 0, r.Real(-0.5, 0.5), 0};
    for (int k = 0; k < 6; k += 2) b[k + 1] = b[k] + r.Real(0.3, 1.2);
    for (int k = 0; k < 6; k += 2) {
      const int pick = r.Int(0, 3);
      if (pick == 0) b[k] = a[k];
      if (pick == 1) b[k + 1] = a[k + 1];
      if (pick == 2) b[k] = a[k + 1];  // touching from above
      b[k + 1] = std::max(b[k + 1], b[k] + 0.4);
    }
    const auto boxA = MakeBoxBRep("a", a[0], a[1], a[2], a[3], a[4], a[5]);
    const auto boxB = MakeBoxBRep("b", b[0], b[1], b[2], b[3], b[4], b[5]);
    ExpectAsThePlainPipeline(*boxA, *boxB, "boxes " + std::to_string(n));
  }
  // A cylinder standing on a box, its lower cap in the box's top; a sphere
  // touching a box's side; two spheres tangent at a point.
  const auto box = MakeBoxBRep("box", -0.7, 0.9, -0.8, 0.6, -1.3, 0.4);
  const auto standing = zavo::test::CylinderMesh(0.5, 0.6, 12, [](const Point3D& p) { return p + Point3D{0.1, -0.2, 1.0}; });
  ExpectAsThePlainPipeline(*box, *standing, "cylinder on a box");
  ExpectAsThePlainPipeline(*standing, *box, "box under a cylinder");
  const auto ball = zavo::test::SphereMesh({1.6, 0.1, -0.2}, 0.7, 11);
  ExpectAsThePlainPipeline(*box, *ball, "sphere at a box's side");
  const auto other = zavo::test::SphereMesh({1.6, 0.1, 1.1}, 0.6, 9);
  ExpectAsThePlainPipeline(*ball, *other, "tangent spheres");
  // A sphere about the origin: the corners of its lower pole differ by
  // rounding alone, its triangles there are slivers, and they lie in the top
  // of the box it rests on.
  const auto resting = zavo::test::SphereMesh({0, 0, 0}, 0.9, 13);
  const auto under = MakeBoxBRep("under", -0.8, 0.7, -0.6, 0.9, -1.7, -0.9);
  ExpectAsThePlainPipeline(*resting, *under, "sphere resting on a box");
  ExpectAsThePlainPipeline(*under, *resting, "box under a sphere");
}

TEST(MeshBooleanReference, TheSameTextOnOneAndEightThreads) {
  const auto a = zavo::test::SphereMesh({0, 0, -5}, 1.3, 60);
  const auto b = zavo::test::SphereMesh({0.9, 0.55, -4.1}, 0.95, 50);
  const auto c = MakeBoxBRep("box", -0.4, 1.7, -0.3, 0.8, -5.0, -3.3);
  for (const auto& [x, y] : {std::pair{a.get(), b.get()}, std::pair{b.get(), c.get()}}) {
    for (int op = 0; op < 3; ++op) {
      zavo::SetLoadingThreads(1);
      const std::string one = zavo::test::WritePbrep(*kOperations[op](*x, *y), 1);
      zavo::SetLoadingThreads(8);
      const std::string eight = zavo::test::WritePbrep(*kOperations[op](*x, *y), 1);
      zavo::SetLoadingThreads(0);
      EXPECT_EQ(one, eight) << kNames[op];
    }
  }
}

}  // namespace
