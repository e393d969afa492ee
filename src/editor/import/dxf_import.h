#pragma once

// The DXF polyface import (request 70): every polyface POLYLINE of the file
// becomes a mesh file "<N>.brp" in the working directory and an object block
// of the scene "__ZAVO__.qz" there, which the user inserts or opens later.
// Nothing is loaded into the open scene.

#include <functional>
#include <istream>
#include <string>
#include <vector>

#include "editor/import/dxf_reader.h"

class CG_GraphicEditor;

namespace zavo {

// The choices of the dialog "DXF options".
struct DxfOptions {
  int useOriginalNames = 1;
  int interpolation = 1;
  std::string interpolationAngle = "30.0";  // degrees, as typed
};

// The faces of a polyline that its mesh leaves out: those whose indices are
// not DXF vertex numbers of the polyline (0 among the first three, beyond
// its vertex count) and those with fewer than three different corners once
// equal vertices are one.
struct DxfFacesLeftOut {
  long badIndex = 0;
  long degenerate = 0;
};

// One mesh to write: its name N (object, model and file "<N>.brp"), text
// and the faces of its polyline left out.
struct DxfMesh {
  std::string name;
  std::string pbrep;
  DxfFacesLeftOut leftOut;
};

struct DxfConversion {
  std::vector<DxfMesh> meshes;
  int noPolyline = 0;  // a POLYLINE that is not a polyface mesh was met
  // Polyface meshes that make no mesh (no vertex, or no face left), and the
  // faces they left out.
  long emptyMeshes = 0;
  DxfFacesLeftOut emptyMeshFaces;
  // A text that is no DXF text, or one cut short: what is wrong and the
  // line (from 1); no meshes then.
  std::string error;
  long errorLine = 0;
};

// The pbrep text of a polyline and the number of faces written in it, and
// in leftOut (when given) the faces left out. Vertices equal as doubles
// become one (some programs write the corners of every face apart),
// coordinates are written exactly.
std::string DxfPbrepText(const DxfPolyline& polyline, long& facesWritten, DxfFacesLeftOut* leftOut = nullptr);

// The object block of the mesh named name.
std::string DxfObjectBlock(const std::string& name, const DxfOptions& options);

// Reads the DXF text and makes its meshes. Names come from the layer (with
// "Use original names") or the base name and the running number of the
// polyline, made identifiers; a name used before in the same text, or one
// that taken answers true for, gets "_2", "_3", ... (the first free one;
// taken is asked about each name at most once, so that many polylines of
// one layer are named in time linear in their number). A polyline that is
// no polyface mesh, or that has no vertex or no face left, makes no mesh.
// The reading ends at the entity "EOF"; a text that ends before it inside
// a polyline's vertex list or a section is an error.
DxfConversion ConvertDxf(std::istream& in, const DxfOptions& options, const std::string& baseName,
                         const std::function<bool(const std::string&)>& taken = {});

// Request 70 with the path without its extension: asks the options, reads
// "<path>.dxf" (or the same name with the extension in another case) and
// writes the meshes and "__ZAVO__.qz", each file name shown in the status
// line; a mesh never takes the name of an object of the open scene. A
// message then names the meshes written and the scene file to insert, or
// says that the file holds no polyface mesh, and counts the faces and
// meshes left out. A file that does not open is reported as "file <name>
// not found"; a text that is no DXF text or is cut short is reported with
// its file and line and nothing is written. 0 when the dialog was
// cancelled, the file does not open or does not read (nothing written) or a
// file could not be written; 1 otherwise.
int CaricaFlagPolyline(CG_GraphicEditor& editor, const char* path);

}  // namespace zavo
