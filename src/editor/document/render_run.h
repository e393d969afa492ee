#pragma once

// Whether a render runs: while it does, requests that could change the
// scene wait in the queue, mouse events and console goals wait too. The
// document holds it (EditorDocument::renderRun); only editor/commands
// writes it (the render and the animation export), every folder may read it
// (scripts/check_editor_layers.sh).

namespace zavo {

struct RenderRun {
  int rendering = 0;  // 1 while RenderActiveLayer or an animation export runs
};

}  // namespace zavo
