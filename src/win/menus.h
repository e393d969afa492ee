#pragma once

// The main frame's menus and accelerators. Menu 100 is the full menu, menu
// 101 the reduced one (no lamp and view pop-ups, no print items, no undo and
// clipboard items, no "File W&RL" and no "&Using help"). Labels keep their
// shortcut texts after the tab as written, and the menus show them, but only
// accelerator table 100 acts: a label's shortcut text is never made into a
// key binding.

#include <optional>
#include <string>
#include <vector>

#include "win/menu_commands.h"

class wxAcceleratorTable;
class wxMenuBar;

namespace zavo {

inline constexpr int kFullMenu = 100;
inline constexpr int kReducedMenu = 101;

// One item of a menu: a command (id non-zero) or a pop-up (children). A
// command of the editing window carries what it does (its request and
// action); the application's and the frame's own commands carry none.
struct MenuNode {
  std::string label;
  int id = 0;
  std::optional<MenuCommand> command;
  std::vector<MenuNode> children;
};

// The ten pop-ups of the menu bar (kFullMenu or kReducedMenu), in their order.
std::vector<MenuNode> MainMenu(int menu);

// Every command of the editing window, as the items of the full menu carry
// them (the reduced menu's are among them), in id order.
const std::vector<MenuCommand>& MenuCommands();
// The editing window's command of the id; nothing for an id it does not serve.
std::optional<MenuCommand> FindMenuCommand(int id);

// The status-bar hint of a command id; empty when the id has none.
const char* MenuHint(int id);

// The shortcut text of a label in wxWidgets' own accelerator form: what
// follows the tab (or the two tabs) with the key names wx reads ("Alt+BkSp"
// becomes "Alt+Back"); empty for a label without one.
std::string ShortcutText(const std::string& label);

// The wx menu bar of the menu. Each item's label holds the text as written,
// tabs included, but carries no key binding; the menu shows the item's
// shortcut (ShortcutText) at its right edge all the same.
wxMenuBar* BuildMenuBar(int menu);

// Accelerator table 100: a key with its modifiers and the command it sends.
struct AcceleratorEntry {
  int flags = 0;    // wxACCEL_NORMAL, wxACCEL_SHIFT, wxACCEL_CTRL, wxACCEL_ALT
  int keyCode = 0;  // a wx key code
  int command = 0;
};
const std::vector<AcceleratorEntry>& AcceleratorTable100();
wxAcceleratorTable MakeAcceleratorTable();

}  // namespace zavo
