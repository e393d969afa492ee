// The entry of every mouse event in a view, and the editor's own handling of
// them: the mouse modes (what a left click does, what a move shows), the
// status-bar coordinates and object editing on and off (request 84).

#include <cmath>
#include <locale>
#include <numbers>
#include <sstream>
#include <string>

#include "editor/mouse/editor_mouse.h"
#include "editor/views/plane_view_pixels.h"
#include "foundation/number_text.h"

namespace {

using zavo::MouseMode;

// ModeText's table size and range check take TurnVUP to be the highest mode.
constexpr int kLastMouseMode = static_cast<int>(MouseMode::TurnVUP);

// The status text shown on entering a mode; null for Select and ModulePoint.
const char* ModeText(MouseMode mouseMode) {
  const int mode = static_cast<int>(mouseMode);
  static const char* const kTexts[kLastMouseMode + 1] = {
      nullptr,
      "Click with left button on new center",
      nullptr,
      "Click with left button to move the object",
      "Click with left button to rotate the object",
      "Click with left button to scale the object",
      "Click with left button to move the lamp",
      "Click with left button to rotate the lamp",
      "Click with left button to scale the object",
      "Click with left button to move VRP",
      "Click with left button to move VPN",
      "Click with left button to move VUP",
  };
  // Negative or larger values give null, so EnterMouseMode leaves the status text as it was.
  return mode >= 0 && mode <= kLastMouseMode ? kTexts[mode] : nullptr;
}

template <class T>
std::string Text(const T& value) {
  std::ostringstream out;
  // The classic locale keeps status numbers independent of the global locale.
  out.imbue(std::locale::classic());
  out << value;
  return out.str();
}

const char* AxisLetter(int axis) { return axis == 0 ? "x" : axis == 1 ? "y" : "z"; }

}  // namespace

int EditorMouse::MouseEvent(const MouseEventRecord& record) {
  // A view index outside 0..3 would index past the views.
  if (record.view < 0 || record.view > 3) return 0;
  // The scene must not change under a running render.
  if (renderRun.rendering != 0) return 0;
  MouseEventRecord event = record;
  if (event.kind == 0) event.flags += 3;
  // The selected object's module sees events in the active view first; an
  // answer 0 consumes the event.
  int result = 0;
  // The module is asked only with object editing on, in Select mode, in the active view and with
  // something selected.
  if (drag.objectEditing == 1 && drag.mode == zavo::MouseMode::Select && event.view == views.active &&
      !selection.IsEmpty()) {
    // Whatever the module answers is kept in result and returned for events the switch below
    // leaves unhandled.
    if (SelectedObjectMouse(event, result) != 0) return 1;
  }
  // A release the module did not see still ends a drag of the object.
  if (event.IsButtonRelease()) CloseSelectedDrag();
  // Kind 0 is a pointer move, 1 a press, 2 a release; presses and releases are handled only with
  // kMouseReleased set, and then answer 0.
  switch (event.kind) {
    case 0:
      MouseMoved(event);
      return 0;
    case 1:
      if ((event.flags & kMouseReleased) != 0) {
        // With object editing off, a press first takes the selection off the screen.
        if (drag.objectEditing == 0 && !selection.IsEmpty()) UnselectOnScreen();
        MousePressed(event);
        return 0;
      }
      break;
    case 2:
      if ((event.flags & kMouseReleased) != 0) {
        MouseReleased(event);
        return 0;
      }
      break;
    default:
      break;
  }
  return result;
}

// Any value other than 1 switches editing on; the answer is always 0.
int EditorMouse::ToggleObjectEditing() {
  if (drag.objectEditing == 1) {
    drag.objectEditing = 0;
    Status("Object editing disabled");
  } else {
    drag.objectEditing = 1;
    Status("Object editing enabled");
  }
  return 0;
}

void EditorMouse::EnterMouseMode(MouseMode mode) {
  drag.mode = mode;
  if (const char* text = ModeText(mode)) Status(text);
}

void EditorMouse::BeginModulePointInput(std::function<void(int, int, int)> press,
                                             std::function<void(int, int, int)> move, const char* status) {
  drag.modulePress = std::move(press);
  drag.moduleMove = std::move(move);
  drag.mode = MouseMode::ModulePoint;
  Status(status != nullptr ? status : "");
}

void EditorMouse::EndModulePointInput() {
  drag.mode = MouseMode::Select;
  Status("");
}

int EditorMouse::FeedbackShowMode() const {
  // Any show mode other than 0 and 2 counts as 1, so callers see only 0, 1 and 2.
  return options.ShowMode == 0 || options.ShowMode == 2 ? options.ShowMode : 1;
}

// A pixel to the right is one degree: 90 pixels give pi/2, and a move to the left gives a negative
// angle.
double EditorMouse::DragAngle(int startX, int x) {
  // 1/180 first: 45 pixels give exactly a quarter of pi.
  return 1.0 / 180 * (static_cast<double>(x) - startX) * std::numbers::pi;
}

double EditorMouse::DragScale(int startX, int x) {
  // Moving left enlarges and moving right shrinks: start 100 and x 92 give 2, x 108 gives -2 and
  // so 0.5, and x 100 gives 0 and so 1.
  double s = (static_cast<double>(startX) - x) * 0.25;
  if (s == 0) s = 1;
  if (s < 0) s = 1 / -s;
  return s;
}

// ---- Press ----

void EditorMouse::MousePressed(const MouseEventRecord& event) {
  const int view = event.view;
  const int x = event.x;
  const int y = event.y;
  const MouseMode mode = drag.mode;
  // Except for Select, no mode completes in a view of mode 1, and the mode stays set.
  if (mode != MouseMode::Select && views.mode[view] == 1) return;
  switch (mode) {
    case MouseMode::Select:
      // A Select click in a view of mode 0 or 1 activates view -1, one in the active view picks
      // under the pointer, and one in another view makes that view active.
      if (views.mode[view] == 0 || views.mode[view] == 1) {
        ActivateView(-1);
      } else if (view == views.active) {
        PickAt(view, x, y, event.flags);
      } else {
        ActivateView(view);
      }
      return;
    case MouseMode::NewCenter: {
      const int width = views.image[view] != nullptr ? views.image[view]->GetWidth() : 0;
      const int height = views.image[view] != nullptr ? views.image[view]->GetHeight() : 0;
      if (width >= 1 && height >= 1 &&
          SetViewCenter(view, static_cast<double>(x) / width, static_cast<double>(y) / height) != 0) {
        ShowViewAnew(view);
      }
      break;
    }
    case MouseMode::ModulePoint:
      if (drag.modulePress) drag.modulePress(view, x, y);
      break;
    case MouseMode::MoveObject:
      // The rubber line or preview leaves first, so the step is drawn on views without it.
      TakeDragFeedbackAway();
      MoveObjectByMouse(view, x, y);
      break;
    case MouseMode::RotateObject:
      TakeDragFeedbackAway();
      RotateObjectByMouse(view, x, y);
      break;
    case MouseMode::ScaleObject:
      TakeDragFeedbackAway();
      ScaleObjectByMouse(view, x, y);
      break;
    case MouseMode::MoveLamp: MoveLampByMouse(view, x, y); break;
    case MouseMode::RotateLamp: RotateLampByMouse(view, x, y); break;
    case MouseMode::ScaleLamp: ScaleLampByMouse(view, x, y); break;
    case MouseMode::MoveVRP: MoveVRPByMouse(view, x, y); break;
    case MouseMode::TurnVPN: TurnVPNByMouse(view, x, y); break;
    case MouseMode::TurnVUP: TurnVUPByMouse(view, x, y); break;
  }
  // Each click that reaches the switch ends its mode, whether the step succeeded or not,
  // ModulePoint included.
  drag.mode = MouseMode::Select;
  Status("");
}

void EditorMouse::TakeDragFeedbackAway() {
  if (FeedbackShowMode() == 0) {
    // In show mode 0 the last rubber line is drawn once more, which inverts it away; scaling draws
    // none, and none exists while the pointer stayed at the start.
    if (drag.mode != MouseMode::ScaleObject && (drag.lastX != drag.startX || drag.lastY != drag.startY)) {
      if (drag.view >= 0 && drag.view <= 3 && views.image[drag.view] != nullptr) {
        views.image[drag.view]->DrawXorLine(drag.lastX, drag.lastY, drag.startX, drag.startY);
      }
    }
    drag.lastX = drag.startX;
    drag.lastY = drag.startY;
    drag.itemHidden = 0;
    DropDragPreview();
    return;
  }
  // The marks hidden for the drag come back with the item.
  drag.selectionMarksShown = 1;
  DropDragPreview();
  drag.itemHidden = 0;
  // The item gets back the style that displayExtra kept for the drag.
  CG_SceneEditorItem* item = drag.object != nullptr ? FindItem(drag.object) : nullptr;
  if (item != nullptr) item->display.style = item->displayExtra;
}

int EditorMouse::DragPaintsItem(const CG_SceneEditorItem* item) {
  // 1 only for the dragged object's item, while an object drag in show mode 1 or 2 has it hidden.
  if (!zavo::IsObjectDrag(drag.mode) || FeedbackShowMode() == 0 || drag.itemHidden == 0 || item == nullptr) {
    return 0;
  }
  return drag.object != nullptr && item->object == drag.object ? 1 : 0;
}

void EditorMouse::RedrawDragFeedback(int view) {
  if (view < 0 || view > 3 || views.image[view] == nullptr || !zavo::IsObjectDrag(drag.mode)) return;
  const int showMode = FeedbackShowMode();
  // Show mode 0 puts back the rubber line only in the drag view; modes 1 and 2 put back the shown
  // preview, inverted in mode 2.
  if (showMode == 0) {
    if (view == drag.view && drag.mode != MouseMode::ScaleObject && (drag.lastX != drag.startX || drag.lastY != drag.startY)) {
      views.image[view]->DrawXorLine(drag.lastX, drag.lastY, drag.startX, drag.startY);
    }
    return;
  }
  if (drag.previewShown == 0 || drag.previewItem == nullptr) return;
  if (showMode == 2) {
    InvertItemInView(view, drag.previewItem.get());
  } else {
    DrawItemInView(view, drag.previewItem.get());
  }
}

// ---- Release ----

void EditorMouse::MouseReleased(const MouseEventRecord& event) {
  const int view = event.view;
  // Views of mode 1 ignore releases unless options.Test is set.
  if (views.mode[view] == 1 && options.Test == 0) return;
  // A pending move, turn or scaling keeps its start: its feedback is drawn from it.
  if (drag.mode >= MouseMode::MoveObject) return;
  CG_WireFrameImage* surface = views.image[view];
  if (surface == nullptr) return;
  const int width = surface->GetWidth();
  const int height = surface->GetHeight();
  if (width < 1 || height < 1) return;
  // The release point goes as fractions of the view's size.
  MouseReleaseAt(view, static_cast<double>(event.x) / width, static_cast<double>(event.y) / height);
}

// ---- Move ----

void EditorMouse::MouseMoved(const MouseEventRecord& event) { DragFeedback(event.view, event.x, event.y); }

void EditorMouse::DragFeedback(int view, int x, int y) {
  // The pointer is stored before any check, so it is kept even where no world point lies under it.
  drag.pointerView = view;
  drag.pointerX = x;
  drag.pointerY = y;
  Point3D p;
  int a = 0, b = 1, flip = 0;
  // Here the status is cleared and neither the module's move callback nor any drag feedback runs.
  if (views.mode[view] == 1 || ViewPointToWorld(view, x, y, p, a, b, flip) == 0) {
    SetStatusText("");
    return;
  }
  // a and b index at, so the status gives the two shown coordinates, as in x= 1.5  y= 2.
  const double at[3] = {p.x, p.y, p.z};
  const std::string where =
      std::string(AxisLetter(a)) + "= " + Text(at[a]) + "  " + AxisLetter(b) + "= " + Text(at[b]);
  SetStatusText(where.c_str());

  if (drag.mode == MouseMode::ModulePoint) {
    if (drag.moduleMove) drag.moduleMove(view, x, y);
    return;
  }
  if (view != drag.view) return;
  CG_WireFrameImage* surface = views.image[view];
  const int showMode = FeedbackShowMode();
  // Show mode 0: the previous line inverted away, the new one inverted in.
  const auto rubberLine = [&](int endX, int endY) {
    // A zero-length line is neither drawn nor inverted away, as in TakeDragFeedbackAway and
    // RedrawDragFeedback.
    if (drag.lastX != drag.startX || drag.lastY != drag.startY) {
      surface->DrawXorLine(drag.lastX, drag.lastY, drag.startX, drag.startY);
    }
    if (endX != drag.startX || endY != drag.startY) surface->DrawXorLine(endX, endY, drag.startX, drag.startY);
    drag.lastX = endX;
    drag.lastY = endY;
  };
  switch (drag.mode) {
    case MouseMode::MoveObject:
      if (showMode == 0) {
        rubberLine(x, y);
      } else {
        PreviewObjectDrag(view, x, y);
      }
      break;
    case MouseMode::RotateObject: {
      const double angle = DragAngle(drag.startX, x);
      if (showMode == 0) {
        // A 40-pixel needle from the start, turned from the -y direction: 45 pixels right give
        // pi/4 and an end about 28 pixels right and 28 less in y.
        rubberLine(zavo::SaturateToInt(drag.startX + 40 * std::sin(angle)),
                   zavo::SaturateToInt(drag.startY - 40 * std::cos(angle)));
      } else {
        PreviewObjectDrag(view, x, y);
      }
      // The pixel offset is shown: by DragAngle it equals the angle in degrees.
      Status(("Rotation angle = " + Text(x - drag.startX)).c_str());
      break;
    }
    case MouseMode::ScaleObject:
      if (showMode != 0) PreviewObjectDrag(view, x, y);
      Status(("Scale factor = " + Text(DragScale(drag.startX, x))).c_str());
      break;
    case MouseMode::RotateLamp:
      Status(("Rotation angle = " + Text(x - drag.startX)).c_str());
      break;
    case MouseMode::ScaleLamp:
      Status(("Scale factor = " + Text(DragScale(drag.startX, x))).c_str());
      break;
    default:
      break;
  }
}

// ---- Navigation ----

int EditorMouse::NewCenterMode() {
  EnterMouseMode(MouseMode::NewCenter);
  return 1;
}
