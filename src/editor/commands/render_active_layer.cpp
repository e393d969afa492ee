// The render of request 4 (and of each animation frame): only the objects of
// the active layer are in the scene while it renders. While the render runs
// the window layer may still send requests; those that could change the scene
// wait in the request queue (editor/requests/request_queue.h) and are served,
// in order, once the render has ended.

#include <exception>
#include <memory>
#include <system_error>
#include <vector>

#include "editor/commands/editor_commands.h"
#include "editor/document/layers.h"

int EditorCommands::RenderActiveLayer() {
  if (files.named == 1) {
    std::error_code ignored;
    std::filesystem::remove(DocumentFile(".qz_"), ignored);
  }
  CG_GraphicObject* const camera = scene.GetCurrentCamera();
  std::vector<std::unique_ptr<CG_GraphicObject>> detached;
  if (layerSet.activeLayer != nullptr) {
    std::vector<CG_GraphicObject*> outside;
    for (CG_GraphicObject& object : scene.GetObjects()) {
      bool shown = false;
      for (const LayerItem& entry : layerSet.activeLayer->items) {
        if (entry.item != nullptr && entry.item->object == &object) {
          shown = true;
          break;
        }
      }
      if (!shown) outside.push_back(&object);
    }
    // The render still looks through the camera in use when the layer lacks it.
    if (camera != nullptr) camera->GetView(scene.GetViewReference());
    for (CG_GraphicObject* object : outside) detached.push_back(scene.DetachObject(object));
  }
  // Every object goes back, whatever the render did, and the camera in use
  // stays the one it was. A render inside a longer one (a frame of an
  // animation export) leaves the queue held.
  const int outer = renderRun.rendering;
  auto restore = [&] {
    for (std::unique_ptr<CG_GraphicObject>& object : detached) scene.AddObject(std::move(object));
    detached.clear();
    scene.SetCurrentCamera(camera);
    renderRun.rendering = outer;
  };
  renderRun.rendering = 1;
  try {
    scene.Render();
  } catch (...) {
    restore();
    ServeQueuedRequests();
    throw;
  }
  restore();
  ServeQueuedRequests();
  return 1;
}
