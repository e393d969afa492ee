#pragma once

// The mouse modes of the document: what the next left click in a view does.
// A mode other than Select waits for that click in a view that is not the
// Preview, which completes it; every move meanwhile shows the mode's
// feedback. The numbers are the modes' own since the first editor (the tests
// name some by number).

namespace zavo {

enum class MouseMode : int {
  Select = 0,        // select objects and activate views
  NewCenter = 1,     // the click is the active view's new centre
  ModulePoint = 2,   // the click is a point for an editor module
  MoveObject = 3,
  RotateObject = 4,
  ScaleObject = 5,
  MoveLamp = 6,
  RotateLamp = 7,
  ScaleLamp = 8,
  MoveVRP = 9,       // the camera's view reference point
  TurnVPN = 10,      // the camera's view plane normal
  TurnVUP = 11,      // the camera's view up vector
};

// The drags of the manipulated object, and of the manipulated lamp.
constexpr bool IsObjectDrag(MouseMode mode) {
  return mode == MouseMode::MoveObject || mode == MouseMode::RotateObject || mode == MouseMode::ScaleObject;
}
constexpr bool IsLampDrag(MouseMode mode) {
  return mode == MouseMode::MoveLamp || mode == MouseMode::RotateLamp || mode == MouseMode::ScaleLamp;
}

}  // namespace zavo
