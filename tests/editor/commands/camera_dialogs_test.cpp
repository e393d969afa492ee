// The dialogs that edit the camera view record (requests 5 to 9 and 49):
// texts shown and read, refusals, the image size, the overlay around a change
// and the camera in use that follows every edit.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "../document_fixture.h"
#include "editor/requests/graphic_editor.h"
#include "editor/document/layers.h"
#include "editor_fakes.h"
#include "models/core/camera.h"
#include "scene/view_reference.h"

namespace zavo::test {
namespace {

// A document with a Top view, the fakes attached and the camera in use
// looking down -z from above the origin.
struct Document {
  // Every test compares against record, so the fields are filled one by one and then handed to the
  // camera in use. The numbers give known dialog texts: vmax - vmin = 2 is shown as high, and
  // -prp.z = 4 is shown as focald. Because the window spans 3 by 2, the 100 x 100 image of View
  // general redraws it with a new width.
  Document() : editor(CG_GraphicEditor::Create(0)), driver(*editor) {
    fakes.AttachTo(*editor);
    editor->options.UseUndo = 0;  // an unnamed document would show "No name.Cannot undo."
    editor->SetView(0, &top, 2);
    record.vrp = {1.25, -0.75, 0.5};
    record.vpn = {0, 0, 2};
    record.vup = {0, 1, 0};
    record.prp = {0, 0, -4};
    record.umin = -1.5;
    record.umax = 1.5;
    record.vmin = -1;
    record.vmax = 1;
    Camera()->SetView(record);
  }

  // CameraView dereferences this, so neither may be used after SetCameraInUse(nullptr).
  CG_GraphicObject* Camera() const { return editor->scene.GetCurrentCamera(); }
  // If GetView does not return 1, the failure is recorded without stopping the test, and the
  // default-constructed view is returned for the later checks to compare.
  CG_ViewReference CameraView() const {
    CG_ViewReference view;
    EXPECT_EQ(Camera()->GetView(view), 1);
    return view;
  }

  std::unique_ptr<CG_GraphicEditor> editor;
  EditorFakes fakes;
  // Members are built in declaration order. The driver's initializer dereferences editor, so it
  // must stay declared after it.
  EditorDriver driver;
  // Records every drawing call made on the Top view, so tests can check what was erased, drawn or
  // filled.
  RecordingWireFrameImage top{120, 80};
  // Holds the values the constructor gave the camera, so a test that expects no change compares
  // CameraView() with this.
  CG_ViewReference record;
};

// Counts by walking the whole list once, so it is linear in the list's length and gives 0 for an
// empty list.
template <class T>
long CountOf(const DblList<T>& list) {
  long n = 0;
  for (const T& entry : list) {
    (void)entry;
    ++n;
  }
  return n;
}

// EXPECT_DOUBLE_EQ allows only a few units in the last place, so values parsed from text such as
// -3.5e0 must land on the same double as the literal.
void ExpectPoint(const Point3D& got, const Point3D& want) {
  EXPECT_DOUBLE_EQ(got.x, want.x);
  EXPECT_DOUBLE_EQ(got.y, want.y);
  EXPECT_DOUBLE_EQ(got.z, want.z);
}

// Requests 5 to 8 share one form of dialog, with one field, titled and labelled with the name of
// the point they edit. The table covers the text syntax, the refusals and the parallel-vector
// check.
TEST(CameraDialogs, PointDialogs) {
  struct Case {
    const char* what;
    int request;
    const char* title;
    const char* shown;
    std::optional<std::string> answer;  // none: cancel
    int result;
    // Chooses which field of the record the case checks, in both the camera's copy and the
    // scene's.
    Point3D CG_ViewReference::*field;
    Point3D stored;                      // the field afterwards
    std::vector<std::string> messages;
  };
  const std::vector<std::string> none;
  // The same text is expected when the new vector is zero, when it points along the other vector
  // and when it points against it, as with (0, 0, -3) against VPN (0, 0, 2).
  const std::vector<std::string> parallel{"VUP and VPN are parallel. Cannot change."};
  // Accepted text needs the parentheses and commas; spaces, newlines, C and C++ comments and
  // exponents may appear between the parts. A bare list, an empty part, an empty text and an
  // overflowing number like 1e999 are refused without a message. VUP only has to differ in
  // direction from VPN; it need not be perpendicular.
  const Case cases[] = {
      {"VRP with a comment", 7, "VRP", "( 1.25 , -0.75 , 0.5 )", "( 2 , 0 , /* z */ 1 )", 1, &CG_ViewReference::vrp,
       {2, 0, 1}, none},
      {"PRP over lines", 5, "PRP", "( 0 , 0 , -4 )", "(0.5,\n// eye\n 0.25 ,-3.5e0 )", 1, &CG_ViewReference::prp,
       {0.5, 0.25, -3.5}, none},
      {"numbers without parentheses", 5, "PRP", "( 0 , 0 , -4 )", "1 2 3", 0, &CG_ViewReference::prp, {0, 0, -4},
       none},
      {"a missing number", 7, "VRP", "( 1.25 , -0.75 , 0.5 )", "( 1 , , 3 )", 0, &CG_ViewReference::vrp,
       {1.25, -0.75, 0.5}, none},
      {"a number too large", 7, "VRP", "( 1.25 , -0.75 , 0.5 )", "( 1e999 , 0 , 0 )", 0, &CG_ViewReference::vrp,
       {1.25, -0.75, 0.5}, none},
      {"empty text", 7, "VRP", "( 1.25 , -0.75 , 0.5 )", "", 0, &CG_ViewReference::vrp, {1.25, -0.75, 0.5}, none},
      {"cancel", 7, "VRP", "( 1.25 , -0.75 , 0.5 )", std::nullopt, 0, &CG_ViewReference::vrp, {1.25, -0.75, 0.5},
       none},
      {"VUP along VPN", 8, "VUP", "( 0 , 1 , 0 )", "( 0 , 0 , -3 )", 0, &CG_ViewReference::vup, {0, 1, 0}, parallel},
      {"VUP zero", 8, "VUP", "( 0 , 1 , 0 )", "( 0 , 0 , 0 )", 0, &CG_ViewReference::vup, {0, 1, 0}, parallel},
      {"VUP not perpendicular", 8, "VUP", "( 0 , 1 , 0 )", "( 1 , 1 , 1 )", 1, &CG_ViewReference::vup, {1, 1, 1},
       none},
      {"VPN along VUP", 6, "VPN", "( 0 , 0 , 2 )", "( 0 , 2.5 , 0 )", 0, &CG_ViewReference::vpn, {0, 0, 2},
       parallel},
      {"VPN zero", 6, "VPN", "( 0 , 0 , 2 )", "( 0 , 0 , 0 )", 0, &CG_ViewReference::vpn, {0, 0, 2}, parallel},
      {"VPN turned", 6, "VPN", "( 0 , 0 , 2 )", "( 0 , -1 , 1 )", 1, &CG_ViewReference::vpn, {0, -1, 1}, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh document per case, so the modified flag starts at 0 and the camera starts from
    // record.
    Document doc;
    if (c.answer) {
      doc.fakes.multiEdit.AnswerTexts({*c.answer});
    } else {
      doc.fakes.multiEdit.AnswerCancel();
    }
    EXPECT_EQ(doc.driver.Request(c.request).result, c.result);
    // Exactly one dialog per request. A refused answer is not asked for again.
    ASSERT_EQ(doc.fakes.multiEdit.calls.size(), 1U);
    EXPECT_EQ(doc.fakes.multiEdit.calls[0].title, c.title);
    EXPECT_EQ(doc.fakes.multiEdit.calls[0].labels, std::vector<std::string>{c.title});
    // Points are shown as "( x , y , z )", with spaces around each comma and numbers in their
    // short form.
    EXPECT_EQ(doc.fakes.multiEdit.calls[0].texts, std::vector<std::string>{c.shown});
    EXPECT_EQ(doc.fakes.system.messages, c.messages);
    // The camera in use and the scene's record agree and hold the result.
    ExpectPoint(doc.CameraView().*c.field, c.stored);
    ExpectPoint(doc.editor->scene.GetViewReference().*c.field, c.stored);
    // The document is marked modified exactly when the request returns 1. A cancel or a refusal
    // leaves it clean.
    EXPECT_EQ(doc.editor->files.modified, c.result);
  }
}

// The defaults come from the new document's camera. VRP is shown as (1,1,1) and VUP as (0,0,1).
// VUP (1,0,0) is refused as parallel, which puts the default VPN on the x axis.
TEST(CameraDialogs, TheNewDocumentShowsItsDefaultCamera) {
  // The scene's own record is a fresh one; the dialogs show the camera in use.
  auto editor = CG_GraphicEditor::Create(0);
  EditorFakes fakes;
  fakes.AttachTo(*editor);
  editor->options.UseUndo = 0;
  EditorDriver driver(*editor);
  fakes.multiEdit.AnswerTexts({"( 2 , 0 , /* z */ 1 )"});
  fakes.multiEdit.AnswerTexts({"( 1 , 0 , 0 )"});
  // dimy 0 is refused, so the fourth dialog still shows 100, 100, 2 and 1.
  fakes.multiEdit.AnswerTexts({"320", "0", "", ""});
  // high 3 gives v from -1.5 to 1.5. The aspect 320/240 times 3 gives a width of 4, so u runs from
  // -2 to 2. The empty focald keeps prp.z at -1.
  fakes.multiEdit.AnswerTexts({"320", "240", "3", ""});
  EXPECT_EQ(driver.Request(7).result, 1);
  EXPECT_EQ(driver.Request(8).result, 0);
  // View general returns 0 even when it accepts, so acceptance is read from the messages, the size
  // and the record.
  EXPECT_EQ(driver.Request(49).result, 0);
  EXPECT_EQ(driver.Request(49).result, 0);
  ASSERT_EQ(fakes.multiEdit.calls.size(), 4U);
  EXPECT_EQ(fakes.multiEdit.calls[0].texts, std::vector<std::string>{"( 1 , 1 , 1 )"});
  EXPECT_EQ(fakes.multiEdit.calls[1].texts, std::vector<std::string>{"( 0 , 0 , 1 )"});
  EXPECT_EQ(fakes.multiEdit.calls[2].texts, (std::vector<std::string>{"100", "100", "2", "1"}));
  EXPECT_EQ(fakes.multiEdit.calls[3].texts, (std::vector<std::string>{"100", "100", "2", "1"}));
  EXPECT_EQ(fakes.system.messages, (std::vector<std::string>{"VUP and VPN are parallel. Cannot change.",
                                                             "dimy must be positive. Cannot change."}));
  CG_ViewReference view;
  ASSERT_EQ(editor->scene.GetCurrentCamera()->GetView(view), 1);
  ExpectPoint(view.vrp, {2, 0, 1});
  ExpectPoint(view.vup, {0, 0, 1});
  ExpectPoint(view.prp, {0, 0, -1});
  EXPECT_DOUBLE_EQ(view.umin, -2);
  EXPECT_DOUBLE_EQ(view.umax, 2);
  EXPECT_DOUBLE_EQ(view.vmin, -1.5);
  EXPECT_DOUBLE_EQ(view.vmax, 1.5);
  // After the edits, the scene's record equals the camera's.
  EXPECT_EQ(editor->scene.GetViewReference(), view);
  // Request 3 reports the image size, width in value and height in value2.
  const RequestResult size = driver.Request(3);
  EXPECT_EQ(size.value, 320);
  EXPECT_EQ(size.value2, 240);
}

// While a drag mode is set, each of the six requests refuses at once. It opens no dialog, draws
// nothing and leaves the camera as it was.
TEST(CameraDialogs, NothingWhileAMouseOperationRuns) {
  for (int request : {5, 6, 7, 8, 9, 49}) {
    SCOPED_TRACE(request);
    Document doc;
    doc.editor->drag.mode = zavo::MouseMode::MoveVRP;
    // Queued so that an unexpected dialog would find an answer; the check below expects it unused.
    doc.fakes.multiEdit.AnswerTexts({"( 1 , 2 , 3 )"});
    EXPECT_EQ(doc.driver.Request(request).result, 0);
    EXPECT_TRUE(doc.fakes.multiEdit.calls.empty());
    EXPECT_TRUE(doc.top.calls.empty());
    EXPECT_EQ(doc.CameraView(), doc.record);
  }
}

// Request 9 reads each of the four numbers from the start of its text, so "-1.25x" gives -1.25. A
// text with no leading number, including an empty one, gives 0. This differs from View general,
// where an empty field keeps its value.
TEST(CameraDialogs, WindowStoresTheValuesAsTyped) {
  Document doc;
  doc.fakes.multiEdit.AnswerTexts({"2.5", "-1.25x", "abc", ""});
  EXPECT_EQ(doc.driver.Request(9).result, 1);
  ASSERT_EQ(doc.fakes.multiEdit.calls.size(), 1U);
  const FakeMultiEdit::Call& call = doc.fakes.multiEdit.calls[0];
  EXPECT_EQ(call.title, "Window");
  EXPECT_EQ(call.labels, (std::vector<std::string>{"Umin", "Umax", "Vmin", "Vmax"}));
  // The window is shown in short number form, with no trailing zeros.
  EXPECT_EQ(call.texts, (std::vector<std::string>{"-1.5", "1.5", "-1", "1"}));
  // umin above umax is kept; no number gives 0.
  const CG_ViewReference view = doc.CameraView();
  EXPECT_EQ(view.umin, 2.5);
  EXPECT_EQ(view.umax, -1.25);
  EXPECT_EQ(view.vmin, 0.0);
  EXPECT_EQ(view.vmax, 0.0);
  EXPECT_EQ(doc.editor->scene.GetViewReference(), view);
  EXPECT_EQ(doc.editor->files.modified, 1);

  // A cancelled Window leaves the record as it was and returns 0.
  Document cancelled;
  cancelled.fakes.multiEdit.AnswerCancel();
  EXPECT_EQ(cancelled.driver.Request(9).result, 0);
  EXPECT_EQ(cancelled.CameraView(), cancelled.record);
  EXPECT_EQ(cancelled.editor->files.modified, 0);
}

// Request 49 sets the image size, then rebuilds the window centred on 0, using high for its height
// and the image aspect for its width. For 200 x 100 with high 2, v runs from -1 to 1 and u from -2
// to 2. focald 5 sets prp to (0, 0, -5). Empty fields keep their values, and dimx is truncated:
// 150.9 gives 150 and a width of 3.
TEST(CameraDialogs, ViewGeneral) {
  struct Case {
    const char* what;
    std::vector<std::string> answer;
    int dimx, dimy;
    double umin, umax, vmin, vmax;
    Point3D prp;
    std::vector<std::string> messages;
  };
  // Shown: the image 100 x 100, high 2 (vmax - vmin), focald 4 (-prp.z).
  const std::vector<std::string> none;
  // 0.5 and "abc" are refused like 0, which fits truncation to an integer. A refusal names one
  // field and changes neither the size nor the window.
  const std::vector<std::string> refused{"dimy must be positive. Cannot change."};
  const std::vector<std::string> refusedWidth{"dimx must be positive. Cannot change."};
  const Case cases[] = {
      {"image 200 x 100", {"200", "100", "2", "5"}, 200, 100, -2, 2, -1, 1, {0, 0, -5}, none},
      {"empty fields keep their values", {"320", "240", "3", ""}, 320, 240, -2, 2, -1.5, 1.5, {0, 0, -4}, none},
      {"all empty", {"", "", "", ""}, 100, 100, -1, 1, -1, 1, {0, 0, -4}, none},
      {"dimx truncated", {"150.9", "", "", ""}, 150, 100, -1.5, 1.5, -1, 1, {0, 0, -4}, none},
      {"dimy 0", {"320", "0", "", ""}, 100, 100, -1.5, 1.5, -1, 1, {0, 0, -4}, refused},
      {"dimy 0.5", {"320", "0.5", "", ""}, 100, 100, -1.5, 1.5, -1, 1, {0, 0, -4}, refused},
      {"dimy negative", {"320", "-240", "3", "2"}, 100, 100, -1.5, 1.5, -1, 1, {0, 0, -4}, refused},
      {"dimy not a number", {"320", "abc", "", ""}, 100, 100, -1.5, 1.5, -1, 1, {0, 0, -4}, refused},
      // An image of no width has no window either: the window would turn over.
      {"dimx negative", {"-320", "240", "3", "2"}, 100, 100, -1.5, 1.5, -1, 1, {0, 0, -4}, refusedWidth},
      {"dimx 0", {"0", "240", "", ""}, 100, 100, -1.5, 1.5, -1, 1, {0, 0, -4}, refusedWidth},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Document doc;
    doc.fakes.multiEdit.AnswerTexts(c.answer);
    EXPECT_EQ(doc.driver.Request(49).result, 0);
    ASSERT_EQ(doc.fakes.multiEdit.calls.size(), 1U);
    const FakeMultiEdit::Call& call = doc.fakes.multiEdit.calls[0];
    EXPECT_EQ(call.title, "View general");
    EXPECT_EQ(call.labels, (std::vector<std::string>{"dimx", "dimy", "high", "focald"}));
    EXPECT_EQ(call.texts, (std::vector<std::string>{"100", "100", "2", "4"}));
    EXPECT_EQ(doc.fakes.system.messages, c.messages);
    const RequestResult size = doc.driver.Request(3);
    EXPECT_EQ(size.value, c.dimx);
    EXPECT_EQ(size.value2, c.dimy);
    const CG_ViewReference view = doc.CameraView();
    EXPECT_DOUBLE_EQ(view.umin, c.umin);
    EXPECT_DOUBLE_EQ(view.umax, c.umax);
    EXPECT_DOUBLE_EQ(view.vmin, c.vmin);
    EXPECT_DOUBLE_EQ(view.vmax, c.vmax);
    ExpectPoint(view.prp, c.prp);
    EXPECT_EQ(doc.editor->scene.GetViewReference(), view);
    EXPECT_EQ(doc.editor->files.modified, c.messages.empty() ? 1 : 0);
  }
}

// Attaches a second view, as view 1 with mode 1, to check that an accepted View general repaints
// it while the Top view gets only the overlay.
TEST(CameraDialogs, ViewGeneralPaintsThePreviewAgain) {
  Document doc;
  RecordingWireFrameImage preview{160, 120};
  doc.editor->SetView(1, &preview, 1);
  doc.fakes.multiEdit.AnswerTexts({"160", "120", "", ""});
  doc.driver.Request(49);
  // Filled with the background, then painted with its title (the camera's name).
  const auto fill = std::find(preview.calls.begin(), preview.calls.end(), "Fill 255 255 255");
  ASSERT_NE(fill, preview.calls.end());
  // The search starts at the fill, so the title must be drawn after the background, not before.
  EXPECT_NE(std::find_if(fill, preview.calls.end(), [](const std::string& call) { return call.rfind("DrawText camera", 0) == 0; }),
            preview.calls.end());
  // The Top view is not painted again: the overlay is erased and drawn, the camera moved.
  for (const std::string& call : doc.top.calls) EXPECT_EQ(call.rfind("Fill", 0), std::string::npos) << call;
}

TEST(CameraDialogs, TheOverlayIsErasedWithTheOldRecordAndDrawnWithTheNew) {
  Document doc;
  // What the overlay of a record looks like in a fresh Top view.
  const auto overlay = [](const CG_ViewReference& record, bool erase) {
    Document other;
    // GetViewReference returns the scene's record by reference, so this assignment replaces it.
    other.editor->scene.GetViewReference() = record;
    if (erase) {
      other.editor->EraseViewingInView(0);
    } else {
      other.editor->DrawViewingInView(0);
    }
    return other.top.calls;
  };
  CG_ViewReference moved = doc.record;
  moved.vrp = {-2.05, 1.35, 0.5};
  doc.fakes.multiEdit.AnswerTexts({"( -2.05 , 1.35 , 0.5 )"});
  ASSERT_EQ(doc.driver.Request(7).result, 1);
  const std::vector<std::string> erased = overlay(doc.record, true);
  const std::vector<std::string> drawn = overlay(moved, false);
  // Strictly greater, because more calls than the erase and the draw come between them.
  ASSERT_GT(doc.top.calls.size(), erased.size() + drawn.size());
  // The edit's first calls must be the erase drawn with the old record, then its last calls the
  // draw with the new one. Erasing with the new record would leave the old overlay on screen.
  EXPECT_EQ(std::vector<std::string>(doc.top.calls.begin(), doc.top.calls.begin() + erased.size()), erased);
  EXPECT_EQ(std::vector<std::string>(doc.top.calls.end() - drawn.size(), doc.top.calls.end()), drawn);
}

TEST(CameraDialogs, TheCameraInUseMovesWithItsItem) {
  Document doc;
  CG_GraphicObject* camera = doc.Camera();
  CG_SceneEditorItem* old = doc.editor->FindItem(camera);
  ASSERT_NE(old, nullptr);
  // Non-default display settings and a selection, so the checks below can tell whether they follow
  // the camera's item.
  old->display.style = 2;
  old->display.fastview = 3;
  doc.editor->selection.Append(new CG_EObjectSelection(old));
  // The count before the edit: the item count must stay the same afterwards.
  const long items = CountOf(doc.editor->items);

  doc.fakes.multiEdit.AnswerTexts({"( 4.5 , -3.5 , 2 )"});
  ASSERT_EQ(doc.driver.Request(7).result, 1);

  // Still the camera in use, with the new record, redrawn around the new point.
  EXPECT_EQ(doc.editor->scene.GetCurrentCamera(), camera);
  ExpectPoint(doc.CameraView().vrp, {4.5, -3.5, 2});
  // Looked up again rather than reusing old, so the checks hold whether the edit keeps the item or
  // gives the camera a new one.
  CG_SceneEditorItem* item = doc.editor->FindItem(camera);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(CountOf(doc.editor->items), items);
  EXPECT_EQ(item->display.style, 2);
  EXPECT_EQ(item->display.fastview, 3);
  // The item's centre follows the new VRP.
  EXPECT_NEAR(item->centre.x, 4.5, 1e-9);
  EXPECT_NEAR(item->centre.y, -3.5, 1e-9);
  EXPECT_NEAR(item->centre.z, 2, 1e-9);
  ASSERT_EQ(CountOf(doc.editor->selection), 1);
  auto* selected = dynamic_cast<CG_EObjectSelection*>(doc.editor->selection.First());
  ASSERT_NE(selected, nullptr);
  EXPECT_EQ(selected->item, item);
  // The active layer names the new item.
  ASSERT_NE(doc.editor->layerSet.activeLayer, nullptr);
  long entries = 0;
  // Counted, not just found, so a duplicate entry in the layer would fail.
  for (const LayerItem& entry : doc.editor->layerSet.activeLayer->items) entries += entry.item == item ? 1 : 0;
  EXPECT_EQ(entries, 1);
  // The camera writes the moved point.
  std::ostringstream written;
  camera->Write(written);
  // The written form uses the same "( x , y , z )" layout as the dialogs.
  EXPECT_NE(written.str().find("vrp ( 4.5 , -3.5 , 2 )"), std::string::npos) << written.str();
}

TEST(CameraDialogs, WithoutACameraInUseTheScenesRecordChanges) {
  Document doc;
  // With no camera in use, the edit can only reach the scene's own record. doc.Camera() and
  // CameraView() must not be called from here on.
  doc.editor->SetCameraInUse(nullptr);
  // Reset so the PRP dialog starts from known values.
  doc.editor->scene.GetViewReference() = doc.record;
  doc.fakes.multiEdit.AnswerTexts({"( 0.5 , 0.5 , 7 )"});
  EXPECT_EQ(doc.driver.Request(5).result, 1);
  ExpectPoint(doc.editor->scene.GetViewReference().prp, {0.5, 0.5, 7});
  // The camera object that is not in use keeps its own record.
  CG_GraphicObject* camera = doc.editor->scene.FindObject("camera");
  ASSERT_NE(camera, nullptr);
  CG_ViewReference own;
  camera->GetView(own);
  EXPECT_EQ(own, doc.record);
}

// Edits of the camera in use outlive the redraw that copies the camera's
// record over the scene's, and a save.
class CameraEditsKept : public DocumentTest {};

TEST_F(CameraEditsKept, AfterRedrawAllAndAcrossSaveAndOpen) {
  // Undo is turned off, as in Document, so the edits raise no undo message.
  editor->options.UseUndo = 0;
  fakes.multiEdit.AnswerTexts({"( 2 , 0 , /* z */ 1 )"});
  fakes.multiEdit.AnswerTexts({"320", "240", "3", ""});
  ASSERT_EQ(driver.Request(7).result, 1);
  driver.Request(49);
  // RedrawAll copies the camera's record over the scene's. The edits must already be in the camera
  // for these checks to pass.
  editor->RedrawAll();
  ExpectPoint(editor->scene.GetViewReference().vrp, {2, 0, 1});
  EXPECT_DOUBLE_EQ(editor->scene.GetViewReference().umax, 2);
  // Written under "kept" by request 68, then read into a second editor by request 66.
  ASSERT_EQ(driver.Request(68, "kept").result, 1);

  auto opened = CG_GraphicEditor::Create(0);
  EditorFakes openedFakes;
  openedFakes.AttachTo(*opened);
  EditorDriver openedDriver(*opened);
  // On failure, LastMessage adds the last message shown to the output.
  ASSERT_EQ(openedDriver.Request(66, "kept").result, 1) << LastMessage();
  CG_GraphicObject* camera = opened->scene.GetCurrentCamera();
  ASSERT_NE(camera, nullptr);
  EXPECT_STREQ(camera->name.Text(), "camera");
  CG_ViewReference view;
  ASSERT_EQ(camera->GetView(view), 1);
  ExpectPoint(view.vrp, {2, 0, 1});
  ExpectPoint(view.prp, {0, 0, -1});
  EXPECT_DOUBLE_EQ(view.umin, -2);
  EXPECT_DOUBLE_EQ(view.umax, 2);
  EXPECT_DOUBLE_EQ(view.vmin, -1.5);
  EXPECT_DOUBLE_EQ(view.vmax, 1.5);
  EXPECT_EQ(opened->scene.GetViewReference(), view);
  // The image size set by View general is kept along with the record.
  const RequestResult size = openedDriver.Request(3);
  EXPECT_EQ(size.value, 320);
  EXPECT_EQ(size.value2, 240);
}

}  // namespace
}  // namespace zavo::test
