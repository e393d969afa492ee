/*
 * Finds the model files that a scene's objects, and their children, read from disk, and copies
 * them beside a scene file saved into another folder. ModelFileOf picks each object's model path
 * and extension by its type, and CollectModelFiles walks the object tree, listing each file once.
 * CarrySideFiles compares canonical folders and copies only files from the working folder. It
 * skips copies whose bytes already match, asks before replacing ones that differ, writes each copy
 * atomically, and reports every failure in one message after the loop.
 */
#include "editor/document/side_file_carry.h"

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <system_error>

#include "editor/document/editor_document.h"
#include "foundation/atomic_file.h"
#include "foundation/path_resolver.h"
#include "models/core/brep.h"
#include "models/curved/bezier.h"
#include "models/curved/blob.h"
#include "models/curved/nurbs_mesh.h"
#include "models/curved/spline.h"

namespace zavo {

namespace {

namespace fs = std::filesystem;

// A null path becomes an empty string, so the caller's single empty check also covers a missing
// path.
std::string Text(const char* text) { return text != nullptr ? text : ""; }

// The file that the object reads its model from, or nothing.
fs::path ModelFileOf(const CG_GraphicObject& object) {
  std::string path;
  const char* extension = nullptr;
  // Breps, Bezier models and NURBS meshes count only when they are not inline or embedded; splines
  // and blobs are always looked at, a blob through the path in its description.
  if (const auto* brep = dynamic_cast<const GBRep*>(&object); brep != nullptr && brep->IsInline() == 0) {
    path = Text(brep->ModelPath()), extension = "brp";
  } else if (const auto* bezier = dynamic_cast<const GBezier*>(&object); bezier != nullptr && bezier->Embedded() == 0) {
    path = Text(bezier->ModelPath()), extension = BezierModelTraits::kFile.extension;
  } else if (const auto* nurbs = dynamic_cast<const CG_NURBSMesh*>(&object); nurbs != nullptr && nurbs->Embedded() == 0) {
    path = Text(nurbs->ModelPath()), extension = NURBSMeshTraits::kFile.extension;
  } else if (const auto* spline = dynamic_cast<const GSpline*>(&object)) {
    path = Text(spline->ModelPath()), extension = kSplineFile.extension;
  } else if (const auto* blob = dynamic_cast<const GBlob*>(&object)) {
    CG_BlobDescription description;
    blob->GetDescription(description);
    path = Text(description.path.Text()), extension = "blb";
  }
  // An object of none of these types, or one with an empty path, yields an empty path, which the
  // collector skips.
  if (path.empty() || extension == nullptr) return {};
  return SideFileName(path, extension);
}

void CollectModelFiles(CG_GraphicObject& object, std::vector<fs::path>& files, std::set<fs::path>& seen) {
  const fs::path file = ModelFileOf(object);
  // insert(...).second is false for a file already listed, so a model shared by several objects
  // appears once, in the order it was first found.
  if (!file.empty() && seen.insert(file).second) files.push_back(file);
  Seq<CG_GraphicObject*> children;
  // A zero result from GetChildren ends the walk at this object; otherwise each non-null child is
  // walked in turn.
  if (object.GetChildren(children) == 0) return;
  for (std::uint32_t i = 0; i < children.Count(); ++i) {
    if (children[i] != nullptr) CollectModelFiles(*children[i], files, seen);
  }
}

// The folder as the file system names it (two spellings of one folder
// compare equal); the path as given when it does not exist.
fs::path Folder(const fs::path& folder) {
  std::error_code error;
  // An empty folder, as parent_path gives for a bare file name, stands for the current folder.
  const fs::path canonical = fs::weakly_canonical(folder.empty() ? fs::path(".") : folder, error);
  return error ? folder : canonical;
}

bool ReadWhole(const fs::path& file, std::string& text) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return !in.bad();
}

}  // namespace

std::vector<fs::path> SceneModelFiles(const CG_GraphicScene& scene) {
  std::vector<fs::path> files;
  std::set<fs::path> seen;
  for (const CG_GraphicObject& object : scene.GetObjects()) {
    CollectModelFiles(const_cast<CG_GraphicObject&>(object), files, seen);
  }
  return files;
}

int CarrySideFiles(EditorDocument& editor, const fs::path& sceneFile) {
  // Both folders are canonical, so two spellings of the same folder compare equal and no file is
  // copied onto itself.
  const fs::path working = Folder(fs::current_path());
  const fs::path target = Folder(sceneFile.parent_path());
  if (target == working) return 0;
  const std::string modelPath = Text(editor.scene.GetModelPath());
  // With no model path set, modelFolder stays empty, and no absolute folder equals it, so the
  // model-path test below excludes nothing.
  const fs::path modelFolder = modelPath.empty() ? fs::path() : Folder(PathFromName(modelPath));
  std::vector<std::string> failed;
  for (const fs::path& file : SceneModelFiles(editor.scene)) {
    const fs::path folder = Folder(fs::absolute(file).parent_path());
    // Only files in the working folder are copied; one whose folder is also the model path's
    // folder stays where it is.
    if (folder != working || folder == modelFolder) continue;
    const fs::path copy = target / file.filename();
    std::string text;
    if (!ReadWhole(file, text)) {
      failed.push_back(file.filename().string());
      continue;
    }
    std::error_code error;
    if (fs::exists(copy, error)) {
      std::string there;
      // An existing copy with identical bytes needs neither a question nor a write; an unreadable
      // one goes on to the question.
      if (ReadWhole(copy, there) && there == text) continue;
      const std::string question = "File " + copy.filename().string() + " exists in " + target.string() +
                                   ".\nReplace it with the model of this scene?";
      // Any answer other than 1 keeps the existing file, and it is not counted as a failure.
      if (editor.Ask(question.c_str(), "Save") != 1) continue;
    }
    if (!WriteFileAtomically(copy, [&text](std::ostream& out) {
          return static_cast<bool>(out.write(text.data(), static_cast<std::streamsize>(text.size())));
        })) {
      failed.push_back(file.filename().string());
    }
  }
  // Failures are reported together once, after every file has been tried, with their names joined
  // as "a.brp, b.blb".
  if (!failed.empty()) {
    std::string names;
    for (const std::string& name : failed) names += (names.empty() ? "" : ", ") + name;
    editor.Message(("The scene was saved, but these model files could not be copied to " + target.string() + ": " +
                    names + ".\nThe scene will not find them there.")
                       .c_str());
  }
  // 0 means every file that needed copying was copied, already matched, or was kept by the user's
  // choice.
  return static_cast<int>(failed.size());
}

}  // namespace zavo
