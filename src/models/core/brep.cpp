/*
 * Loads a boundary mesh into a scene object, either from an inline mesh handed over or from a
 * pbrep file, and answers mesh, edge and point queries on it. Load does the work for the
 * constructor, SetDescription and UpdateModel. It reads or takes the mesh, then derives edges, the
 * all-triangles flag, smoothing normals, the box, the face hierarchy and the bounding volume. It
 * writes the object's fields only once the mesh is in hand. The edges of a file mesh are made
 * later by MakePendingEdges, which an atomic flag and a mutex guard.
 */
#include "models/core/brep.h"

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <istream>
#include <streambuf>
#include <system_error>
#include <utility>

#include "foundation/atomic_file.h"
#include "foundation/file_text.h"
#include "foundation/parallel_for.h"
#include "foundation/path_resolver.h"
#include "foundation/plain_tokens.h"
#include "foundation/runtime_error_box.h"
#include "foundation/task_group.h"
#include "geometry/geo_scanner.h"
#include "geometry/pbrep_error.h"
#include "geometry/pbrep_plain.h"
#include "scene/material.h"

namespace {

namespace fs = std::filesystem;

// A charString with no text gives an empty string, so path building and message text always get a
// valid std::string.
std::string Text(const charString& s) { return s.Text() != nullptr ? s.Text() : ""; }

// A new empty mesh; a mesh that cannot be made is an internal error.
std::unique_ptr<BRepModel3> NewMesh(const char* name) {
  // The nothrow form of new turns an allocation failure into a null pointer, which the check below
  // reports.
  std::unique_ptr<BRepModel3> mesh(new (std::nothrow) BRepModel3(name));
  if (!mesh) RuntimeErrorBox("Read error for gbrep");
  return mesh;
}

// Every face has one contour of three entries. A large mesh's faces are
// looked at in blocks on the loading threads.
int AllTriangles(const BRepModel3& mesh) {
  // Faces are checked in blocks of 65536. For example, 100000 faces make 2 blocks, the second
  // running from 65536 to 100000. No faces make no blocks, and such a mesh counts as all
  // triangles.
  const std::uint32_t n = mesh.faces.Count();
  constexpr std::uint32_t kBlock = 65536;
  std::atomic<bool> all{true};
  zavo::ParallelFor((n + kBlock - 1) / kBlock, zavo::LoadingThreads(), [&](std::size_t block) {
    const std::uint32_t begin = static_cast<std::uint32_t>(block) * kBlock;
    // n - begin cannot wrap, since the block count rounds up and so every begin is below n.
    const std::uint32_t end = n - begin < kBlock ? n : begin + kBlock;
    // Relaxed order is enough because the flag only ever goes from true to false. A false set by
    // any block also ends the other blocks' loops early.
    for (std::uint32_t i = begin; i < end && all.load(std::memory_order_relaxed); ++i) {
      const ContourFace3* first = mesh.faces[i].contours.First();
      // A face with no contour, with a second contour, or with other than three entries makes the
      // mesh a non-triangle mesh.
      if (first == nullptr || List<ContourFace3>::Next(first) != nullptr || first->vertices.Count() != 3) {
        all.store(false, std::memory_order_relaxed);
      }
    }
  });
  return all.load() ? 1 : 0;
}

// A text held elsewhere (a mapped file) read as a stream.
class HeldText : public std::streambuf {
public:
  explicit HeldText(std::string_view text) {
    // The stream only reads through the get area, so nothing is written through the cast-away
    // const. The text must outlive this buffer.
    char* const begin = const_cast<char*>(text.data());  // only ever read
    setg(begin, begin, begin + text.size());
  }
};

// The vertex of a contour entry (either sign).
const Point3D& VertexOf(const BRepModel3& mesh, int entry) {
  // VertexIndex turns an entry of either sign into an index into vertices.
  return mesh.vertices[ContourFace3::VertexIndex(entry)];
}

// The first three entries of the first contour; a contour of fewer entries
// repeats its last one.
void FirstThree(const Face3& face, int& a, int& b, int& c) {
  const ContourEntries& entries = face.contours.First()->vertices;
  // A contour of two entries gives last = 1, so a = e0, b = e1 and c = e1. The face must have a
  // first contour with at least one entry.
  const std::uint32_t last = entries.Count() - 1;
  a = entries[0];
  b = entries[last < 1 ? last : 1];
  c = entries[last < 2 ? last : 2];
}

// The sign test comes before the cast, so a negative int never wraps into a huge unsigned index.
bool InRange(int i, std::uint32_t count) { return i >= 0 && static_cast<std::uint32_t>(i) < count; }

}  // namespace

GBRep::GBRep(CG_GraphicObjectCommData& data, CG_BRepDescription& d)
    : UniformModelObject(data),
      hierKind_(d.hierKind),
      gridDim_(d.gridDim),
      algorithm_(d.algorithm),
      isInline_(d.isInline),
      progress_(d.progress) {
  std::string failure;
  loaded_ = Load(d, failure);
  // On success Load has set every field; the steps below run only after a failed load.
  if (loaded_) return;
  loadFailure_ = failure;
  // Nothing loaded: an empty mesh, so that every query stays in range.
  modelName_ = d.name;
  modelPath_ = d.path;
  costr_ = d.costr;
  mesh_ = NewMesh(d.name.Text());
  // box_ is still default-constructed here, so the bounding volume is built from that.
  bounding_ = std::make_unique<BoundingBox>(box_);
}

int GBRep::Load(CG_BRepDescription& d, std::string& failure) {
  std::unique_ptr<BRepModel3> mesh;
  std::string cache;
  if (d.isInline) {
    if (!d.mesh) {
      failure = "no mesh to load";
      return 0;
    }
    // The description gives its mesh up and d.mesh is left empty, so a second Load of the same
    // description fails with "no mesh to load".
    mesh = std::move(d.mesh);
  } else {
    // The file as the case-blind model search found it ("CUBE.BRP").
    const fs::path found = zavo::SideFileName(Text(d.path), "brp");
    const std::string file = found.string();
    std::error_code error;
    std::ifstream in(found, std::ios::in | std::ios::binary);
    // A directory is tested for separately from the open. Passing error keeps is_directory from
    // throwing.
    if (!in.is_open() || fs::is_directory(found, error)) {
      failure = "cannot find the model " + file;
      return 0;
    }
    // The mesh is made only after the file has opened.
    mesh = NewMesh(d.name.Text());
    // The text of a regular file is read on the loading threads, any other
    // from the stream. A file in the writers' plain layout is read without
    // the scanner.
    zavo::FileText fileText;
    std::string streamed;
    std::string_view text;
    if (fileText.Read(found, zavo::LoadingThreads())) {
      text = fileText.View();
    } else {
      // When FileText cannot read the path, the stream opened above supplies the text. It is kept
      // in streamed so that text stays valid.
      streamed = zavo::ReadWholeStream(in);
      text = streamed;
    }
    // The plain layout is tried first. Only when that fails does the scanner read, into the same
    // mesh object.
    if (!zavo::ReadPlainPbrep(text, *mesh)) {
      // The scanner reads the same characters, not a copy of them.
      HeldText held(text);
      std::istream again(&held);
      GeoScanner scanner(again);
      scanner.Next();
      zavo::PbrepError error;
      if (!zavo::ReadPbrep(scanner, *mesh, error)) {
        // A comment never closed swallows the rest: its opening is the place.
        if (scanner.ErrorCode() == 2 && scanner.OpenCommentLine() > 0) {
          // For scanner error 2 with a recorded open-comment line, the message points to where the
          // comment opened rather than where reading stopped.
          error = zavo::PbrepError{"comment never closed", scanner.OpenCommentLine()};
        }
        // Without a fault text only the file is named; otherwise the message reads "file:line:
        // what".
        failure = error.what.empty() ? "Error in pbrep model " + file
                                     : file + ":" + std::to_string(error.line) + ": " + error.what;
        return 0;
      }
    }
    // Only a file mesh gets a cache name. It stays empty for an inline mesh, which
    // BuildFaceHierarchy then receives as null.
    cache = zavo::SideFileName(Text(d.path), "br_").string();
  }

  // Fields are set only from here on, after every failure return, so a failed Load leaves the
  // object as it was.
  isInline_ = d.isInline;
  modelName_ = d.name;
  modelPath_ = d.path;
  mesh_ = std::move(mesh);
  // A file mesh's edges wait until they are asked for (MakePendingEdges). An
  // inline mesh's, when large, are found on a worker while the rest is
  // prepared: they read the faces' vertex numbers, which nothing below
  // changes, and write only the edge list.
  edgesPending_.store(!isInline_ && mesh_->edges.Count() == 0, std::memory_order_release);
  std::unique_ptr<zavo::TaskGroup> edges;
  if (isInline_ && mesh_->edges.Count() == 0) {
    constexpr std::uint32_t kLeastFacesAside = 65536;
    if (zavo::LoadingThreads() > 1 && mesh_->faces.Count() >= kLeastFacesAside) {
      // The worker gets the raw mesh pointer. mesh_ is not replaced before the Wait below, so the
      // pointer stays valid while the worker runs.
      edges = std::make_unique<zavo::TaskGroup>(1, [m = mesh_.get()](std::size_t) { m->BuildEdges(); });
    } else {
      mesh_->BuildEdges();
    }
  }
  // This may run while the edge worker is still busy. It only reads the faces' contours.
  allTriangles_ = AllTriangles(*mesh_);
  if (allTriangles_) {
    interp_ = d.interp;
    interp_ang_ = d.interp_ang;
    interp_hold_ = d.interp_hold;
    // Only the first face is checked for normals, so a mesh whose first face carries normals gets
    // no smoothing normals computed.
    if (interp_ != 0 && mesh_->faces.Count() > 0 &&
        mesh_->faces[0].contours.First()->normals.Count() == 0) {
      mesh_->ComputeVertexNormals(interp_ang_);
    }
  } else {
    // A mesh with any non-triangle face gets no smoothing, so the description's interp settings
    // are dropped and the defaults restored.
    interp_ = 0;
    interp_ang_ = zavo::kDefaultCreaseAngle;
    interp_hold_ = 0;
  }
  // The bounding volume below is built from this box.
  box_ = mesh_->GetBox();
  // A costr of 0 builds no hierarchy at all.
  if (d.costr != 0.0) BuildFaceHierarchy(d.costr, cache.empty() ? nullptr : cache.c_str());
  // Waits for the edge worker before the bounding volume is made and Load returns, so no caller
  // meets an edge list still being built.
  if (edges) edges->Wait();
  bounding_ = std::make_unique<BoundingBox>(box_);
  costr_ = d.costr;
  return 1;
}

void GBRep::BuildFaceHierarchy(double factor, const char* cacheFile) {
  // A cache that cannot be written leaves the hierarchy built in memory.
  const char* kind = hierKind_.Text() != nullptr ? hierKind_.Text() : "";
  // A null hierKind reads as "", which falls to the level build like "hier" or any unknown word.
  if (std::strcmp(kind, "fasthier") == 0) {
    mesh_->BuildHierarchy2(factor, gridDim_, cacheFile, progress_);
  } else if (std::strcmp(kind, "auto") == 0 || std::strcmp(kind, "median") == 0) {
    mesh_->BuildHierarchy2Default(cacheFile, progress_);
    // The median build sets best-first search, algorithm 3, whatever the description held.
    algorithm_ = 3;
  } else {
    mesh_->BuildHierarchy(factor, cacheFile, progress_);
  }
}

void GBRep::CopySettings(CG_BRepDescription& d) const {
  // Copies every setting but the mesh and the load state; Clone and GetDescription use it.
  d.isInline = isInline_;
  d.name = modelName_;
  d.path = modelPath_;
  d.costr = costr_;
  d.hierKind = hierKind_;
  d.gridDim = gridDim_;
  d.algorithm = algorithm_;
  d.interp = interp_;
  d.interp_ang = interp_ang_;
  d.interp_hold = interp_hold_;
  d.progress = progress_;
}

void GBRep::GetDescription(CG_BRepDescription& d) {
  CopySettings(d);
  // A file mesh is not handed out, so d.mesh stays empty for one.
  d.mesh.reset();
  if (isInline_) {
    // An empty mesh with the same name keeps mesh_ non-null for queries while the real mesh sits
    // in the description.
    std::unique_ptr<BRepModel3> empty = NewMesh(mesh_->name.Text());
    d.mesh = std::move(mesh_);
    mesh_ = std::move(empty);
  }
}

int GBRep::SetDescription(CG_BRepDescription& d) {
  std::string failure;
  // Load leaves the object untouched on failure, so the old mesh stays and only the message goes
  // out.
  if (!Load(d, failure)) {
    Tell(failure);
    return 0;
  }
  // These are taken only after a successful Load. The hierarchy build inside Load used the kind
  // and grid size the object held before.
  algorithm_ = d.algorithm;
  progress_ = d.progress;
  hierKind_ = d.hierKind;
  gridDim_ = d.gridDim;
  loaded_ = 1;
  return 1;
}

void GBRep::Tell(const std::string& text) const {
  // Without a progress interface the text is dropped.
  if (progress_ != nullptr) progress_->Message(text.c_str());
}

std::unique_ptr<CG_GraphicObject> GBRep::Clone() const {
  // An inline mesh has no file to read again, so it is not cloned.
  if (isInline_) return nullptr;
  std::unique_ptr<CG_GraphicObjectCommData> data = NewCommData();
  if (!data) return nullptr;
  CG_BRepDescription d;
  CopySettings(d);
  // The copy loads the file afresh from the copied settings. A failed load gives null rather than
  // an empty object.
  auto copy = std::make_unique<GBRep>(*data, d);
  if (!copy->Loaded()) return nullptr;
  return copy;
}

int GBRep::UpdateModel() {
  if (isInline_) {
    // An inline mesh only recomputes its faces in place.
    mesh_->UpdateFaces();
  } else {
    const std::string base = Text(modelPath_);
    const fs::path model = zavo::SideFileName(base, "brp");
    const bool written = zavo::WriteFileAtomically(model, [&](std::ostream& os) {
      mesh_->Write(os, 1);
      os << "\n.\n";
      return true;
    });
    if (!written) {
      Tell("cannot write the model " + model.string());
      return 0;
    }
    std::error_code error;
    // The old hierarchy cache no longer fits the moved vertices. error absorbs a cache file that
    // does not exist, and the reload below builds the hierarchy again.
    fs::remove(zavo::SideFileName(base, "br_"), error);
  }
  CG_BRepDescription d;
  // The round trip through a description reloads the mesh. A file mesh is read from the file just
  // written; an inline mesh is handed out and taken back.
  GetDescription(d);
  return SetDescription(d);
}

int GBRep::VertexCount() const { return static_cast<int>(mesh_->vertices.Count()); }

void GBRep::Vertex(int i, Point3D& point) const {
  // Index from 0; an index out of range leaves point as it was.
  if (InRange(i, mesh_->vertices.Count())) point = mesh_->vertices[static_cast<std::uint32_t>(i)];
}

// Index from 1, so MeshVertex(1) is Vertex(0).
void GBRep::MeshVertex(int i, Point3D& point) const { Vertex(i - 1, point); }

int GBRep::FaceCount() const { return static_cast<int>(mesh_->faces.Count()); }

int GBRep::FaceLoopCount(int face) const {
  // A face out of range has 0 loops.
  if (!InRange(face, mesh_->faces.Count())) return 0;
  return static_cast<int>(mesh_->faces[static_cast<std::uint32_t>(face)].ContourCount());
}

void GBRep::FaceIndices(int face, int loop, Seq<int>& indices) const {
  const ContourFace3* contour = nullptr;
  // A negative loop is refused before the size_t cast could turn it into a huge index.
  if (InRange(face, mesh_->faces.Count()) && loop >= 0) {
    contour = mesh_->faces[static_cast<std::uint32_t>(face)].contours.Nth(static_cast<std::size_t>(loop));
  }
  if (contour == nullptr) RuntimeErrorBox("CF == NULL in GBrep");
  const ContourEntries& entries = contour->vertices;
  // Resizes only when the count differs, so a reused Seq of the right size is written in place.
  if (indices.Count() != entries.Count()) indices.SetSize(entries.Count());
  for (std::uint32_t i = 0; i < entries.Count(); ++i) indices[i] = entries[i];
}

void GBRep::FaceColour(int, Point3D& colour) const { colour = MaterialColour(); }

void GBRep::Triangle(int i, Point3D& a, Point3D& b, Point3D& c, Point3D& colour) const {
  // A face out of range leaves all four outputs as they were.
  if (!InRange(i, mesh_->faces.Count())) return;
  int ia = 0, ib = 0, ic = 0;
  // For a face that is not a triangle, only its first three entries are used.
  FirstThree(mesh_->faces[static_cast<std::uint32_t>(i)], ia, ib, ic);
  a = VertexOf(*mesh_, ia);
  b = VertexOf(*mesh_, ib);
  c = VertexOf(*mesh_, ic);
  colour = MaterialColour();
}

void GBRep::MeshTriangle(int i, int& a, int& b, int& c) const {
  // Entries come back as stored, signs included. A face out of range leaves a, b and c untouched.
  if (InRange(i, mesh_->faces.Count())) FirstThree(mesh_->faces[static_cast<std::uint32_t>(i)], a, b, c);
}

CG_Material* GBRep::MeshMaterial() const { return material != nullptr ? material->model : nullptr; }

void GBRep::MakePendingEdges() const {
  // The acquire load pairs with the release stores here and in Load, so seeing false means the
  // finished edge table is visible.
  if (!edgesPending_.load(std::memory_order_acquire)) return;
  const std::lock_guard<std::mutex> lock(edgesMutex_);
  // Rechecked under the lock, so a caller that waited finds the edges already made and returns
  // without building them again.
  if (!edgesPending_.load(std::memory_order_relaxed)) return;
  mesh_->BuildEdges();
  edgesPending_.store(false, std::memory_order_release);
}

int GBRep::HasEdges() const {
  // Every edge query first makes any pending edges, so counts and entries always come from the
  // full table.
  MakePendingEdges();
  return mesh_->edges.Count() > 0 ? 1 : 0;
}

int GBRep::EdgeCount() const {
  MakePendingEdges();
  return static_cast<int>(mesh_->edges.Count());
}

void GBRep::Edge(int i, int& a, int& b) const {
  MakePendingEdges();
  // An index out of range leaves a and b as they were.
  if (!InRange(i, mesh_->edges.Count())) return;
  const GEO_BRepEdge& edge = mesh_->edges[static_cast<std::uint32_t>(i)];
  a = edge.first;
  b = edge.second;
}

int GBRep::GetPoint(int i, Point3D& point) const {
  // Returns 0 for an index outside 0 to count - 1, with point untouched.
  if (!InRange(i, mesh_->vertices.Count())) return 0;
  point = mesh_->vertices[static_cast<std::uint32_t>(i)];
  return 1;
}

int GBRep::SetPoint(int i, const Point3D& point) {
  if (!InRange(i, mesh_->vertices.Count())) return 0;
  // Only the vertex moves. Box, hierarchy, normals and bounding volume stay as they are until
  // UpdateModel.
  mesh_->vertices[static_cast<std::uint32_t>(i)] = point;
  return 1;
}
