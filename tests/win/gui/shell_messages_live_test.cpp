// What the shell's windows show under a window manager: the caption of a
// message box and the title of the console in their title bars, the
// shortcuts of the menus, whole status texts, pictures of a dialog that
// follow their images, and a wait cursor that ends with its command.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/statbmp.h>
#include <wx/scrolbar.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#ifdef ZAVO_HAVE_GTK
#include <gtk/gtk.h>
#endif

#include "editor/document/dialog_controls.h"
#include "win/console_win.h"
#include "win/edit_win.h"
#include "win/gui/gui_support.h"
#include "win/gui/main_frame_fixture.h"
#include "win/gui/modal_watch.h"
#include "win/gui/window_manager.h"
#include "win/menus.h"
#include "win/message_box.h"
#include "win/smart_dialog.h"

namespace zavo::test {
namespace {

class ManagedWindows : public OwnerFrameTest {
protected:
  WindowManager wm;
};

// GTK's own message dialog has no title bar under any window manager; the
// box of the shell carries its caption there.
TEST_F(ManagedWindows, AMessageBoxShowsItsCaptionInItsTitleBar) {
  ASSERT_TRUE(wm.Running());
  std::optional<ManagedWindow> box;
  const bool seen = WhileModal(
      [&] { ShowMessageBox(owner_, "Rows 12 to 40 could not be traced.", "Message", BoxButtons::Ok); },
      [&] {
        box = FindManagedWindow("Message");
        if (box && box->frame[2] > 0) SaveScreen("message_box");
        return box.has_value() && box->frame[2] > 0;
      });
  ASSERT_TRUE(seen) << "no box titled Message with a title bar";
  EXPECT_EQ(box->title, "Message");
}

TEST_F(ManagedWindows, TheConsoleWindowHasATitle) {
  ASSERT_TRUE(wm.Running());
  auto* console = new ConsoleWin(owner_);
  console->Show();
  std::optional<ManagedWindow> shown;
  EXPECT_TRUE(DrainUntil([&] {
    shown = FindManagedWindow("Prolog console");
    return shown.has_value() && shown->frame[2] > 0;
  }));
  SaveScreen("console");
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ(shown->title, "Prolog console");
  console->Destroy();
}

// Every label's shortcut is what its menu item shows at its right edge: the
// text after the tab, in wxWidgets' own key names. The keys themselves stay
// those of accelerator table 100 (main_frame_test.cpp).
TEST_F(ManagedWindows, MenuItemsShowTheirShortcuts) {
#ifndef ZAVO_HAVE_GTK
  GTEST_SKIP() << "built without the GTK headers";
#else
  auto* frame = new wxFrame(nullptr, wxID_ANY, "menus");
  frame->SetMenuBar(BuildMenuBar(kFullMenu));
  frame->Show();
  ASSERT_TRUE(DrainUntil([&] { return frame->IsShownOnScreen(); }));
  struct Case {
    int id;
    guint key;
    int modifiers;
    const char* shown;  // as GTK writes it
  };
  const std::vector<Case> cases{
      {4, GDK_KEY_F9, 0, "F9"},
      {5, GDK_KEY_i, 0, "I"},
      {7, GDK_KEY_c, 0, "C"},
      {11, GDK_KEY_F12, 0, "F12"},
      {3, GDK_KEY_F5, 0, "F5"},
      {18, GDK_KEY_F11, 0, "F11"},
      {24310, GDK_KEY_F4, GDK_MOD1_MASK, "Alt+F4"},
      {24321, GDK_KEY_BackSpace, GDK_MOD1_MASK, "Alt+BackSpace"},
      {24322, GDK_KEY_Delete, GDK_SHIFT_MASK, "Shift+Delete"},
      {24323, GDK_KEY_Insert, GDK_CONTROL_MASK, "Ctrl+Insert"},
      {24325, GDK_KEY_Delete, 0, "Delete"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    wxMenuItem* item = frame->GetMenuBar()->FindItem(c.id);
    ASSERT_NE(item, nullptr);
    GtkWidget* label = gtk_bin_get_child(GTK_BIN(item->GetMenuItem()));
    ASSERT_TRUE(GTK_IS_ACCEL_LABEL(label));
    guint key = 0;
    GdkModifierType modifiers{};
    gtk_accel_label_get_accel(GTK_ACCEL_LABEL(label), &key, &modifiers);
    EXPECT_EQ(key, c.key);
    EXPECT_EQ(static_cast<int>(modifiers), c.modifiers);
    gchar* text = gtk_accelerator_get_label(key, modifiers);
    EXPECT_EQ(std::string(text), c.shown);
    g_free(text);
  }
  // An item without a shortcut shows none.
  GtkWidget* plain = gtk_bin_get_child(GTK_BIN(frame->GetMenuBar()->FindItem(24331)->GetMenuItem()));
  guint none = 1;
  GdkModifierType noMods{};
  gtk_accel_label_get_accel(GTK_ACCEL_LABEL(plain), &none, &noMods);
  EXPECT_EQ(none, 0u);
  frame->Destroy();
#endif
}

// The coordinates under the pointer are read to their last digit: the status
// field grows to hold the whole text.
TEST_F(MainFrameTest, TheStatusBarShowsWholeCoordinates) {
  OpenMain(0);
  wxStatusBar* bar = main->GetStatusBar();
  const std::string text = "x= -0.719403 y= 12.4581 z= -4.29177";
  win->Support().SetStatus(text.c_str());
  Settle();
  EXPECT_EQ(bar->GetStatusText(1), text);
  wxRect field;
  ASSERT_TRUE(bar->GetFieldRect(1, field));
  EXPECT_GE(field.width, bar->GetTextExtent(text).x);
  // Short texts leave it as it is.
  win->Support().SetStatus("x= 3  y= 1");
  wxRect after;
  ASSERT_TRUE(bar->GetFieldRect(1, after));
  EXPECT_EQ(after.width, field.width);
}

// A button's action that draws into the dialog's image shows at once.
TEST_F(ManagedWindows, APictureFollowsItsImage) {
  gcg_list items;
  auto* picture = new Bitmap_obj("bitmap");
  picture->image.Create(50, 50);
  items.Append(picture);
  items.Append(new Button_obj("preview", [picture](gcg_list&) {
    for (int y = 0; y < 50; ++y)
      for (int x = 0; x < 50; ++x) picture->image.SetPixel(x, y, 220, 30, 20);
  }));
  SmartDialog dialog(owner_, "Modifing Phong material", items, true);
  wxStaticBitmap* shown = nullptr;
  wxButton* button = nullptr;
  for (wxWindow* child : dialog.GetChildren()) {
    if (auto* b = dynamic_cast<wxStaticBitmap*>(child)) shown = b;
    if (auto* b = dynamic_cast<wxButton*>(child); b != nullptr && b->GetLabel() == "preview") button = b;
  }
  ASSERT_NE(shown, nullptr);
  ASSERT_NE(button, nullptr);
  bool pressed = false;
  const bool red = WhileModal([&] { dialog.Run(); },
                              [&] {
                                if (!shown->IsShownOnScreen()) return false;
                                if (!pressed) {
                                  pressed = true;
                                  wxCommandEvent click(wxEVT_BUTTON, button->GetId());
                                  click.SetEventObject(button);
                                  button->GetEventHandler()->ProcessEvent(click);
                                  return false;
                                }
                                const wxPoint centre = shown->ClientToScreen(wxPoint(25, 25));
                                const wxColour c = ScreenColour(centre);
                                if (c == wxColour(220, 30, 20)) SaveScreen("picture");
                                return c == wxColour(220, 30, 20);
                              });
  EXPECT_TRUE(red) << "the picture kept its first image";
}

// The keys move a scroll bar by one step of its field's own units (a field of
// -5 to 20 by 0.1), and the row's label shows the value as the user reads it.
class ScrollBarRows : public OwnerFrameTest {};

TEST_F(ScrollBarRows, StepInTheFieldsOwnUnits) {
  gcg_list items;
  auto* falloff = new ScrollBar_obj("Falloff", -5.0, 20.0, 1.3);
  items.Append(falloff);
  SmartDialog dialog(owner_, "Modify Field", items, true);
  wxScrollBar* bar = nullptr;
  wxStaticText* label = nullptr;
  for (wxWindow* child : dialog.GetChildren()) {
    if (auto* b = dynamic_cast<wxScrollBar*>(child)) bar = b;
    if (auto* t = dynamic_cast<wxStaticText*>(child); t != nullptr && t->GetLabel() == "Falloff") label = t;
  }
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(label, nullptr);
  std::vector<std::string> seen;
  int presses = 0;
  WhileModal([&] { dialog.Run(); },
             [&] {
               if (!bar->IsShownOnScreen()) return false;
               if (presses == 0) {
                 FocusTopLevelOf(bar);
                 bar->SetFocus();
                 if (wxWindow::FindFocus() != bar) return false;
               }
               if (presses < 3) {
                 wxUIActionSimulator().Char(presses < 2 ? WXK_RIGHT : WXK_LEFT);
                 ++presses;
                 return false;
               }
               seen.push_back(label->GetLabel().utf8_string());
               return true;
             });
  EXPECT_EQ(seen, std::vector<std::string>{"Falloff(1.4)"});
  EXPECT_NEAR(falloff->value, 1.4, 1e-12);
}

// The real document behind the editing window: a cancelled command ends the
// wait cursor it began.
TEST_F(MainFrameTest, ACancelledCommandLeavesNoBusyCursor) {
  SetEditorFactory(nullptr);
  OpenMain(0);
  ASSERT_FALSE(wxIsBusy());
  // "Delete object": the chooser opens and the user cancels it.
  WhileModal([&] { main->Command(117); }, [] { return true; });
  Settle();
  EXPECT_FALSE(wxIsBusy());
  // The multi-field editor of "View general", cancelled, and New.
  WhileModal([&] { main->Command(10); }, [] { return true; });
  main->Command(24331);
  Settle();
  EXPECT_FALSE(wxIsBusy());
}

}  // namespace
}  // namespace zavo::test
