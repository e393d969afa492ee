/*
 * Builds a modal wx dialog from a gcg_list of items and keeps the items and the controls in step.
 * The constructor measures the font and the desktop, and LayOutSmartDialog places every row.
 * CreateControls then walks the items and the layout rows together and creates up to four windows
 * per row, with ids counted up from the row's firstId. Each Control records its item, its row and
 * its windows, and the handlers reach an item through the id of windows[1] or through the scroll
 * bar itself. Check boxes, scroll bars and colours write to their items at once; edit and list
 * texts are stored on OK and around button actions. The colour chooser and the custom colour table
 * are shared by every dialog.
 */
#include "win/smart_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/colordlg.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/panel.h>
#include <wx/scrolbar.h>
#include <wx/settings.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/image.h>
#include <wx/textctrl.h>

#include "win/plot_colour.h"

#ifdef ZAVO_HAVE_GTK
#include <gtk/gtk.h>
#endif

namespace {

// OnCommand tests these two ids before it looks at any row.
constexpr int kOkId = 1;
constexpr int kCancelId = 2;
// The typing limit of an edit field, in characters.
constexpr int kFieldLimit = 199;

// A null charString reads as an empty string.
std::string Text(const charString& s) {
  const char* p = s;
  return p != nullptr ? std::string(p) : std::string();
}

wxString WxText(const charString& s) { return wxString::FromUTF8(Text(s)); }

std::vector<std::string> Entries(const ListBox_obj& list) {
  std::vector<std::string> out;
  for (size_t i = 0; i < list.entries.Count(); ++i) out.push_back(Text(list.entries[i]));
  return out;
}

unsigned char Component(double v) { return zavo::PlotComponent(v); }

// data is taken back even when the dialog is cancelled, so the custom colours the user edited are
// kept.
bool ShowColourDialog(wxWindow* parent, wxColourData& data) {
  wxColourDialog dialog(parent, &data);
  const bool confirmed = dialog.ShowModal() == wxID_OK;
  data = dialog.GetColourData();
  return confirmed;
}

// SetSmartColourChooser can replace this function.
SmartColourChooser colourChooser = ShowColourDialog;

// The lower-left 50 x 50 part of the image (all of a smaller one), upright
// whichever order its rows are stored in.
wxBitmap Thumbnail(const BitmapManager& image) {
  // Example: a 30x80 image gives w=30, h=50 and top=30, so its rows 30 to 79 fill output rows 0 to
  // 49 and columns 30 and up stay grey. A 20-high image lands in rows 30 to 49. A pixel that
  // GetPixel refuses also stays grey.
  const int w = std::min(50, image.Width());
  const int h = std::min(50, image.Height());
  wxImage out(50, 50);
  out.SetRGB(wxRect(0, 0, 50, 50), 0xc0, 0xc0, 0xc0);
  const int top = image.Height() - h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int r = 0, g = 0, b = 0;
      if (image.GetPixel(x, top + y, r, g, b)) out.SetRGB(x, 50 - h + y, r, g, b);
    }
  return wxBitmap(out);
}

bool SamePixels(const wxBitmap& a, const wxBitmap& b) {
  const wxImage x = a.ConvertToImage();
  const wxImage y = b.ConvertToImage();
  if (x.GetWidth() != y.GetWidth() || x.GetHeight() != y.GetHeight()) return false;
  // Three bytes per pixel (RGB). The sizes are checked first, so the two buffers are equally long.
  const std::size_t bytes = static_cast<std::size_t>(x.GetWidth()) * static_cast<std::size_t>(x.GetHeight()) * 3;
  return std::memcmp(x.GetData(), y.GetData(), bytes) == 0;
}

}  // namespace

wxColourData& SmartCustomColours() {
  // Built once for the whole run: slot 0 is (1,1,1), and slots 1 to 15 are greys 16*i, up to 240.
  static wxColourData data = [] {
    wxColourData d;
    d.SetCustomColour(0, wxColour(1, 1, 1));
    for (int i = 1; i < 16; ++i) d.SetCustomColour(i, wxColour(16 * i, 16 * i, 16 * i));
    return d;
  }();
  return data;
}

SmartDialog::SmartDialog(wxWindow* parent, const char* title, gcg_list& items, bool showCancel)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8(title != nullptr ? title : "")),
      items_(items),
      showCancel_(showCancel) {
  // The font is set before measuring, so the metrics match the controls that are created later.
  wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  font.SetPointSize(8);
  SetFont(font);
  ok_ = new wxButton(this, kOkId, "OK");
  cancel_ = new wxButton(this, kCancelId, "Cancel");
  SetEscapeId(kCancelId);
  SetAffirmativeId(kOkId);

  wxClientDC dc(this);
  dc.SetFont(font);
  wxCoord w = 0, h = 0, descent = 0, leading = 0;
  dc.GetTextExtent("Xg", &w, &h, &descent, &leading);
  SmartMetrics m;
  m.charHeight = h + leading;
  m.avgWidth = dc.GetCharWidth();
  // The layout's x and y are relative to display 0's client area; the origin is added when the
  // dialog is moved.
  const wxRect desk = wxDisplay(0u).GetClientArea();
  m.desktopWidth = desk.width;
  m.desktopHeight = desk.height;
  // The layout must exist before CreateControls, which reads its rows, and CreateControls must run
  // before RefillListsAndChecks, which walks controls_.
  layout_ = LayOutSmartDialog(SmartShapesOf(items_), m, showCancel_);

  CreateControls();
  ok_->SetSize(layout_.ok.x, layout_.ok.y, layout_.ok.w, layout_.ok.h);
  if (showCancel_) {
    cancel_->SetSize(layout_.cancel.x, layout_.cancel.y, layout_.cancel.w, layout_.cancel.h);
  } else {
    cancel_->Hide();
  }
  SetClientSize(layout_.width, layout_.height);
  Move(desk.x + layout_.x, desk.y + layout_.y);

  // Initial values: lists and check boxes from their items, scroll bars at
  // their positions; edit fields and swatches hold theirs from creation.
  RefillListsAndChecks();

  Bind(wxEVT_BUTTON, &SmartDialog::OnCommand, this);
  Bind(wxEVT_CHECKBOX, &SmartDialog::OnCommand, this);
  Bind(wxEVT_CHOICE, &SmartDialog::OnCommand, this);
  for (auto type : {wxEVT_SCROLL_TOP, wxEVT_SCROLL_BOTTOM, wxEVT_SCROLL_LINEUP, wxEVT_SCROLL_LINEDOWN,
                    wxEVT_SCROLL_PAGEUP, wxEVT_SCROLL_PAGEDOWN, wxEVT_SCROLL_THUMBTRACK,
                    wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_CHANGED})
    Bind(type, &SmartDialog::OnScroll, this);
  // Closing the window counts as Cancel, so Run answers 0.
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { EndModal(kCancelId); });
}

void SmartDialog::CreateControls() {
  size_t rowIndex = 0;
  size_t itemIndex = 0;
  for (gcg_obj& item : items_) {
    // The rows carry item indices and may skip items. Example: with rows for items 0 and 2, item 1
    // gets no Control.
    if (rowIndex >= layout_.rows.size() || layout_.rows[rowIndex].item != itemIndex) {
      ++itemIndex;
      continue;
    }
    const SmartRow& row = layout_.rows[rowIndex++];
    ++itemIndex;
    Control c;
    c.item = &item;
    c.row = &row;
    const int id = row.firstId;
    const wxString label = WxText(item.label);
    // The order of c.windows follows row.windows. The handlers rely on index 1 being the active
    // control and index 2 the colour swatch.
    auto place = [&](wxWindow* w, size_t k) {
      const SmartRect& r = row.windows[k];
      w->SetSize(r.x, r.y, r.w, r.h);
      c.windows.push_back(w);
    };
    switch (row.kind) {
      case SmartKind::Edit: {
        place(new wxStaticText(this, id, label), 0);
        auto* field = new wxTextCtrl(this, id + 1, WxText(static_cast<Edit_obj&>(item).text));
        // Typing is limited; a longer text given by the caller stays whole.
        field->SetMaxLength(std::max<unsigned long>(kFieldLimit, field->GetValue().length()));
        place(field, 1);
        break;
      }
      case SmartKind::Check:
        place(new wxStaticText(this, id, ""), 0);
        place(new wxCheckBox(this, id + 1, label), 1);
        break;
      case SmartKind::Button:
      case SmartKind::LogicalSet:
        place(new wxStaticText(this, id, ""), 0);
        place(new wxButton(this, id + 1, label), 1);
        break;
      case SmartKind::ListBox: {
        place(new wxStaticText(this, id, label), 0);
        auto* choice = new wxChoice(this, id + 1);
        // The choice is recorded without place because its height is overridden below.
        c.windows.push_back(choice);
        const SmartRect& r = row.windows[1];
        // A drop-down shows its list in a pop-up: one row high here.
        choice->SetSize(r.x, r.y, r.w, layout_.rowHeight);
        break;
      }
      case SmartKind::ScrollBar: {
        auto& s = static_cast<ScrollBar_obj&>(item);
        place(new wxStaticText(this, id, label), 0);
        auto* bar = new wxScrollBar(this, id + 1);
        // One position a step of the field's own units; thumb size 1, so
        // that the last position is reached; the arrow keys move one step,
        // the page keys ten.
        bar->SetScrollbar(SmartScrollPosition(s.from, s.to, s.value), 1, SmartScrollPositions(s.from, s.to) + 1, 10);
#ifdef ZAVO_HAVE_GTK
        // GTK's scroll bars take no focus of their own: without it the keys
        // could not step the value (a drag moves several steps a pixel).
        gtk_widget_set_can_focus(bar->GetHandle(), TRUE);
#endif
        bar->Bind(wxEVT_KEY_DOWN, [this, bar](wxKeyEvent& key) { StepScrollBar(bar, key); });
        place(bar, 1);
        // Ids id+2 and id+3 show the range ends.
        place(new wxStaticText(this, id + 2, SmartNumberText(s.from)), 2);
        place(new wxStaticText(this, id + 3, SmartNumberText(s.to)), 3);
        break;
      }
      case SmartKind::Color: {
        auto& col = static_cast<Color_obj&>(item);
        place(new wxStaticText(this, id, ""), 0);
        place(new wxButton(this, id + 1, label), 1);
        auto* swatch = new wxPanel(this, id + 2);
        swatch->SetBackgroundColour(wxColour(Component(col.r), Component(col.g), Component(col.b)));
        place(swatch, 2);
        break;
      }
      case SmartKind::Bitmap:
        place(new wxStaticText(this, id, label), 0);
        place(new wxStaticBitmap(this, id + 1, Thumbnail(static_cast<Bitmap_obj&>(item).image)), 1);
        break;
      case SmartKind::None:
        break;
    }
    // A None row still gets a Control with no windows. The handlers check the kind before they
    // index windows.
    controls_.push_back(std::move(c));
  }
}

void SmartDialog::RefillListsAndChecks() {
  for (Control& c : controls_) {
    if (c.row->kind == SmartKind::ListBox) {
      // The choice is cleared and refilled from the item every time, so entries an action changed
      // show up.
      auto& list = static_cast<ListBox_obj&>(*c.item);
      auto* choice = static_cast<wxChoice*>(c.windows[1]);
      choice->Clear();
      const std::vector<std::string> entries = Entries(list);
      for (const std::string& e : entries) choice->Append(wxString::FromUTF8(e));
      choice->SetSelection(SmartInitialChoice(entries, Text(list.selected)));
    } else if (c.row->kind == SmartKind::Check) {
      static_cast<wxCheckBox*>(c.windows[1])->SetValue(static_cast<Check_obj&>(*c.item).state != 0);
    }
  }
}

// Only edit and list texts are gathered here; the other kinds already wrote their items when they
// changed. An edit field keeps only its first line.
void SmartDialog::StoreValues() {
  for (Control& c : controls_) {
    if (c.row->kind == SmartKind::Edit) {
      const wxString v = static_cast<wxTextCtrl*>(c.windows[1])->GetValue();
      static_cast<Edit_obj&>(*c.item).text = v.BeforeFirst('\n').utf8_str().data();
    } else if (c.row->kind == SmartKind::ListBox) {
      static_cast<ListBox_obj&>(*c.item).selected =
          static_cast<wxChoice*>(c.windows[1])->GetStringSelection().utf8_str().data();
    }
  }
  RefillListsAndChecks();
}

// Pushes the item texts into the edit fields after an action. The limit is raised first so a
// longer text fits. ChangeValue sends no text event.
void SmartDialog::LoadValues() {
  for (Control& c : controls_) {
    if (c.row->kind == SmartKind::Edit) {
      auto* field = static_cast<wxTextCtrl*>(c.windows[1]);
      const wxString text = WxText(static_cast<Edit_obj&>(*c.item).text);
      field->SetMaxLength(std::max<unsigned long>(kFieldLimit, text.length()));
      field->ChangeValue(text);
    } else if (c.row->kind == SmartKind::ListBox) {
      static_cast<ListBox_obj&>(*c.item).selected =
          static_cast<wxChoice*>(c.windows[1])->GetStringSelection().utf8_str().data();
    }
  }
  RefillListsAndChecks();
}

// Only OK answers 1. Items changed at once, such as checks, scroll values and colours, keep their
// changes after Cancel.
int SmartDialog::Run() { return ShowModal() == kOkId ? 1 : 0; }

void SmartDialog::OnCommand(wxCommandEvent& event) {
  const int id = event.GetId();
  if (id == kOkId) {
    StoreValues();
    EndModal(kOkId);
    return;
  }
  if (id == kCancelId) {
    EndModal(kCancelId);
    return;
  }
  for (Control& c : controls_) {
    // A row is found by its firstId+1, the id of its windows[1].
    if (c.row->firstId + 1 != id) continue;
    switch (c.row->kind) {
      case SmartKind::Button:
        StoreValues();
        // Storing first lets the action see the current texts; loading afterwards shows what it
        // changed.
        if (auto& action = static_cast<Button_obj&>(*c.item).action) action(items_);
        LoadValues();
        RefreshPictures();
        Refresh();
        return;
      case SmartKind::Check:
        static_cast<Check_obj&>(*c.item).state = static_cast<wxCheckBox*>(c.windows[1])->GetValue() ? 1 : 0;
        return;
      case SmartKind::ListBox:
        // Other events carrying the choice's id are ignored.
        if (event.GetEventType() == wxEVT_CHOICE) {
          if (c.item->beforeChange) c.item->beforeChange(items_);
          static_cast<ListBox_obj&>(*c.item).selected =
              static_cast<wxChoice*>(c.windows[1])->GetStringSelection().utf8_str().data();
          if (c.item->afterChange) c.item->afterChange(items_);
          RefreshPictures();
        }
        return;
      case SmartKind::LogicalSet: {
        // The nested dialog edits the children list and has no Cancel button. Its answer is not
        // used.
        SmartDialog nested(this, c.item->label, static_cast<LogicalSet_obj&>(*c.item).children, false);
        nested.Run();
        RefreshPictures();
        Refresh();
        return;
      }
      case SmartKind::Color:
        ChooseColour(c);
        Refresh();
        return;
      default:
        break;  // edit fields and bitmaps are not served: the search goes on
    }
  }
  // Events that match no row go on to other handlers.
  event.Skip();
}

void SmartDialog::ChooseColour(Control& c) {
  auto& col = static_cast<Color_obj&>(*c.item);
  wxColourData data = SmartCustomColours();
  data.SetColour(wxColour(Component(col.r), Component(col.g), Component(col.b)));
  const bool confirmed = colourChooser(this, data);
  // The custom table keeps what the user changed for the rest of the run.
  for (int i = 0; i < 16; ++i) SmartCustomColours().SetCustomColour(i, data.GetCustomColour(i));
  if (!confirmed) return;
  const wxColour chosen = data.GetColour();
  // The 0 to 255 components are stored back as fractions, for example 128 as about 0.502.
  col.r = chosen.Red() / 255.0;
  col.g = chosen.Green() / 255.0;
  col.b = chosen.Blue() / 255.0;
  c.windows[2]->SetBackgroundColour(chosen);
}

void SmartDialog::OnScroll(wxScrollEvent& event) {
  for (Control& c : controls_) {
    // Scroll bars are matched by the window object rather than by id.
    if (c.row->kind != SmartKind::ScrollBar || c.windows[1] != event.GetEventObject()) continue;
    auto& s = static_cast<ScrollBar_obj&>(*c.item);
    if (s.beforeChange) s.beforeChange(items_);
    // The position is clamped into the field's range before it is turned into a value.
    const int p = std::clamp(static_cast<wxScrollBar*>(c.windows[1])->GetThumbPosition(), 0,
                             SmartScrollPositions(s.from, s.to));
    s.value = SmartScrollValue(s.from, s.to, p);
    // The label becomes the item's label followed by "(value)".
    static_cast<wxStaticText*>(c.windows[0])
        ->SetLabel(WxText(s.label) + "(" + SmartNumberText(s.value) + ")");
    if (s.afterChange) s.afterChange(items_);
    RefreshPictures();
  }
  event.Skip();
}

// Example: at position 5, PageDown asks for 15 (page size 10) and is clamped to the last position.
// Keys not listed are skipped so that other handlers still see them.
void SmartDialog::StepScrollBar(wxScrollBar* bar, wxKeyEvent& key) {
  const int now = bar->GetThumbPosition();
  const int last = bar->GetRange() - 1;
  int to = now;
  switch (key.GetKeyCode()) {
    case WXK_LEFT: case WXK_DOWN: case WXK_NUMPAD_LEFT: case WXK_NUMPAD_DOWN: to = now - 1; break;
    case WXK_RIGHT: case WXK_UP: case WXK_NUMPAD_RIGHT: case WXK_NUMPAD_UP: to = now + 1; break;
    case WXK_PAGEDOWN: case WXK_NUMPAD_PAGEDOWN: to = now + bar->GetPageSize(); break;
    case WXK_PAGEUP: case WXK_NUMPAD_PAGEUP: to = now - bar->GetPageSize(); break;
    case WXK_HOME: case WXK_NUMPAD_HOME: to = 0; break;
    case WXK_END: case WXK_NUMPAD_END: to = last; break;
    default: key.Skip(); return;
  }
  // max(last, 0) keeps the clamp valid when the range is 0.
  to = std::clamp(to, 0, std::max(last, 0));
  if (to == now) return;
  bar->SetThumbPosition(to);
  // Calling OnScroll directly sends a key step through the same path as a mouse scroll: the value,
  // the label, the callbacks and the pictures.
  wxScrollEvent moved(wxEVT_SCROLL_CHANGED, bar->GetId(), to, wxHORIZONTAL);
  moved.SetEventObject(bar);
  OnScroll(moved);
}

void SmartDialog::RefreshPictures() {
  for (Control& c : controls_) {
    if (c.row->kind != SmartKind::Bitmap) continue;
    auto* picture = static_cast<wxStaticBitmap*>(c.windows[1]);
    const wxBitmap now = Thumbnail(static_cast<Bitmap_obj&>(*c.item).image);
    // Only a picture whose pixels changed is painted again.
    if (picture->GetBitmap().IsOk() && SamePixels(picture->GetBitmap(), now)) continue;
    picture->SetBitmap(now);
    picture->Refresh();
    picture->Update();
  }
}

// A null chooser restores the wx colour dialog. The previous chooser is returned so a caller can
// put it back.
SmartColourChooser SetSmartColourChooser(SmartColourChooser chooser) {
  const SmartColourChooser old = colourChooser;
  colourChooser = chooser != nullptr ? chooser : ShowColourDialog;
  return old;
}

int WinDialog_obj::Show(const char* title, gcg_list& controls) {
  // Without a parent no dialog is shown, and the answer is 0.
  if (parent_ == nullptr) return 0;
  SmartDialog dialog(parent_, title, controls, true);
  return dialog.Run();
}
