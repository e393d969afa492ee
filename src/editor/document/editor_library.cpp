// Request 81: the library directory and the camera shape read from it.

#include <filesystem>
#include <fstream>

#include "editor/document/editor_document.h"
#include "models/core/camera.h"

int EditorDocument::SetLibraryDirectory(const char* dir) {
  scene.SetLibraryDir(dir);
  auto* cameraModule = dynamic_cast<CG_CameraModule*>(FindModule(registry.modelModules, "camera"));
  if (cameraModule == nullptr) return 0;
  // The prototype is set to null before the file is tried, so each early return below leaves the
  // camera module with no shape.
  cameraModule->SetPrototype(nullptr);
  const std::filesystem::path file =
      std::filesystem::path(dir != nullptr ? dir : "") / "object" / "camera.qz";
  std::ifstream in(file, std::ios::binary);
  if (!in.is_open()) return 0;
  scene.Get(in);
  if (CG_GraphicObject* shape = scene.FindObject("__camera__"); shape != nullptr) {
    // Only the object named __camera__ is taken out and handed over; the function answers 0 on
    // every path.
    cameraModule->SetPrototype(scene.DetachObject(shape));
  }
  return 0;
}
