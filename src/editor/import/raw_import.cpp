#include "editor/import/raw_import.h"

#include <memory>
#include <optional>
#include <string>

#include "editor/requests/graphic_editor.h"
#include "editor/import/import_files.h"
#include "editor/import/import_objects.h"
#include "editor/import/raw_reader.h"

namespace zavo {

namespace {

// The input file, or nothing after the message of a missing file.
std::optional<std::ifstream> OpenRaw(CG_GraphicEditor& editor, const std::string& path, std::string& fileName) {
  return OpenImportInput(editor, path, ".raw", fileName);
}

int ImportPoints(CG_GraphicEditor& editor, const char* path, int dimensions) {
  const std::string given = path != nullptr ? path : "";
  std::string fileName;
  std::optional<std::ifstream> in = OpenRaw(editor, given, fileName);
  if (!in) return 0;
  editor.Status("Loading...");
  const std::vector<Point3D> points = ReadRawPoints(*in, dimensions);
  const std::string name = MakeIdentifier(BaseName(given));
  if (editor.scene.FindObject(name.c_str()) != nullptr) return 1;
  if (editor.AddObjectToEditor(MakeImportPolyline(editor, name, points, 1)) != 0) editor.SetModified();
  return 1;
}

}  // namespace

int ImportRaw(CG_GraphicEditor& editor, const char* path) {
  const std::string given = path != nullptr ? path : "";
  std::string fileName;
  std::optional<std::ifstream> in = OpenRaw(editor, given, fileName);
  if (!in) return 0;
  editor.Status("Loading...");
  // The text is read twice, a line at a time, and never held: once to count
  // the triangles, once to merge them.
  RawError error;
  RawMesh mesh = ReadRawMesh(
      *in, error, [&](long triangles) { editor.Status(("Triangles = " + std::to_string(triangles)).c_str()); },
      [&](long merged) { editor.Status(std::to_string(merged).c_str()); });
  in.reset();
  // A file that does not read whole gives no mesh at all.
  if (!error.what.empty()) {
    const std::string where = error.line > 0 ? ":" + std::to_string(error.line) : "";
    editor.Message((fileName + where + ": " + error.what).c_str());
    return 0;
  }
  if (ProperFaceCount(mesh) == 0) {
    editor.Message((fileName + ": no triangle with three different corners").c_str());
    return 0;
  }
  // The object's own name names its mesh, so that a second import of the
  // same file never replaces the mesh of the first.
  const std::string name = editor.FreeObjectName(MakeIdentifier(BaseName(given)));
  if (name.empty()) return 0;
  editor.Status("Saving brep file");
  const bool written = WriteMeshFile(editor, name + ".brp", [&](std::ostream& os) { WriteRawPbrep(os, mesh); });
  // The mesh read back as the object is the one in memory now.
  mesh = RawMesh{};
  if (!written) return 0;
  return editor.LoadBRepObject(name.c_str());
}

int ImportRawPoints(CG_GraphicEditor& editor, const char* path) { return ImportPoints(editor, path, 3); }
int ImportRawPoints2D(CG_GraphicEditor& editor, const char* path) { return ImportPoints(editor, path, 2); }

}  // namespace zavo
