// The resolution engine: depth first, left to right, clauses in stored order,
// with cut, deterministic built-in predicates and goals held in variables.
//
// While the debug flag is on, frames stay on the stack when their goals
// succeed: a finished frame is the choice point of the goal that made it, and
// popping it gives the calling frame back that goal with the clause after the
// one it used. The cut pushes a marker whose parent is the frame of the clause
// that holds the cut; backtracking onto a marker pops that frame and
// everything above it, so neither the clause's alternatives nor the choice
// points made since the clause began are tried again. Traces show every frame.
//
// Otherwise the search keeps only the frames that backtracking can reach
// again and those still at work, and gets the same answers:
// - a frame whose goal has clauses left to try (those of its name and arity
//   whose first arguments do not clash with the goal's) is a choice point;
//   backtracking goes straight to the newest, past frames that would only
//   fail again;
// - a finished frame with no choice point above it goes at once;
// - a frame whose last goal calls a clause that leaves no choice point gives
//   its place to the callee (last-call frame reuse), so a loop runs in a
//   constant number of frames;
// - a cut removes the choice points made since its clause began, and the
//   frames above the clause with them, at once;
// - the trail keeps only the bindings of cells older than the newest choice
//   point, the only ones backtracking has to undo.
// Frames keep the numbers they would have on the stack that keeps them all,
// so unbound variables print the same. The environment of binding cells of
// a frame that ends for good goes with it, unless a binding elsewhere
// refers to it: bindings that only pass a value on are made to refer to the
// value (env_retire.cpp), and what is still referred to stays as data until
// nothing reaches it (env_store.h, env_collect.cpp).
//
// A frame's goal is read in its `goalTermFrame`: its own environment for a
// clause frame, the environment of the bound term for a frame made for a
// variable goal.

#include <cstring>
#include <limits>
#include <ostream>

#include "foundation/runtime_error_box.h"
#include "interp/prolog/clause_search.h"
#include "interp/prolog/prolog_system.h"
#include "interp/prolog/term_access.h"

namespace {

bool IsCutGoal(const pObj* goal) {
  if (goal->Tag() != zavo::kTypeAtom) return false;
  const DFunc* def = static_cast<const Atom*>(goal)->def;
  return def != nullptr && def->cut;
}

// Puts the registers back when the scope ends.
class Registers {
public:
  explicit Registers(PrologSystem& sys)
      : sys_(sys), left_(sys.LeftPos), mode_(sys.ViewMode), frame_(sys.ViewFrame) {}
  ~Registers() {
    sys_.LeftPos = left_;
    sys_.ViewMode = mode_;
    sys_.ViewFrame = frame_;
  }
  Registers(const Registers&) = delete;
  Registers& operator=(const Registers&) = delete;

private:
  PrologSystem& sys_;
  int left_;
  int mode_;
  int frame_;
};

// Marks a search in progress.
class Solving {
public:
  explicit Solving(bool& flag) : flag_(flag) { flag_ = true; }
  ~Solving() { flag_ = false; }
  Solving(const Solving&) = delete;
  Solving& operator=(const Solving&) = delete;

private:
  bool& flag_;
};

}  // namespace

void PrologSystem::ToHost(const std::string& text) {
  if (host != nullptr) {
    host->Output(text);
  } else {
    Emit(*out, text);
  }
}

void PrologSystem::Report(const std::string& text) {
  *log << text;
  log->flush();
  if (host != nullptr) {
    host->Report(text);
  } else {
    Emit(*out, text);
  }
}

bool PrologSystem::IsConjunction(const pObj* goal) const {
  if (goal == nullptr || goal->Tag() != zavo::kTypeFunctor) return false;
  auto* f = static_cast<const Functor*>(goal);
  return f->def == conjunction_ && f->Arity() == 2;
}

int PrologSystem::GoalFrame(const ValueStackItem& f) const {
  // A term owned by a cell (frame -1) has no variables: any frame reads it.
  return f.goalTermFrame >= 0 ? f.goalTermFrame : f.env;
}

std::int64_t PrologSystem::NumberAt(int index) {
  return index >= 0 && index < stack.Count() ? stack.Get(index).number : index;
}

void PrologSystem::SetStackLimits(int trailLimit, int frameLimit) {
  trail.SetLimit(zavo::WholeBlocks(trailLimit));
  envs.SetLimit(zavo::WholeBlocks(frameLimit));
}

void PrologSystem::SetTrailBoundary() {
  if (!thrifty_) {
    trailBelow_ = std::numeric_limits<std::int64_t>::max();
    return;
  }
  int choice = stack.LastChoice();
  trailBelow_ = choice >= 0 ? stack.Get(choice).number : 0;
}

void PrologSystem::TidyTrail() {
  if (!thrifty_) return;
  int choice = stack.LastChoice();
  int from = choice >= 0 ? stack.Get(choice).trailMark : 0;
  // The marks of the frames above the choice point follow their entries.
  // Marks do not fall from a frame to the one above it: only the frames
  // from the first whose mark lies above `from` change.
  int frame = stack.Count();
  while (frame > choice + 1 && stack.Get(frame - 1).trailMark > from) --frame;
  int kept = from;
  int at = from;
  trail.Tidy(from, [&](pDVar* cell) {
    while (frame < stack.Count() && stack.Get(frame).trailMark <= at) {
      stack.Get(frame++).trailMark = kept;
    }
    ++at;
    bool keep = zavo::EnvStore::OfCell(cell)->number < trailBelow_;
    if (keep) ++kept;
    return keep;
  });
  for (int top = stack.Count() - 1; top >= frame && stack.Get(top).trailMark > kept; --top) {
    stack.Get(top).trailMark = kept;
  }
}

void PrologSystem::FollowDebugFlag() {
  bool thrifty = debug == 0;
  if (thrifty == thrifty_) return;
  thrifty_ = thrifty;
  SetTrailBoundary();
  TidyTrail();
}

void PrologSystem::ResetSearch() {
  // Everything goes: the bindings the trail holds are undone, the frames
  // forgotten and every environment given back at once.
  trail.Resume(0);
  stack.Clear();
  remembered_.clear();
  envs.FreeAll();
  stack.ResetNumbers();
  thrifty_ = false;
  SetTrailBoundary();
}

int PrologSystem::BindOnFullTrail(pDVar&, pObj* t, int frame) {
  if (frame == -1) zavo::DeleteOwned(t);
  throw zavo::xPrologOverflow{};
}

int PrologSystem::BindCell(pDVar& cell, pObj* t, int frame) {
  if (cell.term != nullptr) [[unlikely]] pDVar::BoundTwice();
  // The cell's environment is looked up only when the binding needs it.
  const bool all = trailBelow_ == std::numeric_limits<std::int64_t>::max();
  if (all || (trailBelow_ > 0 && zavo::EnvStore::OfCell(&cell)->number < trailBelow_)) {
    if (!trail.TryPush(&cell)) [[unlikely]] return BindOnFullTrail(cell, t, frame);
  }
  zavo::Env* const home = zavo::EnvStore::OfCell(&cell);
  bool counted = frame >= 0 && !zavo::Ground(t) && home->id != frame;
  if (counted) NoteHold(cell, home, envs.At(frame), t);
  if (frame == -1) envs.NoteOwner(zavo::EnvStore::OfCell(&cell));
  cell.term = t;
  cell.at = envs.AtOfId(frame);
  cell.counted = counted;
  return 1;
}

void PrologSystem::TraceTerm(pObj* t, int frame) {
  Registers keep(*this);
  ViewMode = 1;
  ViewFrame = frame;
  Emit(*log, *t);
}

void PrologSystem::Solve(Rule* query) {
  if (solving_) RuntimeErrorBox("PrologSystem::Solve");
  Solving running(solving_);
  Poll();
  succeeded_ = 0;
  ResetSearch();
  PurgeRemoved();
  if (query == nullptr) return;
  query_ = query;
  envs.ResetPeak();
  trail.ResetPeak();
  try {
    current_ = stack.Add(*this, query);
    RightPos = stack.Get(current_).env;
    FollowDebugFlag();
    if (debug) [[unlikely]] stack.Dump(*this, *log);
    bool ended = false;
    for (;;) {
      if (host != nullptr && host->Poll() != 0) break;
      // (One test for both: the flag on, or just turned off.)
      if ((debug | static_cast<int>(!thrifty_)) != 0) [[unlikely]] {
        if ((debug == 0) != thrifty_) FollowDebugFlag();
        if (debug) *log << "Forward to " << NumberAt(current_) << "\n";
      }
      int rc = Forward(current_);
      if (rc == 0) continue;
      if (rc == 1) {
        if (stack.Get(current_).parent != -1) {
          Return(current_);
          continue;
        }
        if (debug) [[unlikely]] {
          *log << "successo\n";
          stack.Dump(*this, *log);
        }
        succeeded_ = 1;
        PrintSolution();
      }
      if (!Backtrack()) {
        ended = true;
        break;
      }
    }
    // A search that ran out of choice points leaves nothing behind; a break
    // leaves its frames until the next search.
    if (ended) ResetSearch();
  } catch (const zavo::xPrologOverflow&) {
    Emit(*out, "Prolog stack overflow\n");
    ResetSearch();
    succeeded_ = 0;
  }
  PurgeRemoved();
  query_ = nullptr;
}

void PrologSystem::Return(int frame) {
  ValueStackItem& f = stack.Get(frame);
  int parent = f.parent;
  ValueStackItem& p = stack.Get(parent);
  if (IsConjunction(f.saved.goal)) {
    p.goal = static_cast<Functor*>(f.saved.goal)->args[1];
    p.ruleCursor = rules.First();
  } else {
    p.goal = nullptr;
  }
  p.step = 0;
  // Nothing can come back to a finished frame without a choice point above.
  if (thrifty_ && frame == stack.Count() - 1 && frame > stack.LastChoice()) RetireTop();
  current_ = parent;
}

void PrologSystem::LastCall(int frame) {
  // The callee is the top frame, right above the caller, and neither is a
  // choice point, nor is anything between them: no backtracking can come
  // back to the caller, which has nothing left to prove. The callee takes
  // its place and returns where it would have returned.
  const int callee = current_;
  if (callee != frame + 1 || callee != stack.Count() - 1 || stack.LastChoice() >= frame) return;
  ValueStackItem& f = stack.Get(frame);
  if (f.parent == -1) return;
  ValueStackItem& c = stack.Get(callee);
  c.parent = f.parent;
  c.saved = f.saved;
  c.trailMark = f.trailMark;
  // What the caller holds, read before the callee takes its place.
  const int heldGoalEnv = f.heldGoalEnv;
  zavo::Env* const env = f.environment;
  const int remembered = f.remembered;
  stack.MoveTopOver(frame);
  ValueStackItem& moved = stack.Get(frame);
  if (heldGoalEnv >= 0) envs.Drop(heldGoalEnv);
  moved.remembered = Retire(env, remembered, moved.env);
  current_ = frame;
}

void PrologSystem::RetireTop() {
  const ValueStackItem& f = stack.TakeTop();
  if (f.heldGoalEnv >= 0) envs.Drop(f.heldGoalEnv);
  Retire(f.environment, f.remembered, -1);
}

bool PrologSystem::Backtrack() {
  if (stack.Count() == 0) return false;
  if (thrifty_) {
    // Straight to the newest choice point: the frames above it would only
    // fail again.
    int choice = stack.LastChoice();
    if (choice < 0) return false;
    stack.DropAbove(choice);
    int b = stack.Get(choice).parent;
    stack.Pop(*this);
    current_ = b;
    SetTrailBoundary();
    return b != -1;
  }
  // Backtracking onto a cut marker pops the frame of the clause that made it
  // and everything above; a marker reached that way is performed in turn.
  for (;;) {
    int top = stack.Count() - 1;
    ValueStackItem& t = stack.Get(top);
    if (!t.cut) break;
    if (debug) [[unlikely]] {
      *log << "performing cut from " << NumberAt(top) << " to " << NumberAt(t.parent) << "\n";
    }
    stack.PopTo(*this, t.parent < 0 ? 0 : t.parent);
    if (stack.Count() == 0) return false;
  }
  int b = stack.Get(stack.Count() - 1).parent;
  if (debug) [[unlikely]] *log << "Backtracking to " << NumberAt(b) << "\n";
  stack.Pop(*this);
  current_ = b;
  if (b == -1) return false;
  if (debug && stack.Get(b).goalCell != nullptr) *log << "!!Backtracking on a variable!!\n";
  return true;
}

[[gnu::cold]] [[gnu::noinline]] void PrologSystem::TraceForward(int frame) {
  *log << "Forward( " << NumberAt(frame) << " )\n";
  *log << "RightPos " << envs.NumberOfId(RightPos) << "\n";
  *log << "LeftPos " << envs.NumberOfId(LeftPos) << "\n";
  if (stack.Get(frame).goalCell != nullptr) *log << "variable case\n";
}

[[gnu::cold]] [[gnu::noinline]] void PrologSystem::TraceSearch(Rule* found) {
  *log << "Esito ricerca ";
  if (found != nullptr) {
    WriteClause(found, *log);
  } else {
    *log << "NULL";
  }
  *log << "\n";
  stack.Dump(*this, *log);
}

[[gnu::cold]] [[gnu::noinline]] void PrologSystem::TraceText(const char* text) { *log << text; }

[[gnu::cold]] [[gnu::noinline]] void PrologSystem::TraceLine(const char* before, pObj* t, int frame,
                                                         const char* after) {
  *log << before;
  TraceTerm(t, frame);
  *log << after;
}

[[gnu::always_inline]] inline int PrologSystem::Search(int frame, pObj* goal, int goalFrame,
                                                      bool last, bool* reused) {
  ValueStackItem& f = stack.Frame(frame);
  LeftPos = goalFrame;
  if (f.ruleCursor == nullptr) return -1;
  // A variable goal bound to a term owned by a cell reads it in no frame.
  const int read = f.goalCell != nullptr && f.goalTermFrame < 0 ? -1 : goalFrame;
  // The last goal of a frame that nothing can come back to: a callee that
  // leaves no choice point takes the frame's place (last-call frame reuse).
  const int reuse = last && thrifty_ && frame == stack.Count() - 1 &&
                            stack.LastChoice() < frame && f.parent != -1
                        ? frame
                        : -1;
  bool replaced = false;
  Rule* c = FindClause(goal, read, f.ruleCursor, frame, reuse, &replaced);
  if (reused != nullptr) *reused = replaced;
  if (debug) [[unlikely]] TraceSearch(c);
  if (c == nullptr) return -1;
  current_ = replaced ? frame : stack.Count() - 1;
  return 0;
}

[[gnu::always_inline]] inline int PrologSystem::Forward(int frame) {
  ValueStackItem& f = stack.Frame(frame);
  if (debug) [[unlikely]] TraceForward(frame);
  pObj* goal = f.goal;
  if (goal == nullptr) {
    if (debug) [[unlikely]] TraceText("nothing to do\n");
    return 1;
  }
  if (goal->Tag() == zavo::kTypeVar) return CallVariable(frame, static_cast<pVar*>(goal), nullptr);
  if (thrifty_ && goal->Tag() == zavo::kTypeFunctor) {
    int rc;
    if (KnownLastCall(f, frame, static_cast<Functor*>(goal), rc)) return rc;
  }
  // A number has no definition to ask: it matches nothing.
  if (!goal->TagCallable() || static_cast<FunctorBase*>(goal)->def == nullptr) return -1;
  int goalFrame = GoalFrame(f);
  if (static_cast<FunctorBase*>(goal)->def->predicate) {
    if (debug) [[unlikely]] TraceText("run predicat\n");
    return RunPredicate(goal, goalFrame) ? 1 : -1;
  }
  if (IsCutGoal(goal)) {
    stack.Get(Cut(frame)).goal = nullptr;
    return 0;
  }
  if (IsConjunction(goal)) return StepConjunction(frame);
  if (debug) [[unlikely]] TraceLine("Analizing: ", goal, goalFrame, "\n");
  bool reused = false;
  int rc = Search(frame, goal, goalFrame, true, &reused);
  if (!reused) {
    f.goal = nullptr;
    f.step = 0;
  }
  return rc;
}

int PrologSystem::StepConjunction(int frame) {
  ValueStackItem& f = stack.Get(frame);
  auto* conjunction = static_cast<Functor*>(f.goal);
  pObj* first = conjunction->args[0];
  pObj* rest = conjunction->args[1];
  int goalFrame = GoalFrame(f);
  if (debug) [[unlikely]] TraceLine("Analizing  [,] ", conjunction, goalFrame, "\n : ");

  if (first->Tag() == zavo::kTypeVar) return CallVariable(frame, static_cast<pVar*>(first), rest);

  if (debug) [[unlikely]] TraceLine("", first, goalFrame, "\n");
  // The anonymous variable as a goal is an unbound variable.
  if (first->Tag() == zavo::kTypeAnonim) return -1;
  if (first->TagCallable() && static_cast<FunctorBase*>(first)->def == nullptr) return -1;
  if (first->TagCallable() && static_cast<FunctorBase*>(first)->def->predicate) {
    if (debug) [[unlikely]] TraceText("run predicat\n");
    int ok = RunPredicate(first, goalFrame);
    f.ruleCursor = rules.First();
    f.goal = rest;
    f.step = 0;
    return ok ? 0 : -1;
  }
  if (IsCutGoal(first)) {
    ValueStackItem& cut = stack.Get(Cut(frame));
    cut.goal = rest;
    cut.step = 0;
    return 0;
  }
  int rc = Search(frame, first, goalFrame, false, nullptr);
  f.goal = rest;
  f.ruleCursor = rules.First();
  f.step = 0;
  return rc;
}

int PrologSystem::CallVariable(int frame, pVar* goal, pObj* rest) {
  ValueStackItem& f = stack.Get(frame);
  // A variable frame once popped leaves its caller marked, so that the
  // variable goal is not run a second time.
  if (f.step != 0) return -1;
  int goalFrame = GoalFrame(f);
  pDVar& cell = Cell(goalFrame, goal->index);
  if (debug) [[unlikely]] {
    *log << "Variable ";
    if (cell.term != nullptr) {
      TraceTerm(cell.term, cell.at != -1 ? FrameOf(cell) : goalFrame);
    } else {
      *log << "???";
    }
    *log << "\n";
  }
  // The chain of bindings must reach a callable term.
  zavo::FramedTerm t = zavo::Deref(*this, goal, goalFrame);
  if (!t.term->IsCallable()) return -1;
  int v = stack.Add(*this, &cell, frame, nullptr);
  stack.Get(v).saved.step = 1;
  RightPos = stack.Get(v).env;
  f.goal = rest;
  f.ruleCursor = rules.First();
  f.step = 0;
  current_ = v;
  if (rest == nullptr && thrifty_) LastCall(frame);
  return 0;
}

int PrologSystem::RunPredicate(pObj* goal, int frame) {
  auto* def = static_cast<DFuncPred*>(static_cast<FunctorBase*>(goal)->def);
  if (def->fn == nullptr) return 0;
  int left = LeftPos;
  LeftPos = frame;
  int ok;
  try {
    if (goal->Tag() == zavo::kTypeFunctor) {
      ok = def->fn(*this, static_cast<Functor*>(goal)->args);
    } else {
      Seq<pObj*> none;
      ok = def->fn(*this, none);
    }
  } catch (...) {
    LeftPos = left;
    throw;
  }
  LeftPos = left;
  return ok;
}

int PrologSystem::Cut(int frame) {
  ValueStackItem& f = stack.Get(frame);
  if (thrifty_) {
    // The choice points made since the clause began go now, and with them
    // the finished frames above it; the number of the marker that would
    // stand for them is passed over.
    stack.CutChoices(frame);
    SetTrailBoundary();
    TidyTrail();
    while (stack.Count() > frame + 1) RetireTop();
    stack.SkipNumber();
    f.ruleCursor = rules.First();
    // A clause called as its caller's last goal while other clauses could
    // follow it could not take the caller's place then; once they are cut
    // away, nothing can come back to the caller, and it does (LastCall
    // leaves a caller that is a choice point, or has goals left, alone).
    const int parent = f.parent;
    if (parent >= 0 && parent == frame - 1 && !IsConjunction(f.saved.goal) &&
        stack.Get(parent).goal == nullptr) {
      current_ = frame;
      LastCall(parent);
      return current_;
    }
    return frame;
  }
  int marker = stack.Add(*this, static_cast<Rule*>(nullptr), frame, f.ruleCursor);
  RightPos = stack.Get(marker).env;
  stack.Get(marker).cut = 1;
  stack.CutChoices(frame);
  f.ruleCursor = rules.First();
  return frame;
}

void PrologSystem::PrintSolution() {
  if (query_ == nullptr) return;
  Registers keep(*this);
  ListofNames* previous = names;
  names = &query_->names;
  for (int i = 0; i < zavo::NameCount(query_->names); ++i) {
    Emit(*out, zavo::NameAt(query_->names, i));
    Emit(*out, " = ");
    pDVar& c = Cell(stack.Get(0).env, i);
    if (c.term == nullptr) {
      Emit(*out, "???");
    } else {
      // The cell is being printed: a term that holds it shows "..." there.
      c.printing = true;
      ViewMode = 1;
      ViewFrame = c.at != -1 ? FrameOf(c) : stack.Get(0).env;
      Emit(*out, *c.term);
      c.printing = false;
    }
    Emit(*out, "\n");
  }
  names = previous;
}

void PrologSystem::Answer() { Emit(*out, succeeded_ ? "yes\n" : "no\n"); }
