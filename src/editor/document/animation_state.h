#pragma once

// The animation's frames as the editor shows them: whether the frame
// display is on, the frame shown and the number of frames. The document
// holds it (EditorDocument::animation); only editor/commands writes it,
// every folder may read it (scripts/check_editor_layers.sh).

namespace zavo {

struct AnimationState {
  int animationOn = 0;    // 1: the frame display is on (request 77; in the title)
  int currentFrame = 0;   // the frame the animated objects show
  int frameCount = 50;    // the number of frames (NFrame)

  // A new document: display off, frame 0 of 50.
  void ForgetScene() { *this = AnimationState{}; }
};

}  // namespace zavo
