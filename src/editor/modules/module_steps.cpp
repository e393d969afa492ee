/*
 * Shared steps for the object and lamp modules. They cover asking a new name, filling the common
 * data of a new object, and placing it from the active view's stored box and an optional pending
 * click. They also turn numbers and points into dialog field texts and read them back. The field
 * helpers find controls by label, so Add*Field and FieldText, RealField or IntField must use the
 * same label.
 */
#include "editor/modules/module_steps.h"

#include <algorithm>
#include <locale>
#include <sstream>
#include <string>

#include "editor/requests/graphic_editor.h"
#include "editor/document/number_prefix.h"
#include "editor/document/text_routines.h"
#include "foundation/number_text.h"
#include "geometry/geo_text.h"
#include "models/core/transf.h"
#include "scene/cg_scanner.h"
#include "scene/material.h"

namespace zavo {

int AskNewName(CG_GraphicEditor& editor, const char* caption, const char* prefix, int kind, charString& name) {
  charString proposal;
  editor.MakeUniqueName(prefix, kind, proposal);
  gcg_list controls;
  controls.Append(new Edit_obj("name", proposal.Text()));
  if (editor.ShowDialog(caption, controls) == 0) return 0;
  const char* chosen = FieldText(controls, "name");
  // A missing "name" field is checked as an empty name, so the check decides and its message is
  // shown.
  if (editor.CheckNewName(chosen != nullptr ? chosen : "", kind) == 0) return 0;
  name = chosen != nullptr ? chosen : "";
  return 1;
}

void FillNewCommData(CG_GraphicEditor& editor, const char* name, CG_GraphicObjectCommData& data) {
  data.name = name;
  // The material comes from the scene's list by the name "standard".
  data.material = editor.scene.GetMaterials().Find("standard");
}

namespace {

bool IsPlaneView(int mode) { return mode >= 2 && mode <= 4; }

// The axis that a plane view of the mode does not show.
int HiddenAxis(int horizontal, int vertical) { return 3 - horizontal - vertical; }

}  // namespace

Placement PlaceNewObject(const CG_GraphicEditor& editor, bool useClick) {
  // An active view outside 0 to 3 falls back to view 0.
  int view = editor.views.active < 0 || editor.views.active > 3 ? 0 : editor.views.active;
  if (!IsPlaneView(editor.views.mode[view])) view = 0;
  // When even view 0 is no plane view, mode 2 supplies the axes while view 0's box is still used.
  const int mode = IsPlaneView(editor.views.mode[view]) ? editor.views.mode[view] : 2;
  Placement place;
  int flip = 0;
  editor.GetViewAxes(mode, place.horizontal, place.vertical, flip);
  const double* box = editor.views.box[view];
  const int a = place.horizontal, b = place.vertical;
  // The box holds the low corner in entries 0 to 2 and the high corner in 3 to 5, so the centre is
  // the midpoint per axis.
  double centre[3] = {(box[0] + box[3]) / 2, (box[1] + box[4]) / 2, (box[2] + box[5]) / 2};
  int hidden = HiddenAxis(a, b);
  if (useClick && editor.drag.creationClick != 0) {
    Point3D clicked;
    int h = 0, v = 0;
    // When the click cannot be turned into a world point, the box centre and the current view's
    // hidden axis stay.
    if (editor.ViewPointToWorld(editor.drag.creationView, editor.drag.creationX, editor.drag.creationY, clicked, h, v, flip)) {
      centre[0] = clicked.x;
      centre[1] = clicked.y;
      centre[2] = clicked.z;
      hidden = HiddenAxis(h, v);
    }
  }
  // The hidden coordinate is always zeroed, even when the box centre lies elsewhere on that axis.
  centre[hidden] = 0.0;
  place.centre = Point3D{centre[0], centre[1], centre[2]};
  const double extentA = box[a + 3] - box[a];
  const double extentB = box[b + 3] - box[b];
  // Example: a top view with x from -4 to 4 and y from -2 to 2 gives extents 8 and 4: size 1,
  // lampRadius 0.2, areaHalfDiagonal 0.6.
  place.size = std::min(extentA / 4, extentB / 4);
  place.lampRadius = std::min(extentA * 0.5 * 0.1, extentB * 0.5 * 0.1);
  place.areaHalfDiagonal = std::min(0.15 * extentA, 0.15 * extentB);
  place.low = Point3D{box[0], box[1], box[2]};
  place.high = Point3D{box[3], box[4], box[5]};
  return place;
}

charString VectorToText(const Point3D& point) {
  std::ostringstream os;
  // The classic locale keeps the decimal point a '.' whatever the global locale is, so the scanner
  // can read the text back.
  os.imbue(std::locale::classic());
  WritePoint3D(point, os);
  return charString(os.str().c_str());
}

int ReadPointText(const char* text, Point3D& point) {
  std::istringstream in(text != nullptr ? text : "");
  CGScanner scanner(in);
  // The scanner is advanced once so ReadPoint3D starts on the first token.
  scanner.Next();
  return ReadPoint3D(point, scanner);
}

const char* FieldText(const gcg_list& controls, const char* label) {
  // A label that is absent, or names a control that is not an edit field, gives null.
  const auto* edit = dynamic_cast<const Edit_obj*>(FindControl(controls, label));
  return edit != nullptr ? edit->text.Text() : nullptr;
}

double RealField(const gcg_list& controls, const char* label) {
  const char* text = FieldText(controls, label);
  // RealPrefix takes only the leading number, so "2.5 m" gives 2.5.
  return text != nullptr ? RealPrefix(text) : 0.0;
}

// The real value goes through SaturateToInt rather than a plain cast.
int IntField(const gcg_list& controls, const char* label) { return SaturateToInt(RealField(controls, label)); }

void AddRealField(gcg_list& controls, const char* label, double value) {
  controls.Append(new Edit_obj(label, RealToText(value).Text()));
}

void AddIntField(gcg_list& controls, const char* label, int value) {
  controls.Append(new Edit_obj(label, IntToText(value).Text()));
}

void AddPointField(gcg_list& controls, const char* label, const Point3D& point) {
  controls.Append(new Edit_obj(label, VectorToText(point).Text()));
}

}  // namespace zavo
