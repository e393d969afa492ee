/*
 * Runs the application's main window. It builds the editing window, the menu bar, the accelerators
 * and the status bar. Each menu id is then routed in a fixed order: context help first, then the
 * editing window's commands and pop-up range, then AppCommands, then printing, and last Exit and
 * About. The frame is the AppHost that AppCommands calls back into, and it forwards each of those
 * calls to the editing window. A command-line scene, and files dropped before the editing window's
 * first layout, wait until an idle event finds that window laid out. The idle handler also holds
 * the frame size while the editor forbids resizing.
 */
#include "win/main_frame.h"

#include <wx/accel.h>
#include <wx/icon.h>
#include <wx/menu.h>
#include <wx/statusbr.h>

#include "win/about_box.h"
#include "win/edit_win.h"
#include "win/edit_win_logic.h"
#include "win/menus.h"
#include "win/printing.h"
#include "win/smart_dialog.h"
#include "win/window_places.h"
#include "win/zavo_icon.h"

namespace zavo {
namespace {

bool IsPrintCommand(int id) { return id == MenuId::Print || id == MenuId::PrintSetup || id == MenuId::PrintPreview; }

}  // namespace

MainFrame::MainFrame(int test)
    : wxFrame(nullptr, wxID_ANY, "zavo", wxDefaultPosition, wxSize(800, 600)),
      commands_(*this) {
  // The editing window needs its parent when it is made: the frame exists
  // first (hidden), and the window's construction requests still come
  // before the title request below.
  editWin_ = new EditWin(this, test);
  // The frame owns a default dialog runner. SetDialog can point dialog_ at another runner, and
  // passing null points it back here.
  ownDialog_ = std::make_unique<WinDialog_obj>(this);
  dialog_ = ownDialog_.get();

  SetIcon(wxIcon(kZavoIcon));
  // A non-zero test picks the full menu. The same number is kept in menu_ for MenuNumber.
  menu_ = test != 0 ? kFullMenu : kReducedMenu;
  SetMenuBar(BuildMenuBar(menu_));
  SetAcceleratorTable(MakeAcceleratorTable());

  // Two fields and no size grip. Field 0 takes the menu hints. The second field is
  // kStatusFieldChars characters wide, for example 160 pixels at a character width of 8, and the
  // -1 lets the first field take the rest of the width.
  wxStatusBar* bar = CreateStatusBar(2, wxSTB_DEFAULT_STYLE & ~wxSTB_SIZEGRIP);
  const int widths[] = {-1, bar->GetCharWidth() * kStatusFieldChars};
  bar->SetStatusWidths(2, widths);
  const int styles[] = {wxSB_SUNKEN, wxSB_SUNKEN};
  bar->SetStatusStyles(2, styles);
  SetStatusBarPane(0);
  editWin_->SetStatusBar(bar);

  editWin_->Send(Request::UpdateTitle);
  DragAcceptFiles(true);

  Bind(wxEVT_MENU, &MainFrame::OnMenu, this);
  // The three print items are enabled only while PrinterUsable answers true.
  for (int id : {MenuId::Print, MenuId::PrintSetup, MenuId::PrintPreview}) Bind(wxEVT_UPDATE_UI, &MainFrame::OnUpdatePrint, this, id);
  Bind(wxEVT_CLOSE_WINDOW, &MainFrame::OnClose, this);
  Bind(wxEVT_IDLE, &MainFrame::OnIdle, this);
  Bind(wxEVT_ICONIZE, &MainFrame::OnIconize, this);
  Bind(wxEVT_DROP_FILES, &MainFrame::OnDropFiles, this);
  Bind(wxEVT_CHAR_HOOK, &MainFrame::OnCharHook, this);
}

MainFrame::~MainFrame() {
  // Context-help mode sets the global cursor, so it is reset here and the question arrow does not
  // outlive the frame.
  if (commands_.ContextHelp()) wxSetCursor(wxNullCursor);
}

void MainFrame::SetDialog(Dialog_obj* dialog) { dialog_ = dialog != nullptr ? dialog : ownDialog_.get(); }

void MainFrame::SetCommandLine(const std::vector<std::string>& arguments) {
  pendingScene_ = CommandLineScene(arguments);
}

void MainFrame::Command(int id) {
  // In context-help mode any id, even one no table knows, shows the help topic named by its
  // number, and the mode ends first.
  if (commands_.ContextHelp()) {
    // Context help: the command's topic, and the command does not run.
    SetContextHelp(false);
    commands_.ShowHelp(std::to_string(id));
    return;
  }
  // Pop-up menu commands in the kFirstPopupCommand..kLastPopupCommand range go to the editing
  // window, just like the commands in its own table.
  if (FindMenuCommand(id) || (id >= kFirstPopupCommand && id <= kLastPopupCommand)) {
    editWin_->MenuCommandId(id);
    return;
  }
  if (AppCommands::Serves(id)) {
    commands_.Run(id);
    return;
  }
  if (IsPrintCommand(id)) {
    PrintCommand(id);
    return;
  }
  switch (id) {
    case MenuId::Exit:
      // Exit is refused while busy. Close then passes through OnClose, which may still veto it.
      if (!Busy()) Close();
      break;
    case MenuId::About: ShowAboutBox(this); break;
    default: break;
  }
}

void MainFrame::PrintCommand(int id) {
  // Preview is allowed even while busy, but Print and Print Setup are not.
  if (id == MenuId::PrintPreview) {
    ShowPrintPreview(this, *editWin_);
    return;
  }
  if (Busy()) return;
  if (id == MenuId::Print) {
    PrintWindowImage(this, *editWin_);
  } else {
    PrintSetup(this);
  }
}

bool MainFrame::HelpKey(int keyCode, bool shift) {
  if (keyCode == WXK_F1) {
    if (shift) {
      SetContextHelp(true);
    } else {
      commands_.ShowHelp(kHelpIndexTopic);
    }
    return true;
  }
  if (keyCode == WXK_ESCAPE && commands_.ContextHelp()) {
    SetContextHelp(false);
    return true;
  }
  return false;
}

void MainFrame::SetContextHelp(bool on) {
  // Returns at once when the mode already holds. Otherwise both the frame's cursor and the global
  // cursor follow the mode.
  if (on == commands_.ContextHelp()) return;
  commands_.SetContextHelp(on);
  const wxCursor cursor = on ? wxCursor(wxCURSOR_QUESTION_ARROW) : wxNullCursor;
  SetCursor(cursor);
  wxSetCursor(cursor);
}

bool MainFrame::Busy() { return editWin_->Busy() != 0; }

// The editing window's Send takes the value before the text, so the two arguments swap places
// here.
EDCommand MainFrame::Send(Request code, const char* text, int value) { return editWin_->Send(code, value, text); }

bool MainFrame::CanClose() { return editWin_->CanClose(); }

void MainFrame::RenderQuiet() { editWin_->RenderQuiet(0); }

void MainFrame::ForgetImage() { editWin_->ForgetImage(); }

Dialog_obj& MainFrame::Dialog() { return *dialog_; }

void MainFrame::OnMenu(wxCommandEvent& event) { Command(event.GetId()); }

void MainFrame::OnUpdatePrint(wxUpdateUIEvent& event) { event.Enable(PrinterUsable()); }

void MainFrame::OnClose(wxCloseEvent& event) {
  // A close that cannot be vetoed goes ahead without asking the editing window.
  if (event.CanVeto() && !editWin_->CanClose()) {
    event.Veto();
    return;
  }
  // The next start opens the windows in the sizes they have now.
  KeepSizeOf(*this, kMainWindowKey);
  // The console's size is kept only while the console is shown.
  if (ConsoleWin* console = editWin_->ConsoleImpl().Window(); console != nullptr && console->IsShown()) {
    KeepSizeOf(*console, ConsoleWin::kSizeKey);
  }
  Destroy();
}

void MainFrame::OnIdle(wxIdleEvent& event) {
  event.Skip();
  // Scenes wait for the editing window's first layout, whose new scene
  // (request 65) would otherwise discard them: with a window manager the
  // first size event comes after the first idle moments (the idle moment
  // after it opens them).
  if (editWin_->LaidOut()) {
    // The scene is copied and the pending value cleared before the open, so the scene opens at
    // most once.
    if (pendingScene_) {
      const std::string scene = *pendingScene_;
      pendingScene_.reset();
      commands_.OpenSceneInItsDirectory(scene);
    }
    if (!pendingDrops_.empty()) {
      // The vector is cleared after the move, so it is known to be empty for later drops.
      const std::vector<std::string> names = std::move(pendingDrops_);
      pendingDrops_.clear();
      commands_.OpenDroppedFiles(names);
    }
  }
  // No size-limit query exists here: while the editor answers 0 the frame
  // keeps its current size.
  const bool hold = editWin_->Send(Request::MayResize).value == 0;
  // The size hints change only when the hold state flips. With a hold at 800x600, both the minimum
  // and the maximum become 800x600.
  if (hold == sizeHeld_) return;
  sizeHeld_ = hold;
  if (hold) {
    SetSizeHints(GetSize(), GetSize());
  } else {
    SetSizeHints(wxDefaultSize, wxDefaultSize);
  }
}

void MainFrame::OnIconize(wxIconizeEvent& event) {
  event.Skip();
  if (event.IsIconized()) {
    // While minimized, the render sink's flag is 1. Restoring the frame clears the flag and asks
    // the editor to write the title again.
    editWin_->RenderSink().minimized = 1;
  } else {
    editWin_->RenderSink().minimized = 0;
    editWin_->Send(Request::UpdateTitle);
  }
}

void MainFrame::OnDropFiles(wxDropFilesEvent& event) {
  std::vector<std::string> names;
  for (int i = 0; i < event.GetNumberOfFiles(); ++i) {
    names.emplace_back(event.GetFiles()[i].utf8_str());
  }
  // Drops that arrive before the first layout are appended to the queue, behind any earlier ones.
  if (!editWin_->LaidOut()) {
    // Opened at the first idle moment after the first layout.
    pendingDrops_.insert(pendingDrops_.end(), names.begin(), names.end());
    return;
  }
  commands_.OpenDroppedFiles(names);
}

void MainFrame::OnCharHook(wxKeyEvent& event) {
  // Keys that HelpKey takes stop here, and every other key goes on to normal handling.
  if (!HelpKey(event.GetKeyCode(), event.ShiftDown())) event.Skip();
}

}  // namespace zavo
