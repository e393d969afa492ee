#pragma once

// Rotating, scaling and translating a lamp by typed values (requests 41, 42
// and 43): the user chooses a lamp of the lamp list and types "x", "y" and
// "z" (an empty field gives 0, a scale factor 0 becomes 1, rotations are
// radians); the lamp takes the step in a transform lamp and its mark is drawn
// again. They work through the editor's public operations. 1 after a change,
// 0 when cancelled.

class EditorCommands;

namespace zavo {

int RotateLamp(EditorCommands& editor);
int ScaleLamp(EditorCommands& editor);
int TranslateLamp(EditorCommands& editor);

}  // namespace zavo
