// The editing window's construction, destruction and the editor factory.

#include "win/edit_win.h"

#include <wx/statusbr.h>

#include "editor/requests/graphic_editor.h"
#include "win/wx_status_field.h"

namespace zavo {
namespace {

// The default factory when none has been set, or after SetEditorFactory is given null.
std::unique_ptr<BackToEditor> RealEditor(int test) { return CG_GraphicEditor::Create(test); }

EditorFactory& Factory() {
  // A function-local static exists on first use, whatever order the files' static initialisers run
  // in.
  static EditorFactory factory = RealEditor;
  return factory;
}

// The constructor sets this and the destructor clears it only if it still points at that window,
// so a later window replaces an earlier one.
EditWin* current = nullptr;

}  // namespace

EditorFactory SetEditorFactory(EditorFactory factory) {
  // The old factory is copied out before the assignment, so the caller can pass it back later to
  // restore it.
  EditorFactory old = Factory();
  Factory() = factory ? std::move(factory) : EditorFactory(RealEditor);
  return old;
}

// A field of the frame's status bar once the frame has given its bar,
// nothing before.
class EditWin::StatusGadget : public StatusField {
public:
  explicit StatusGadget(int field) : field_(field) {}
  void SetText(const char* text) override {
    // Before SetBar provides a bar, texts are dropped rather than kept, so nothing sent during
    // construction shows.
    if (shown_) shown_->SetText(text);
  }
  void Flush() override {
    if (shown_) shown_->Flush();
  }
  void SetBar(wxStatusBar* bar) {
    // The old field is released even when the new bar is null.
    shown_.reset();
    if (bar != nullptr) shown_ = std::make_unique<WxStatusField>(bar, field_);
  }

private:
  int field_;
  std::unique_ptr<WxStatusField> shown_;
};

EditWin* EditWin::Current() { return current; }

VirtualEditor* EditWin::CurrentEditor() { return current != nullptr ? &current->holder_ : nullptr; }

EditWin::EditWin(wxWindow* parent, int test)
    : wxScrolledCanvas(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                       wxCLIP_CHILDREN | wxWANTS_CHARS | wxHSCROLL | wxVSCROLL),
      holder_(Factory()(test)),
      statusGadget_(std::make_unique<StatusGadget>(0)),
      pointerGadget_(std::make_unique<StatusGadget>(WxStatusField::kLastField)),
      sink_(this, statusGadget_.get()) {
  for (auto& set : surfaces_) {
    set[0] = nullptr;
  }
  // Both sets of surfaces are built, so that either one can be handed to the editor at the
  // selection below.
  for (int i = 0; i < 4; ++i) {
    surfaces_[0][i] = std::make_unique<WinWireFrameImage>();
    surfaces_[1][i] = std::make_unique<WinWireFrameImage2>();
  }
  // The image is painted over the whole client area.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  // Set before the start-up requests, so CurrentEditor already answers while they run.
  current = this;

  BackToEditor& editor = *holder_;
  // Every interface is handed over before the first Send, since requests may call back through
  // them.
  editor.SetGraphicSystem(&sink_);
  editor.SetMultiEdit(&multiEdit_);
  editor.SetListShower(&listShower_);
  editor.SetWinSupp(&winSupp_);
  editor.SetDialog(&dialog_);
  editor.SetConsole(&console_);
  editor.SetFlyMenu(&flyMenu_);

  programDir_ = ProgramDirectory();
  const ShellDirectories dirs = ReadShellDirectories();
  Send(Request::SetModelPath, 0, dirs.modelDir.c_str());
  Send(Request::SetTexturePath, 0, dirs.textureDir.c_str());
  Send(Request::SetLibraryDirectory, 0, dirs.libraryDir.c_str());
  testDB_ = dirs.testDB;

  // Needs the editor, and the path requests already sent, to read and apply the stored settings.
  settings_ = ReadShellSettings(editor, programDir_, this);
  ApplyShellSettings(settings_, holder_, sink_);

  SetScrollRate(10, 10);
  SetVirtualSize(0, 0);
  layoutMode_ = kLayoutAll;
  busy_ = 0;

  multiEdit_.SetParent(this);
  listShower_.SetParent(this);
  winSupp_.SetEditWin(this);
  dialog_.SetParent(this);
  flyMenu_.SetOwner(this);
  console_.Bind(this);
  console_.SetRenderRunningTest([this] {
    // A goal typed while a render walks the scene could free what it uses.
    if (busy_ == 0) return false;
    // The bell tells the user the typed line was refused.
    wxBell();
    return true;
  });
  sink_.secondWindow = console_.Window();

  for (int set = 0; set < 2; ++set) {
    for (int i = 0; i < 4; ++i) {
      // The views are children of this window, so wxWidgets destroys them with it.
      ViewWinBase* view = set == 0 ? static_cast<ViewWinBase*>(new ViewWin(this, this, i))
                                   : static_cast<ViewWinBase*>(new ViewWin2(this, this, i));
      // The second set is never placed: it stays hidden.
      if (set == 1) view->Hide();
      view->active = 1;
      views_[set][i] = view;
      surfaces_[set][i]->SetWindow(view);
    }
  }
  // A non-zero testDB hands the editor the surfaces of set B instead of set A.
  const int set = testDB_ == 0 ? 0 : 1;
  for (int i = 0; i < 4; ++i) editor.SetView(i, surfaces_[set][i].get(), kViewTypes[i]);

  Send(Request::UpdateTitle, 0, dirs.libraryDir.c_str());
  AdjustScroller();
  // Prolog starts only after the views and every interface are wired.
  Send(Request::StartProlog);
  // Points into programDir_'s buffer, which stays valid while that string is left unchanged.
  editor.text = programDir_.c_str();

  Bind(wxEVT_SIZE, &EditWin::OnSize, this);
  Bind(wxEVT_PAINT, &EditWin::OnPaint, this);
  Bind(wxEVT_CHAR, &EditWin::OnChar, this);
  Bind(wxEVT_KEY_DOWN, &EditWin::OnKeyDown, this);
  Bind(wxEVT_MENU, &EditWin::OnMenu, this);
}

EditWin::~EditWin() {
  // The document goes first: it may still talk to the interfaces while it
  // is taken down, but never after.
  BackToEditor* editor = holder_.Get();
  if (editor != nullptr) {
    // The views are detached from the editor before the surfaces lose their windows, so the
    // document draws on neither afterwards.
    for (int i = 0; i < 4; ++i) editor->SetView(i, nullptr, 0);
  }
  for (auto& set : surfaces_) {
    for (auto& surface : set) {
      if (surface) surface->SetWindow(nullptr);
    }
  }
  // The document is destroyed here, while the interface members it holds pointers to are still
  // alive, since members are destroyed only after this body.
  holder_ = VirtualEditor(nullptr);
  if (current == this) current = nullptr;
}

StatusField* EditWin::Status() { return statusGadget_.get(); }

StatusField* EditWin::PointerField() { return pointerGadget_.get(); }

void EditWin::SetStatusBar(wxStatusBar* bar) {
  statusBar_ = bar;
  statusGadget_->SetBar(bar);
  pointerGadget_->SetBar(bar);
}

EDCommand EditWin::Send(Request code, int value, const char* text) {
  EDCommand command;
  command.code = static_cast<int>(code);
  command.text = text;
  command.value = value;
  // Without a document the record comes back exactly as it was sent, with no answers filled in.
  if (holder_.Get() != nullptr) holder_->Command(command);
  return command;
}

std::optional<EDCommand> EditWin::SendEvent(Request code, int value) {
  // nullopt lets the caller tell a request ignored while busy from one that was sent.
  if (busy_ != 0) return std::nullopt;
  return Send(code, value);
}

void EditWin::WriteSettings() {
  if (holder_.Get() != nullptr) WriteShellSettings(*holder_, settings_);
}

void EditWin::CmInterfaceOptions() {
  if (busy_ != 0 || holder_.Get() == nullptr) return;
  // Only a non-zero answer from the options dialog re-applies the settings to the document and the
  // render sink.
  if (RunInterfaceOptions(dialog_, *holder_, settings_) != 0) {
    ApplyShellSettings(settings_, holder_, sink_);
  }
}

}  // namespace zavo
