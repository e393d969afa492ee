/*
 * Copies the screen pixels under a rectangle of a window's client area with a single XGetImage on
 * the root window, and stores them row by row as colours. Lookups then index that vector by the
 * client point's offset from the rectangle's corner.
 */
#include "win/gui/screen_shot.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace zavo::test {
namespace {

// Shifts the mask down to its lowest set bit and cuts that field out of the pixel. For example,
// mask 0xff00 gives a shift of 8, so pixel 0x12ab34 yields 0xab.
unsigned char Channel(unsigned long pixel, unsigned long mask) {
  int shift = 0;
  while (mask != 0 && (mask & 1) == 0) {
    mask >>= 1;
    ++shift;
  }
  return static_cast<unsigned char>((pixel >> shift) & mask);
}

}  // namespace

ScreenShot::ScreenShot(wxWindow* window, const wxRect& client) : rect_(client) {
  // Opened once per process and shared by every shot.
  static Display* display = XOpenDisplay(nullptr);
  // When this returns early, pixels_ stays empty, so At answers black for every point.
  if (display == nullptr || client.width < 1 || client.height < 1) return;
  // The root image is in screen coordinates, so the client corner is converted first.
  const wxPoint at = window->ClientToScreen(client.GetTopLeft());
  XImage* image = XGetImage(display, DefaultRootWindow(display), at.x, at.y, static_cast<unsigned>(client.width),
                            static_cast<unsigned>(client.height), AllPlanes, ZPixmap);
  if (image == nullptr) return;
  pixels_.reserve(static_cast<std::size_t>(client.width) * static_cast<std::size_t>(client.height));
  for (int y = 0; y < client.height; ++y) {
    for (int x = 0; x < client.width; ++x) {
      const unsigned long p = XGetPixel(image, x, y);
      pixels_.emplace_back(Channel(p, image->red_mask), Channel(p, image->green_mask), Channel(p, image->blue_mask));
    }
  }
  XDestroyImage(image);
}

wxColour ScreenShot::At(wxPoint p) const {
  if (!rect_.Contains(p) || pixels_.empty()) return *wxBLACK;
  // Row-major index: with rect_ at (10,5) and width 20, point (12,7) maps to 2*20+2 = 42.
  return pixels_[static_cast<std::size_t>((p.y - rect_.y) * rect_.width + (p.x - rect_.x))];
}

std::vector<wxPoint> ScreenShot::Of(const wxColour& colour) const {
  std::vector<wxPoint> out;
  // GetBottom and GetRight are the last pixel inside the rectangle, hence the inclusive bounds.
  for (int y = rect_.y; y <= rect_.GetBottom(); ++y) {
    for (int x = rect_.x; x <= rect_.GetRight(); ++x) {
      if (At({x, y}) == colour) out.push_back({x, y});
    }
  }
  return out;
}

}  // namespace zavo::test
