// The drags of the mouse manipulation: the value the pointer's way gives a
// drag, then moving, turning and scaling the manipulated object (modes
// MoveObject, RotateObject, ScaleObject: a live preview while the pointer
// moves in the drag view, and the step that the completing click adds) and
// the manipulated lamp (MoveLamp, RotateLamp, ScaleLamp: the completing
// click adds one step, the lamp wrapped as the lamp commands wrap it; lamps
// have no live preview).

#include <memory>

#include "editor/mouse/editor_mouse.h"
#include "editor/document/transform_wrapping.h"
#include "editor/mouse/mouse_drag.h"
#include "models/core/transf.h"

namespace zavo {

DragKind DragKindOfMode(MouseMode mode) {
  switch (mode) {
    case MouseMode::RotateObject:
    case MouseMode::RotateLamp:
      return DragKind::kRotate;
    case MouseMode::ScaleObject:
    case MouseMode::ScaleLamp:
      return DragKind::kScale;
    default:
      return DragKind::kMove;
  }
}

double& Coordinate(Point3D& point, int axis) { return axis == 0 ? point.x : axis == 1 ? point.y : point.z; }

bool DragValue(const EditorMouse& editor, DragKind kind, int view, int x, int y, Point3D& value) {
  Point3D start;
  int a = 0, b = 1, flip = 0;
  if (editor.ViewPointToWorld(editor.drag.view, editor.drag.startX, editor.drag.startY, start, a, b, flip) == 0) {
    return false;
  }
  switch (kind) {
    case DragKind::kMove: {
      Point3D end;
      if (editor.ViewPointToWorld(view, x, y, end, a, b, flip) == 0) return false;
      value = end - start;
      return true;
    }
    case DragKind::kRotate:
      value = Point3D{0, 0, 0};
      Coordinate(value, 3 - a - b) = EditorMouse::DragAngle(editor.drag.startX, x);
      return true;
    case DragKind::kScale: {
      const double s = EditorMouse::DragScale(editor.drag.startX, x);
      value = Point3D{s, s, s};
      return true;
    }
  }
  return false;
}

}  // namespace zavo

using zavo::DragKind;

// ---- The manipulated object ----

namespace {

// The item operation that applies one step of the kind.
CG_SceneEditorItem* ApplyDragStep(EditorMouse& editor, CG_SceneEditorItem* item, DragKind kind,
                                  const Point3D& v) {
  switch (kind) {
    case DragKind::kMove: return editor.TranslateItem(item, v.x, v.y, v.z);
    case DragKind::kRotate: return editor.RotateItem(item, v.x, v.y, v.z);
    case DragKind::kScale: return editor.ScaleItem(item, v.x, v.y, v.z);
  }
  return nullptr;
}

ItemStepKind StepKindOf(DragKind kind) {
  switch (kind) {
    case DragKind::kRotate: return ItemStepKind::kRotate;
    case DragKind::kScale: return ItemStepKind::kScale;
    default: return ItemStepKind::kTranslate;
  }
}

// The item's object as the step would leave it, for drawing only: a transf
// of its own over the object (over the child of the object's transf, with a
// copy of that transf's list), the step added where the item's change adds
// it. The scene and its objects stay as they are. Null when the step has no
// inverse.
std::unique_ptr<GTransf> PreviewObject(const CG_SceneEditorItem& item, DragKind kind, const Point3D& v) {
  CG_TransfDescription description;
  if (auto* transf = dynamic_cast<GTransf*>(item.object)) {
    // The transf hands its list and child over for a moment and takes them back.
    CG_TransfDescription own;
    transf->GetTransformList(own);
    description.steps.CopyFrom(own.steps);
    description.child = own.child;
    transf->SetTransformList(own);
  } else {
    description.child = item.object;
    if (item.display.centre != 0) {
      const Point3D& c = item.centre;
      // 0 - v: a zero centre gives +0, as the wrapping writes it.
      description.steps.Append(new t_Data(zavo::kStepTranslate, 0.0 - c.x, 0.0 - c.y, 0.0 - c.z));
      description.steps.Append(new t_Data(zavo::kStepTranslate, c.x, c.y, c.z));
    }
  }
  description.ownsChild = 0;
  CG_GraphicObjectCommData data;
  data.name = item.object->name;
  // The list is the object's own, or two translations: it has an inverse.
  auto preview = std::make_unique<GTransf>(data, description);
  if (AddItemStep(preview.get(), StepKindOf(kind), item.display.centre, v.x, v.y, v.z) == 0) return nullptr;
  return preview;
}

// The item as it stands in the scene, shown again after a drag that added no
// step: with show modes 1 and 2 it was taken out of the views for the drag.
void ShowUnchanged(EditorMouse& editor, CG_SceneEditorItem* item) {
  if (editor.FeedbackShowMode() == 0 || item == nullptr) return;
  editor.ProjectItem(item);
  editor.RepaintViews();
}

int CompleteObjectStep(EditorMouse& editor, DragKind kind, int view, int x, int y) {
  // The mode is still set: the guard refuses and its answer is not used.
  editor.NotifyChange();
  editor.drag.selectionMarksShown = 1;
  CG_SceneEditorItem* item = editor.FindItem(editor.drag.object);
  Point3D v;
  // Rotations and scalings complete only in the view they started in.
  if (item == nullptr || (kind != DragKind::kMove && view != editor.drag.view) ||
      !zavo::DragValue(editor, kind, view, x, y, v)) {
    ShowUnchanged(editor, item);
    return 0;
  }
  const int showMode = editor.FeedbackShowMode();
  if (showMode == 0) editor.EraseItem(item);
  item = ApplyDragStep(editor, item, kind, v);
  editor.drag.object = item != nullptr ? item->object : nullptr;
  if (item != nullptr) editor.ProjectItem(item);
  if (showMode != 0) {
    editor.RepaintViews();
  } else if (item != nullptr) {
    editor.DrawItem(item);
  }
  editor.SetModified();
  return 1;
}

}  // namespace

void EditorMouse::PreviewObjectDrag(int view, int x, int y) {
  const CG_SceneEditorItem* item = FindItem(drag.object);
  const DragKind kind = zavo::DragKindOfMode(drag.mode);
  Point3D v;
  if (item == nullptr || !zavo::DragValue(*this, kind, view, x, y, v)) return;
  // The previous preview leaves; the item itself stays off the views (the
  // drag took it away) and unchanged.
  DropDragPreview();
  std::unique_ptr<GTransf> object = PreviewObject(*item, kind, v);
  std::unique_ptr<CG_SceneEditorItem> preview = object != nullptr ? MakeItem(object.get()) : nullptr;
  if (preview == nullptr) return;
  preview->display = item->display;
  ProjectItem(preview.get());
  if (FeedbackShowMode() == 2) {
    InvertItem(preview.get());
  } else {
    DrawItem(preview.get());
  }
  drag.previewObject = std::move(object);
  drag.previewItem = std::move(preview);
  drag.previewShown = 1;
  if (drag.mode == zavo::MouseMode::MoveObject) {
    drag.lastX = x;
    drag.lastY = y;
  }
}

void EditorMouse::DropDragPreview() {
  if (drag.previewShown != 0 && drag.previewItem != nullptr) {
    if (FeedbackShowMode() == 2) {
      InvertItem(drag.previewItem.get());
    } else {
      EraseItem(drag.previewItem.get());
    }
  }
  drag.previewShown = 0;
  // The item goes before the object it shows.
  drag.previewItem.reset();
  drag.previewObject.reset();
}

int EditorMouse::CancelMouseMode() {
  if (drag.mode == zavo::MouseMode::Select || drag.mode == zavo::MouseMode::ModulePoint) return 0;
  if (zavo::IsObjectDrag(drag.mode)) {
    TakeDragFeedbackAway();
    drag.selectionMarksShown = 1;
    ShowUnchanged(*this, FindItem(drag.object));
  }
  drag.mode = zavo::MouseMode::Select;
  Status("");
  CommandCancelled();
  return 1;
}

int EditorMouse::MoveObjectByMouse(int view, int x, int y) {
  return CompleteObjectStep(*this, DragKind::kMove, view, x, y);
}

int EditorMouse::RotateObjectByMouse(int view, int x, int y) {
  return CompleteObjectStep(*this, DragKind::kRotate, view, x, y);
}

int EditorMouse::ScaleObjectByMouse(int view, int x, int y) {
  return CompleteObjectStep(*this, DragKind::kScale, view, x, y);
}

// ---- The manipulated lamp ----

namespace {

using LampStep = CG_LightSource* (EditorDocument::*)(CG_LightSource*, double, double, double);

int CompleteLampStep(EditorMouse& editor, DragKind kind, LampStep step, int view, int x, int y) {
  // The mode is still set: the guard refuses and its answer is not used.
  editor.NotifyChange();
  CG_LightSource* lamp = editor.drag.lamp;
  Point3D v;
  // Rotations and scalings complete only in the view they started in.
  if (lamp == nullptr || (kind != DragKind::kMove && view != editor.drag.view) ||
      !zavo::DragValue(editor, kind, view, x, y, v)) {
    return 0;
  }
  editor.EraseLampGlyph(lamp);
  CG_LightSource* stepped = (editor.*step)(lamp, v.x, v.y, v.z);
  // Null: not a lamp of the lamp list, which is left as it was.
  if (stepped == nullptr) return 0;
  editor.drag.lamp = stepped;
  editor.DrawLampGlyph(stepped);
  editor.SetModified();
  return 1;
}

}  // namespace

int EditorMouse::MoveLampByMouse(int view, int x, int y) {
  return CompleteLampStep(*this, DragKind::kMove, &EditorDocument::TranslateLampBy, view, x, y);
}

int EditorMouse::RotateLampByMouse(int view, int x, int y) {
  return CompleteLampStep(*this, DragKind::kRotate, &EditorDocument::RotateLampBy, view, x, y);
}

int EditorMouse::ScaleLampByMouse(int view, int x, int y) {
  return CompleteLampStep(*this, DragKind::kScale, &EditorDocument::ScaleLampBy, view, x, y);
}
