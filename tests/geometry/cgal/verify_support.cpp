/*
 * Builds zavo solids from scene text, runs a mesh boolean on them directly or through a scene's
 * CSG path, checks each result's structure and volume, and keeps a tally of outcomes per kind. The
 * text helpers produce object blocks; MeshOfObject and RunCsgNamed load those blocks into a
 * CG_GraphicScene over one shared registry and turn its first object into a BRepModel3 through
 * MeshOf. Verify computes a result or takes a given one, inspects it with Inspect and CheckSolid,
 * and compares its volume with a known value and with ReferenceVolume within Slack. Every case is
 * recorded through Count; failures also go to GoogleTest and to Dump. The tallies sit behind one
 * mutex and are printed by PrintTally.
 */
#include "verify_support.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "geometry/clean_solid.h"
#include "geometry/geo_scanner.h"
#include "models/core/brep.h"
#include "models/core/brep_from_mesh.h"
#include "models/core/csg.h"
#include "models/registry.h"
#include "scene/registry.h"
#include "scene/scene.h"

namespace zavo::cgal_test {

namespace {

// The static lambda runs BuildRegistry once, on the first call, under C++ static initialization,
// so every scene built here shares one filled registry.
CG_ModelRegistry& Registry() {
  static CG_ModelRegistry registry;
  static const bool filled = [] {
    BuildRegistry(registry);
    return true;
  }();
  (void)filled;
  return registry;
}

// Ignores status and pixels and never asks to break, since UserBreak returns 0; it keeps every
// message, storing a null text as an empty string.
class Recorder : public CG_GraphicSystemInterface {
public:
  void Status(const char*) override {}
  void Message(const char* text) override { messages.emplace_back(text != nullptr ? text : ""); }
  std::int32_t UserBreak() override { return 0; }
  void PlotPixel(int, int, double, double, double) override {}
  std::vector<std::string> messages;
};

// The cases are tried in order: a CSG object gives its mesh object (null when it has none), then
// an indexed mesh, then a faced object that is not a curve is copied face by face, and last a
// declass must yield exactly one part.
std::unique_ptr<BRepModel3> MeshOf(CG_GraphicObject& object) {
  if (const auto* csg = dynamic_cast<const GCSG*>(&object); csg != nullptr) {
    if (csg->MeshObject() == nullptr) return nullptr;
    return BuildBRepModel3FromMesh(*csg->MeshObject());
  }
  if (object.IsIndexedMesh()) return BuildBRepModel3FromMesh(object);
  if (object.IsFaced(0) && !object.IsCurve()) {
    // Its faces as they are, as the CSG takes them.
    auto mesh = std::make_unique<BRepModel3>("mod");
    // Vertex slots keep the object's numbering, so each face's indices can be copied as they are.
    mesh->vertices.SetSize(static_cast<std::uint32_t>(object.VertexCount()));
    for (int k = 0; k < object.VertexCount(); ++k) object.Vertex(k, mesh->vertices[static_cast<std::uint32_t>(k)]);
    // Faces are sized up front so face f stays in slot f; a face with no loop is left without a
    // contour.
    mesh->faces.SetSize(static_cast<std::uint32_t>(object.FaceCount()));
    Seq<int> indices;
    for (int f = 0; f < object.FaceCount(); ++f) {
      if (object.FaceLoopCount(f) < 1) continue;
      // Only loop 0 of each face is copied.
      object.FaceIndices(f, 0, indices);
      auto* contour = new ContourFace3;
      contour->vertices.SetSize(indices.Count());
      for (std::uint32_t c = 0; c < indices.Count(); ++c) contour->vertices[c] = indices[c];
      mesh->faces[static_cast<std::uint32_t>(f)].contours.Append(contour);
    }
    mesh->UpdateFaces();
    return mesh;
  }
  zavo::DeclassedParts parts;
  std::unique_ptr<BRepModel3> mesh;
  // The parts are released on every path, whether or not the declass gave one usable part.
  if (object.DeclassToIndexedMesh(parts, 0) && parts.Size() == 1 && parts[0].object != nullptr) {
    mesh = BuildBRepModel3FromMesh(*parts[0].object);
  }
  zavo::ReleaseDeclassedParts(parts);
  return mesh;
}

// Per-kind counts, with each failure's joined reason text as a key in reasons.
struct Tally {
  int cases = 0;
  int failed = 0;
  std::map<std::string, int> reasons;
};

// Guards Tallies for both Count and PrintTally.
std::mutex tallyLock;
std::map<std::string, Tally>& Tallies() {
  static std::map<std::string, Tally> t;
  return t;
}

}  // namespace

// Does nothing unless VERIFY_DUMP is set. The static n numbers dumps across all kinds. For
// example, with VERIFY_DUMP=out and kind "box", the first dump writes out/box_0_a.brp and
// out/box_0_b.brp and appends "out/box_0<tab>label" to out/index.txt.
void Dump(const std::string& kind, const std::string& label, const BRepModel3& a, const BRepModel3& b) {
  const char* dir = std::getenv("VERIFY_DUMP");
  if (dir == nullptr) return;
  static int n = 0;
  std::filesystem::create_directories(dir);
  const std::string stem = std::string(dir) + "/" + kind + "_" + std::to_string(n++);
  std::ofstream(stem + "_a.brp") << PbrepOf(a);
  std::ofstream(stem + "_b.brp") << PbrepOf(b);
  std::ofstream(std::string(dir) + "/index.txt", std::ios::app) << stem << "\t" << label << "\n";
}

namespace {

// Sums half the cross-product length of each triangle; for example, (0,0,0), (1,0,0), (0,1,0) adds
// 0.5.
double Area(const Soup& s) {
  double area = 0;
  for (const auto& t : s.triangles) {
    area += 0.5 * Length(Cross(s.points[t[1]] - s.points[t[0]], s.points[t[2]] - s.points[t[0]]));
  }
  return area;
}

// The largest absolute coordinate, or 0 for a soup with no points.
double Largest(const Soup& s) {
  double l = 0;
  for (const Point3D& p : s.points) l = std::max({l, std::fabs(p.x), std::fabs(p.y), std::fabs(p.z)});
  return l;
}

// The volume the result may be off by: the relative tolerance of the
// volume, or what moving its surface by the rounding of the cut points
// (64 units of the last place of the largest coordinate), or by the
// welding of vertices, may change.
double Slack(double volume, const Soup& a, const Soup& b, const Expectation& e) {
  // The shift is 2^-46 of the largest coordinate, or 2^-38 (256 times more) below the weld; a
  // largest coordinate of 4 gives 2^-44.
  const double move = std::ldexp(std::max(Largest(a), Largest(b)), e.belowWeld ? -38 : -46);
  // The larger of the two bounds wins: with a tolerance of 1e-9 and a volume of 8, the relative
  // bound is 8e-9 unless move times the summed areas of both inputs is larger.
  return std::max(e.tolerance * std::fabs(volume), move * (Area(a) + Area(b)));
}

// Each directed edge as often as its reverse.
bool Balanced(const Soup& s) {
  // Each edge (u,v) adds 1 at (u,v) and takes 1 from (v,u), so an entry ends as count(u,v) minus
  // count(v,u). This lets four faces meet at an edge as long as the directions balance, while an
  // edge with no reverse leaves a nonzero entry.
  std::map<std::pair<std::uint32_t, std::uint32_t>, int> uses;
  for (const auto& t : s.triangles) {
    for (int k = 0; k < 3; ++k) {
      ++uses[{t[k], t[(k + 1) % 3]}];
      --uses[{t[(k + 1) % 3], t[k]}];
    }
  }
  for (const auto& [e, n] : uses) {
    if (n != 0) return false;
  }
  return true;
}

}  // namespace

// std::to_chars with no format gives the shortest text that reads back exactly, so 0.1 becomes
// "0.1"; 40 characters hold any double.
std::string Num(double v) {
  char text[40];
  const auto end = std::to_chars(text, text + sizeof text, v).ptr;
  return std::string(text, end);
}

namespace {
std::string P(const Point3D& p) { return "( " + Num(p.x) + " , " + Num(p.y) + " , " + Num(p.z) + " )"; }
}  // namespace

std::string SphereText(const char* name, double radius, int div, const Point3D& centre) {
  return std::string("{ object name ") + name + "; model { sphere center " + P(centre) + "; radius " + Num(radius) +
         "; div " + std::to_string(div) + "; } }";
}

std::string BoxText(const char* name, double xmin, double xmax, double ymin, double ymax, double zmin, double zmax) {
  return std::string("{ object name ") + name + "; model { box xmin " + Num(xmin) + "; xmax " + Num(xmax) +
         "; ymin " + Num(ymin) + "; ymax " + Num(ymax) + "; zmin " + Num(zmin) + "; zmax " + Num(zmax) + "; } }";
}

std::string CylinderText(const char* name, double radius, double high, int div) {
  return std::string("{ object name ") + name + "; model { cylinder radius " + Num(radius) + "; high " + Num(high) +
         "; div " + std::to_string(div) + "; } }";
}

std::string ConeText(const char* name, double radius, double high, int div) {
  return std::string("{ object name ") + name + "; model { cone radius " + Num(radius) + "; high " + Num(high) +
         "; div " + std::to_string(div) + "; } }";
}

std::string BrepText(const char* name, const std::string& pbrep) {
  return std::string("{ object name ") + name + "; model { brep model " + pbrep + " } }";
}

// Writes scale, then turn, then shift, each only when it is not the identity. A placement that is
// all identity still gets a zero shift, so the transf is never empty. For example, shift (1,0,0)
// alone gives "t ( 1 , 0 , 0 );".
std::string Placed(const char* name, const std::string& object, const Point3D& turn, const Point3D& shift,
                   const Point3D& scale) {
  std::string steps;
  if (scale.x != 1 || scale.y != 1 || scale.z != 1) steps += "s " + P(scale) + ";\n";
  if (turn.x != 0 || turn.y != 0 || turn.z != 0) steps += "r " + P(turn) + ";\n";
  if (shift.x != 0 || shift.y != 0 || shift.z != 0) steps += "t " + P(shift) + ";\n";
  if (steps.empty()) steps = "t ( 0 , 0 , 0 );\n";
  return std::string("{ object name ") + name + "; model { transf\n" + steps + object + "\n} }";
}

std::string CsgText(const char* name, const char* keyword, const std::string& first, const std::string& second) {
  return std::string("{ object name ") + name + "; model { " + keyword + "\nfirst " + first + ";\nsecond " + second +
         ";\n} }";
}

// Any op other than union or intersection maps to subtract; Function below follows the same
// mapping.
const char* Keyword(Op op) { return op == Op::kUnion ? "union" : (op == Op::kIntersection ? "intersect" : "subtract"); }

MeshBoolean Function(Op op) {
  return op == Op::kUnion ? MeshUnion : (op == Op::kIntersection ? MeshIntersect : MeshSubtract);
}

// A load failure is reported to GoogleTest with the first 400 characters of the block. The loop
// returns on its first object, so only that object is meshed; a scene with no objects gives null.
std::unique_ptr<BRepModel3> MeshOfObject(const std::string& objectBlock) {
  CG_GraphicScene scene(Registry());
  std::istringstream in(objectBlock + "\n.\n");
  if (!scene.Load(in)) {
    ADD_FAILURE() << "scene did not load: " << (scene.GetErrorMessage() ? scene.GetErrorMessage() : "") << "\n"
                  << objectBlock.substr(0, 400);
    return nullptr;
  }
  for (CG_GraphicObject& object : scene.GetObjects()) return MeshOf(object);
  return nullptr;
}

CsgRun RunCsg(const std::string& objectBlock) { return RunCsgNamed(objectBlock, ""); }

// _csg_convert 1 is prepended to the scene text, and the name is set before Load. The messages are
// copied out even when loading fails.
CsgRun RunCsgNamed(const std::string& objectBlock, const std::string& sceneName) {
  CsgRun run;
  Recorder recorder;
  CG_GraphicScene scene(Registry());
  if (!sceneName.empty()) scene.SetName(sceneName.c_str());
  // The recorder is declared before the scene, so the scene is destroyed first while this pointer
  // is still valid.
  scene.SetInterface(&recorder);
  std::istringstream in("{ param _csg_convert 1; }\n" + objectBlock + "\n.\n");
  run.loaded = scene.Load(in) != 0;
  if (run.loaded) {
    for (CG_GraphicObject& object : scene.GetObjects()) {
      run.mesh = MeshOf(object);
      break;
    }
  }
  run.messages = recorder.messages;
  return run;
}

// Coordinates go through Num, so reading the text back gives the same doubles; the output feeds
// BrepText, ReadPbrep and Dump.
std::string PbrepOf(const BRepModel3& mesh) {
  std::ostringstream os;
  os << "{ pbrep\nvertices " << mesh.vertices.Count() << "\n";
  for (std::uint32_t i = 0; i < mesh.vertices.Count(); ++i) {
    const Point3D& p = mesh.vertices[i];
    os << Num(p.x) << " " << Num(p.y) << " " << Num(p.z) << "\n";
  }
  os << "faces " << mesh.faces.Count() << "\n";
  for (std::uint32_t f = 0; f < mesh.faces.Count(); ++f) BRepModel3::WriteFace(mesh.faces[f], os, 0);
  os << "}\n";
  return os.str();
}

// The scanner is advanced once with Next before Read; gives null when Read fails.
std::unique_ptr<BRepModel3> ReadPbrep(const std::string& text) {
  std::istringstream in(text);
  auto mesh = std::make_unique<BRepModel3>("file");
  GeoScanner scanner(in);
  scanner.Next();
  if (!mesh->Read(scanner)) return nullptr;
  return mesh;
}

// A reason is recorded only for a failed case, so passing cases leave reasons untouched.
void Count(const std::string& kind, bool passed, const std::string& failure) {
  std::lock_guard<std::mutex> lock(tallyLock);
  Tally& t = Tallies()[kind];
  ++t.cases;
  if (!passed) {
    ++t.failed;
    ++t.reasons[failure];
  }
}

bool Verify(const std::string& kind, const std::string& what, Op op, const BRepModel3& a, const BRepModel3& b,
            const Expectation& expect, const BRepModel3* given) {
  std::unique_ptr<BRepModel3> computed;
  // computed owns a result made here, so given stays valid until the function returns.
  if (given == nullptr) {
    computed = Function(op)(a, b);
    given = computed.get();
  }
  const std::string label = kind + " / " + what + " / " + OpName(op);
  std::vector<std::string> failures;
  // A missing result passes only below the weld; it is counted under its own kind, and then again
  // under kind as a pass, because failures stays empty.
  if (given == nullptr && expect.belowWeld) {
    // A solid thinner than the welding has no volume.
    Count(kind + " (refused below the weld)", true);
  } else if (given == nullptr) {
    failures.push_back("no result");
  } else {
    // The inputs are welded and turned outward before Slack and ReferenceVolume use them, while
    // the result is left unwelded so its doubled vertices show.
    const Soup sa = Outward(Welded(SoupOf(a))), sb = Outward(Welded(SoupOf(b)));
    const Soup soup = SoupOf(*given);
    const test::SolidFaults own = test::CheckSolid(*given);
    // An empty result skips the structure checks, but its volume (0) is still compared.
    if (!soup.triangles.empty()) {
      const Verdict v = Inspect(soup);
      // Misorientation is reported only for a closed mesh that does not intersect itself. A mesh
      // that is not a polygon mesh is accepted only when touching is expected, and then its edges
      // must balance.
      if (v.polygonMesh) {
        if (!v.closed) failures.push_back("open");
        if (v.selfIntersecting) failures.push_back("self-intersecting");
        if (v.closed && !v.selfIntersecting && !v.oriented) failures.push_back("misoriented");
      } else if (!expect.touching) {
        failures.push_back("not a polygon mesh");
      } else if (!Balanced(soup)) {
        failures.push_back("unbalanced edges");
      }
      if (v.degenerate > 0) failures.push_back("degenerate faces");
      if (v.doubled > 0) failures.push_back("doubled vertices");
      if (own.intersecting > 0) failures.push_back("intersecting (own check)");
      if (own.flat > 0) failures.push_back("flat (own check)");
      if (v.volume < 0) failures.push_back("wound the wrong way");
    }
    const double volume = SoupVolume(soup);
    if (expect.volume) {
      // Written as a negated <= so that a NaN volume also fails.
      if (!(std::fabs(volume - *expect.volume) <= Slack(*expect.volume, sa, sb, expect))) {
        failures.push_back("volume off the known one");
        ADD_FAILURE() << label << ": volume " << Num(volume) << ", known " << Num(*expect.volume);
      }
    }
    if (expect.reference) {
      const std::optional<double> reference = ReferenceVolume(op, sa, sb);
      if (!reference) {
        // A reference that CGAL refuses counts as a pass under its own kind and fails nothing.
        Count(kind + " (CGAL refused)", true);
      } else if (!(std::fabs(volume - *reference) <= Slack(*reference, sa, sb, expect))) {
        failures.push_back("volume off CGAL's");
        ADD_FAILURE() << label << ": volume " << Num(volume) << ", CGAL " << Num(*reference);
      }
    }
    if (!failures.empty()) {
      ADD_FAILURE() << label << ": own check " << own.Text() << "; CGAL " << Inspect(soup).Text();
    }
  }
  std::string reason;
  // Joins the reasons with ", ", for example "open, degenerate faces"; this text is the key in the
  // tally.
  for (const std::string& f : failures) reason += (reason.empty() ? "" : ", ") + f;
  if (!failures.empty()) {
    ADD_FAILURE() << label << ": " << reason;
    Dump(kind, label + ": " + reason, a, b);
  }
  Count(kind, failures.empty(), reason);
  return failures.empty();
}

// Prints the kinds in map order, each followed by its reasons with their counts, then the totals;
// all under the lock.
void PrintTally() {
  std::lock_guard<std::mutex> lock(tallyLock);
  std::printf("\n%-48s %7s %7s\n", "kind", "cases", "failed");
  int cases = 0, failed = 0;
  for (const auto& [kind, t] : Tallies()) {
    std::printf("%-48s %7d %7d\n", kind.c_str(), t.cases, t.failed);
    for (const auto& [reason, n] : t.reasons) std::printf("    %5d  %s\n", n, reason.c_str());
    cases += t.cases;
    failed += t.failed;
  }
  std::printf("%-48s %7d %7d\n", "all", cases, failed);
}

}  // namespace zavo::cgal_test
