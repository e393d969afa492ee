/*
 * One text field of a wx status bar with limited repaints. SetText shows the text at once when 50
 * ms have passed since the last showing. Otherwise it queues one deferred Flush, so a burst of
 * texts ends with the latest one shown. Show also widens a fixed-width field until it holds the
 * whole text.
 */
#include "win/wx_status_field.h"

#include <vector>

#include <wx/statusbr.h>

namespace zavo {
namespace {

constexpr std::chrono::milliseconds kRepaintInterval(50);

}  // namespace

WxStatusField::WxStatusField(wxStatusBar* bar, int field) : bar_(bar), field_(field) {}

void WxStatusField::SetText(const char* text) {
  text_ = text != nullptr ? text : "";
  // pending_ marks text that is not yet on the bar, and Flush shows only that.
  pending_ = true;
  if (std::chrono::steady_clock::now() - lastShown_ >= kRepaintInterval) {
    Show();
  } else if (!flushQueued_) {
    flushQueued_ = true;
    CallAfter([this] {
      flushQueued_ = false;
      Flush();
    });
  }
}

void WxStatusField::Flush() {
  if (pending_) Show();
}

void WxStatusField::Show() {
  pending_ = false;
  // The time is recorded even without a bar, so the rate limit holds either way.
  lastShown_ = std::chrono::steady_clock::now();
  if (bar_ == nullptr) return;
  // kLastField or an index past the end selects the last field. With 3 fields, field_ 5 gives 2.
  const int field = field_ == kLastField || field_ >= bar_->GetFieldsCount() ? bar_->GetFieldsCount() - 1 : field_;
  const wxString shown = wxString::FromUTF8(text_);
  FitField(shown, field);
  bar_->SetStatusText(shown, field);
  bar_->Update();
}

void WxStatusField::FitField(const wxString& text, int field) {
  if (field < 0) return;
  // A fixed width is widened (never narrowed) to hold the whole text: the
  // coordinates and progress texts are read to their last digit.
  const int width = bar_->GetStatusWidth(field);
  // Variable (negative) and zero widths are left alone.
  if (width <= 0) return;
  // Three character widths of margin are added. A 120 px text with 8 px characters wants 144.
  const int wanted = bar_->GetTextExtent(text).x + 3 * bar_->GetCharWidth();
  if (wanted <= width) return;
  // SetStatusWidths sets every field at once, so all current widths are copied and only this
  // field's width is replaced.
  std::vector<int> widths(static_cast<std::size_t>(bar_->GetFieldsCount()));
  for (int i = 0; i < bar_->GetFieldsCount(); ++i) widths[static_cast<std::size_t>(i)] = bar_->GetStatusWidth(i);
  widths[static_cast<std::size_t>(field)] = wanted;
  bar_->SetStatusWidths(static_cast<int>(widths.size()), widths.data());
}

}  // namespace zavo
