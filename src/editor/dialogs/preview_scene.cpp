/*
 * Builds a preview scene that takes the editor scene's texture path, model path and library
 * directory as absolute paths, and passes on only the editor's user-break test. It also reads
 * scene files into that scene and renders them into a bitmap. WorkingDirectoryGuard switches the
 * process working directory for one scope and restores it only if the switch took place. Read
 * fills the scene from a file, and PreviewMaterial looks up its material named "preview". Render
 * draws the scene and then loads the bitmap that the render wrote beside the output name.
 */
#include "editor/dialogs/preview_scene.h"

#include <fstream>
#include <string>
#include <system_error>

#include "foundation/path_resolver.h"
#include "geometry/bitmap_manager.h"
#include "models/registry.h"
#include "scene/material.h"

namespace zavo {

namespace fs = std::filesystem;

WorkingDirectoryGuard::WorkingDirectoryGuard(const fs::path& dir) {
  std::error_code error;
  previous_ = fs::current_path(error);
  // When the old directory cannot be read, there is nothing to return to, so the directory is left
  // alone.
  known_ = !error;
  if (!known_) return;
  fs::current_path(dir, error);
  // changed_ is set only when the switch worked, so the destructor undoes only a change this guard
  // made.
  changed_ = !error;
}

WorkingDirectoryGuard::~WorkingDirectoryGuard() {
  std::error_code ignored;
  // A failed restore is ignored, because the destructor neither reports nor throws.
  if (changed_) fs::current_path(previous_, ignored);
}

fs::path AbsolutePath(const char* text) {
  const fs::path path = PathFromName(text != nullptr ? text : "");
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error);
  // When absolute fails, the path comes back as given, so a relative name such as "tex" stays
  // relative.
  return error ? path : absolute;
}

namespace {

// A search path for the preview scene: empty stays empty.
std::string SearchPath(const char* text) {
  return text == nullptr || *text == '\0' ? std::string() : AbsolutePath(text).string();
}

}  // namespace

// registry_ is declared before scene_, so C++ fills the registry here before scene_ is built over
// its modules.
PreviewScene::FilledRegistry::FilledRegistry() { BuildRegistry(modules); }

PreviewScene::PreviewScene(const CG_GraphicScene& editorScene)
    : library_(AbsolutePath(editorScene.GetLibraryDir())),
      interface_(editorScene.GetInterface()),
      scene_(registry_.modules) {
  // interface_ forwards only UserBreak, so the preview's status text and messages are not shown
  // anywhere.
  scene_.SetInterface(&interface_);
  scene_.SetTexturePath(SearchPath(editorScene.GetTexturePath()).c_str());
  scene_.SetModelPath(SearchPath(editorScene.GetModelPath()).c_str());
  scene_.SetLibraryDir(library_.string().c_str());
}

int PreviewScene::Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  // Both a file that fails to open and a scene that fails to parse give 0.
  return in.is_open() && scene_.Get(in) != 0 ? 1 : 0;
}

CG_MaterialPhong* PreviewScene::PreviewMaterial() {
  CG_NamedMaterial* named = scene_.GetMaterials().Find("preview");
  return named != nullptr ? dynamic_cast<CG_MaterialPhong*>(named->model) : nullptr;
}

int PreviewScene::Render(const fs::path& output, int side, BitmapManager& image) {
  scene_.SetDimX(side);
  scene_.SetDimY(side);
  if (scene_.SetOutputImage(output.string().c_str()) == 0) return 0;
  scene_.Render();
  // The output image is cleared straight after the render, before success is tested, so both
  // outcomes clear it.
  scene_.ClearOutputImage();
  if (scene_.RenderSucceeded() == 0) return 0;
  fs::path file = output;
  // The += appends to the whole name: "out/x" becomes "out/x.bmp", and any extension already in
  // the name is kept.
  file += ".bmp";
  BitmapManager loaded;
  // Loading into a local first leaves the caller's image untouched when the load fails.
  if (loaded.Load(file) == 0) return 0;
  image = loaded;
  return 1;
}

}  // namespace zavo
