/*
 * Creates and edits NURBS curves in the editor. Create places a four-point curve with unit
 * weights, order 4 and uniform knots 0..7. Modify copies the curve's description, builds a dialog
 * whose button lambdas change that copy through a captured reference, and writes the copy back
 * once the dialog has closed. ChangeNURBSOrder keeps the knot count equal to the control count
 * plus the order. The "Knots" entries are built once from the knot count, so every button
 * re-checks the chosen index before using it.
 */
#include "editor/modules/nurbs_curve_module.h"

#include <string>

#include "editor/requests/graphic_editor.h"
#include "editor/modules/four_point_curve.h"
#include "editor/modules/module_steps.h"
#include "editor/modules/solid_modules.h"
#include "editor/document/number_prefix.h"
#include "editor/document/text_routines.h"
#include "models/curved/nurbs_curve.h"

using namespace zavo;

namespace {

Edit_obj* EditField(gcg_list& controls, const char* label) {
  return dynamic_cast<Edit_obj*>(FindControl(controls, label));
}

// Null text becomes the empty string, so IntPrefix always receives a valid string.
std::string TextOf(const charString& text) { return text.Text() != nullptr ? text.Text() : ""; }

// The knot chosen in "Knots", or null when its index is not below the
// current knot count (the entries are not renewed when the order changes).
double* ChosenKnot(gcg_list& controls, CG_NURBSCurveDescription& description) {
  auto* knots = dynamic_cast<ListBox_obj*>(FindControl(controls, "Knots"));
  if (knots == nullptr) return nullptr;
  // The entries are the knot indices as text, so the leading integer of the chosen entry is the
  // index itself.
  const int index = IntPrefix(TextOf(knots->selected));
  // The negative test comes before the cast, so that an index such as -1 is not wrapped into a
  // large unsigned value that would pass the bound.
  if (index < 0 || static_cast<std::uint32_t>(index) >= description.knots.Count()) return nullptr;
  return &description.knots[static_cast<std::uint32_t>(index)];
}

// The controls of "Modify NURBScurve"; the buttons work on description,
// which outlives the dialog.
void KnotDialog(CG_GraphicEditor& editor, CG_NURBSCurveDescription& description, gcg_list& controls) {
  // Entries "0" to "count-1" are made only here; a later order change adds or removes knots
  // without renewing them.
  auto* knots = new ListBox_obj("Knots");
  for (std::uint32_t i = 0; i < description.knots.Count(); ++i) {
    AppendText(knots->entries, IntToText(static_cast<int>(i)).Text());
  }
  // Index 0 is preselected; with no knots, ChosenKnot still rejects it, so both knot buttons do
  // nothing.
  knots->selected = "0";
  controls.Append(knots);
  // Shows the chosen knot's current value in "vknots", so that the user can edit it and apply it
  // with "change knots".
  controls.Append(new Button_obj("update knots", [&description](gcg_list& all) {
    const double* knot = ChosenKnot(all, description);
    Edit_obj* value = EditField(all, "vknots");
    if (knot != nullptr && value != nullptr) RealToString(value->text, *knot);
  }));
  controls.Append(new Button_obj("change knots", [&description](gcg_list& all) {
    double* knot = ChosenKnot(all, description);
    const Edit_obj* value = EditField(all, "vknots");
    // IntPrefix yields an int, so the stored knot is always a whole number, even when the field
    // shows a fraction.
    if (knot != nullptr && value != nullptr) *knot = IntPrefix(TextOf(value->text));
  }));
  controls.Append(new Edit_obj("vknots", ""));
  controls.Append(new Edit_obj("order", IntToText(description.order).Text()));
  controls.Append(new Button_obj("change order", [&editor, &description](gcg_list& all) {
    const Edit_obj* order = EditField(all, "order");
    if (order == nullptr) return;
    // A refused order leaves the description untouched, because ChangeNURBSOrder returns before
    // changing anything.
    if (!ChangeNURBSOrder(description, IntPrefix(TextOf(order->text)))) {
      editor.Message(("The order must lie between 1 and " + std::to_string(kMaxNURBSOrder) + ".").c_str());
    }
  }));
}

}  // namespace

// Orders outside 1..kMaxNURBSOrder return false with no change, and the current order returns true
// at once. Otherwise the knots are resized to the control count plus the new order.
bool zavo::ChangeNURBSOrder(CG_NURBSCurveDescription& description, int order) {
  if (order < 1 || order > kMaxNURBSOrder) return false;
  const int old = description.order;
  if (order == old) return true;
  const std::uint32_t n = description.controls.Count();
  const std::uint32_t oldCount = description.knots.Count();
  description.knots.Resize(n + static_cast<std::uint32_t>(order));
  // Only a growing order extends the knots: the new ones continue from the last old knot in steps
  // of 1. For example, 4 controls with knots 0..7 raised to order 6 give 10 knots, the last two
  // being 8 and 9. A lower order just cuts off the trailing knots.
  if (order > old && oldCount > 0) {
    const double last = description.knots[oldCount - 1];
    for (std::uint32_t i = oldCount; i < description.knots.Count(); ++i) {
      description.knots[i] = last + (i - oldCount + 1);
    }
  }
  description.order = order;
  return true;
}

std::unique_ptr<CG_GraphicObject> CG_NURBSCurveEditorModule::Create(CG_GraphicEditor& editor) {
  charString name;
  // A zero result from AskNewName, whether from a cancel or a refused name, creates nothing.
  if (AskNewName(editor, "Creating NURBScurve", "obj", kObjectName, name) == 0) return nullptr;
  CG_GraphicObjectCommData data;
  FillNewCommData(editor, name.Text(), data);
  const Placement place = PlaceNewObject(editor, true);
  CG_NURBSCurveDescription description;
  FourPointsAlongX(place.centre, place.size, description.controls);
  description.weights.SetSize(4);
  for (std::uint32_t i = 0; i < 4; ++i) description.weights[i] = 1.0;
  description.order = 4;
  // Eight knots are the 4 controls plus order 4, which is the count that ChangeNURBSOrder keeps.
  description.knots.SetSize(8);
  for (std::uint32_t i = 0; i < 8; ++i) description.knots[i] = i;
  description.div = 5;
  description.open = 1;
  return std::make_unique<CG_NURBSCurve>(data, description);
}

CG_GraphicObject* CG_NURBSCurveEditorModule::Modify(CG_GraphicEditor& editor, CG_GraphicObject& object, int) {
  auto* curve = dynamic_cast<CG_NURBSCurve*>(&object);
  if (curve == nullptr) return nullptr;
  CG_NURBSCurveDescription description;
  curve->GetDescription(description);
  gcg_list controls;
  // The buttons hold a reference to the local description, which stays alive until ShowDialog has
  // returned.
  KnotDialog(editor, description, controls);
  // The buttons' changes count whichever way the dialog closes.
  static_cast<void>(editor.ShowDialog("Modify NURBScurve", controls));
  curve->SetDescription(description);
  return curve;
}

void CG_NURBSCurveEditorModule::Info(Seq<charString>& names) { SetInfo(names, "curve", "NURBScurve"); }

// Returns the curve's order, or 4 for any other object, which matches the order that Create gives.
int CG_NURBSCurveEditorModule::MinControlCount(CG_GraphicObject& object) {
  const auto* curve = dynamic_cast<const CG_NURBSCurve*>(&object);
  if (curve == nullptr) return 4;
  CG_NURBSCurveDescription description;
  curve->GetDescription(description);
  return description.order;
}

void CG_NURBSCurveEditorModule::EditControl(CG_GraphicEditor& editor, CG_GraphicObject& object, int index) {
  auto* curve = dynamic_cast<CG_NURBSCurve*>(&object);
  // The index is checked against ControlCount before it is used on the weights.
  if (curve == nullptr || index < 0 || index >= curve->ControlCount()) return;
  CG_NURBSCurveDescription description;
  curve->GetDescription(description);
  gcg_list controls;
  AddRealField(controls, "weight", description.weights[static_cast<std::uint32_t>(index)]);
  // On Cancel the curve is left as it was.
  if (editor.ShowDialog("NURBS Control edit", controls) == 0) return;
  // Read again after the dialog, so that only this weight differs from the curve's current
  // description.
  curve->GetDescription(description);
  description.weights[static_cast<std::uint32_t>(index)] = RealField(controls, "weight");
  curve->SetDescription(description);
}
