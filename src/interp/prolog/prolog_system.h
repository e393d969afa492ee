#pragma once

// The Prolog interpreter as one object: operator, definition and clause lists,
// the two proof stacks, the registers that unification, evaluation and printing
// share, and the output routing to the host. Nothing is shared between two
// systems.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <limits>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "interp/prolog/definitions.h"
#include "interp/prolog/frames.h"
#include "interp/prolog/prolog_interface.h"
#include "interp/prolog/rule.h"
#include "interp/prolog/term_walk.h"
#include "interp/prolog/terms.h"

class pParser;

namespace zavo {

struct Operation;
// A compound of an arithmetic operation whose arguments are being evaluated
// (evaluate.cpp).
struct EvalTask {
  const Operation* op;
  Seq<pObj*>* args;
  int frame;
  int next;  // the argument being evaluated
  bool valid;
  double values[2];
};

// What a reader step gives: a term (owned by the receiver), an error (the text
// is wrong here) or nothing (the step does not apply and consumed nothing).
struct ReadResult {
  enum Kind { kNothing, kTerm, kError };
  Kind kind = kNothing;
  pObj* term = nullptr;

  static ReadResult Nothing() { return {kNothing, nullptr}; }
  static ReadResult Error() { return {kError, nullptr}; }
  static ReadResult Of(pObj* t) { return {kTerm, t}; }
};

// Why a clause could not be read, and the line of the token at which the
// reader stopped.
struct ReadIssue {
  int line = 0;
  std::string reason;
};

// What a consult read: the clauses stored and those it could not read.
struct ConsultReport {
  int clauses = 0;
  std::vector<ReadIssue> skipped;
};

// The most arguments of one compound, elements of one list, and pending
// operators or operands of one term.
inline constexpr int kArgumentCapacity = 100;
// Evaluator slots of an evaluable definition.
inline constexpr int kEvaluatorSlots = 2;
// The deepest nesting of parenthesised terms, arguments and lists that the
// reader accepts; deeper text is refused like any other syntax error.
inline constexpr int kReadDepth = 100;

// The editor's stacks: 10000 entries each to start with, growing on demand
// up to 2 000 000 frames (environments of binding cells) and 4 000 000 trail
// entries.
inline constexpr int kEditorStackSize = 10000;
inline constexpr int kEditorFrameLimit = 2'000'000;
inline constexpr int kEditorTrailLimit = 4'000'000;

}  // namespace zavo

// The interpreter interface: its first operation reads a primary term.
template <class Term, class System, class Compound, class Parser>
class pInterp {
public:
  virtual ~pInterp() = default;
  virtual zavo::ReadResult ReadPrimary(Parser& p) = 0;
};

class PrologSystem : public pInterp<pObj, PrologSystem, Functor, pParser> {
public:
  // Each stack gets (size / 500 + 1) blocks of 500 entries. The operator and
  // definition tables are filled in their fixed order.
  PrologSystem(int trailSize, int stackSize);
  ~PrologSystem() override;
  PrologSystem(const PrologSystem&) = delete;
  PrologSystem& operator=(const PrologSystem&) = delete;

  // ---- Reader
  zavo::ReadResult ReadPrimary(pParser& p) override;
  // A term up to the first token that cannot continue it; a term or an error.
  zavo::ReadResult ReadTerm(pParser& p);
  // A term followed by "." as a new clause, or null; on failure the token that
  // stopped the reader is not consumed.
  Rule* ReadClause(pParser& p);
  zavo::ReadResult ReadAnonymous(pParser& p);
  zavo::ReadResult ReadNumber(pParser& p);
  zavo::ReadResult ReadName(pParser& p);
  zavo::ReadResult ReadList(pParser& p);
  zavo::ReadResult ReadVariable(pParser& p);

  // ---- Definitions (each appends, also for a name already defined)
  DFunc* DefineOperator(const char* name, int type, int priority);
  DFunc* DefineOperatorPredicate(const char* name, int type, int priority,
                                 zavo::PrologPredicate fn);
  DFuncEval* DefineEvaluableOperator(const char* name, int type, int priority);
  DFuncEval* DefineEvaluable(const char* name);
  DFunc* DefinePredicate(const char* name, zavo::PrologPredicate fn);

  // ---- Clause store
  // Reads every clause of the file and appends them, each with `source` (may
  // be null); a clause that cannot be read is skipped, noted in `report` with
  // its line and reason, and reading goes on after its full stop. Answers 0
  // when the file cannot be opened (nothing happens then), else 1.
  int Consult(const std::filesystem::path& file, const char* source = nullptr,
              zavo::ConsultReport* report = nullptr);
  // The same on an open stream.
  zavo::ConsultReport Consult(std::istream& in, const char* source);
  // Passes the rest of a clause that cannot be read, up to and including its
  // full stop.
  void SkipClause(pParser& p);
  // Why the last clause that ReadClause refused was refused (empty reason
  // when the text just ended).
  const zavo::ReadIssue& LastReadIssue() const { return readIssue_; }
  // The clause with its own variable names, then "."; "NOTDEF" and a line end
  // for a clause without a term.
  void WriteClause(const Rule* r, std::ostream& os);
  // Every clause, one a line.
  void ListRules(std::ostream& os);
  // The next clause from `cursor` on whose head unifies with the goal (read in
  // LeftPos); its frame stays pushed with the bindings. The cursor is left
  // after the clause tried last; null when none is left. Removed clauses are
  // passed over.
  Rule* Find(pObj* goal, Rule*& cursor);
  // The same with the new frames called from `parent`, which need not be the
  // goal's frame: a goal held in a variable is read in the frame of its term
  // and called from the variable's frame.
  Rule* Find(pObj* goal, Rule*& cursor, int parent);
  // Takes the clauses consulted under `source` out of the search. While a
  // search runs they stay alive, since its frames may still run them, and are
  // destroyed when the stacks are empty again.
  void RemoveSource(const char* source);
  // Lets both stacks grow on demand up to these limits (entries of the
  // trail, frames); they start with the sizes given at construction.
  void SetStackLimits(int trailLimit, int frameLimit);

  // ---- Resolution
  // Answers the query: depth first, left to right, clauses in stored order.
  // Every solution is printed to `out` the moment it is found. A full stack
  // aborts the search with "Prolog stack overflow", empties both stacks and
  // counts as no solution; a user break (the host's Poll) stops it and leaves
  // the frames until the next Solve. A null query finds nothing.
  void Solve(Rule* query);
  // The step for a pending conjunction; answers as Forward.
  int StepConjunction(int frame);
  // Each variable of the query with its value, one a line.
  virtual void PrintSolution();
  // "yes" or "no" after a search.
  virtual void Answer();
  // Whether the last search found a solution.
  int Succeeded() const { return succeeded_; }
  // The host's break request; 0 without a host.
  int Poll() { return host != nullptr ? host->Poll() : 0; }
  // A text meant for the host: to its Output, or to `out` without a host.
  void ToHost(const std::string& text);
  // A report for the user: to the log, and to the host's Report (to `out`
  // without a host).
  void Report(const std::string& text);

  // ---- Output routing
  // To the stream when there is no host, the host is quiet or the stream is
  // the log; otherwise to the host alone.
  void Emit(std::ostream& s, std::string_view text);
  // A term's printed form, handed to a talking host in one piece.
  void Emit(std::ostream& s, pObj& term);

  // ---- Frames
  // The binding cell of variable `index` in `frame` (an environment, as
  // LeftPos, RightPos, ViewFrame and the frame of a binding name it).
  pDVar& Cell(int frame, int index) {
    zavo::Env* e = envs.At(frame);
    if (e == nullptr || static_cast<unsigned>(index) >= static_cast<unsigned>(e->cellCount))
        [[unlikely]] {
      BadCell();
    }
    return e->Cells()[index];
  }
  // The same without checks, for the inner loops of unification and the
  // clause search: the frame is that of a binding or a living frame.
  pDVar& CellAt(int frame, int index) { return envs.CellsOf(frame)[index]; }
  pDVar& CellAt(int frame, const pVar* v) {
    return *reinterpret_cast<pDVar*>(reinterpret_cast<char*>(envs.CellsOf(frame)) + v->cellBytes);
  }
  // The frame (environment id) a bound cell's term is read in; -1 for a
  // term the cell owns.
  int FrameOf(const pDVar& c) const { return envs.IdAt(c.at); }
  // The environment of a frame; "ValueStack::Get" when there is none.
  zavo::Env& EnvOf(int frame) {
    zavo::Env* e = envs.At(frame);
    if (e == nullptr) [[unlikely]] BadCell();
    return *e;
  }
  // Binds the unbound cell of environment `home` to the term read in
  // `frame`, as pDVar::Set does: on the trail when backtracking needs it,
  // holding the term's environment when the term has variables.
  int Bind(pDVar& cell, int home, pObj* t, int frame);
  // The same for a term the cell is to own (frame -1), the cell's
  // environment given.
  int BindOwned(pDVar& cell, zavo::Env* home, pObj* t);
  // The same for a term read in an environment (`frame` is an id, never -1):
  // the binding shares the term.
  int BindShared(pDVar& cell, int home, pObj* t, int frame);
  // The same with both environments given by their cells (`base`: the
  // store's Base()).
  int BindShared(pDVar& cell, pDVar* home, pObj* t, pDVar* frame, const char* base);
  // The same for a term the cell owns, the cell one of the environment made
  // last, still unbound: it is newer than every choice point, and only a
  // search that keeps every frame trails it.
  void BindFreshOwned(pDVar& cell, zavo::Env* home, pObj* t);

  // ---- State, in the order of the interpreter's record
  pOperatorManager operators;
  PrologInterface* host = nullptr;  // not owned
  std::ostream* log;                // not owned; discards until installed
  std::ostream* out;                // not owned; discards until set
  RuleManager rules;
  DFuncManager definitions;
  ListofNames* names = nullptr;     // the current variable-name list
  pOperator* comma = nullptr;       // the comma operator
  int nesting = 0;                  // argument nesting count of the reader
  int debug = 0;
  int LeftPos = 0;
  int RightPos = 0;
  zavo::EnvStore envs;  // the frames' binding cells
  ValueStack stack;
  SignalStack trail;
  int ViewMode = 0;
  int ViewFrame = 0;
  DFunc* emptyListDef = nullptr;    // "[]"
  DFunc* listDef = nullptr;         // "."

  // Bounds on walking one term, and the walks in progress (see term_walk.h).
  zavo::TermLimits limits;
  zavo::TermWalk evalWalk;
  zavo::TermWalk printWalk;
  // The arithmetic evaluation's pending compounds.
  std::vector<zavo::EvalTask> evalPending;
  // Printing: the term being written stands where "," separates arguments or
  // list elements, so a "," operator term there needs parentheses.
  bool printInArguments = false;

  // ---- Bindings into the environments of frames that may end first
  // (env_retire.cpp). The length of the list of such bindings, and its
  // shortening to `length` (backtracking undoes those made since).
  int RememberedCount() const { return static_cast<int>(remembered_.size()); }
  void ForgetRemembered(int length) {
    if (static_cast<std::size_t>(length) < remembered_.size()) remembered_.resize(length);
  }
  // Notes a binding of `cell` (of environment `home`) to `t`, which holds
  // the environment `target`: counted there, and remembered when `t` is a
  // variable of a frame's environment that may end before the cell's own
  // (the cell's environment is data, or older).
  [[gnu::always_inline]] void NoteHold(pDVar& cell, const zavo::Env* home, zavo::Env* target,
                                       const pObj* t) {
    ++target->refs;
    if (t->Tag() == zavo::kTypeVar && target->framed != 0 &&
        (home->framed == 0 || home->number < target->number)) {
      remembered_.push_back(&cell);
    }
  }

  // ---- Engine internals shared by the clause search, unification and the
  // built-ins.
  // Unifies a read in frame `lp` with b read in `rp`; a frame of -1 reads a
  // term owned by a cell, which is copied where a binding would share it.
  int Unify(pObj* a, int lp, pObj* b, int rp);

private:
  friend class ValueStack;
  friend class pDVar;
  [[noreturn]] static void BadCell();
  int BindCell(pDVar& cell, pObj* t, int frame);
  int BindOnFullTrail(pDVar& cell, pObj* t, int frame);
  // The binding of BindShared once the trail has the cell.
  void SetShared(pDVar& cell, pDVar* home, pObj* t, pDVar* frame, const char* base);
  // The trail keeps the cells older than the newest choice point (all of
  // them while every frame stays). Newer cells need no undoing: backtracking
  // gives back their environments.
  void SetTrailBoundary();
  // After a cut or a change of mode: the trail loses the entries it no
  // longer needs.
  void TidyTrail();
  // Switches between keeping every frame and giving back those that
  // backtracking cannot reach, as the debug flag asks.
  void FollowDebugFlag();
  // The frame below a finished frame continues; a finished frame that no
  // choice point needs goes.
  void Return(int frame);
  // A frame whose last goal has just called a clause with no alternative
  // gives its place to the callee.
  void LastCall(int frame);
  void ResetSearch();
  bool Talking(const std::ostream& s) const;
  // The frame a frame's goal is read in.
  int GoalFrame(const ValueStackItem& f) const;
  // The number of the frame at a stack index (the index itself outside the
  // stack), as traces show frames.
  std::int64_t NumberAt(int index);
  // The trace lines of the engine's steps, out of their way while no trace
  // is written.
  void TraceForward(int frame);
  void TraceSearch(Rule* found);
  void TraceText(const char* text);
  // `before`, the term read in `frame`, `after`.
  void TraceLine(const char* before, pObj* t, int frame, const char* after);
  // Clause search for a goal read in frame `read` (-1: a term owned by a
  // cell), the new frames called from `parent`. When `reuse` is a frame
  // index, a clause that leaves no choice point gets that frame's place
  // (`replaced` is then set, and the cursor is not moved).
  Rule* FindClause(pObj* goal, int read, Rule*& cursor, int parent, int reuse = -1,
                   bool* replaced = nullptr);
  // Calls the built-in predicate of `goal` with LeftPos = `frame`.
  int RunPredicate(pObj* goal, int frame);
  // The cut of the clause of frame `frame`. Answers the index the frame has
  // after it: the caller's, when the frame takes the caller's place.
  int Cut(int frame);
  // Calls the term that the variable goal of frame `frame` is bound to, in a
  // frame of its own (a cut inside it is local to it); `rest` is what the
  // frame proves after it. Answers as Forward.
  int CallVariable(int frame, pVar* goal, pObj* rest);
  // Clause search for a goal of frame `frame` read in `goalFrame`, traced.
  // `last`: the goal is the frame's last; `reused` is set when the callee took
  // the frame's place.
  int Search(int frame, pObj* goal, int goalFrame, bool last, bool* reused);
  // The last goal of frame `frame`, a compound, when the frame can give its
  // place to the callee and the goal's last search from the first clause,
  // for a first argument of the same name and arity, found one clause and
  // nothing after it: the step Forward takes then, taken without its
  // general checks. Answers false, having changed nothing, in any other
  // case; else sets `rc` as Forward answers.
  bool KnownLastCall(ValueStackItem& f, int frame, Functor* goal, int& rc);
  // One step on frame `frame`: 1 its goals are done, 0 go on with the current
  // frame (which the step may change), -1 backtrack. Inline in the search
  // loop (engine.cpp).
  int Forward(int frame);
  // One backtracking step; false when the search is over.
  bool Backtrack();
  // The frame that ran environment `e` has ended for good: the environment
  // is given back, or kept as data while bindings refer to it. `remembered`
  // is the frame's mark in the list of remembered bindings; `callee`, at a
  // last call, the environment of the callee that took the frame's place
  // (-1 for none), whose bindings are looked at too. Answers where the
  // callee's frame marks the list from then on.
  int Retire(zavo::Env* e, int remembered, int callee) {
    if (static_cast<std::size_t>(remembered) < remembered_.size()) {
      return RetireRemembered(e, remembered, callee);
    }
    envs.EndFrame(e);
    return remembered;
  }
  // The same when bindings were remembered since the frame's mark.
  int RetireRemembered(zavo::Env* e, int remembered, int callee);
  // Keeps, of the remembered bindings since the mark `remembered`, those
  // that still refer to a frame's environment: those into `callee`'s last.
  // Answers where they start.
  int TidyRemembered(int remembered, const zavo::Env* callee);
  // Removes the top frame, which has ended for good, and retires its
  // environment.
  void RetireTop();
  // Makes the binding of `r` into the retiring environment `from` a binding
  // to `t` read at place `at` (a term `from`'s variable is bound to).
  void Rebind(pDVar& r, zavo::Env* from, pObj* t, int at);
  // Before a new frame's environment is made: gives back the environments
  // that no frame, no trail entry and no register reaches through bindings
  // (see env_store.h). CollectFor is what the store calls.
  void Collect();
  static void CollectFor(void* sys);
  // Destroys the removed clauses; only while no frame is on the stack.
  void PurgeRemoved();
  bool IsConjunction(const pObj* goal) const;
  // The term printed through its bindings in `frame` to the log.
  void TraceTerm(pObj* t, int frame);
  zavo::ReadResult ReadParenthesised(pParser& p);
  // Notes why the clause being read is refused (the first reason only) and
  // answers the error marker.
  zavo::ReadResult Refuse(const pParser& p, std::string reason);
  // The same for the token in view, which cannot stand where it does.
  zavo::ReadResult Unexpected(const pParser& p);
  // The arguments after "name(" up to ")" as a compound of that name.
  zavo::ReadResult ReadArguments(pParser& p, const char* name);

  std::ostream discard_{nullptr};
  zavo::ReadIssue readIssue_;
  // Whether the running search gives back frames that backtracking cannot
  // reach (off while the debug flag is on, so traces show every frame).
  bool thrifty_ = false;
  // Cells of environments numbered below this are kept on the trail: all of
  // them at its greatest value, as frame numbers count frames from 0.
  std::int64_t trailBelow_ = std::numeric_limits<std::int64_t>::max();
  // Pairs of terms waiting to be unified.
  struct UnifyPair {
    pObj* a;
    pObj* b;
    pDVar* lp;  // the cells of the environments they are read in
    pDVar* rp;
  };
  std::vector<UnifyPair> unifyPending_;
  // Cells bound to terms read in the environment of a frame that may end
  // before them (NoteHold), newest last; frames mark its length.
  std::vector<pDVar*> remembered_;
  std::vector<pDVar*> calleeRemembered_;  // scratch of Retire
  // Room for `more` pairs above the `waiting` ones of `pending` (a local
  // array or the vector): the vector, grown, with the waiting pairs in it.
  UnifyPair* MorePending(UnifyPair* pending, int waiting, int more, int& room);
  // Unify, with the environments given by their cells
  // (EnvStore::CellsOfAny). With kHead, b is a term of a clause head, met
  // where the walk of the head reaches it by itself, read in the
  // environment made for it last.
  template <bool kHead>
  int UnifyFrom(pObj* a, pDVar* lp, pObj* b, pDVar* rp);
  // Unify of a goal (read in lp) and a clause head read in its new
  // environment (rp), and of their arguments pairwise, with the environments
  // given by their cells.
  int UnifyIn(pObj* a, pDVar* lp, pObj* b, pDVar* rp);
  int UnifyArgumentsIn(Functor* a, pDVar* lp, Functor* b, pDVar* rp) {
    if (trailBelow_ == std::numeric_limits<std::int64_t>::max()) {
      return UnifyHead<true>(a, lp, b, rp);
    }
    return UnifyHead<false>(a, lp, b, rp);
  }
  // The bindings a head's unification makes (unify.cpp).
  template <bool kTrailAll>
  struct HeadBinder;
  // UnifyArgumentsIn, the trail boundary read once: with kTrailAll the
  // trail keeps every cell (the new environment's too).
  template <bool kTrailAll>
  int UnifyHead(Functor* goal, pDVar* lp, Functor* head, pDVar* rp);
  int capture_ = 0;    // > 0 while a term is formatted for the host
  int readDepth_ = 0;  // nesting of the reader's recursion
  DFunc* conjunction_ = nullptr;  // the definition of the comma operator
  Rule* query_ = nullptr;         // the query being answered
  int current_ = 0;               // the engine's current frame
  int succeeded_ = 0;             // the last search found a solution
  bool solving_ = false;
  bool removed_ = false;          // clauses await destruction
};

inline int PrologSystem::Bind(pDVar& cell, int home, pObj* t, int frame) {
  if (cell.term != nullptr) [[unlikely]] pDVar::BoundTwice();
  if (envs.NumberOf(home) < trailBelow_) {
    if (!trail.TryPush(&cell)) [[unlikely]] return BindOnFullTrail(cell, t, frame);
  }
  bool counted = frame >= 0 && frame != home && !zavo::Ground(t);
  if (counted) NoteHold(cell, envs.At(home), envs.At(frame), t);
  if (frame == -1) envs.NoteOwner(envs.At(home));
  cell.term = t;
  cell.at = envs.AtOfId(frame);
  cell.counted = counted;
  return 1;
}

[[gnu::always_inline]] inline int PrologSystem::BindOwned(pDVar& cell, zavo::Env* home, pObj* t) {
  if (cell.term != nullptr) [[unlikely]] pDVar::BoundTwice();
  if (home->number < trailBelow_) {
    if (!trail.TryPush(&cell)) [[unlikely]] return BindOnFullTrail(cell, t, -1);
  }
  envs.NoteOwner(home);
  cell.term = t;
  cell.at = -1;
  cell.counted = false;
  return 1;
}

inline int PrologSystem::BindShared(pDVar& cell, int home, pObj* t, int frame) {
  if (cell.term != nullptr) [[unlikely]] pDVar::BoundTwice();
  if (envs.NumberOf(home) < trailBelow_) {
    if (!trail.TryPush(&cell)) [[unlikely]] return BindOnFullTrail(cell, t, frame);
  }
  bool counted = frame != home && !zavo::Ground(t);
  if (counted) NoteHold(cell, envs.At(home), envs.At(frame), t);
  cell.term = t;
  cell.at = envs.AtOfId(frame);
  cell.counted = counted;
  return 1;
}

[[gnu::always_inline]] inline int PrologSystem::BindShared(pDVar& cell, pDVar* home, pObj* t,
                                                          pDVar* frame, const char* base) {
  if (cell.term != nullptr) [[unlikely]] pDVar::BoundTwice();
  if (zavo::EnvStore::EnvOfCells(home)->number < trailBelow_) {
    if (!trail.TryPush(&cell)) [[unlikely]] {
      return BindOnFullTrail(cell, t, zavo::EnvStore::EnvOfCells(frame)->id);
    }
  }
  SetShared(cell, home, t, frame, base);
  return 1;
}

[[gnu::always_inline]] inline void PrologSystem::SetShared(pDVar& cell, pDVar* home, pObj* t,
                                                           pDVar* frame, const char* base) {
  bool counted = frame != home && !zavo::Ground(t);
  if (counted) {
    NoteHold(cell, zavo::EnvStore::EnvOfCells(home), zavo::EnvStore::EnvOfCells(frame), t);
  }
  cell.term = t;
  cell.at = static_cast<int>((reinterpret_cast<const char*>(frame) - base) >> 4);
  cell.counted = counted;
}

[[gnu::always_inline]] inline void PrologSystem::BindFreshOwned(pDVar& cell, zavo::Env* home,
                                                                pObj* t) {
  if (trailBelow_ == std::numeric_limits<std::int64_t>::max()) {
    if (!trail.TryPush(&cell)) [[unlikely]] {
      BindOnFullTrail(cell, t, -1);
      return;
    }
  }
  envs.NoteOwner(home);
  cell.term = t;
  cell.at = -1;
  cell.counted = false;
}

inline int pDVar::Set(PrologSystem& sys, pObj* t, int f) { return sys.BindCell(*this, t, f); }
