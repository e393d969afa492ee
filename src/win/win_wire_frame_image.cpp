/*
 * Drawing surfaces for the editor's views. Every drawing call draws into the view window's
 * RasterWireFrameImage. It then hands the changed rectangle, clipped to the buffer, to the
 * window's Touched so that only that part is repainted. Clear and Fill mark the whole view and
 * call Painted. Pen passes are counted apart from each other depending on whether a buffer was
 * present at BeginPen, so each EndPen closes the matching kind.
 */
#include "win/win_wire_frame_image.h"

#include <algorithm>

#include "foundation/runtime_error_box.h"

zavo::RasterWireFrameImage* WinWireFrameImage::Buffer() {
  return window_ != nullptr ? &window_->Buffer() : nullptr;
}

void WinWireFrameImage::Touched(int x1, int y1, int x2, int y2) {
  if (window_ == nullptr) return;
  // Corners are inclusive and clipped to the buffer. A line from (-5, 10) to (700, 20) in a 640 x
  // 480 buffer marks the rectangle at (0, 10), 640 wide and 11 high.
  const int left = std::max(std::min(x1, x2), 0);
  const int top = std::max(std::min(y1, y2), 0);
  const int right = std::min(std::max(x1, x2), window_->Buffer().Width() - 1);
  const int bottom = std::min(std::max(y1, y2), window_->Buffer().Height() - 1);
  // A shape lying wholly outside the buffer gives left > right or top > bottom and marks nothing.
  if (left > right || top > bottom) return;
  window_->Touched(wxRect(left, top, right - left + 1, bottom - top + 1));
}

void WinWireFrameImage::Clear() {
  if (auto* b = Buffer()) {
    b->Clear();
    window_->Painted();
    window_->TouchedAll();
  }
}

void WinWireFrameImage::DrawLine(int x1, int y1, int x2, int y2, int r, int g, int b) {
  if (auto* buffer = Buffer()) {
    buffer->DrawLine(x1, y1, x2, y2, r, g, b);
    Touched(x1, y1, x2, y2);
  }
}

int WinWireFrameImage::GetWidth() {
  // This is the window's client size, which need not equal the buffer's size.
  return window_ != nullptr ? window_->GetClientSize().x : -1;
}

int WinWireFrameImage::GetHeight() {
  return window_ != nullptr ? window_->GetClientSize().y : -1;
}

void WinWireFrameImage::DeleteLine() {
  if (window_ != nullptr) RuntimeErrorBox("Can't DeleteLine");
}

void WinWireFrameImage::DrawXorLine(int x1, int y1, int x2, int y2) {
  if (auto* b = Buffer()) {
    b->DrawXorLine(x1, y1, x2, y2);
    Touched(x1, y1, x2, y2);
  }
}

void WinWireFrameImage::BeginPen(int r, int g, int b) {
  if (auto* buffer = Buffer()) {
    buffer->BeginPen(r, g, b);
    ++passes_;
  } else {
    ++windowlessPasses_;
  }
}

void WinWireFrameImage::EndPen() {
  // Passes opened without a window are closed first. An outer pass that drew into a buffer
  // therefore stays counted until its own EndPen.
  if (windowlessPasses_ > 0) {
    --windowlessPasses_;
    return;
  }
  if (passes_ == 0) return;
  --passes_;
  // The pass count drops even when the window has gone meanwhile, so the count cannot stick above
  // zero.
  if (auto* buffer = Buffer()) buffer->EndPen();
}

void WinWireFrameImage::PenLine(int x1, int y1, int x2, int y2) {
  // PenLine outside any pass that drew into a buffer draws nothing.
  if (passes_ == 0) return;
  if (auto* buffer = Buffer()) {
    buffer->PenLine(x1, y1, x2, y2);
    Touched(x1, y1, x2, y2);
  }
}

void WinWireFrameImage::Fill(int r, int g, int b) {
  if (auto* buffer = Buffer()) {
    buffer->Fill(r, g, b);
    // A fill starts the editor's painting of the whole view.
    window_->Painted();
    window_->TouchedAll();
  }
}

void WinWireFrameImage::TextSize(const char* text, int& width, int& height) {
  // The font of DrawText: the buffer's own, with or without a window.
  zavo::RasterWireFrameImage measure(0, 0);
  measure.TextSize(text, width, height);
}

void WinWireFrameImage::DrawText(const char* text, int x, int y) {
  if (auto* buffer = Buffer()) {
    int w = 0, h = 0;
    // The size is measured first to know the rectangle to mark. Empty text marks nothing.
    buffer->TextSize(text, w, h);
    buffer->DrawText(text, x, y);
    if (w > 0 && h > 0) Touched(x, y, x + w - 1, y + h - 1);
  }
}

void WinWireFrameImage::ShowBitmap() { RuntimeErrorBox("WinWireFrameImage::ShowBitmap not def"); }

void WinWireFrameImage::FillTriangle(int x1, int y1, int x2, int y2, int x3, int y3, int r, int g,
                                     int b) {
  if (auto* buffer = Buffer()) {
    buffer->FillTriangle(x1, y1, x2, y2, x3, y3, r, g, b);
    // The triangle's bounding box is marked.
    Touched(std::min({x1, x2, x3}), std::min({y1, y2, y3}), std::max({x1, x2, x3}),
            std::max({y1, y2, y3}));
  }
}

void WinWireFrameImage2::DrawText(const char* text, int x, int y) {
  if (auto* buffer = Buffer()) {
    int w = 0, h = 0;
    buffer->TextSize(text, w, h);
    if (w > 0 && h > 0) {
      // The opaque background: the text's box in white.
      const int right = x + w - 1, bottom = y + h - 1;
      // Two triangles split along the diagonal from (x, y) to (right, bottom) cover the box. Text
      // 30 x 12 at (10, 20) fills (10,20)-(39,20)-(39,31) and (10,20)-(10,31)-(39,31).
      buffer->FillTriangle(x, y, right, y, right, bottom, 255, 255, 255);
      buffer->FillTriangle(x, y, x, bottom, right, bottom, 255, 255, 255);
    }
  }
  // The base DrawText then draws the text over the white box and marks it. Without a window, both
  // parts do nothing.
  WinWireFrameImage::DrawText(text, x, y);
}
