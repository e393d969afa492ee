/*
 * Looks up the scene's render mode in the render mode table to get its output extension and
 * whether it writes an image, strips that extension from a user's output name, and checks a
 * scene's render parameters before any rendering. An unknown mode yields a null extension and no
 * image.
 */
#include "output.h"

#include <cctype>
#include <cstring>

#include "geometry/bitmap_manager.h"
#include "render/render_modes.h"
#include "scene/scene.h"

namespace zavo::cli {

namespace {

bool SameIgnoringCase(const std::string& a, const char* b) {
  if (a.size() != std::strlen(b)) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

bool ImageSizeAllowed(int width, int height) {
  // The byte limit is computed in 64 bits from the row stride, so a large height times stride does
  // not overflow int.
  return width >= 1 && height >= 1 && width <= zavo::kMaxBitmapSide && height <= zavo::kMaxBitmapSide &&
         std::int64_t{height} * zavo::BitmapStride(width) <= zavo::kMaxBitmapBytes;
}

}  // namespace

const char* OutputExtension(const std::string& mode) {
  const RenderMode* m = FindRenderMode(mode);
  return m != nullptr ? m->extension : nullptr;
}

bool WritesImage(const std::string& mode) {
  const RenderMode* m = FindRenderMode(mode);
  return m != nullptr && m->image;
}

std::string OutputBase(const std::string& name, const char* extension) {
  if (extension == nullptr) return name;
  const std::size_t length = std::strlen(extension);
  const std::size_t slash = name.find_last_of('/');
  const std::size_t fileStart = slash == std::string::npos ? 0 : slash + 1;
  // A file name that is only the extension keeps it: ".bmp" is a name.
  if (name.size() < fileStart + length + 1) return name;
  // The comparison ignores case, so "pic.BMP" with ".bmp" gives "pic"; any other ending is kept
  // whole.
  if (!SameIgnoringCase(name.substr(name.size() - length), extension)) return name;
  return name.substr(0, name.size() - length);
}

std::string CheckRenderParameters(CG_GraphicScene& scene) {
  const GParam& param = scene.GetParam();
  const std::string mode = param.render.Text() != nullptr ? param.render.Text() : "";
  if (FindRenderMode(mode) == nullptr) return "Unknown render mode " + mode;
  // Modes that write no image need no size or shading check.
  if (!WritesImage(mode)) return {};
  if (!ImageSizeAllowed(param.dimx, param.dimy)) {
    return "Wrong image size " + std::to_string(param.dimx) + " x " + std::to_string(param.dimy);
  }
  const char* shade = param.shade.Text() != nullptr ? param.shade.Text() : "";
  if (!scene.SetShadingMethod(shade)) return std::string("Unknown shading method ") + shade;
  return {};
}

}  // namespace zavo::cli
