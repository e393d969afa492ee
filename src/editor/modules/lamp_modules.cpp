/*
 * Editor modules for point and cone lamps, each in a lamp-list form and an object form. Each
 * Create asks for a name with AskNewName, builds a description from PlaceNewObject, and returns
 * null when the dialog is cancelled or the name is refused. Each Modify casts to its concrete
 * class, fills a dialog from the current description, and returns null with the lamp untouched on
 * Cancel or a wrong type. It then reads the fields back and calls SetDescription. The object forms
 * rebuild the description from scratch, so fields not in the dialog go back to fixed values or
 * defaults.
 */
#include "editor/modules/lamp_modules.h"

#include "editor/requests/graphic_editor.h"
#include "editor/modules/module_steps.h"
#include "editor/modules/solid_modules.h"
#include "models/core/cone_lamp.h"
#include "models/core/point_lamp.h"

using namespace zavo;

namespace {

// Paired with AddColourField by the label "color". When the dialog holds no colour control of that
// type, the caller's current colour comes back unchanged.
Point3D ColourOf(const gcg_list& controls, const Point3D& current) {
  const auto* colour = dynamic_cast<const Color_obj*>(FindControl(controls, "color"));
  return colour != nullptr ? Point3D{colour->r, colour->g, colour->b} : current;
}

// Appends the colour picker under "color", the label ColourOf looks up, with x, y, z as its red,
// green and blue.
void AddColourField(gcg_list& controls, const Point3D& colour) {
  controls.Append(new Color_obj("color", colour.x, colour.y, colour.z));
}

// The lamp module registered under the keyword is handed to each new lamp's constructor.
CG_LightSourceModule* LampModuleOf(CG_GraphicEditor& editor, const char* keyword) {
  return FindLampModule(editor.registry.lampModules, keyword);
}

}  // namespace

// ---- Point lamp, lamp form ----

std::unique_ptr<CG_LightSource> CG_PointLampEditorModule::Create(CG_GraphicEditor& editor) {
  // The "lmp" proposal and the lamp-name kind keep lamp names apart from object names. A zero from
  // AskNewName means Cancel or a refused name, so no lamp is made.
  charString name;
  if (AskNewName(editor, "Creating pointlamp", "lmp", kLampName, name) == 0) return nullptr;
  CG_PointLampDescription description;
  // true lets a pending creation click in a plane view give the position; otherwise it is the box
  // centre.
  description.pos = PlaceNewObject(editor, true).centre;
  description.color = Point3D{1.0, 1.0, 1.0};
  return std::make_unique<GPointLamp>(name.Text(), LampModuleOf(editor, "pointlamp"), description);
}

// A lamp of another class yields null before any dialog is shown.
CG_LightSource* CG_PointLampEditorModule::Modify(CG_GraphicEditor& editor, CG_LightSource& lamp) {
  auto* point = dynamic_cast<GPointLamp*>(&lamp);
  if (point == nullptr) return nullptr;
  CG_PointLampDescription description;
  point->GetDescription(description);
  gcg_list controls;
  AddPointField(controls, "center", description.pos);
  AddColourField(controls, description.color);
  // On Cancel nothing has been written to the lamp yet, so returning null leaves it as it was.
  if (editor.ShowDialog("Modifing pointlamp", controls) == 0) return nullptr;
  // The text is read over the current position, so a text that breaks off after two numbers keeps
  // the lamp's own third coordinate.
  ReadPointText(FieldText(controls, "center"), description.pos);
  description.color = ColourOf(controls, description.color);
  point->SetDescription(description);
  return point;
}

// ---- Cone lamp, lamp form ----

std::unique_ptr<CG_LightSource> CG_ConeLampEditorModule::Create(CG_GraphicEditor& editor) {
  charString name;
  if (AskNewName(editor, "Creating conelamp", "lmp", kLampName, name) == 0) return nullptr;
  CG_ConeLampDescription description;
  // false ignores any pending click: the cone always starts at the centre of the view box.
  description.pos = PlaceNewObject(editor, false).centre;
  description.ang = 0.3;
  description.dir = Point3D{0.0, 0.0, -1.0};
  description.color = Point3D{1.0, 1.0, 1.0};
  return std::make_unique<GConeLamp>(name.Text(), LampModuleOf(editor, "conelamp"), description);
}

CG_LightSource* CG_ConeLampEditorModule::Modify(CG_GraphicEditor& editor, CG_LightSource& lamp) {
  auto* cone = dynamic_cast<GConeLamp*>(&lamp);
  if (cone == nullptr) return nullptr;
  CG_ConeLampDescription description;
  cone->GetDescription(description);
  gcg_list controls;
  AddPointField(controls, "center", description.pos);
  AddPointField(controls, "dir", description.dir);
  AddRealField(controls, "angle", description.ang);
  AddColourField(controls, description.color);
  if (editor.ShowDialog("Modifing conelamp", controls) == 0) return nullptr;
  ReadPointText(FieldText(controls, "center"), description.pos);
  ReadPointText(FieldText(controls, "dir"), description.dir);
  description.ang = RealField(controls, "angle");
  description.color = ColourOf(controls, description.color);
  cone->SetDescription(description);
  return cone;
}

// Gives the two ends of the drawn direction segment. Example: pos (1, 2, 3), dir (0, 0, -1) gives
// (1, 2, 3) and (1, 2, 0).
void CG_ConeLampEditorModule::GetShape(CG_GraphicEditor&, CG_LightSource& lamp, Seq<Point3D>& points) {
  auto* cone = dynamic_cast<GConeLamp*>(&lamp);
  // For another lamp class, points is left as the caller passed it.
  if (cone == nullptr) return;
  CG_ConeLampDescription description;
  cone->GetDescription(description);
  cone->SetDescription(description);
  const Point3D& p = description.pos;
  const Point3D& d = description.dir;
  points.SetSize(2);
  points[0] = p;
  points[1] = Point3D{p.x + 3 * d.x, p.y + 3 * d.y, p.z + 3 * d.z};
}

// ---- Point lamp, object form ----

std::unique_ptr<CG_GraphicObject> CG_XPointLampEditorModule::Create(CG_GraphicEditor& editor) {
  charString name;
  // Object names use the "obj" prefix and the object-name kind, unlike the lamp-list form.
  if (AskNewName(editor, "Creating pointlamp", "obj", kObjectName, name) == 0) return nullptr;
  CG_GraphicObjectCommData data;
  FillNewCommData(editor, name.Text(), data);
  const Placement place = PlaceNewObject(editor, true);
  CG_XPointLampDescription description;
  description.center = place.centre;
  // lampRadius is a tenth of half the smaller shown extent: a box 8 by 4 on the shown axes gives
  // 0.2.
  description.radius = place.lampRadius;
  description.div = 6;
  description.color = Point3D{1.0, 1.0, 1.0};
  return std::make_unique<GXPointLamp>(data, description);
}

// The description is rebuilt: only progress and centre are carried over, so any colour or div set
// elsewhere is reset by every accepted dialog.
CG_GraphicObject* CG_XPointLampEditorModule::Modify(CG_GraphicEditor& editor, CG_GraphicObject& object, int) {
  auto* lamp = dynamic_cast<GXPointLamp*>(&object);
  if (lamp == nullptr) return nullptr;
  CG_XPointLampDescription current;
  lamp->GetDescription(current);
  gcg_list controls;
  AddPointField(controls, "center", current.center);
  AddRealField(controls, "radius", current.radius);
  if (editor.ShowDialog("Modifing pointlamp", controls) == 0) return nullptr;
  CG_XPointLampDescription changed;
  changed.progress = current.progress;
  changed.center = current.center;
  // The centre text is read over a copy of the current centre, so components it fails to give keep
  // their old values.
  ReadPointText(FieldText(controls, "center"), changed.center);
  // A radius text with no leading number reads as 0.
  changed.radius = RealField(controls, "radius");
  changed.div = 6;
  changed.color = Point3D{1.0, 1.0, 1.0};
  lamp->SetDescription(changed);
  return lamp;
}

void CG_XPointLampEditorModule::Info(Seq<charString>& names) { SetInfo(names, "lamp", "pointlamp"); }

// ---- Cone lamp, object form ----

std::unique_ptr<CG_GraphicObject> CG_XConeLampEditorModule::Create(CG_GraphicEditor& editor) {
  charString name;
  if (AskNewName(editor, "Creating cone", "obj", kObjectName, name) == 0) return nullptr;
  CG_GraphicObjectCommData data;
  FillNewCommData(editor, name.Text(), data);
  const Placement place = PlaceNewObject(editor, true);
  CG_XConeLampDescription description;
  // With a box 8 by 4 on the shown axes, size is min(2, 1) = 1, so radius and height start at 0.5.
  description.radius = place.size / 2;
  description.high = place.size / 2;
  // The cone itself stays at its own origin; the transform wrapper carries it to the placement
  // centre.
  return WrapNewSolid(editor, std::make_unique<CG_XConeLamp>(data, description), place.centre);
}

CG_GraphicObject* CG_XConeLampEditorModule::Modify(CG_GraphicEditor& editor, CG_GraphicObject& object, int) {
  auto* lamp = dynamic_cast<CG_XConeLamp*>(&object);
  if (lamp == nullptr) return nullptr;
  CG_XConeLampDescription current;
  lamp->GetDescription(current);
  gcg_list controls;
  AddRealField(controls, "high", current.high);
  AddRealField(controls, "radius", current.radius);
  AddRealField(controls, "p", current.p);
  AddRealField(controls, "c1", current.c1);
  AddRealField(controls, "c2", current.c2);
  AddRealField(controls, "c3", current.c3);
  AddIntField(controls, "double", current.isDouble);
  if (editor.ShowDialog("Modifing conelamp", controls) == 0) return nullptr;
  // Default-constructed, so colour and div return to their defaults; progress is the only unshown
  // field copied from the current description.
  CG_XConeLampDescription changed;
  changed.progress = current.progress;
  changed.high = RealField(controls, "high");
  changed.radius = RealField(controls, "radius");
  changed.p = RealField(controls, "p");
  changed.c1 = RealField(controls, "c1");
  changed.c2 = RealField(controls, "c2");
  changed.c3 = RealField(controls, "c3");
  // The "double" text goes through IntField, so "1.9" gives 1 and text with no leading number
  // gives 0.
  changed.isDouble = IntField(controls, "double");
  lamp->SetDescription(changed);
  return lamp;
}

void CG_XConeLampEditorModule::Info(Seq<charString>& names) { SetInfo(names, "lamp", "conelamp"); }
