/*
 * Drives SmartDialog through its real wx controls. Each test builds a gcg_list of row objects and
 * constructs the dialog over the fixture's owner frame. It then runs the dialog modally through
 * RunWith, whose queued callback pokes controls and sends events with Press. After Run returns, it
 * checks both the return code and the row objects. The ids these tests use give each row two
 * windows from 100 upward, a label at firstId and its control at firstId + 1, so row n's control
 * is 101 + 2n. OK sends id 1, which makes Run return 1, and Cancel sends id 2, which makes it
 * return 0.
 */
#include "win/smart_dialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/colourdata.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/scrolbar.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/image.h>
#include <wx/textctrl.h>

#include "win/gui/gui_support.h"

namespace {

// Supplies owner_, the parent frame for every dialog.
class SmartDialogGui : public zavo::test::OwnerFrameTest {
protected:

  // Runs the dialog; `act` runs once it is shown and must end it.
  static int RunWith(SmartDialog& dialog, std::function<void(SmartDialog&)> act) {
    // CallAfter queues act on the event loop, so it runs once Run's modal loop is pumping events.
    // Capturing dialog by reference holds because Run does not return before act ends it.
    dialog.CallAfter([&dialog, act] { act(dialog); });
    return dialog.Run();
  }

  // Sends a synthetic command event straight to the window's handler, so the dialog's handlers run
  // synchronously, as for a real click.
  static void Press(wxWindow* from, int id, wxEventType type = wxEVT_BUTTON) {
    wxCommandEvent ev(type, id);
    ev.SetEventObject(from);
    from->GetEventHandler()->ProcessEvent(ev);
  }
};

TEST_F(SmartDialogGui, LiveControlsFollowTheLayoutAndOkGivesTheTypedText) {
  gcg_list items;
  auto* name = new Edit_obj("Name", "Sphere1");
  auto* visible = new Check_obj("Visible", 0);
  auto* path = new ListBox_obj("Path");
  path->entries.Resize(2);
  path->entries[0] = "Box1";
  path->entries[1] = "Spline2";
  path->selected = "Spline2";
  items.Append(name);
  items.Append(visible);
  items.Append(path);

  SmartDialog dialog(owner_, "Sphere", items, true);
  const SmartLayout& l = dialog.Places();
  EXPECT_EQ(dialog.GetTitle(), "Sphere");
  EXPECT_EQ(dialog.OkButton()->GetRect(), wxRect(l.ok.x, l.ok.y, l.ok.w, l.ok.h));
  EXPECT_EQ(dialog.CancelButton()->GetRect(), wxRect(l.cancel.x, l.cancel.y, l.cancel.w, l.cancel.h));
  ASSERT_EQ(l.rows.size(), 3u);
  for (const SmartRow& row : l.rows) {
    // The control sits at firstId + 1, and its position must match the second window the layout
    // planned for the row.
    wxWindow* control = dialog.FindWindow(row.firstId + 1);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->GetPosition(), wxPoint(row.windows[1].x, row.windows[1].y));
  }
  // selected "Spline2" matches entries[1], so the choice starts at index 1.
  EXPECT_EQ(static_cast<wxChoice*>(dialog.FindWindow(l.rows[2].firstId + 1))->GetSelection(), 1);

  const int result = RunWith(dialog, [&](SmartDialog& d) {
    static_cast<wxTextCtrl*>(d.FindWindow(101))->SetValue("Ball 2");
    Press(d.OkButton(), 1);
  });
  EXPECT_EQ(result, 1);
  EXPECT_STREQ(static_cast<const char*>(name->text), "Ball 2");
  EXPECT_STREQ(static_cast<const char*>(path->selected), "Spline2");
}

// Cancel discards the typed text, but the checkbox and scroll bar store their values as their
// events arrive, and those stores survive.
TEST_F(SmartDialogGui, CancelKeepsImmediateValuesOnly) {
  gcg_list items;
  auto* name = new Edit_obj("Name", "Sphere1");
  auto* visible = new Check_obj("Visible", 0);
  auto* radius = new ScrollBar_obj("Radius", 0.0, 2.0, 0.0);
  items.Append(name);
  items.Append(visible);
  items.Append(radius);

  SmartDialog dialog(owner_, "Sphere", items, true);
  const int result = RunWith(dialog, [&](SmartDialog& d) {
    EXPECT_EQ(static_cast<wxScrollBar*>(d.FindWindow(105))->GetThumbPosition(), 0);
    static_cast<wxTextCtrl*>(d.FindWindow(101))->SetValue("typed");
    auto* box = static_cast<wxCheckBox*>(d.FindWindow(103));
    box->SetValue(true);
    // SetValue alone fires no event, so the checkbox event is delivered by hand to make the dialog
    // store the state.
    Press(box, 103, wxEVT_CHECKBOX);
    auto* bar = static_cast<wxScrollBar*>(d.FindWindow(105));
    bar->SetThumbPosition(37);
    wxScrollEvent moved(wxEVT_SCROLL_THUMBTRACK, 105, 37, wxHORIZONTAL);
    moved.SetEventObject(bar);
    // With a range of 0 to 2, thumb position 37 becomes 0.37. This shows in the label at once and
    // stays in radius->value after Cancel.
    bar->GetEventHandler()->ProcessEvent(moved);
    EXPECT_EQ(static_cast<wxStaticText*>(d.FindWindow(104))->GetLabel(), "Radius(0.37)");
    Press(d.CancelButton(), 2);
  });
  EXPECT_EQ(result, 0);
  EXPECT_STREQ(static_cast<const char*>(name->text), "Sphere1");
  EXPECT_EQ(visible->state, 1);
  EXPECT_DOUBLE_EQ(radius->value, 0.37);
}

// A selected text that matches no entry leaves the choice unselected, and OK then writes an empty
// string back.
TEST_F(SmartDialogGui, UnmatchedListChoiceShowsNothingAndOkStoresEmptyText) {
  gcg_list items;
  auto* path = new ListBox_obj("Path");
  path->entries.Resize(2);
  path->entries[0] = "Box1";
  path->entries[1] = "Spline2";
  path->selected = "Torus";
  items.Append(path);
  SmartDialog dialog(owner_, "Sweep", items, true);
  const int result = RunWith(dialog, [&](SmartDialog& d) {
    EXPECT_EQ(static_cast<wxChoice*>(d.FindWindow(101))->GetSelection(), wxNOT_FOUND);
    Press(d.OkButton(), 1);
  });
  EXPECT_EQ(result, 1);
  EXPECT_STREQ(static_cast<const char*>(path->selected), "");
}

// A list change runs before-hook, store, after-hook; a button runs store,
// action, load; a logical set opens its own dialog with only OK.
TEST_F(SmartDialogGui, HooksActionsAndNestedSets) {
  gcg_list items;
  auto* name = new Edit_obj("Name", "Sphere1");
  auto* path = new ListBox_obj("Path");
  path->entries.Resize(2);
  // selected is never set here, and the choice opens on index 0, this empty entry.
  path->entries[0] = "";
  path->entries[1] = "Spline2";
  auto* rename = new Button_obj("Rename", nullptr);
  auto* more = new LogicalSet_obj("Surface");
  more->children.Append(new Edit_obj("Texture", "wood"));
  items.Append(name);
  items.Append(path);
  items.Append(rename);
  items.Append(more);

  std::vector<std::string> seen;
  auto str = [](const charString& t) { return std::string(t != nullptr ? static_cast<const char*>(t) : ""); };
  // The hooks record selected as it is at each call. Before sees the old empty text and after sees
  // Spline2, which shows the store happens between them.
  path->beforeChange = [&](gcg_list&) { seen.push_back("before:" + str(path->selected)); };
  path->afterChange = [&](gcg_list&) { seen.push_back("after:" + str(path->selected)); };
  // The action sees "typed" because the button stores the fields first. The "Renamed" it writes is
  // loaded back into the field afterwards.
  rename->action = [&](gcg_list& all) {
    EXPECT_EQ(&all, &items);
    seen.push_back("action:" + str(name->text));
    name->text = "Renamed";
  };

  SmartDialog dialog(owner_, "Sweep", items, true);
  const int result = RunWith(dialog, [&](SmartDialog& d) {
    auto* choice = static_cast<wxChoice*>(d.FindWindow(103));
    EXPECT_EQ(choice->GetSelection(), 0);  // the empty first entry
    choice->SetSelection(1);
    Press(choice, 103, wxEVT_CHOICE);

    auto* field = static_cast<wxTextCtrl*>(d.FindWindow(101));
    field->SetValue("typed");
    Press(d.FindWindow(105), 105);
    EXPECT_EQ(field->GetValue(), "Renamed");

    // Queued before the set's button is pressed. The nested dialog's own modal loop runs inside
    // that Press, so this callback runs while the nested dialog is shown. It finds the dialog by
    // title and OKs it.
    d.CallAfter([] {
      for (wxWindow* w : wxTopLevelWindows) {
        auto* nested = dynamic_cast<SmartDialog*>(w);
        if (nested == nullptr || nested->GetTitle() != "Surface") continue;
        EXPECT_TRUE(nested->OkButton()->IsShown());
        EXPECT_FALSE(nested->CancelButton()->IsShown());
        static_cast<wxTextCtrl*>(nested->FindWindow(101))->SetValue("oak");
        wxCommandEvent ok(wxEVT_BUTTON, 1);
        nested->GetEventHandler()->ProcessEvent(ok);
      }
    });
    Press(d.FindWindow(107), 107);
    // Cancel leaves name as "Renamed", because the action wrote the object itself, and it keeps
    // the "oak" that the nested OK stored.
    Press(d.CancelButton(), 2);
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"before:", "after:Spline2", "action:typed"}));
  EXPECT_STREQ(static_cast<const char*>(name->text), "Renamed");
  EXPECT_STREQ(static_cast<const char*>(static_cast<Edit_obj*>(more->children.First())->text), "oak");
}

// The image shows upright: its lower-left 50 x 50 part.
TEST_F(SmartDialogGui, BitmapRowShowsTheImageUpright) {
  gcg_list items;
  auto* picture = new Bitmap_obj("Texture");
  // Create returns 1 on success.
  ASSERT_EQ(picture->image.Create(70, 30), 1);
  for (int x = 0; x < 70; ++x) picture->image.SetPixel(x, 0, 200, 30, 30);    // top row red
  for (int x = 0; x < 70; ++x) picture->image.SetPixel(x, 29, 30, 30, 200);   // bottom row blue
  items.Append(picture);
  SmartDialog dialog(owner_, "Material", items, true);
  const wxImage shown = static_cast<wxStaticBitmap*>(dialog.FindWindow(101))->GetBitmap().ConvertToImage();
  ASSERT_EQ(shown.GetWidth(), 50);
  // The 30-row image sits at the bottom of the 50-row bitmap, so its top row lands at y = 20.
  EXPECT_EQ(shown.GetRed(10, 20), 200);   // the top row, below the unused 20 rows
  EXPECT_EQ(shown.GetBlue(10, 49), 200);  // the bottom row at the bottom
}

TEST_F(SmartDialogGui, CustomColoursStartAsGreys) {
  const wxColourData& data = SmartCustomColours();
  EXPECT_EQ(data.GetCustomColour(0), wxColour(1, 1, 1));
  // Index 0 is (1,1,1), and index i is a grey of 16*i, up to 240 at i = 15.
  for (int i = 1; i < 16; ++i) EXPECT_EQ(data.GetCustomColour(i), wxColour(16 * i, 16 * i, 16 * i)) << i;
}

TEST_F(SmartDialogGui, ShowNeedsAParent) {
  gcg_list items;
  items.Append(new Edit_obj("Name", "Sphere1"));
  WinDialog_obj none;
  // A WinDialog_obj without a parent returns 0.
  EXPECT_EQ(none.Show("Sphere", items), 0);
}

}  // namespace
