// How a mesh gets its face hierarchy: loaded from a hierarchy file, or made
// by the level build, the grid build or the median build and saved.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <ios>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/atomic_file.h"
#include "foundation/file_text.h"
#include "foundation/parallel_for.h"
#include "foundation/user_break.h"
#include "foundation/work_aside.h"
#include "geometry/brep_model3.h"
#include "geometry/cache_write_aside.h"
#include "geometry/hier_builder.h"
#include "geometry/hier_builder2.h"
#include "geometry/hier_file.h"
#include "geometry/seqf.h"

namespace {

using Node = BRepModel3::Node;

// The reporter of a procedure: the caller's, or one that ignores everything.
class Reporter {
public:
  explicit Reporter(GeoInterface* progress) : target_(progress != nullptr ? progress : &null_) {}
  // The text is composed whole, then handed over.
  void Status(const std::string& text) { target_->Status(text.c_str()); }
  void Message(const std::string& text) { target_->Message(text.c_str()); }

private:
  NullGeoInterface null_;
  GeoInterface* target_;
};

// What loading gave: a tree, or whether a file opened whose content did not fit.
struct LoadResult {
  Node* root = nullptr;
  bool rejected = false;
};

// How far a written box coordinate may lie from the one it was written for:
// the file keeps six significant digits, so rounding moves a value by at most
// half a unit in its sixth digit.
bool WithinRounding(double inner, double written) {
  return std::fabs(inner - written) <= 1e-5 * std::fabs(written);
}

bool Inside(const GEO_Box& face, const GEO_Box& leaf) {
  return (face.xmin >= leaf.xmin || WithinRounding(face.xmin, leaf.xmin)) &&
         (face.xmax <= leaf.xmax || WithinRounding(face.xmax, leaf.xmax)) &&
         (face.ymin >= leaf.ymin || WithinRounding(face.ymin, leaf.ymin)) &&
         (face.ymax <= leaf.ymax || WithinRounding(face.ymax, leaf.ymax)) &&
         (face.zmin >= leaf.zmin || WithinRounding(face.zmin, leaf.zmin)) &&
         (face.zmax <= leaf.zmax || WithinRounding(face.zmax, leaf.zmax));
}

// The trees whose caches are written aside, by file: a later load of the
// same file waits for its write (FinishAside of the tree) and reads it.
std::mutex savingMutex;

std::map<std::string, const Node*>& SavingAside() {
  static auto* const saving = new std::map<std::string, const Node*>;
  return *saving;
}

void FinishSavingAside(const char* file) {
  const Node* root = nullptr;
  {
    const std::lock_guard<std::mutex> lock(savingMutex);
    const auto it = SavingAside().find(file);
    if (it == SavingAside().end()) return;
    root = it->second;
    SavingAside().erase(it);
  }
  // A tree freed meanwhile was finished then: nothing is pending for it.
  zavo::FinishAside(root);
}

// A node's faces checked against its box as read, then the box made again
// from its faces and its children (fitted before it); false when a face lies
// outside. A node with nothing below it keeps its box.
bool CheckAndFitNode(Node* node, const Seqf& seqf) {
  const GEO_Box read = node->box;
  bool any = false;
  GEO_Box box;
  const auto add = [&](const GEO_Box& b) {
    if (any) {
      box.ExtendBox(b);
    } else {
      box = b;
      any = true;
    }
  };
  for (std::uint32_t e = 0; e < node->elements.Count(); ++e) {
    const GEO_Box face = seqf.BoxOf(node->elements[e]);
    if (!Inside(face, read)) return false;
    add(face);
  }
  for (std::uint32_t c = 0; c < node->children.Count(); ++c) {
    if (node->children[c] != nullptr) add(node->children[c]->box);
  }
  if (any) node->box = box;
  return true;
}

// CheckAndFitNode over a subtree, each node after its children.
bool CheckAndFitSubtree(Node* root, const Seqf& seqf, const std::atomic<bool>& fits) {
  std::vector<std::pair<Node*, bool>> stack{{root, false}};  // a node, and whether its children are pushed
  while (!stack.empty() && fits.load(std::memory_order_relaxed)) {
    auto& [node, pushed] = stack.back();
    if (!pushed) {
      pushed = true;
      Node* const parent = node;
      for (std::uint32_t c = parent->children.Count(); c > 0; --c) {
        if (parent->children[c - 1] != nullptr) stack.emplace_back(parent->children[c - 1], false);
      }
      continue;
    }
    Node* const done = node;
    stack.pop_back();
    if (!CheckAndFitNode(done, seqf)) return false;
  }
  return true;
}

// Checks a loaded tree's boxes against the faces and makes them fit.
//
// The check: every face of every node lies inside the node's box as read,
// the box being allowed the rounding of its text. A mesh whose vertices
// moved since the file was written leaves faces outside their boxes, which
// the ray queries would then miss: false then (the tree, its boxes partly
// changed, is to be thrown away).
//
// The fit: the boxes made again from the faces, children before their
// parents: a leaf's box is the box of its faces, an interior node's the box
// of its children. The file keeps six digits, so a written box can be smaller
// than what it holds (a face reaching x = 1234.5649 under a box that ends at
// 1234.56), and an edited file can hold any box; the box tests have no
// tolerance for either. A node with nothing below it keeps its box. The file
// itself is not written again.
//
// The top of the tree is taken breadth first until it has enough subtrees
// below it for the threads; each subtree is checked and fitted on a thread,
// then the nodes of the top from the bottom up. A node's box depends on its
// own faces and its children only, so the boxes are those of any order that
// fits children before their parents.
bool CheckAndFitBoxes(Node* root, const Seqf& seqf, int threads) {
  constexpr std::uint32_t kFacesForThreads = 16384;  // a small tree stays on one thread
  if (seqf.Count() < kFacesForThreads) threads = 1;
  std::vector<Node*> top;          // parents before their children
  std::vector<Node*> below{root};  // the subtrees under the top
  const std::size_t wanted = 16 * static_cast<std::size_t>(std::max(threads, 1));
  while (threads > 1 && below.size() < wanted) {
    std::vector<Node*> next;
    bool grew = false;
    for (Node* node : below) {
      if (node->children.Count() == 0) {
        next.push_back(node);
        continue;
      }
      grew = true;
      top.push_back(node);
      for (std::uint32_t c = 0; c < node->children.Count(); ++c) {
        if (node->children[c] != nullptr) next.push_back(node->children[c]);
      }
    }
    below.swap(next);
    if (!grew) break;
  }
  std::atomic<bool> fits{true};
  zavo::ParallelFor(below.size(), threads, [&](std::size_t k) {
    if (fits.load(std::memory_order_relaxed) && !CheckAndFitSubtree(below[k], seqf, fits)) {
      fits.store(false, std::memory_order_relaxed);
    }
  });
  if (!fits.load()) return false;
  for (auto it = top.rbegin(); it != top.rend(); ++it) {
    if (!CheckAndFitNode(*it, seqf)) return false;
  }
  return true;
}

// A tree from the file, or null with rejected set when the file opened but
// does not fit the faces: its structure (zavo::LoadHierarchy) or its boxes.
template <class Builder>
LoadResult LoadFrom(const Builder& builder, const Seqf& seqf, const char* file, Reporter& reporter) {
  LoadResult result;
  if (file == nullptr) return result;
  FinishSavingAside(file);
  std::ifstream in(std::filesystem::path(file), std::ios::in | std::ios::binary);
  if (!in.is_open()) return result;
  reporter.Status(std::string("Loading hierarchy ") + file);
  const int threads = zavo::LoadingThreads();
  try {
    // A regular file is read on the loading threads and loaded as the
    // builder loads it (zavo::LoadHierarchy over the builder's faces); what
    // cannot be read so is read from the stream.
    zavo::FileText text;
    if (text.Read(std::filesystem::path(file), threads)) {
      result.root = zavo::LoadHierarchy(text.View(), seqf.Count(), zavo::PieceSizes{threads});
    } else {
      result.root = builder.Load(in);
    }
  } catch (const std::exception&) {
    result.root = nullptr;  // a file that opens but cannot be read (a directory, an I/O error)
  }
  if (result.root != nullptr && !CheckAndFitBoxes(result.root, seqf, threads)) {
    delete result.root;
    result.root = nullptr;
  }
  result.rejected = result.root == nullptr;
  return result;
}

// 1, or 0 when the file could not be written (the old one then stays). A
// write aside (zavo::MeshCachesAside) gives 1 when it could begin and tells
// its failure to progress when it is finished.
template <class Builder>
int SaveTo(const Builder& builder, const char* file, const Node* root, Reporter& reporter,
           GeoInterface* progress) {
  reporter.Status(std::string("Saving hierarchy ") + file);
  if (zavo::MeshCachesAside::Active() && zavo::LoadingThreads() > 1) {
    // Off the way to the first pixel: the tree stays as it is until
    // FreeHierarchy, which finishes the write. Its text goes out one piece
    // after the other, which half the loading threads format as fast as it
    // goes; the others are left to the work that goes on meanwhile (the
    // layout of the tree, the render).
    static NullGeoInterface quiet;
    const int threads = (zavo::LoadingThreads() + 1) / 2;
    {
      const std::lock_guard<std::mutex> lock(savingMutex);
      SavingAside()[file] = root;
    }
    return zavo::WriteCacheAside(
               root, std::filesystem::path(file),
               [root, threads](std::ostream& os) {
                 zavo::SaveHierarchy(os, root, threads);  // what every builder's Save writes
                 return true;
               },
               progress != nullptr ? *progress : quiet)
               ? 1
               : 0;
  }
  const bool saved = zavo::WriteRemadeFileAtomically(std::filesystem::path(file), [&](std::ostream& os) {
    builder.Save(os, root);
    return true;
  });
  // A cache that cannot be written only costs the next load the build.
  if (!saved && !zavo::BreakRequested()) reporter.Message(std::string("Cannot write the cache ") + file);
  return saved ? 1 : 0;
}

// The root counts 1, each first child one more.
int FirstChildDepth(const Node* root) {
  int depth = 0;
  for (const Node* n = root; n != nullptr; n = n->children.Count() > 0 ? n->children[0] : nullptr) ++depth;
  return depth;
}

}  // namespace

void BRepModel3::LayOutHierarchy() {
  if (hierarchy != nullptr) layout_.Make(hierarchy, faces, vertices, zavo::LoadingThreads());
}

int BRepModel3::BuildHierarchy(double factor, const char* file, GeoInterface* progress) {
  FreeHierarchy();
  Seqf seqf(faces, vertices);
  BoxHierBuilder<int, Seqf> builder(&seqf);
  builder.SetInterface(progress);
  builder.SetName(name.Text());
  Reporter reporter(progress);
  const LoadResult loaded = LoadFrom(builder, seqf, file, reporter);
  if (loaded.root != nullptr) {
    hierarchy = loaded.root;
    LayOutHierarchy();
    return 1;
  }
  reporter.Status("Creating hierarchy");
  hierarchy = builder.Build(factor);
  if (zavo::BreakRequested()) return 0;  // a broken build is thrown away with the run
  LayOutHierarchy();
  if (file != nullptr && hierarchy != nullptr) return SaveTo(builder, file, hierarchy, reporter, progress);
  return 1;
}

int BRepModel3::BuildHierarchy2(double factor, int gridDimension, const char* file, GeoInterface* progress) {
  if (vertices.Count() > 10000) return BuildHierarchy2Default(file, progress);
  if (faces.Count() == 0) return 1;
  FreeHierarchy();
  Seqf seqf(faces, vertices);
  BoxHierBuilder2<int, Seqf> builder(&seqf);
  builder.SetInterface(progress);
  builder.SetName(name.Text());
  Reporter reporter(progress);
  const LoadResult loaded = LoadFrom(builder, seqf, file, reporter);
  if (loaded.root != nullptr) {
    hierarchy = loaded.root;
    LayOutHierarchy();
    return 1;
  }
  reporter.Status("Creating hierarchy");
  builder.SetGridDimension(gridDimension);
  hierarchy = builder.Build(factor);
  if (zavo::BreakRequested()) return 0;
  if (FirstChildDepth(hierarchy) < 3) return BuildHierarchy2Default(file, progress);
  LayOutHierarchy();
  if (file != nullptr) return SaveTo(builder, file, hierarchy, reporter, progress);
  return 1;
}

int BRepModel3::BuildHierarchy2Default(const char* file, GeoInterface* progress) {
  FreeHierarchy();
  Seqf seqf(faces, vertices);
  BoxHierBuilder2<int, Seqf> builder(&seqf);
  builder.SetInterface(progress);
  builder.SetName(name.Text());
  Reporter reporter(progress);
  const LoadResult loaded = LoadFrom(builder, seqf, file, reporter);
  if (loaded.root != nullptr) {
    hierarchy = loaded.root;
    LayOutHierarchy();
    return 1;
  }
  reporter.Status("Creating hierarchy");
  hierarchy = builder.BuildAllByIndex();
  if (zavo::BreakRequested()) return 0;
  // Small meshes build faster than they load; a file that did not fit is
  // replaced whatever the size, so that it is not read again and again. A
  // cache written aside is begun before the layout, which only reads the tree.
  const int saved = file != nullptr && (vertices.Count() > 6000 || loaded.rejected)
                        ? SaveTo(builder, file, hierarchy, reporter, progress)
                        : 1;
  LayOutHierarchy();
  return saved;
}
