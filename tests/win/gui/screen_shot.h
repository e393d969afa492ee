#pragma once

// The screen's pixels in a rectangle of a window's client area, read back
// from the X server in one request.

#include <vector>

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/window.h>

namespace zavo::test {

class ScreenShot {
public:
  ScreenShot(wxWindow* window, const wxRect& client);
  // The colour at a client point of the window (black outside the shot).
  wxColour At(wxPoint p) const;
  // The points of the shot that have the colour.
  std::vector<wxPoint> Of(const wxColour& colour) const;
  // Every pixel of the shot, row by row.
  const std::vector<wxColour>& Pixels() const { return pixels_; }

private:
  wxRect rect_;
  std::vector<wxColour> pixels_;
};

}  // namespace zavo::test
