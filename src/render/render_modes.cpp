/*
 * Holds every render mode in one constant table, exports first, which RenderModes hands out whole
 * and FindRenderMode searches by name.
 */
#include "render/render_modes.h"

#include "scene/scene.h"

namespace zavo {

namespace {

constexpr RenderMode kModes[] = {
    {"vrml", ".wrl", false, false, false, &CG_GraphicScene::ExportVRML},
    {"tgl", ".tgl", false, false, false, &CG_GraphicScene::ExportTGL},
    {"dxf", ".dxf", false, false, false, &CG_GraphicScene::ExportDXF},
    {"t_analysis", ".ana", false, true, false, &CG_GraphicScene::ExportAnalysis},
    {"raytracing", ".bmp", true, true, true, &CG_GraphicScene::CreateImage},
    {"preview", ".bmp", true, true, false, &CG_GraphicScene::CreatePreview},
    {"depth", ".bmp", true, true, false, &CG_GraphicScene::CreateDepth},
};

}  // namespace

std::span<const RenderMode> RenderModes() { return kModes; }

const RenderMode* FindRenderMode(std::string_view name) {
  // Compares each whole name exactly, case included; the seven names are distinct, so at most one
  // row matches, and a name no row has falls through to null.
  for (const RenderMode& mode : kModes) {
    if (name == mode.name) return &mode;
  }
  return nullptr;
}

}  // namespace zavo
