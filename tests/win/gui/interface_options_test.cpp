// The "Interface options" dialog on live controls.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "common/temp_dir.h"
#include "editor/document/back_to_editor.h"
#include "win/command_recording_editor.h"
#include "win/gui/gui_support.h"
#include "win/profile_file.h"
#include "win/shell_settings.h"
#include "win/smart_dialog.h"
#include "win/win_ini.h"
#include "win/win_qz_interface.h"

namespace {

namespace fs = std::filesystem;

using RecordingEditor = zavo::test::CommandRecordingEditor;

// Each test gets a temporary folder whose settings file is written as the "Vnz" "Ini" profile, and
// a shown owner frame. XDG_CONFIG_HOME points into that folder for the test and is put back
// afterwards, or removed if it was unset.
class InterfaceOptionsGui : public ::testing::Test {
protected:
  void SetUp() override {
    // An empty saved value is read in TearDown as "was unset".
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) oldXdg_ = old;
    ::setenv("XDG_CONFIG_HOME", (dir_.path() / "config").c_str(), 1);
    // The profile starts as a lone [Dir] section, which the Cancel case later expects to find
    // unchanged.
    zavo::test::WriteFile(file_, "[Dir]\n");
    ASSERT_TRUE(zavo::WriteWinIni("Vnz", "Ini", file_.c_str()));
    owner_ = new wxFrame(nullptr, wxID_ANY, "owner");
    owner_->Show();
    // Waits until the frame is really on screen, so the dialog opens over a mapped owner.
    ASSERT_TRUE(zavo::test::DrainUntil([&] { return owner_->IsShownOnScreen(); }));
  }
  void TearDown() override {
    owner_->Destroy();
    // Lets the pending destroy run before the environment is restored.
    zavo::test::Settle();
    if (oldXdg_.empty()) {
      ::unsetenv("XDG_CONFIG_HOME");
    } else {
      ::setenv("XDG_CONFIG_HOME", oldXdg_.c_str(), 1);
    }
  }

  zavo::test::TempDir dir_;
  fs::path file_ = dir_ / "vnz.ini";
  std::string oldXdg_;
  wxFrame* owner_ = nullptr;
};

// The first modal dialog among the top-level windows, or null when none is running.
wxDialog* ModalDialog() {
  for (wxWindow* w : wxTopLevelWindows)
    if (auto* d = dynamic_cast<wxDialog*>(w); d != nullptr && d->IsModal()) return d;
  return nullptr;
}

// Sends the command event straight to the dialog's handler with the control of that id as its
// source, as a click would; check boxes need wxEVT_CHECKBOX.
void Press(wxWindow* dialog, int id, wxEventType type = wxEVT_BUTTON) {
  wxCommandEvent ev(type, id);
  ev.SetEventObject(dialog->FindWindow(id));
  dialog->GetEventHandler()->ProcessEvent(ev);
}

void Tick(wxDialog& d, int id, bool on) {
  // The value is set before the event, so a handler reading the box sees the new state.
  static_cast<wxCheckBox*>(d.FindWindow(id))->SetValue(on);
  Press(&d, id, wxEVT_CHECKBOX);
}

// Only the text changes and no event is sent; the dialog reads the field when OK is pressed.
void Type(wxDialog& d, int id, const char* text) { static_cast<wxTextCtrl*>(d.FindWindow(id))->SetValue(text); }

// Shows the current values in five rows; OK takes what the user left there
// (and the editor and the render sink get their copies), Cancel nothing.
TEST_F(InterfaceOptionsGui, ShowsTheValuesAndTakesThemOnOk) {
  // Each case gives the user's actions, the expected return, the settings afterwards (dimPixel,
  // cBitmap, multiTask31, convertText, textQuality) and the TextQuality the editor holder ends
  // with.
  const struct {
    const char* name;
    std::function<void(wxDialog&)> user;
    int answer;
    zavo::ShellSettings expected;
    int holderQuality;
  } cases[] = {
      {"numbers and boxes",
       [](wxDialog& d) {
         // Leading blanks are accepted ("  3" gives 3), and "abc" in the quality field gives 0.
         // Control 105 is MultiTask31, 107 is ConvertText, and id 1 is OK.
         Type(d, 101, "  3");
         Type(d, 109, "abc");
         Tick(d, 105, true);
         Tick(d, 107, false);
         Press(&d, 1);
       },
       1, {3, 1, 1, 0, 0}, 1},
      {"empty texts keep the values",
       [](wxDialog& d) {
         // Empty fields keep 2 and 6, while unticking 103 (CBitmap) still takes effect.
         Type(d, 101, "");
         Type(d, 109, "");
         Tick(d, 103, false);
         Press(&d, 1);
       },
       1, {2, 0, 0, 1, 6}, 6},
      {"cancel",
       [](wxDialog& d) {
         Type(d, 101, "9");
         Tick(d, 103, false);
         Tick(d, 105, true);
         // Id 2 ends with 0, and s keeps every starting value despite the edits.
         Press(&d, 2);
       },
       0, {2, 1, 0, 1, 6}, 6},
  };
  // One dialog object serves all three cases, so each run must fill its controls from s again.
  WinDialog_obj dialog(owner_);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Resetting the file keeps an earlier case's OK from spoiling the Cancel check.
    zavo::test::WriteFile(file_, "[Dir]\n");
    zavo::ShellSettings s;
    s.dimPixel = 2;
    s.textQuality = 6;
    std::vector<std::string> rows;
    // Queued to run inside the modal loop that RunInterfaceOptions starts, which is why it finds
    // the dialog rather than holding a pointer.
    owner_->CallAfter([&] {
      wxDialog* d = ModalDialog();
      ASSERT_NE(d, nullptr);
      EXPECT_EQ(d->GetTitle(), "Interface options");
      // Ids 100 to 109 pair a label (even id) with its control (odd id); check boxes carry their
      // own label, so their rows use it.
      for (int id = 100; id < 110; id += 2) {
        const wxString label = static_cast<wxStaticText*>(d->FindWindow(id))->GetLabel();
        wxWindow* control = d->FindWindow(id + 1);
        if (auto* box = dynamic_cast<wxCheckBox*>(control)) {
          rows.push_back(std::string(box->GetLabel().utf8_str()) + (box->GetValue() ? " [x]" : " [ ]"));
        } else if (auto* field = dynamic_cast<wxTextCtrl*>(control)) {
          rows.push_back(std::string(label.utf8_str()) + " " + std::string(field->GetValue().utf8_str()));
        }
      }
      // Nothing at 110, so there are exactly five rows.
      EXPECT_EQ(d->FindWindow(110), nullptr);
      c.user(*d);
    });
    RecordingEditor editor;
    EXPECT_EQ(zavo::RunInterfaceOptions(dialog, editor, s), c.answer);
    EXPECT_EQ(rows, (std::vector<std::string>{"DimPix 2", "CBitmap [x]", "MultiTask31 [ ]", "ConvertText [x]",
                                              "TextQuality 6"}));
    EXPECT_EQ(s.dimPixel, c.expected.dimPixel);
    EXPECT_EQ(s.cBitmap, c.expected.cBitmap);
    EXPECT_EQ(s.multiTask31, c.expected.multiTask31);
    EXPECT_EQ(s.convertText, c.expected.convertText);
    EXPECT_EQ(s.textQuality, c.expected.textQuality);

    // The holder and sink get copies; in the first case a textQuality of 0 leaves the holder's
    // TextQuality at 1.
    VirtualEditor holder(std::make_unique<RecordingEditor>());
    WinQZInterface sink(nullptr, nullptr);
    zavo::ApplyShellSettings(s, holder, sink);
    EXPECT_EQ(holder.ConvertText, c.expected.convertText);
    EXPECT_EQ(holder.TextQuality, c.holderQuality);
    EXPECT_EQ(sink.peek, c.expected.multiTask31);

    if (c.answer == 1) {
      // OK sends editor command 46 once and saves the values; the "?" default makes a missing key
      // fail the comparison.
      EXPECT_EQ(editor.codes, std::vector<int>{46});
      EXPECT_EQ(zavo::ReadProfileString(file_, "View", "DimPixel", "?"), std::to_string(c.expected.dimPixel));
      EXPECT_EQ(zavo::ReadProfileString(file_, "View", "MultiTask31", "?"),
                std::to_string(c.expected.multiTask31));
      EXPECT_EQ(zavo::ReadProfileString(file_, "Editor", "TextQuality", "?"),
                std::to_string(c.expected.textQuality));
    } else {
      // Cancel sends nothing and leaves the file byte for byte.
      EXPECT_TRUE(editor.codes.empty());
      EXPECT_EQ(zavo::test::ReadFile(file_), "[Dir]\n");
    }
  }
}

}  // namespace
