#pragma once

// Where the program's top-level windows (the main frame, the Prolog console)
// open: whole on the screen, centred on the screen or on their owner, in the
// size they were last closed at when the settings file keeps one (section
// "View", keys "<prefix>Width" and "<prefix>Height": the client size).

#include <filesystem>
#include <optional>

#include <wx/gdicmn.h>

class wxTopLevelWindow;

namespace zavo {

// The client size kept in the settings file under the prefix ("Main",
// "Console"); nothing when the file keeps none, or keeps a size below 1 or
// beyond 32768 pixels.
std::optional<wxSize> KeptWindowSize(const std::filesystem::path& settings, const char* prefix);
// Keeps the client size there; false without a settings file or when it
// cannot be written.
bool KeepWindowSize(const std::filesystem::path& settings, const char* prefix, wxSize size);

// The rectangle moved (and, when larger, cut) into the area: a window in it
// is whole on the screen.
wxRect MovedInto(const wxRect& area, const wxRect& rect);

// Before the window is first shown: its client size becomes the kept one,
// cut so that the window with a window manager's frame fits the client area
// of its display, and the window is centred on its owner (on the screen
// without one), whole on the screen.
void PlaceOnScreen(wxTopLevelWindow& window, std::optional<wxSize> kept);

// Once shown: a window that lies partly off its display's client area (the
// window manager placed it so, or a size kept on a larger screen) is moved,
// and cut when larger, whole onto it.
void KeepOnScreen(wxTopLevelWindow& window);

// Before the window is first shown: placed with the size the settings file
// (the one win.ini names) keeps under the prefix (PlaceOnScreen), and kept
// whole on the screen while the window manager maps and places it
// (KeepOnScreen at its first idle moments on the screen).
void PlaceToOpen(wxTopLevelWindow& window, const char* prefix);
// Keeps the window's client size under the prefix in the settings file
// that win.ini names, unless it is minimized or maximized.
void KeepSizeOf(const wxTopLevelWindow& window, const char* prefix);

}  // namespace zavo
