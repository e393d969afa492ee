// The dialogs that edit the camera view record by typed values: the four
// points and vectors (PRP, VPN, VRP, VUP), the window, and the general view
// set-up from an image size, a window height and a focal distance.

#include <cmath>
#include <locale>
#include <sstream>
#include <string>

#include "editor/commands/camera_dialogs.h"
#include "editor/commands/camera_vectors.h"
#include "editor/commands/editor_commands.h"
#include "editor/document/number_prefix.h"
#include "editor/document/text_routines.h"
#include "editor/commands/view_general.h"
#include "editor/dialogs/dialog_fields.h"
#include "foundation/number_text.h"
#include "geometry/geo_text.h"
#include "scene/cg_scanner.h"

namespace {

// EditViewGeneral shows one of these, naming dimx when both sizes are below one pixel.
constexpr const char* kDimxText = "dimx must be positive. Cannot change.";
constexpr const char* kDimyText = "dimy must be positive. Cannot change.";

// "( x , y , z )" with reals in the classic locale's default format.
charString PointText(const Point3D& point) {
  // The classic locale keeps a decimal point in the text, so ReadPointText can read the same text
  // back.
  std::ostringstream os;
  os.imbue(std::locale::classic());
  WritePoint3D(point, os);
  return charString(os.str().c_str());
}

// A point typed as "( x , y , z )", with blanks and comments allowed between
// the tokens.
bool ReadPointText(const char* text, Point3D& point) {
  // The point is read into a local first, so point is left untouched when the text is null or does
  // not read. The scanner is primed with Next before ReadPoint3D.
  if (text == nullptr) return false;
  std::istringstream in{std::string(text)};
  CGScanner scanner(in);
  scanner.Next();
  Point3D read;
  if (ReadPoint3D(read, scanner) == 0) return false;
  point = read;
  return true;
}

// Turns a list of literals into a Seq of the same size and order, used for the dialogs' labels.
Seq<charString> Texts(std::initializer_list<const char*> texts) {
  Seq<charString> out(static_cast<std::uint32_t>(texts.size()));
  std::uint32_t i = 0;
  for (const char* t : texts) out[i++] = t;
  return out;
}

// Names the other vector of the record that a typed value must not be parallel to.
enum class PointCheck { none, againstVpn, againstVup };

// One of the point dialogs: the title names the field and its only label.
int EditViewPoint(EditorCommands& editor, const char* title, Point3D CG_ViewReference::*field,
                  PointCheck check) {
  // Works on a copy of the record. Nothing is applied until the typed text reads as a point and
  // passes the check, so a cancel leaves the camera unchanged.
  if (editor.NotifyChange() == 0) return 0;
  CG_ViewReference record = editor.CameraViewRecord();
  const Seq<charString> labels = Texts({title});
  Seq<charString> texts(1);
  texts[0] = PointText(record.*field);
  Point3D typed;
  if (editor.EditTexts(title, labels, texts) == 0 || !ReadPointText(texts[0].Text(), typed)) {
    editor.CommandCancelled();
    return 0;
  }
  // Editing VPN checks against the current VUP, and editing VUP checks against the current VPN.
  // For example, VPN (0,0,1) with VUP (0,0,2) has a zero cross product and is refused, as is a
  // zero vector.
  const bool parallel = (check == PointCheck::againstVpn && zavo::VectorsParallel(record.vpn, typed)) ||
                        (check == PointCheck::againstVup && zavo::VectorsParallel(typed, record.vup));
  if (parallel) {
    editor.Message(zavo::kParallelVectorsText);
    editor.CommandCancelled();
    return 0;
  }
  // The pointer to member chooses which of prp, vpn, vrp or vup the typed point replaces.
  record.*field = typed;
  editor.ApplyCameraView(record);
  editor.SetModified();
  return 1;
}

}  // namespace

namespace zavo {

int EditPRP(EditorCommands& editor) {
  return EditViewPoint(editor, "PRP", &CG_ViewReference::prp, PointCheck::none);
}

int EditVPN(EditorCommands& editor) {
  return EditViewPoint(editor, "VPN", &CG_ViewReference::vpn, PointCheck::againstVup);
}

int EditVRP(EditorCommands& editor) {
  return EditViewPoint(editor, "VRP", &CG_ViewReference::vrp, PointCheck::none);
}

int EditVUP(EditorCommands& editor) {
  return EditViewPoint(editor, "VUP", &CG_ViewReference::vup, PointCheck::againstVpn);
}

int EditWindow(EditorCommands& editor) {
  if (editor.NotifyChange() == 0) return 0;
  CG_ViewReference record = editor.CameraViewRecord();
  const Seq<charString> labels = Texts({"Umin", "Umax", "Vmin", "Vmax"});
  Seq<charString> texts(4);
  texts[0] = RealToText(record.umin);
  texts[1] = RealToText(record.umax);
  texts[2] = RealToText(record.vmin);
  texts[3] = RealToText(record.vmax);
  if (editor.EditTexts("Window", labels, texts) == 0) {
    editor.CommandCancelled();
    return 0;
  }
  // A null text is passed as an empty string, so RealPrefix never receives null.
  const auto value = [&](int i) { return RealPrefix(texts[i].Text() != nullptr ? texts[i].Text() : ""); };
  record.umin = value(0);
  record.umax = value(1);
  record.vmin = value(2);
  record.vmax = value(3);
  editor.ApplyCameraView(record);
  editor.SetModified();
  return 1;
}

void EditViewGeneral(EditorCommands& editor) {
  if (editor.NotifyChange() == 0) return;
  CG_ViewReference record = editor.CameraViewRecord();
  // The dialog starts from the sizes of the scene and from values taken from the record.
  ViewGeneral values = ViewGeneralOf(record, editor.scene.GetDimX(), editor.scene.GetDimY());
  if (AskViewGeneral(editor, values) == 0) {
    editor.CommandCancelled();
    return;
  }
  // An image is at least one pixel wide and high; the window takes its
  // aspect, which an image of no height has not.
  if (values.dimx < 1 || values.dimy < 1) {
    editor.Message(values.dimx < 1 ? kDimxText : kDimyText);
    editor.CommandCancelled();
    return;
  }
  // The sizes are stored before ApplyViewGeneral rebuilds the window from them.
  editor.scene.SetDimX(values.dimx);
  editor.scene.SetDimY(values.dimy);
  ApplyViewGeneral(values, record);
  editor.ApplyCameraView(record);
  editor.RepaintPreviewViews();
  editor.SetModified();
}

ViewGeneral ViewGeneralOf(const CG_ViewReference& record, int dimx, int dimy) {
  // For example, vmin -1, vmax 1 and prp.z -5 give high 2 and focald 5.
  return ViewGeneral{dimx, dimy, record.vmax - record.vmin, -record.prp.z};
}

int AskViewGeneral(EditorCommands& editor, ViewGeneral& values) {
  const Seq<charString> labels = Texts({"dimx", "dimy", "high", "focald"});
  Seq<charString> texts(4);
  texts[0] = IntToText(values.dimx);
  texts[1] = IntToText(values.dimy);
  texts[2] = RealToText(values.high);
  texts[3] = RealToText(values.focald);
  if (editor.EditTexts("View general", labels, texts) == 0) return 0;
  // An empty field keeps its old value. A typed size is read as a real and brought into int range
  // by SaturateToInt.
  if (HasText(texts[0])) values.dimx = SaturateToInt(RealPrefix(texts[0].Text()));
  if (HasText(texts[1])) values.dimy = SaturateToInt(RealPrefix(texts[1].Text()));
  if (HasText(texts[2])) values.high = RealPrefix(texts[2].Text());
  if (HasText(texts[3])) values.focald = RealPrefix(texts[3].Text());
  return 1;
}

void ApplyViewGeneral(const ViewGeneral& values, CG_ViewReference& record) {
  // The width keeps the image's aspect. With high 2, dimy 480 and dimx 640, the width is 2 / 480 *
  // 640 ≈ 2.667, so u spans ±1.333 and v spans ±1. EditViewGeneral refuses a dimy below 1 before
  // this point.
  const double width = values.high / values.dimy * values.dimx;
  // This is the inverse of ViewGeneralOf: the reference point goes on the negative z axis at the
  // focal distance.
  record.prp = Point3D{0.0, 0.0, -values.focald};
  record.umax = width / 2;
  record.umin = -width / 2;
  record.vmax = values.high / 2;
  record.vmin = -values.high / 2;
}

}  // namespace zavo
