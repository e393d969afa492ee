/*
 * Describes the main menu as a tree of MenuNode values and derives the rest from it: the wxWidgets
 * menu bar, the sorted table of the editing window's commands, the status-bar hints and the
 * shortcut text shown beside items. MainMenu builds the tree for either menu number, and the full
 * menu adds items and uses wider tab spacing. MenuCommands collects the command records of the
 * full tree once and sorts them by id, so FindMenuCommand can use a binary search. Shortcuts are
 * only shown in the labels; keys act solely through the frame's accelerator table, built from
 * AcceleratorTable100.
 */
#include "win/menus.h"

#include <algorithm>
#include <cctype>

#include <wx/accel.h>
#include <wx/menu.h>

#ifdef ZAVO_HAVE_GTK
#include <gtk/gtk.h>
#endif

namespace zavo {
namespace {

using A = MenuAction;

// Passed as Req's whileBusy argument, so call sites show by name which commands are served while
// busy.
constexpr bool kWhileBusy = true;

// A command of the application or the frame: the item carries no command of
// the editing window.
MenuNode Item(const std::string& label, int id) { return MenuNode{label, id, std::nullopt, {}}; }
// A command of the editing window that sends its request.
MenuNode Req(const std::string& label, int id, Request request, bool whileBusy = false) {
  // The record's id is the item's id, its value is 0, and whileBusy becomes busyExempt.
  return MenuNode{label, id, MenuCommand{id, A::Request, request, 0, whileBusy}, {}};
}
// A command of the editing window that does more than (or other than) send a request.
MenuNode Own(const std::string& label, int id, MenuAction action, Request request = {}, int value = 0) {
  // busyExempt is always false for these items, so none of them is served while an image renders.
  return MenuNode{label, id, MenuCommand{id, action, request, value, false}, {}};
}
// An id of 0 is what makes Fill treat a node as a submenu rather than an item.
MenuNode Popup(const char* label, std::vector<MenuNode> children) {
  return MenuNode{label, 0, std::nullopt, std::move(children)};
}

// A menu item that never turns the shortcut text of its label into a key
// binding: the frame's accelerator table is the only one that acts.
class TextOnlyItem : public wxMenuItem {
public:
  // MenuHint(id) becomes the item's help string, which the frame shows in status pane 0.
  TextOnlyItem(wxMenu* parent, int id, const wxString& label)
      : wxMenuItem(parent, id, label, MenuHint(id)) {}
  // Returning null keeps wx from making a key binding out of the label's shortcut text.
  wxAcceleratorEntry* GetAccel() const override { return nullptr; }
  // Appending the item drops the shortcut text that no binding backs: put
  // the label back as written.
  void KeepLabel(const wxString& label) { m_text = label; }
};

#ifdef ZAVO_HAVE_GTK
// The GDK key of a wx key code; 0 for one the menus do not use.
guint GdkKey(int keyCode) {
  // F keys map by offset: WXK_F5 gives GDK_KEY_F1 + 4. This relies on both key ranges being
  // consecutive.
  if (keyCode >= WXK_F1 && keyCode <= WXK_F24) return GDK_KEY_F1 + static_cast<guint>(keyCode - WXK_F1);
  switch (keyCode) {
    case WXK_DELETE: return GDK_KEY_Delete;
    case WXK_INSERT: return GDK_KEY_Insert;
    case WXK_BACK: return GDK_KEY_BackSpace;
    default: break;
  }
  // Letters and digits map to their lower-case key value. Any other code gives 0, and ShowShortcut
  // then shows nothing.
  if (keyCode > 0 && keyCode < 128 && std::isalnum(keyCode)) {
    return gdk_unicode_to_keyval(static_cast<guint32>(std::tolower(keyCode)));
  }
  return 0;
}
#endif

// The item's accelerator label shows the shortcut without binding the key
// (GTK's menus show only what is bound, unless told so).
void ShowShortcut(wxMenuItem& item, const std::string& label) {
  const std::string text = ShortcutText(label);
  if (text.empty()) return;
  wxAcceleratorEntry entry;
  // The text is parsed with wx's tab syntax, as in a label. Text that cannot be parsed is not
  // shown.
  if (!entry.FromString("\t" + wxString::FromUTF8(text))) return;
#ifdef ZAVO_HAVE_GTK
  GtkWidget* widget = item.GetMenuItem();
  // The label is set only when the GTK item holds an accelerator label. Otherwise the label is
  // left untouched.
  if (widget == nullptr || !GTK_IS_BIN(widget)) return;
  GtkWidget* child = gtk_bin_get_child(GTK_BIN(widget));
  if (child == nullptr || !GTK_IS_ACCEL_LABEL(child)) return;
  const guint key = GdkKey(entry.GetKeyCode());
  if (key == 0) return;
  int modifiers = 0;
  // Alt maps to GDK's MOD1 mask; Ctrl and Shift map to their own masks.
  if ((entry.GetFlags() & wxACCEL_ALT) != 0) modifiers |= GDK_MOD1_MASK;
  if ((entry.GetFlags() & wxACCEL_CTRL) != 0) modifiers |= GDK_CONTROL_MASK;
  if ((entry.GetFlags() & wxACCEL_SHIFT) != 0) modifiers |= GDK_SHIFT_MASK;
  gtk_accel_label_set_accel(GTK_ACCEL_LABEL(child), key, static_cast<GdkModifierType>(modifiers));
#else
  (void)item;
#endif
}

// Recursive. A node with a non-zero id becomes an item, and a node with id 0 becomes a submenu
// filled from its children.
void Fill(wxMenu& menu, const std::vector<MenuNode>& nodes) {
  for (const MenuNode& node : nodes) {
    const wxString label = wxString::FromUTF8(node.label);
    if (node.id != 0) {
      auto* item = new TextOnlyItem(&menu, node.id, label);
      menu.Append(item);
      // Runs after Append, which has already trimmed the label's shortcut text.
      item->KeepLabel(label);
      ShowShortcut(*item, node.label);
      continue;
    }
    auto* sub = new wxMenu;
    Fill(*sub, node.children);
    menu.AppendSubMenu(sub, label);
  }
}

}  // namespace

// Only kFullMenu counts as full, and any other number gives the reduced menu.
std::vector<MenuNode> MainMenu(int menu) {
  const bool full = menu == kFullMenu;
  // The "&Command" items carry two tabs before the shortcut in the full menu.
  const std::string tab = full ? "\t\t" : "\t";
  using Id = MenuId;
  using R = Request;

  // The File items carry no command record: Command sends these ids to AppCommands or to the frame
  // itself.
  std::vector<MenuNode> file{Item("&New", Id::New), Item("&Open...", Id::Open), Item("&Close", Id::Close),
                             Item("&Save", Id::Save), Item("Save &As...", Id::SaveAs)};
  if (full) {
    file.push_back(Item("Print Pre&view...", Id::PrintPreview));
    file.push_back(Item("&Print...", Id::Print));
    file.push_back(Item("P&rint Setup...", Id::PrintSetup));
  }
  // Alt+F4 is shown in the label but is not in the accelerator table.
  file.push_back(Item("E&xit\tAlt+F4", Id::Exit));

  std::vector<MenuNode> edit;
  if (full) {
    // Only the full menu has these items. Their shortcuts are in the accelerator table and lead to
    // NotActive.
    edit = {Own("&Undo\tAlt+BkSp", Id::Undo, A::NotActive),   Own("Cu&t\tShift+Del", Id::Cut, A::NotActive),
            Own("&Copy\tCtrl+Ins", Id::Copy, A::NotActive),   Own("&Paste\tShift+Ins", Id::Paste, A::NotActive),
            Own("&Delete\tDel", Id::Delete, A::NotActive),    Own("Clear &All\tCtrl+Del", Id::ClearAll, A::NotActive)};
  }
  edit.push_back(Req("D&uplicate", Id::Duplicate, R::Duplicate));
  edit.push_back(Req("&Param", Id::EditParam, R::RenderParamDialog));
  edit.push_back(Popup("&Object", {Req("&Create", Id::ObjectCreate, R::NewObject),
                                   Req("&Modify", Id::ObjectModify, R::ModifyObject),
                                   Req("&Delete", Id::ObjectDelete, R::DeleteObject),
                                   Req("&Rotate", Id::ObjectRotate, R::RotateObject),
                                   Req("&Traslate", Id::ObjectTranslate, R::TranslateObject),
                                   Req("&Scale", Id::ObjectScale, R::ScaleObject),
                                   Req("M&odify Comm", Id::ObjectModifyCommon, R::ModifyCommonData),
                                   Req("S&pecial", Id::ObjectSpecial, R::SpecialObjectCommand),
                                   Req("&Extra info", Id::ObjectExtraInfo, R::ExtraInfo)}));
  if (full) {
    edit.push_back(Popup("&Lamp", {Req("&Create", Id::LampCreate, R::NewLamp),
                                   Req("&Modify", Id::LampModify, R::ModifyLamp),
                                   Req("&Delete", Id::LampDelete, R::DeleteLamp),
                                   Req("&Rotate", Id::LampRotate, R::RotateLamp),
                                   Req("&Traslate", Id::LampTranslate, R::TranslateLamp),
                                   Req("&Scale", Id::LampScale, R::ScaleLamp),
                                   Req("M&odify Comm", Id::LampModifyCommon, R::LampCommonData),
                                   Req("S&pecial", Id::LampSpecial, R::LampSpecificMenu)}));
  }
  edit.push_back(Popup("&Material", {Req("&Create", Id::MaterialCreate, R::NewMaterial),
                                     Req("&Modify", Id::MaterialModify, R::ChangeMaterial),
                                     Req("&Delete", Id::MaterialDelete, R::DeleteMaterial)}));
  edit.push_back(Popup("&Texture", {Req("&Create", Id::TextureCreate, R::SelectTexture),
                                    Req("&Delete", Id::TextureDelete, R::DeleteTexture)}));
  edit.push_back(Popup("&Mapping", {Req("&Create", Id::MappingCreate, R::SelectMappingType),
                                    Req("&Get from ...", Id::MappingGetFrom, R::ModifyMapping),
                                    Req("&Delete", Id::MappingDelete, R::DropMapping),
                                    Req("&Show", Id::MappingShow, R::BeginMappingEdit),
                                    Req("&Hide", Id::MappingHide, R::EndMappingEdit)}));
  if (full) {
    edit.push_back(Popup("&View", {Req("&General ...", Id::ViewGeneral, R::EditViewGeneral),
                                   Req("&PRP", Id::ViewPRP, R::EditPRP), Req("&VRP", Id::ViewVRP, R::EditVRP),
                                   Req("V&UP", Id::ViewVUP, R::EditVUP), Req("V&PN", Id::ViewVPN, R::EditVPN),
                                   Req("&Window", Id::ViewWindow, R::EditWindow)}));
  }

  // In the full menu these labels carry two tabs, as in "Zoom &in\t\ti". ShortcutText skips every
  // tab, so both menus show "i".
  const std::vector<MenuNode> command{
      Req("R&Draw 3D\tF5", Id::RedrawParallelViews, R::RedrawParallelViews),
      Req("R&Preview" + tab + "F9", Id::RedrawPreviewViews, R::RedrawPreviewViews),
      Req("Zoom &in" + tab + "i", Id::ZoomIn, R::ZoomIn),
      Req("Zoom &out" + tab + "o", Id::ZoomOut, R::ZoomOut),
      Req("&Center" + tab + "c", Id::NewCenter, R::NewCenterMode),
      Req("Axis " + tab + "F12", Id::ToggleAxes, R::ToggleAxes),
      // Served while an image is being rendered, as Prolog is.
      Req("Object editing\tF11", Id::ToggleObjectEditing, R::ToggleObjectEditing, kWhileBusy),
      Req("&Find Object", Id::FindObject, R::FitViewToObject, kWhileBusy)};

  std::vector<MenuNode> insert{Item("File &QZ", Id::InsertScene), Item("File &DXF", Id::InsertDxf),
                               Item("File R&AW", Id::InsertRaw)};
  // WRL exists only in the full menu, and it only beeps.
  if (full) insert.push_back(Own("File W&RL", Id::InsertWrl, A::Beep));
  insert.push_back(Req("&Text", Id::InsertText, R::TextTo3D));
  // The library dialogs change the scene: served only while no render runs.
  insert.push_back(Popup("&Library", {Req("&Material", Id::LibraryMaterial, R::MaterialLibrary),
                                      Req("&Param", Id::LibraryParam, R::ParamLibrary),
                                      Req("&Field", Id::LibraryField, R::FieldLibrary)}));

  std::vector<MenuNode> help{Item("&Contents", Id::HelpContents)};
  if (full) help.push_back(Item("&Using help", Id::UsingHelp));
  help.push_back(Item("&About...", Id::About));

  // Top-level titles in menu-bar order. Each title's children fill one menu of the bar.
  return {
      Popup("&File", std::move(file)),
      Popup("&Edit", std::move(edit)),
      Popup("&Command", command),
      Popup("&Insert", std::move(insert)),
      Popup("&Action", {Req("&Prolog", Id::Prolog, R::OpenPrologConsole, kWhileBusy),
                        Own("&Create image", Id::CreateImage, A::RenderImage),
                        Own("C&reate all frames", Id::CreateAllFrames, A::RenderAllFrames)}),
      Popup("A&nimate", {Req("&Go to frame ...", Id::GoToFrame, R::SetFrame),
                         Req("&NFrame", Id::FrameCount, R::AnimationOptions),
                         Req("&End", Id::EndAnimation, R::ResetFrame)}),
      Popup("&Layer", {Req("&Create", Id::LayerCreate, R::CreateLayer),
                       Req("&Delete", Id::LayerDelete, R::DeleteLayer),
                       Req("&Add to ...", Id::LayerAddTo, R::AddToLayer),
                       Req("&Remove from ...", Id::LayerRemoveFrom, R::RemoveFromLayer),
                       Req("&Group", Id::LayerGroup, R::GroupFromLayer),
                       Req("&Select", Id::LayerSelect, R::ChooseLayer),
                       Req("&Open Group...", Id::LayerOpenGroup, R::LayerFromGroup)}),
      Popup("&Option", {Own("&General ...", Id::GeneralOptions, A::OptionsDialog, R::OptionsDialog),
                        Own("&Interface ...", Id::InterfaceOptions, A::InterfaceOptions)}),
      Popup("&Window", {Own("&Top view", Id::TopView, A::RequestThenSingle, R::SetSingleView, 0),
                        Own("&Front view", Id::FrontView, A::RequestThenSingle, R::SetSingleView, 1),
                        Own("&Side view", Id::SideView, A::RequestThenSingle, R::SetSingleView, 2),
                        Own("&Preview view", Id::PreviewView, A::RequestThenSingle, R::SetSingleView, -1),
                        Own("&Single window", Id::SingleWindow, A::LayoutSingle),
                        Own("&All windows", Id::AllWindows, A::LayoutAll),
                        Own("S&how image", Id::ShowImage, A::LayoutImage)}),
      Popup("&Help", std::move(help)),
  };
}

namespace {

// Depth first: a submenu has no command of its own, but its children are still searched.
void CollectCommands(const std::vector<MenuNode>& nodes, std::vector<MenuCommand>& out) {
  for (const MenuNode& node : nodes) {
    if (node.command) out.push_back(*node.command);
    CollectCommands(node.children, out);
  }
}

}  // namespace

const std::vector<MenuCommand>& MenuCommands() {
  // Built from the full menu, so FindMenuCommand also finds ids that the reduced menu does not
  // show.
  static const std::vector<MenuCommand> commands = [] {
    std::vector<MenuCommand> c;
    CollectCommands(MainMenu(kFullMenu), c);
    // Sorted by id for the binary search in FindMenuCommand.
    std::sort(c.begin(), c.end(), [](const MenuCommand& a, const MenuCommand& b) { return a.id < b.id; });
    return c;
  }();
  return commands;
}

std::optional<MenuCommand> FindMenuCommand(int id) {
  const std::vector<MenuCommand>& c = MenuCommands();
  // lower_bound returns the first record whose id is not below the one sought. The id check after
  // it rejects ids that are absent.
  auto it = std::lower_bound(c.begin(), c.end(), id, [](const MenuCommand& m, int v) { return m.id < v; });
  if (it == c.end() || it->id != id) return std::nullopt;
  return *it;
}

std::string ShortcutText(const std::string& label) {
  // Examples: "E&xit\tAlt+F4" gives "Alt+F4", "&Undo\tAlt+BkSp" gives "Alt+Back", and a label
  // without a tab, or ending in tabs, gives "".
  const std::size_t tab = label.find('\t');
  if (tab == std::string::npos) return {};
  const std::size_t start = label.find_first_not_of('\t', tab);
  if (start == std::string::npos) return {};
  std::string text = label.substr(start);
  // The one key name of the menus that wx spells otherwise.
  if (const std::size_t at = text.find("BkSp"); at != std::string::npos) text.replace(at, 4, "Back");
  return text;
}

// Only four ids have hints. Every other id gets an empty string, so the status bar shows no text
// for it.
const char* MenuHint(int id) {
  switch (id) {
    case MenuId::New: return "Creates a new window";
    case MenuId::Open: return "Opens a window";
    case MenuId::Save: return "Saves this document";
    case MenuId::Print: return "Print this document";
    default: return "";
  }
}

wxMenuBar* BuildMenuBar(int menu) {
  auto* bar = new wxMenuBar;
  // Only each top-level node's label and children are used, and the node's own id is not.
  for (const MenuNode& popup : MainMenu(menu)) {
    auto* sub = new wxMenu;
    Fill(*sub, popup.children);
    bar->Append(sub, wxString::FromUTF8(popup.label));
  }
  return bar;
}

const std::vector<AcceleratorEntry>& AcceleratorTable100() {
  static const std::vector<AcceleratorEntry> table{
      {wxACCEL_SHIFT, WXK_DELETE, MenuId::Cut},
      {wxACCEL_CTRL, WXK_INSERT, MenuId::Copy},
      {wxACCEL_SHIFT, WXK_INSERT, MenuId::Paste},
      {wxACCEL_CTRL, WXK_DELETE, MenuId::ClearAll},
      {wxACCEL_ALT, WXK_BACK, MenuId::Undo},
      {wxACCEL_NORMAL, WXK_F3, MenuId::FindNext},
      {wxACCEL_NORMAL, WXK_F5, MenuId::RedrawParallelViews},
      {wxACCEL_NORMAL, WXK_F9, MenuId::RedrawPreviewViews},
      {wxACCEL_NORMAL, 'C', MenuId::NewCenter},
      {wxACCEL_NORMAL, 'I', MenuId::ZoomIn},
      {wxACCEL_NORMAL, 'O', MenuId::ZoomOut},
      {wxACCEL_NORMAL, WXK_F12, MenuId::ToggleAxes},
      {wxACCEL_NORMAL, WXK_F11, MenuId::ToggleObjectEditing},
  };
  return table;
}

wxAcceleratorTable MakeAcceleratorTable() {
  std::vector<wxAcceleratorEntry> entries;
  for (const AcceleratorEntry& e : AcceleratorTable100()) {
    entries.emplace_back(e.flags, e.keyCode, e.command);
  }
  // The array is built from every entry of AcceleratorTable100, in table order.
  return wxAcceleratorTable(static_cast<int>(entries.size()), entries.data());
}

}  // namespace zavo
