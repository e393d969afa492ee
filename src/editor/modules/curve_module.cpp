/*
 * Control-point editing of curve-like objects: a click picks the current point or drags it, keys
 * add, delete, edit or move it, and each plane view shows one marker per point. All handlers share
 * the selection status (current index, marked points, move flag), cast from the editor's generic
 * status; a status of another type makes them answer 4 or do nothing. Each change to the curve's
 * points goes through ChangeCurve, which erases the item first and projects and redraws it
 * afterwards. Pointer positions come from ViewPointToWorld, are snapped to the grid, and pass
 * through the inverse of the wrapper's matrix when a wrapper is given.
 */
#include "editor/modules/curve_module.h"

#include <string>

#include "editor/requests/graphic_editor.h"
#include "editor/modules/control_points.h"

using namespace zavo;

namespace {

// Null both for a null status and for a status of another class, since dynamic_cast gives null in
// either case.
CG_EGenericCurveSelectionStatus* StatusOf(CG_ESelectionStatus* status) {
  return dynamic_cast<CG_EGenericCurveSelectionStatus*>(status);
}

Point3D ControlAt(const CG_GraphicObject& object, int i) {
  Point3D p;
  object.GetControl(i, p);
  return p;
}

// Linear scan of the marked list, so drawing costs points times marked entries.
bool IsMarked(const CG_EGenericCurveSelectionStatus& status, int i) {
  for (std::uint32_t k = 0; k < status.marked.Count(); ++k) {
    if (status.marked[k] == i) return true;
  }
  return false;
}

// The inverse of the wrapper's matrix; false for a matrix that has none.
bool InverseOf(const Transformation& m, Transformation& inverse) {
  // Inverse reports a singular matrix by throwing xMatrix; catching it here lets callers refuse
  // the edit with a plain bool.
  try {
    inverse = m.Inverse();
    return true;
  } catch (const xMatrix&) {
    return false;
  }
}

// The curve changed on screen: its item erased before the change, projected
// (its edge tables dropped first when the points were renumbered) and drawn
// after it.
template <class Change>
void ChangeCurve(CG_GraphicEditor& editor, CG_SceneEditorItem* item, bool renumbered, Change change) {
  // The erase must come before the change because it uses the item's old projection. A null item
  // still gets the change, just without any redraw.
  if (item != nullptr) editor.EraseItem(item);
  change();
  if (item == nullptr) return;
  if (renumbered) item->FreeEdges();
  editor.ProjectItem(item);
  editor.DrawItem(item);
}

// The current point moved under pixel (x, y) of the view on the view's two
// axes, the position snapped to the grid in world coordinates. False, and
// nothing changed, when the pixel is in no plane view or the wrapper's
// matrix has no inverse.
bool MoveCurrentTo(CG_GraphicEditor& editor, CG_SceneEditorItem* item, CG_GraphicObject& object, int current,
                   int view, int x, int y, const Transformation* wrapper) {
  Point3D q;
  int horizontal = 0, vertical = 1, flip = 0;
  // horizontal and vertical are in/out: ViewPointToWorld overwrites them with the world axes the
  // view shows. A result of 0 means the pixel lies in no plane view.
  if (editor.ViewPointToWorld(view, x, y, q, horizontal, vertical, flip) == 0) return false;
  editor.SnapToGrid(q);
  Point3D p;
  if (object.GetControl(current, p) == 0) return false;
  if (wrapper != nullptr) {
    Transformation inverse;
    if (!InverseOf(*wrapper, inverse)) return false;
    // With a wrapper, the point is taken to world space and combined with q on the two shown axes.
    // It is then brought back through the inverse, so the hidden axis keeps its world value.
    p = TransformPoint(inverse, WithShownAxes(TransformPoint(*wrapper, p), q, horizontal, vertical));
  } else {
    p = WithShownAxes(p, q, horizontal, vertical);
  }
  // A move keeps the number of points, so the item's edge tables are kept.
  ChangeCurve(editor, item, false, [&] { object.SetControl(current, p); });
  return true;
}

}  // namespace

std::unique_ptr<CG_ESelectionStatus> CG_GenericCurveEditorModule::NewSelectionStatus() {
  return std::make_unique<CG_EGenericCurveSelectionStatus>();
}

void CG_GenericCurveEditorModule::EditControl(CG_GraphicEditor&, CG_GraphicObject&, int) {}

void CG_GenericCurveEditorModule::DrawMarkers(CG_GraphicEditor& editor, CG_GraphicObject& object,
                                              const CG_EGenericCurveSelectionStatus& status,
                                              const Transformation* wrapper, int erase) {
  const int count = object.ControlCount();
  // Views 0 to 3; ControlPointView rejects any that is not a plane view and sets the pixel mapping
  // through the wrapper's matrix.
  for (int view = 0; view < 4; ++view) {
    PlaneViewPixels pixels;
    if (!ControlPointView(editor, view, wrapper, pixels)) continue;
    for (int i = 0; i < count; ++i) {
      const Point3D p = ControlAt(object, i);
      // Current wins over marked, so a point that is both is drawn as current.
      const MarkerColour colour = i == status.current ? kCurrentControl
                                  : IsMarked(status, i) ? kMarkedControl
                                                        : kOtherControl;
      DrawControlMarker(editor, view, pixels.Column(p), pixels.Row(p), erase, colour);
    }
  }
}

void CG_GenericCurveEditorModule::DrawSelection(CG_GraphicEditor& editor, CG_SceneEditorItem*,
                                                CG_GraphicObject& object, CG_ESelectionStatus* status, int,
                                                int drawMode, const Transformation* wrapper) {
  CG_EGenericCurveSelectionStatus* s = StatusOf(status);
  if (s == nullptr) return;
  // Any non-zero draw mode becomes 1, so DrawMarkers only ever sees 0 or 1.
  DrawMarkers(editor, object, *s, wrapper, drawMode != 0 ? 1 : 0);
}

int CG_GenericCurveEditorModule::Pick(CG_GraphicEditor& editor, CG_GraphicObject& object,
                                      CG_EGenericCurveSelectionStatus& status, int view, int x, int y,
                                      const Transformation* wrapper) {
  PlaneViewPixels pixels;
  if (!ControlPointView(editor, view, wrapper, pixels)) return 0;
  // PickControl gives the index of a point within markSize pixels of (x, y), or a negative value
  // on a miss.
  const int hit = PickControl(
      pixels, object.ControlCount(), [&object](int i) { return ControlAt(object, i); }, x, y, editor.views.markSize);
  // A second click on the current point only shows its index; nothing is redrawn.
  if (hit >= 0 && hit == status.current) {
    ShowControlIndex(editor, hit);
    return 0;
  }
  // A miss with no current point answers 1, which ends editing.
  if (hit < 0 && status.current < 0) return 1;
  // A miss sets current to the negative hit, clearing it. The markers are redrawn with erase 0 so
  // the new colours cover the old ones.
  status.current = hit;
  DrawMarkers(editor, object, status, wrapper, 0);
  return 0;
}

int CG_GenericCurveEditorModule::Mouse(CG_GraphicEditor& editor, CG_SceneEditorItem* item, CG_GraphicObject& object,
                                       CG_ESelectionStatus* status, int view, int x, int y, int flags,
                                       const Transformation* wrapper) {
  // A view mode below 2 is not a plane view; the status is left untouched.
  if (view < 0 || view > 3 || editor.views.mode[view] < 2) return 0;
  CG_EGenericCurveSelectionStatus* s = StatusOf(status);
  if (s == nullptr) return 4;
  const bool left = (flags & kMouseLeft) != 0;
  const bool right = (flags & kMouseRight) != 0;
  // The move flag changes only while a point is current. Because a left press then falls through
  // to Pick, a press that hits another point makes that point current with the flag still 1.
  if (left && !right && s->current >= 0) {
    if ((flags & kMousePressed) != 0) s->canMove = 1;
    if ((flags & kMouseReleased) != 0) {
      s->canMove = 0;
      editor.Status("canmove=0");
    }
  }
  // Left and right together are handled as a drag. Without a current point or the move flag, the
  // answer is 4 and nothing moves.
  if (left && right) {
    if (s->current < 0 || s->canMove != 1) return 4;
    // MoveCurrentTo's result is not looked at, so a refused move still answers 0.
    MoveCurrentTo(editor, item, object, s->current, view, x, y, wrapper);
    return 0;
  }
  // Exact equality: only a left release with Control and no other bit set.
  if (flags == kMouseReleased + kMouseCtrl + kMouseLeft) {
    editor.Message("ctrl + left");
    return 0;
  }
  return Pick(editor, object, *s, view, x, y, wrapper);
}

int CG_GenericCurveEditorModule::Key(CG_GraphicEditor& editor, CG_SceneEditorItem* item, CG_GraphicObject& object,
                                     CG_ESelectionStatus* status, int character, const Transformation* wrapper) {
  CG_EGenericCurveSelectionStatus* s = StatusOf(status);
  if (s == nullptr) return 4;
  // The pointer position comes from the editor's drag state, not from the key event.
  const int view = editor.drag.pointerView;
  // Mode 1 is the preview; 'a' and 'm' are refused there, while 'd' and 'e' work in any view.
  const bool inPreview = view >= 0 && view <= 3 && editor.views.mode[view] == 1;
  switch (character) {
    case 'a':
      if (inPreview) return 0;
      return AddControl(editor, item, object, *s, wrapper);
    case 'd':
      return DeleteControl(editor, item, object, *s);
    case 'e':
      // 'e' answers 4 even when there is no current point and nothing was edited.
      if (s->current >= 0) EditControl(editor, object, s->current);
      return 4;
    case 'm':
      if (inPreview || s->current < 0) return 0;
      // 4 when the point moved; 0 when the pixel is in no plane view, GetControl fails or the
      // inverse is missing.
      return MoveCurrentTo(editor, item, object, s->current, view, editor.drag.pointerX, editor.drag.pointerY, wrapper)
                 ? 4
                 : 0;
    default:
      return 4;
  }
}

int CG_GenericCurveEditorModule::AddControl(CG_GraphicEditor& editor, CG_SceneEditorItem* item,
                                            CG_GraphicObject& object, CG_EGenericCurveSelectionStatus& status,
                                            const Transformation* wrapper) {
  // The hidden axis of the view gives the window's centre.
  Point3D q;
  int horizontal = 0, vertical = 1, flip = 0;
  if (editor.ViewPointToWorld(editor.drag.pointerView, editor.drag.pointerX, editor.drag.pointerY, q, horizontal, vertical,
                              flip) == 0) {
    return 0;
  }
  if (wrapper != nullptr) {
    Transformation inverse;
    if (!InverseOf(*wrapper, inverse)) return 0;
    q = TransformPoint(inverse, q);
  }
  editor.SnapToGrid(q);
  const int n = object.ControlCount();
  const int c = status.current;
  bool added = false;
  ChangeCurve(editor, item, true, [&] {
    // When the count cannot grow, nothing changes, yet the item is still erased, loses its edges
    // and is redrawn.
    if (object.SetControlCount(n + 1) == 0) return;
    // Points after the current one shift up, starting from the end so none is overwritten. For n=4
    // and c=1, the copies are 3→4 and 2→3, then q goes to 2 and 2 becomes current. With no current
    // point (c=-1) every point shifts and q becomes point 0.
    for (int i = n - 1; i > c; --i) object.CopyControl(i, i + 1);
    object.SetControl(c + 1, q);
    status.current = c + 1;
    added = true;
  });
  if (added) return 4;
  editor.Message("Sorry, cannot add a new control point.\n");
  return 0;
}

int CG_GenericCurveEditorModule::DeleteControl(CG_GraphicEditor& editor, CG_SceneEditorItem* item,
                                               CG_GraphicObject& object, CG_EGenericCurveSelectionStatus& status) {
  const int c = status.current;
  // Without a current point nothing is deleted and the answer is 0.
  if (c < 0) return 0;
  const int n = object.ControlCount();
  const int k = MinControlCount(object);
  // With k=2, a curve of 2 points is refused, while one of 3 may drop to 2.
  if (k >= n) {
    editor.Message(("Sorry, cannot delete.\nThis curve must have at least " + std::to_string(k) +
                    " control points.")
                       .c_str());
    return 0;
  }
  ChangeCurve(editor, item, true, [&] {
    // Points after c shift down over it. For n=4 and c=1, the copies are 2→1 and 3→2, the count
    // becomes 3 and 0 becomes current. Deleting point 0 leaves no current point (-1).
    for (int i = c + 1; i < n; ++i) object.CopyControl(i, i - 1);
    object.SetControlCount(n - 1);
    status.current = c - 1;
  });
  return 4;
}
