/*
 * Lets the user pick and move the control points of patch models. The selection status holds the
 * current control index, which Mouse sets and DrawSelection, DrawMarkers and MoveCurrent read.
 * Mouse picks a control and redraws the markers. Key hands 'f' and 'g' to the field choice and 'm'
 * to moving the current point to the pointer. Each of these entry points does nothing when
 * CanEditControls returns 0.
 */
#include "editor/modules/patch_model_module.h"

#include <vector>

#include "editor/requests/graphic_editor.h"
#include "editor/modules/apply_field.h"
#include "editor/modules/control_points.h"

using namespace zavo;

namespace {

CG_EGenericPModelSelectionStatus* StatusOf(CG_ESelectionStatus* status) {
  return dynamic_cast<CG_EGenericPModelSelectionStatus*>(status);
}

Point3D ControlAt(const CG_PatchModelBased& points, int i) {
  Point3D p;
  points.GetControl(i, p);
  return p;
}

}  // namespace

// Without control editing there is no status, so the other handlers receive null and stop.
std::unique_ptr<CG_ESelectionStatus> CG_GenericPModelEditorModule::NewSelectionStatus() {
  if (CanEditControls() == 0) return nullptr;
  return std::make_unique<CG_EGenericPModelSelectionStatus>();
}

void CG_GenericPModelEditorModule::DrawMarkers(CG_GraphicEditor& editor, CG_PatchModelBased& points, int current,
                                               int erase) {
  const int count = points.ControlCount();
  const bool all = ShowAllControls() != 0;
  // All four views are tried; those without a control-point mapping are skipped.
  for (int view = 0; view < 4; ++view) {
    PlaneViewPixels pixels;
    if (!ControlPointView(editor, view, nullptr, pixels)) continue;
    // Without all, the loop draws only the current point and then breaks; a current of -1 fails i
    // >= 0 and draws nothing.
    for (int i = all ? 0 : current; i < count && i >= 0; ++i) {
      const Point3D p = ControlAt(points, i);
      const MarkerColour colour = i == current ? kCurrentControl : kOtherControl;
      DrawControlMarker(editor, view, pixels.Column(p), pixels.Row(p), erase, colour);
      if (!all) break;
    }
  }
}

void CG_GenericPModelEditorModule::DrawSelection(CG_GraphicEditor& editor, CG_SceneEditorItem*,
                                                 CG_GraphicObject& object, CG_ESelectionStatus* status, int,
                                                 int drawMode, const Transformation*) {
  if (CanEditControls() == 0) return;
  CG_EGenericPModelSelectionStatus* s = StatusOf(status);
  CG_PatchModelBased* points = ControlPoints(object);
  if (s == nullptr || points == nullptr) return;
  // A nonzero drawMode draws the markers in erase mode.
  DrawMarkers(editor, *points, s->current, drawMode != 0 ? 1 : 0);
}

int CG_GenericPModelEditorModule::Mouse(CG_GraphicEditor& editor, CG_SceneEditorItem*, CG_GraphicObject& object,
                                        CG_ESelectionStatus* status, int view, int x, int y, int flags,
                                        const Transformation*) {
  if (CanEditControls() == 0 || (flags & kMouseRight) != 0) return 4;
  CG_EGenericPModelSelectionStatus* s = StatusOf(status);
  CG_PatchModelBased* points = ControlPoints(object);
  if (s == nullptr || points == nullptr) return 4;
  PlaneViewPixels pixels;
  // A view without a mapping takes the click, but the selection stays as it was.
  if (!ControlPointView(editor, view, nullptr, pixels)) return 0;
  const int hit = PickControl(
      pixels, points->ControlCount(), [points](int i) { return ControlAt(*points, i); }, x, y, editor.views.markSize);
  // Clicking the current point again shows its index instead of selecting it once more.
  if (hit >= 0 && hit == s->current) {
    ShowControlIndex(editor, hit);
    return 0;
  }
  // There is nothing selected and nothing hit, so nothing needs redrawing.
  if (hit < 0 && s->current < 0) return 1;
  // Without markers for every point the old one would stay behind.
  if (ShowAllControls() == 0) DrawMarkers(editor, *points, s->current, 1);
  // A miss stores -1, which clears the selection; the redraw then shows no current marker.
  s->current = hit;
  DrawMarkers(editor, *points, s->current, 0);
  return 0;
}

int CG_GenericPModelEditorModule::Key(CG_GraphicEditor& editor, CG_SceneEditorItem* item, CG_GraphicObject& object,
                                      CG_ESelectionStatus* status, int character, const Transformation*) {
  if (CanEditControls() == 0) return 4;
  CG_EGenericPModelSelectionStatus* s = StatusOf(status);
  CG_PatchModelBased* points = ControlPoints(object);
  if (s == nullptr || points == nullptr) return 4;
  switch (character) {
    case 'f':
    case 'g':
      ChooseField(editor, item, *points);
      // Returns the same value whether or not a field was applied.
      return 4;
    case 'm':
      return MoveCurrent(editor, item, *points, *s);
    default:
      return 4;
  }
}

void CG_GenericPModelEditorModule::ChooseField(CG_GraphicEditor& editor, CG_SceneEditorItem* item,
                                               CG_PatchModelBased& points) {
  std::vector<const CG_GraphicObject*> found;
  CG_SceneEditorItem* shown = nullptr;
  LayerItem* entry = nullptr;
  editor.InitItemIterator(shown, entry);
  while (editor.NextItem(shown, entry) != 0) {
    // Only field objects among the editor's items are offered.
    if (shown->object != nullptr && shown->object->IsField() != 0) found.push_back(shown->object);
  }
  Seq<charString> fields(static_cast<std::uint32_t>(found.size()));
  for (std::uint32_t i = 0; i < fields.Count(); ++i) fields[i] = found[i]->name;
  const charString chosen = editor.ChooseFromList("Choose field", fields);
  // A null choice means nothing was chosen, and no field is applied.
  if (chosen.Text() == nullptr) return;
  ApplyFieldDialog(editor, item, chosen.Text(), points);
}

int CG_GenericPModelEditorModule::MoveCurrent(CG_GraphicEditor& editor, CG_SceneEditorItem* item,
                                              CG_PatchModelBased& points, CG_EGenericPModelSelectionStatus& status) {
  const int view = editor.drag.pointerView;
  // Nothing moves for a pointer view outside 0..3, a view in mode 1, or when no control is
  // current.
  if (view < 0 || view > 3 || editor.views.mode[view] == 1 || status.current < 0) return 0;
  Point3D q;
  // These start as 0, 1 and 0 and are passed by reference to ViewPointToWorld; horizontal and
  // vertical then go with p and q to WithShownAxes.
  int horizontal = 0, vertical = 1, flip = 0;
  if (editor.ViewPointToWorld(view, editor.drag.pointerX, editor.drag.pointerY, q, horizontal, vertical, flip) == 0) {
    return 0;
  }
  Point3D p;
  if (points.GetControl(status.current, p) == 0) return 0;
  points.SetControl(status.current, WithShownAxes(p, q, horizontal, vertical));
  // The model is updated before the count check, so that the check sees the count after any
  // merging.
  points.UpdateModel();
  // The update may merge points that came to lie together.
  if (status.current >= points.ControlCount()) status.current = -1;
  // The item is rebuilt so that the views show the moved point.
  editor.RebuildItem(item);
  return 4;
}
