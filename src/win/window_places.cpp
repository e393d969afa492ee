#include "win/window_places.h"

#include <algorithm>
#include <memory>
#include <string>

#include <wx/display.h>
#include <wx/toplevel.h>

#include "win/profile_file.h"
#include "win/win_ini.h"

namespace zavo {
namespace {

constexpr const char* kSection = "View";
constexpr int kLargest = 32768;
// Room left around a window for the frame a window manager puts round it.
const wxSize kFrameRoom(16, 48);

// A newly shown window is kept on the screen until its place has not
// changed for this many idle moments, and at most for this many.
constexpr int kSteadyIdles = 5;
constexpr int kPlacingIdles = 1000;

// The client area of the display that shows the window (the first display
// when it is on none yet).
wxRect DisplayArea(const wxWindow& window) {
  int index = wxDisplay::GetFromWindow(&window);
  if (index == wxNOT_FOUND) index = 0;
  return wxDisplay(static_cast<unsigned>(index)).GetClientArea();
}

}  // namespace

std::optional<wxSize> KeptWindowSize(const std::filesystem::path& settings, const char* prefix) {
  if (settings.empty()) return std::nullopt;
  const std::string p = prefix;
  const int width = ReadProfileInt(settings, kSection, p + "Width", 0);
  const int height = ReadProfileInt(settings, kSection, p + "Height", 0);
  if (width < 1 || height < 1 || width > kLargest || height > kLargest) return std::nullopt;
  return wxSize(width, height);
}

bool KeepWindowSize(const std::filesystem::path& settings, const char* prefix, wxSize size) {
  if (settings.empty() || size.x < 1 || size.y < 1) return false;
  const std::string p = prefix;
  return WriteProfileString(settings, kSection, p + "Width", std::to_string(size.x)) &&
         WriteProfileString(settings, kSection, p + "Height", std::to_string(size.y));
}

wxRect MovedInto(const wxRect& area, const wxRect& rect) {
  wxRect out = rect;
  out.width = std::min(out.width, area.width);
  out.height = std::min(out.height, area.height);
  out.x = std::clamp(out.x, area.x, area.GetRight() + 1 - out.width);
  out.y = std::clamp(out.y, area.y, area.GetBottom() + 1 - out.height);
  return out;
}

void PlaceOnScreen(wxTopLevelWindow& window, std::optional<wxSize> kept) {
  const wxRect area = DisplayArea(window);
  if (kept) window.SetClientSize(*kept);
  // What the window adds around its client area (menu and status bars), and
  // room for a window manager's frame, not known before it is shown.
  const wxSize around = window.GetSize() - window.GetClientSize() + kFrameRoom;
  const wxSize client = window.GetClientSize();
  const wxSize fitting(std::min(client.x, area.width - around.x), std::min(client.y, area.height - around.y));
  if (fitting != client && fitting.x > 0 && fitting.y > 0) window.SetClientSize(fitting);
  wxWindow* owner = window.GetParent();
  const wxRect over = owner != nullptr && owner->IsShownOnScreen() ? owner->GetScreenRect() : area;
  const wxSize outer = window.GetSize();
  const wxRect centred(over.x + (over.width - outer.x) / 2, over.y + (over.height - outer.y) / 2, outer.x, outer.y);
  window.Move(MovedInto(area, centred).GetPosition());
}

void KeepOnScreen(wxTopLevelWindow& window) {
  const wxRect area = DisplayArea(window);
  const wxRect shown = window.GetScreenRect();
  const wxRect placed = MovedInto(area, shown);
  if (placed == shown) return;
  if (placed.GetSize() != shown.GetSize()) window.SetSize(placed.GetSize());
  window.Move(placed.GetPosition());
}

void PlaceToOpen(wxTopLevelWindow& window, const char* prefix) {
  PlaceOnScreen(window, KeptWindowSize(SettingsFilePath(), prefix));
  // The window manager maps the window, may place it elsewhere and may see
  // a size the window has only for a moment: the window is kept on the
  // screen until its place has stayed the same for a few idle moments.
  struct Placing {
    wxRect last;
    int steady = 0;
    int left = kPlacingIdles;
  };
  auto placing = std::make_shared<Placing>();
  window.Bind(wxEVT_IDLE, [&window, placing](wxIdleEvent& event) {
    event.Skip();
    if (placing->left <= 0 || placing->steady >= kSteadyIdles || !window.IsShownOnScreen()) return;
    --placing->left;
    KeepOnScreen(window);
    const wxRect now = window.GetScreenRect();
    placing->steady = now == placing->last ? placing->steady + 1 : 0;
    placing->last = now;
  });
}

void KeepSizeOf(const wxTopLevelWindow& window, const char* prefix) {
  if (window.IsIconized() || window.IsMaximized()) return;
  KeepWindowSize(SettingsFilePath(), prefix, window.GetClientSize());
}

}  // namespace zavo
