#include "editor/modules/group_module.h"

#include <functional>
#include <string>
#include <vector>

#include "editor/requests/graphic_editor.h"
#include "models/core/group.h"
#include "models/core/transf.h"

namespace {

// The group's members, borrowed for one call: they go back to the group
// however the call ends.
class BorrowedMembers {
public:
  explicit BorrowedMembers(GGroup& group) : group_(group) { group_.GetDescription(description_); }
  ~BorrowedMembers() { group_.SetDescription(description_); }
  BorrowedMembers(const BorrowedMembers&) = delete;
  BorrowedMembers& operator=(const BorrowedMembers&) = delete;

  DblList<CG_GraphicObject>* List() { return description_.children.get(); }

private:
  GGroup& group_;
  CG_GroupDescription description_;
};

// A member seen through its transf: the object itself, the transf's matrix
// (null without one) and the module of the object's keyword (null: none).
struct Member {
  CG_GraphicObject* inner = nullptr;
  const Transformation* own = nullptr;
  CG_ObjectEditorModule* module = nullptr;
};

Member SeeMember(CG_GraphicEditor& editor, CG_GraphicObject& object) {
  Member member;
  CG_GraphicObject* wrapper = nullptr;
  editor.FindObject(&object, member.inner, wrapper);
  if (member.inner == nullptr) return member;
  if (const auto* transf = dynamic_cast<const GTransf*>(wrapper)) member.own = &transf->Forward();
  if (member.inner->Keyword() != nullptr) member.module = editor.FindObjectModule(member.inner->Keyword());
  return member;
}

// Whether the module has a multi-object action of its own.
bool HasAction(CG_ObjectEditorModule& module, CG_GraphicEditor& editor) {
  return module.NewMOAStatus(editor) != nullptr;
}

const char* NameOf(const CG_GraphicObject& object) { return object.name.Text() != nullptr ? object.name.Text() : ""; }

// The action of the first member's module, fed with every member and then
// finished by `finish` (MOAName or MOARun); 0 when it cannot run. A first
// member that is a curve without an action of its own takes the polyline's
// (its sweep takes any curve), and so does every curve member whose module
// has no action: a NURBS or Bezier curve is swept by its polyline
// approximation. The names of the members that no action takes go to
// passedOver.
int RunGroupAction(CG_GraphicEditor& editor, CG_GraphicObject& object, const Transformation* wrapper,
                   std::vector<std::string>& passedOver,
                   const std::function<int(CG_ObjectEditorModule&, CG_MOAStatus&)>& finish) {
  auto* group = dynamic_cast<GGroup*>(&object);
  if (group == nullptr) return 0;
  BorrowedMembers members(*group);
  DblList<CG_GraphicObject>* list = members.List();
  if (list == nullptr || list->First() == nullptr) return 0;
  const Member head = SeeMember(editor, *list->First());
  CG_ObjectEditorModule* first = head.module;
  if (first == nullptr) return 0;
  std::unique_ptr<CG_MOAStatus> status = first->NewMOAStatus(editor);
  if (status == nullptr && head.inner->IsCurve() != 0) {
    first = editor.FindObjectModule("polyline");
    if (first != nullptr) status = first->NewMOAStatus(editor);
  }
  if (status == nullptr) return 0;

  for (CG_GraphicObject& entry : *list) {
    const Member member = SeeMember(editor, entry);
    CG_ObjectEditorModule* taker = member.module;
    if (taker != first && member.inner != nullptr && member.inner->IsCurve() != 0 &&
        (taker == nullptr || !HasAction(*taker, editor))) {
      taker = first;
    }
    if (taker != first) passedOver.emplace_back(NameOf(member.inner != nullptr ? *member.inner : entry));
    if (taker == nullptr) continue;
    Transformation placed;
    IdentityTransformation(placed);
    if (member.own != nullptr) placed = *member.own;
    // The member's own matrix acts first, then the group's place.
    if (wrapper != nullptr) ComposeTransformations(placed, *wrapper, placed);
    const bool hasMatrix = member.own != nullptr || wrapper != nullptr;
    if (taker->MOAAdd(editor, nullptr, member.inner, status.get(), hasMatrix ? &placed : nullptr) == nullptr) {
      return 0;
    }
  }
  return finish(*first, *status);
}

}  // namespace

std::unique_ptr<CG_GraphicObject> CG_GroupEditorModule::Create(CG_GraphicEditor&) { return nullptr; }

CG_GraphicObject* CG_GroupEditorModule::Modify(CG_GraphicEditor&, CG_GraphicObject&, int) { return nullptr; }

int CG_GroupEditorModule::SpecialNames(CG_GraphicEditor& editor, Seq<charString>& names, CG_GraphicObject& object) {
  names.SetSize(0);
  std::vector<std::string> passedOver;
  return RunGroupAction(editor, object, nullptr, passedOver, [&names](CG_ObjectEditorModule& module, CG_MOAStatus&) {
    return module.MOAName(names);
  });
}

int CG_GroupEditorModule::RunSpecial(CG_GraphicEditor& editor, int index, CG_GraphicObject*& object,
                                     const Transformation* wrapper) {
  if (object == nullptr) return 0;
  std::vector<std::string> passedOver;
  std::string command;
  const int done = RunGroupAction(editor, *object, wrapper, passedOver,
                                  [index, &command](CG_ObjectEditorModule& module, CG_MOAStatus& status) {
                                    Seq<charString> names;
                                    if (module.MOAName(names) != 0 && names.Count() > 0 && names[0].Text() != nullptr) {
                                      command = names[0].Text();
                                    }
                                    return module.MOARun(status, index);
                                  });
  // Members that the command did not take are named, once it has run.
  if (done != 0 && !passedOver.empty()) {
    std::string text = (command.empty() ? "The command" : command) + " left out what is not a curve: ";
    for (std::size_t i = 0; i < passedOver.size(); ++i) text += (i > 0 ? ", " : "") + passedOver[i];
    editor.Message(text.c_str());
  }
  return done;
}
