#pragma once

// What the verification cases share: zavo's own solids made from scene text
// (the real model modules, so that their tessellations are the program's),
// the CSG path of a scene with _csg_convert 1, and the check of one result
// against CGAL with a tally of the cases by kind.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cgal_oracle.h"
#include "geometry/brep_model3.h"
#include "geometry/mesh_boolean.h"

namespace zavo::cgal_test {

// The shortest text of the double that reads back as the same double.
std::string Num(double v);

// "{ object name N; model { ... } }" blocks of zavo's primitives.
std::string SphereText(const char* name, double radius, int div, const Point3D& centre = {});
std::string BoxText(const char* name, double xmin, double xmax, double ymin, double ymax, double zmin, double zmax);
std::string CylinderText(const char* name, double radius, double high, int div);
std::string ConeText(const char* name, double radius, double high, int div);
std::string BrepText(const char* name, const std::string& pbrep);
// The object in a transf: scaled, turned about x, y, z (radians), moved.
std::string Placed(const char* name, const std::string& object, const Point3D& turn, const Point3D& shift,
                   const Point3D& scale = {1, 1, 1});
// A CSG block ("union", "intersect", "subtract") of two object blocks.
std::string CsgText(const char* name, const char* keyword, const std::string& first, const std::string& second);
const char* Keyword(Op op);
MeshBoolean Function(Op op);

// The one mesh of the object block, as a CSG takes a child's (null when it
// has none).
std::unique_ptr<BRepModel3> MeshOfObject(const std::string& objectBlock);

// A scene text with _csg_convert 1 holding the object block, loaded: the
// first object's mesh object's mesh (null when it has none) and the
// messages the scene's interface got.
struct CsgRun {
  std::unique_ptr<BRepModel3> mesh;
  std::vector<std::string> messages;
  bool loaded = false;
};
CsgRun RunCsg(const std::string& objectBlock);
// The same in a scene of that name (its CSG mesh caches in "<name>.qzd").
CsgRun RunCsgNamed(const std::string& objectBlock, const std::string& sceneName);

// The pbrep text of a mesh, every coordinate exact.
std::string PbrepOf(const BRepModel3& mesh);
std::unique_ptr<BRepModel3> ReadPbrep(const std::string& text);

// What a result must be.
struct Expectation {
  std::optional<double> volume;   // known exactly (to rounding)
  bool reference = true;          // compare with CGAL's corefinement
  bool touching = false;          // the result may hold edges where four faces meet
  double tolerance = 1e-9;        // relative, of the volumes
  // The inputs hold features below the welding of vertices (2^-40 of the
  // largest coordinate), which may close them.
  bool belowWeld = false;
};

// Checks the result of the operation on a and b (computed now when result
// is null) and counts it under kind. False on a failure (also reported to
// GoogleTest, and the inputs written under $VERIFY_DUMP when set).
bool Verify(const std::string& kind, const std::string& what, Op op, const BRepModel3& a, const BRepModel3& b,
            const Expectation& expect = {}, const BRepModel3* result = nullptr);

// Writes the two inputs of a failure under $VERIFY_DUMP (when set), named
// in its index.txt.
void Dump(const std::string& kind, const std::string& label, const BRepModel3& a, const BRepModel3& b);

// Counts a case that passed or failed under kind without a result check.
void Count(const std::string& kind, bool passed, const std::string& failure = {});

// The tally, printed at the end of the run.
void PrintTally();

}  // namespace zavo::cgal_test
