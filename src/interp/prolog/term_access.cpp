/*
 * Reads terms through their variable bindings and prints them to a stream or a string. Deref
 * follows bound cells from frame to frame; WriteTerm and TermText temporarily change the system's
 * view mode, view frame and host, and restore them afterwards.
 */
#include "interp/prolog/term_access.h"

#include <locale>
#include <sstream>

#include "interp/prolog/definitions.h"
#include "interp/prolog/prolog_system.h"

zavo::FramedTerm zavo::Deref(PrologSystem& sys, pObj* t, int frame) {
  while (t != nullptr && t->Tag() == kTypeVar) {
    pDVar& c = sys.Cell(frame, static_cast<pVar*>(t)->index);
    if (c.term == nullptr) break;
    // A cell with at == -1 keeps the current frame; the loop stops at an unbound cell or at a term
    // that is no variable.
    if (c.at != -1) frame = sys.FrameOf(c);
    t = c.term;
  }
  return {t, frame};
}

const char* zavo::TermName(const pObj* t) {
  if (t == nullptr || !t->IsCallable()) return nullptr;
  const DFunc* def = static_cast<const FunctorBase*>(t)->def;
  return def != nullptr ? def->name.Text() : nullptr;
}

void zavo::WriteTerm(PrologSystem& sys, pObj* t, int frame, std::ostream& os) {
  int mode = sys.ViewMode;
  int view = sys.ViewFrame;
  // ViewMode 1 prints variables through their bindings, starting from `frame`.
  sys.ViewMode = 1;
  sys.ViewFrame = frame;
  sys.Emit(os, *t);
  sys.ViewMode = mode;
  sys.ViewFrame = view;
}

std::string zavo::TermText(PrologSystem& sys, pObj* t, int frame) {
  std::ostringstream text;
  text.imbue(std::locale::classic());
  // Without a host the routing writes to the given stream.
  PrologInterface* host = sys.host;
  sys.host = nullptr;
  try {
    WriteTerm(sys, t, frame, text);
  } catch (...) {
    // The host is put back on the exception path as well as after a normal return.
    sys.host = host;
    throw;
  }
  sys.host = host;
  return text.str();
}
