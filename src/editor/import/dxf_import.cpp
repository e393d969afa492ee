#include "editor/import/dxf_import.h"

#include <cstdlib>
#include <locale>
#include <numbers>
#include <sstream>
#include <unordered_map>
#include <unordered_set>

#include "editor/document/dialog_controls.h"
#include "editor/requests/graphic_editor.h"
#include "editor/import/import_files.h"
#include "editor/commands/mesh_side_text.h"
#include "foundation/atomic_file.h"

namespace zavo {

namespace {

// A stream of the writers' number format.
std::ostringstream ClassicStream() {
  std::ostringstream os;
  os.imbue(std::locale::classic());
  return os;
}

// The 0-based vertex index of a DXF vertex number, or -1 when it is none of
// 1 .. count (the sign marks a hidden edge and is dropped).
long VertexIndex(int number, std::size_t count) {
  const long long n = std::llabs(static_cast<long long>(number));
  return (n >= 1 && static_cast<std::size_t>(n) <= count) ? static_cast<long>(n - 1) : -1;
}

// The names of one import: each the first of name, name_2, name_3, ... not
// used yet in this import nor taken. The names used only grow and the taken
// ones stay, so the suffix found for a name is where the next search for it
// starts: many polylines of one layer cost time linear in their number.
class FreeNames {
public:
  explicit FreeNames(const std::function<bool(const std::string&)>& taken) : taken_(taken) {}

  std::string Free(const std::string& name) {
    if (Take(name)) return name;
    long& k = nextSuffix_.try_emplace(name, 2).first->second;
    for (;; ++k) {
      std::string candidate = name + "_" + std::to_string(k);
      if (Take(candidate)) {
        ++k;
        return candidate;
      }
    }
  }

private:
  // Whether the name is free, and then it is used.
  bool Take(const std::string& name) {
    if (used_.count(name) != 0 || (taken_ && taken_(name))) return false;
    used_.insert(name);
    return true;
  }

  const std::function<bool(const std::string&)>& taken_;
  std::unordered_set<std::string> used_;
  std::unordered_map<std::string, long> nextSuffix_;
};

}  // namespace

std::string DxfPbrepText(const DxfPolyline& polyline, long& facesWritten, DxfFacesLeftOut* leftOut) {
  const std::size_t count = polyline.vertices.size();
  // The vertex of each DXF vertex, equal points made one.
  MergedVertices merged;
  std::vector<std::uint32_t> vertexOf;
  vertexOf.reserve(count);
  for (const Point3D& p : polyline.vertices) vertexOf.push_back(merged.Add(p));
  // The text is made of strings: a stream a polyline would cost more than
  // its text where a drawing has many small ones.
  std::string faces;
  facesWritten = 0;
  DxfFacesLeftOut lost;
  for (const Facce& face : polyline.faces) {
    const long a = VertexIndex(face[0], count), b = VertexIndex(face[1], count), c = VertexIndex(face[2], count);
    const long d = face[3] == 0 ? -1 : VertexIndex(face[3], count);
    if (a < 0 || b < 0 || c < 0 || (face[3] != 0 && d < 0)) {
      ++lost.badIndex;
      continue;
    }
    std::vector<std::uint32_t> loop = {vertexOf[a], vertexOf[b], vertexOf[c]};
    if (d >= 0) loop.push_back(vertexOf[d]);
    loop = ProperLoop(loop);
    if (loop.empty()) {
      ++lost.degenerate;
      continue;
    }
    faces += "{ 1\n  {  " + std::to_string(loop.size()) + "  ";
    for (const std::uint32_t v : loop) faces += std::to_string(v) + ' ';
    faces += " }\n}\n";
    ++facesWritten;
  }
  std::string text = "{ pbrep\nvertices\n\n" + std::to_string(merged.Points().size()) + '\n';
  for (const Point3D& p : merged.Points()) {
    text += ExactRealText(p.x) + "  " + ExactRealText(p.y) + "  " + ExactRealText(p.z) + '\n';
  }
  text += "\nfaces\n" + std::to_string(facesWritten) + "\n\n" + faces + "}\n";
  if (leftOut != nullptr) *leftOut = lost;
  return text;
}

std::string DxfObjectBlock(const std::string& name, const DxfOptions& options) {
  std::ostringstream os = ClassicStream();
  os << "{ object \n\tname " << name << ";\n\tmaterial standard;\n\tmodel { brep\n\tname " << name << ";\n";
  // The brep model takes its crease angle in radians.
  if (options.interpolation != 0) {
    os << "\t\tinterp 1;\n\t\tinterp_ang " << LeadingNumber(options.interpolationAngle) * std::numbers::pi / 180.0
       << ";\n";
  }
  os << "\t\tcostr 1.3;\n\t}\n}\n";
  return os.str();
}

DxfConversion ConvertDxf(std::istream& in, const DxfOptions& options, const std::string& baseName,
                         const std::function<bool(const std::string&)>& taken) {
  DxfConversion result;
  DxfPairs pairs(in);
  FreeNames names(taken);
  int code = 0;
  std::string value;
  long section = 0;  // the line of the SECTION not yet ended, 0 outside
  bool ended = false;
  for (int n = 1; pairs.Next(code, value);) {
    if (code != 0) continue;
    if (value == "EOF") {
      ended = true;
      break;
    }
    // Entities are named by the line of their type ("POLYLINE").
    if (value == "SECTION" || value == "ENDSEC") section = value == "SECTION" ? pairs.Line() + 1 : 0;
    if (value != "POLYLINE") continue;
    DxfPolylineHeader header;
    DxfPolyline polyline;
    polyline.line = pairs.Line() + 1;
    if (ReadDxfPolylineHeader(pairs, header) == 0 || ReadDxfVertices(pairs, polyline) == 0) break;
    const int number = n++;
    if ((header.flags & kDxfPolyface) == 0) {
      result.noPolyline = 1;
      continue;
    }
    long faces = 0;
    DxfFacesLeftOut leftOut;
    std::string text = DxfPbrepText(polyline, faces, &leftOut);
    if (polyline.vertices.empty() || faces == 0) {
      ++result.emptyMeshes;
      result.emptyMeshFaces.badIndex += leftOut.badIndex;
      result.emptyMeshFaces.degenerate += leftOut.degenerate;
      continue;
    }
    const std::string name = options.useOriginalNames != 0 ? MakeIdentifier(header.layer)
                                                           : MakeIdentifier(baseName + std::to_string(number));
    result.meshes.push_back({names.Free(name), std::move(text), leftOut});
  }
  // A text cut short between entities: the section it was in never ends.
  if (!ended && section != 0) {
    pairs.FailAtEnd("the text ends before the ENDSEC of the SECTION at line " + std::to_string(section) +
                    ": the file is cut short");
  }
  if (!pairs.Error().empty()) {
    result.meshes.clear();
    result.error = pairs.Error();
    result.errorLine = pairs.ErrorLine();
  }
  return result;
}

namespace {

// The dialog "DXF options"; false on cancel.
bool AskDxfOptions(CG_GraphicEditor& editor, DxfOptions& options) {
  gcg_list controls;
  auto* original = new Check_obj("Use original names", options.useOriginalNames);
  auto* interpolation = new Check_obj("Interpolation", options.interpolation);
  auto* angle = new Edit_obj("Interpolation angle", options.interpolationAngle.c_str());
  controls.Append(original);
  controls.Append(interpolation);
  controls.Append(angle);
  if (editor.ShowDialog("DXF options", controls) == 0) return false;
  options.useOriginalNames = original->state;
  options.interpolation = interpolation->state;
  options.interpolationAngle = angle->text.Text() != nullptr ? angle->text.Text() : "";
  return true;
}

}  // namespace

namespace {

// "1 face" or "n faces", "1 polyface mesh", ...
std::string Counted(long n, const std::string& one, const std::string& many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The lines that say what the import left out, each on a line of its own
// after a line end; empty when nothing was.
std::string LeftOutText(const DxfConversion& conversion) {
  DxfFacesLeftOut total = conversion.emptyMeshFaces;
  std::string badIn, degenerateIn;  // the meshes written that lost faces
  for (const DxfMesh& mesh : conversion.meshes) {
    total.badIndex += mesh.leftOut.badIndex;
    total.degenerate += mesh.leftOut.degenerate;
    if (mesh.leftOut.badIndex > 0) badIn += (badIn.empty() ? "" : ", ") + mesh.name + ".brp";
    if (mesh.leftOut.degenerate > 0) degenerateIn += (degenerateIn.empty() ? "" : ", ") + mesh.name + ".brp";
  }
  const auto in = [](const std::string& meshes) { return meshes.empty() ? std::string() : " (" + meshes + ")"; };
  std::string text;
  if (total.badIndex > 0) {
    text += "\nLeft out: " + Counted(total.badIndex, "face", "faces") +
            " with a vertex number 0 or beyond the vertices of the polyline" + in(badIn) + ".";
  }
  if (total.degenerate > 0) {
    text += "\nLeft out: " + Counted(total.degenerate, "face", "faces") + " with fewer than three different corners" +
            in(degenerateIn) + ".";
  }
  if (conversion.emptyMeshes > 0) {
    text += "\nLeft out: " + Counted(conversion.emptyMeshes, "polyface mesh", "polyface meshes") +
            " without a vertex or a face to write.";
  }
  return text;
}

// What the user is told after an import that wrote meshes.
std::string WrittenText(const std::vector<std::string>& files) {
  std::string text = files.size() == 1 ? "Mesh written: " : std::to_string(files.size()) + " meshes written: ";
  for (std::size_t i = 0; i < files.size(); ++i) text += (i > 0 ? ", " : "") + files[i];
  return text + ".\nInsert the scene __ZAVO__.qz to add them to the scene.";
}

// The names of the objects of the scene, looked up in constant time.
std::unordered_set<std::string> SceneNames(const CG_GraphicEditor& editor) {
  std::unordered_set<std::string> names;
  for (const CG_GraphicObject& object : editor.scene.GetObjects()) {
    if (object.name.Text() != nullptr) names.insert(object.name.Text());
  }
  return names;
}

}  // namespace

int CaricaFlagPolyline(CG_GraphicEditor& editor, const char* path) {
  DxfOptions options;
  if (!AskDxfOptions(editor, options)) return 0;
  const std::string given = path != nullptr ? path : "";
  std::string fileName;
  std::optional<std::ifstream> in = OpenImportInput(editor, given, ".dxf", fileName);
  if (!in) return 0;
  const std::unordered_set<std::string> sceneNames = SceneNames(editor);
  const DxfConversion conversion = ConvertDxf(*in, options, BaseName(given), [&sceneNames](const std::string& name) {
    return sceneNames.count(name) != 0;
  });
  if (!conversion.error.empty()) {
    editor.Message((fileName + ":" + std::to_string(conversion.errorLine) + ": " + conversion.error).c_str());
    return 0;
  }
  const std::string leftOut = LeftOutText(conversion);
  if (conversion.meshes.empty()) {
    const std::string found = conversion.emptyMeshes > 0
                                  ? ": no polyface mesh with a face to write; nothing was imported."
                                  : ": no polyface mesh found (a POLYLINE entity with flag 64); nothing was imported.";
    editor.Message(((conversion.noPolyline != 0 ? "NO POLYLINE\n" : "") + fileName + found + leftOut).c_str());
  } else if (conversion.noPolyline != 0) {
    editor.Message("NO POLYLINE");
  }

  int done = 1;
  std::string scene;
  std::vector<std::string> written;
  // The working directory is looked through once for all the meshes.
  const AtomicWriteBatch batch;
  for (const DxfMesh& mesh : conversion.meshes) {
    const std::string meshFile = mesh.name + ".brp";
    editor.Status(meshFile.c_str());
    if (!WriteMeshFile(editor, meshFile, [&](std::ostream& os) { os << mesh.pbrep; })) {
      done = 0;
      continue;
    }
    written.push_back(meshFile);
    scene += DxfObjectBlock(mesh.name, options);
  }
  scene += "\n.\n";
  if (!WriteImportFile(editor, "__ZAVO__.qz", [&](std::ostream& os) { os << scene; })) return 0;
  if (!written.empty()) editor.Message((WrittenText(written) + leftOut).c_str());
  return done;
}

}  // namespace zavo
