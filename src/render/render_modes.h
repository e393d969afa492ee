#pragma once

// The render modes, in one table: the name the parameter "render" gives, the
// file each writes, and how the scene makes it. The render command
// (CG_GraphicScene::Render) and zavo-render's checks read it; a new mode is
// one row here and the scene operation it names.

#include <span>
#include <string_view>

class CG_GraphicScene;

namespace zavo {

struct RenderMode {
  const char* name;       // the value of "render"
  const char* extension;  // of the file it writes: ".bmp" for the images
  // An image, seen through the camera in use (copied into the view
  // reference first); else an export of the scene's own view.
  bool image;
  // What Render answers: the operation's answer, or 0 whatever it did (the
  // three mesh exports). RenderSucceeded tells either way whether the file
  // was written.
  bool answersResult;
  // The render limits are checked first (RenderLimitError).
  bool limited;
  int (CG_GraphicScene::*make)();
};

// Every mode, the exports first.
std::span<const RenderMode> RenderModes();
// The mode of that name; null for a name no mode has.
const RenderMode* FindRenderMode(std::string_view name);

}  // namespace zavo
