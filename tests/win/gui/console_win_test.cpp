#include "win/win_console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "win/console_win.h"
#include "win/gui/gui_support.h"
#include "win/gui/stand_in_edit_win.h"
#include "win/gui/window_manager.h"
#include "win/win_qz_interface.h"

namespace {

using zavo::ConsoleWin;
using zavo::WinConsole;
using zavo::test::StandInEditWin;

// Copies every row of the list as UTF-8, in order, so a whole list compares with a single
// EXPECT_EQ.
std::vector<std::string> ListLines(const wxListBox& list) {
  std::vector<std::string> out;
  for (unsigned i = 0; i < list.GetCount(); ++i) out.push_back(list.GetString(i).utf8_string());
  return out;
}

TEST(WinConsole, WritesShowInTheList) {
  StandInEditWin edit;
  WinConsole console;
  console.Write("before binding\n");  // no window yet: nothing happens
  console.Bind(&edit);
  std::vector<std::string> forty;
  for (int i = 0; i < 40; ++i) forty.push_back("w" + std::to_string(i) + "\n");
  std::vector<std::string> recent;
  for (int i = 11; i < 40; ++i) recent.push_back("w" + std::to_string(i));
  recent.push_back("");

  struct Case {
    const char* name;
    std::vector<std::string> writes;
    std::vector<std::string> lines;
  };
  // The cases share one console and run in order, each starting from the rows the last one left.
  // After Bind the list holds one empty row, and "\n" closes it and opens another. In the last
  // case "w0\n" joins the "c" in progress, which would give 43 rows; only the newest 30 stay, w11
  // to w39 plus the empty line in progress.
  const Case cases[] = {
      {"a lone newline", {"\n"}, {"", ""}},
      {"pieces join the line in progress", {"a", "b\n", "c"}, {"", "ab", "c"}},
      {"the oldest lines go", forty, recent},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& w : c.writes) console.Write(w.c_str());
    EXPECT_EQ(ListLines(*console.Window()->List()), c.lines);
  }
}

TEST(WinConsole, BindCreatesOneHiddenWindowAndOkHidesIt) {
  StandInEditWin edit, other;
  WinConsole console;
  console.Bind(&edit);
  ConsoleWin* window = console.Window();
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->IsShown());
  EXPECT_TRUE(window->IsTopLevel());
  EXPECT_EQ(window->GetSize(), wxSize(300, 300));
  EXPECT_EQ(window->GetParent(), edit.window);
  EXPECT_EQ(window->EnterButton()->GetLabel(), "Enter");
  EXPECT_EQ(window->OkButton()->GetLabel(), "Ok");
  EXPECT_EQ(window->List()->GetId(), 101);
  EXPECT_EQ(window->Input()->GetId(), 102);
  EXPECT_EQ(window->EnterButton()->GetId(), 103);
  EXPECT_EQ(window->OkButton()->GetId(), 104);

  // A second Bind keeps the existing window and only switches its owner.
  console.Bind(&other);  // only the owner changes
  EXPECT_EQ(console.Window(), window);
  EXPECT_EQ(console.Owner(), &other);

  console.Write("kept\n");
  console.Show(0);
  EXPECT_TRUE(window->IsShown());
  // The click goes straight to the button with its id and source set, so no real pointer input is
  // needed.
  wxCommandEvent click(wxEVT_BUTTON, ConsoleWin::kOkId);
  click.SetEventObject(window->OkButton());
  window->OkButton()->ProcessWindowEvent(click);
  EXPECT_FALSE(window->IsShown());
  // Hiding keeps the rows: the closed line and the empty line in progress.
  EXPECT_EQ(ListLines(*window->List()), (std::vector<std::string>{"kept", ""}));
  console.Show(1);
  EXPECT_TRUE(window->IsShown());
}

// The close box of the title bar hides the window as "Ok" does: the console
// can be shown again, with its lines, and no one keeps a pointer to a
// destroyed window.
TEST(WinConsole, TheCloseBoxHidesTheWindowForTheNextShow) {
  StandInEditWin edit;
  WinConsole console;
  console.Bind(&edit);
  ConsoleWin* window = console.Window();
  console.Write("kept\n");
  console.Show(0);
  ASSERT_TRUE(window->IsShown());
  zavo::test::Settle();  // mapped, as when the user reaches its close box

  // Close returns false because the close is refused. The window is hidden instead of destroyed,
  // so console.Window() still points to a live window.
  EXPECT_FALSE(window->Close());  // refused: the window stays
  zavo::test::Settle();
  ASSERT_EQ(console.Window(), window);
  EXPECT_FALSE(window->IsShown());

  console.Show(1);
  EXPECT_TRUE(window->IsShown());
  EXPECT_EQ(ListLines(*window->List()), (std::vector<std::string>{"kept", ""}));
}

TEST(WinConsole, EnterHandsOnTheInputLineUnlessARenderRuns) {
  StandInEditWin edit;
  WinConsole console;
  console.Bind(&edit);
  ConsoleWin* window = console.Window();
  window->Input()->SetValue("ignored");
  window->PressEnter();  // no handler yet: nothing happens

  std::vector<std::string> got;
  bool rendering = false;
  console.SetInputHandler([&](const char* line) { got.emplace_back(line); });
  console.SetRenderRunningTest([&] { return rendering; });
  const std::string longLine(450, 'x');
  for (const std::string& typed : {std::string("member(X, [a]).") , std::string(), longLine}) {
    window->Input()->SetValue(typed);
    wxCommandEvent click(wxEVT_BUTTON, ConsoleWin::kEnterId);
    click.SetEventObject(window->EnterButton());
    window->EnterButton()->ProcessWindowEvent(click);
    // The input line is not cleared after Enter, and both the empty line and the 450-character
    // line reach the handler whole.
    EXPECT_EQ(window->Input()->GetValue().utf8_string(), typed);  // the line stays
  }
  rendering = true;
  // With the render-running test true, this press passes nothing on, so got holds only the three
  // earlier lines.
  window->PressEnter();
  EXPECT_EQ(got, (std::vector<std::string>{"member(X, [a]).", "", longLine}));
}

// The newest line is in view after every write, as on a terminal: the
// answers of a long session do not land below the list's visible rows.
TEST(WinConsole, TheNewestLineStaysInView) {
  StandInEditWin edit;
  WinConsole console;
  console.Bind(&edit);
  ConsoleWin* window = console.Window();
  window->Show();
  ASSERT_TRUE(zavo::test::DrainUntil([&] { return window->List()->IsShownOnScreen(); }));
  wxListBox* list = window->List();
  for (int i = 0; i < 25; ++i) {
    SCOPED_TRACE(i);
    console.Write(("answer " + std::to_string(i) + "\n").c_str());
    ASSERT_TRUE(zavo::test::DrainUntil([&] { return list->GetCountPerPage() > 2; }));
    const int last = static_cast<int>(list->GetCount()) - 1;
    // The line just closed and the line in progress below it.
    EXPECT_TRUE(zavo::test::DrainUntil([&] {
      // Both the row just closed (last - 1) and the row in progress (last) must lie among the
      // visible rows, which start at the top item and number GetCountPerPage.
      return list->GetTopItem() <= last - 1 && last < list->GetTopItem() + list->GetCountPerPage();
    })) << "rows " << list->GetTopItem() << " to " << list->GetTopItem() + list->GetCountPerPage() - 1 << ", newest "
        << last;
  }
  // After 25 answers the list must have scrolled past its first row.
  EXPECT_GT(list->GetTopItem(), 0);
}

// Return and the keypad's Enter, typed in the input line, run the line as
// the "Enter" button does.
TEST(WinConsole, ReturnInTheInputLineRunsItLikeTheButton) {
  StandInEditWin edit;
  WinConsole console;
  console.Bind(&edit);
  ConsoleWin* window = console.Window();
  std::vector<std::string> got;
  console.SetInputHandler([&](const char* line) { got.emplace_back(line); });
  window->Show();
  window->Raise();
  ASSERT_TRUE(zavo::test::DrainUntil([&] { return window->IsShownOnScreen(); }));
  zavo::test::FocusTopLevelOf(window);
  window->Input()->SetFocus();
  // wxUIActionSimulator types into whatever has the keyboard focus, so the test waits until the
  // input line holds it.
  ASSERT_TRUE(zavo::test::DrainUntil([&] { return wxWindow::FindFocus() == window->Input(); }));
  const std::vector<std::pair<int, std::string>> keys = {{WXK_RETURN, "?-X = 1."}, {WXK_NUMPAD_ENTER, "?-Y = 2."}};
  for (const auto& typed : keys) {
    window->Input()->ChangeValue(typed.second);
    wxUIActionSimulator().Char(typed.first);
    EXPECT_TRUE(zavo::test::DrainUntil([&] { return !got.empty() && got.back() == typed.second; })) << typed.first;
  }
  EXPECT_EQ(got, (std::vector<std::string>{"?-X = 1.", "?-Y = 2."}));
  // The last line run stays in the input line.
  EXPECT_EQ(window->Input()->GetValue().utf8_string(), "?-Y = 2.");
}

TEST(WinConsole, ASizeChangePlacesTheControls) {
  StandInEditWin edit;
  WinConsole console;
  console.Bind(&edit);
  ConsoleWin* window = console.Window();
  window->Show();
  window->SetClientSize(417, 313);
  ASSERT_TRUE(zavo::test::DrainUntil([&] { return window->GetClientSize() == wxSize(417, 313); }));
  window->SendSizeEvent();
  zavo::test::Settle();
  // At a client size of 417 by 313, the list takes the full width and all but two 30-pixel rows:
  // 313 - 60 = 253. The input line fills the first row and the two 100-pixel buttons share the
  // second, with Ok starting 30 pixels after Enter ends at 100.
  EXPECT_EQ(window->List()->GetRect(), wxRect(0, 0, 417, 253));
  EXPECT_EQ(window->Input()->GetRect(), wxRect(0, 253, 417, 30));
  EXPECT_EQ(window->EnterButton()->GetRect(), wxRect(0, 283, 100, 30));
  EXPECT_EQ(window->OkButton()->GetRect(), wxRect(130, 283, 100, 30));
}

TEST(WinConsole, EscapeInTheConsoleStopsARender) {
  StandInEditWin edit;
  WinConsole console;
  console.Bind(&edit);
  ConsoleWin* window = console.Window();
  WinQZInterface qz(&edit, &edit.status);
  // The interface is given the console as its second window, the window whose Escape UserBreak is
  // expected to report.
  qz.secondWindow = window;
  window->Show();
  window->Raise();
  window->Input()->SetFocus();
  ASSERT_TRUE(zavo::test::DrainUntil([&] { return wxWindow::FindFocus() == window->Input(); }));
  // Before any Escape, UserBreak reports 0.
  EXPECT_EQ(qz.UserBreak(), 0);

  wxKeyEvent key(wxEVT_CHAR_HOOK);
  key.m_keyCode = WXK_ESCAPE;
  key.SetEventObject(window->Input());
  window->ProcessWindowEvent(key);
  EXPECT_EQ(edit.escapePressed, 1);
  EXPECT_EQ(qz.UserBreak(), 1);
}

}  // namespace
