#pragma once

// The two stacks that hold the state of a proof.
//
// The frame stack (`ValueStack`) holds one frame per clause activation that
// is still needed: the clause, its environment of binding cells, the calling
// frame, the trail mark and what is left to prove. The trail (`SignalStack`)
// holds the cells bound since the proof began that backtracking has to
// unbind. Backtracking pops frames; popping a frame resumes the trail to the
// frame's mark, which unbinds what was bound since, and gives back every
// environment made since the frame was.
//
// Frames are numbered as if none were ever given back before backtracking
// reached it: a frame's number is the count of frames below it when every
// finished frame stays on the stack. The engine gives back frames that no
// backtracking can reach again (see engine.cpp), and the numbers, which
// variables print by, stay those of the stack that keeps them all.
//
// Both stacks start with (size / 500 + 1) * 500 entries and grow, in whole
// blocks of 500, up to their limits (by default their starting size).

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <vector>

#include "interp/prolog/env_store.h"
#include "interp/prolog/rule.h"

class PrologSystem;
class Rule;

namespace zavo {

// Raised when a frame or a trail entry is pushed onto a full stack. It is a
// recoverable condition: whoever runs the proof catches it, empties both
// stacks and answers as for a failed query.
struct xPrologOverflow {};

// The entries of a stack asked for `size`: whole blocks of 500, one block
// more than `size` needs when it is a multiple of 500.
inline int WholeBlocks(int size) { return (size > 0 ? size / 500 + 1 : 1) * 500; }

// The part of a frame that a called frame saves from its parent and gives back
// when it is released.
struct Continuation {
  pObj* goal = nullptr;
  Rule* ruleCursor = nullptr;
  int goalTermFrame = -1;
  int step = 0;
};

}  // namespace zavo

// One frame, kept by value in the frame stack; on whole cache lines, so that
// a frame touches two of them.
struct alignas(64) ValueStackItem {
  // Number of binding cells: one per variable name of the clause.
  int CellCount() const;
  // Gives the parent back its saved continuation, resumes the trail to this
  // frame's mark and gives back the environments made since this frame was.
  void Release(PrologSystem& sys);

  Rule* rule = nullptr;       // null for a variable goal and for a cut marker
  pDVar* cells = nullptr;     // the environment's cells; null when there are none
  zavo::Env* environment = nullptr;  // the environment itself (that of `env`), while it runs
  pDVar* goalCell = nullptr;  // variable goal: the cell holding the goal (not read later)
  pObj* goal = nullptr;       // the goals still to prove in this frame
  Rule* ruleCursor = nullptr; // the next clause to try for the current goal
  zavo::Continuation saved;   // the parent's continuation when this was made
  std::int64_t number = 0;    // the frame's number (that of its environment)
  int env = -1;               // the environment: the frame of the clause's variables
  int heldGoalEnv = -1;       // variable goal: the environment of its term, held
  int goalFrame = -1;         // variable goal: RightPos when it was made
  int trailMark = 0;
  int parent = -1;            // -1 only for the first frame of a query
  int cut = 0;
  int goalTermFrame = -1;     // the frame in which `goal` is read
  int step = 0;
  int prevChoice = -1;        // a choice point: the choice point below it
  // The length of the system's list of remembered bindings when this frame
  // was made: those made since come after it (env_retire.cpp).
  int remembered = 0;
  bool alternatives = false;  // clauses are left to try for the goal that made it
};

class ValueStack {
public:
  // Room for (size / 500 + 1) * 500 frames to start with.
  ValueStack(int size, zavo::EnvStore& envs);
  ValueStack(const ValueStack&) = delete;
  ValueStack& operator=(const ValueStack&) = delete;

  // A clause frame for `rule` (a cut marker when null) called from `parent`;
  // `next` is stored as the saved cursor. Answers the new frame's index.
  int Add(PrologSystem& sys, Rule* rule, int parent, Rule* next);
  // A frame for the goal held in the cell `goalCell`, called from `parent`.
  int Add(PrologSystem& sys, pDVar* goalCell, int parent, Rule* next);
  // The first frame of a query: no parent, nothing saved.
  int Add(PrologSystem& sys, Rule* rule);

  // Frame i; "ValueStack::Get" when i is not below the count.
  ValueStackItem& Get(int i) {
    if (static_cast<unsigned>(i) >= static_cast<unsigned>(count_)) [[unlikely]] BadIndex();
    return At(i);
  }
  // Frame i without the check, for the engine's steps on frames it knows
  // are there.
  ValueStackItem& Frame(int i) { return At(i); }
  int Count() const { return count_; }
  // The room for frames (and environments) before the stack has to grow.
  int Capacity() const { return envs_.Capacity(); }
  // Removes the top frame and releases it.
  void Pop(PrologSystem& sys);
  // Pops frames until `n` remain.
  void PopTo(PrologSystem& sys, int n);
  // Removes the frames above `n` without undoing anything they did: their
  // bindings stay, and their environments stay while something refers to
  // them.
  void DropAbove(int n);
  // Forgets every frame, leaving their environments for the caller to give
  // back (EnvStore::FreeAll).
  void Clear() {
    count_ = 0;
    lastChoice_ = -1;
  }
  // Removes the top frame and answers it, where it lies until the next
  // frame is pushed; its holds on environments are left for the caller to
  // give up.
  const ValueStackItem& TakeTop() {
    --count_;
    ValueStackItem& f = At(count_);
    if (lastChoice_ == count_) lastChoice_ = f.prevChoice;
    return f;
  }
  // Makes frame i (the top, no choice point) a frame for `rule` in its
  // place: parent, saved continuation and trail mark stay; the frame's
  // environments are left held for the caller to drop.
  // Answers the new environment's cells (where they would start when it
  // has none).
  pDVar* Reuse(Rule* first, int i, Rule* rule);
  // The same for the frame itself.
  pDVar* Reuse(ValueStackItem& f, Rule* first, Rule* rule);
  // Moves the top frame down to index `to`, in place of the frame there,
  // the one below it (nothing lies between them). The holds of the frame
  // moved over on environments are left for the caller to give up.
  void MoveTopOver(int to);

  // The newest frame whose goal has clauses left to try, or -1: where
  // backtracking goes when it need not visit every frame.
  int LastChoice() const { return lastChoice_; }
  // Makes frame i (the top) the newest choice point.
  void MarkChoice(int i);
  // Removes the choice points at or above frame i: a cut in frame i.
  void CutChoices(int i) {
    while (lastChoice_ >= i) lastChoice_ = At(lastChoice_).prevChoice;
  }

  // The number the next frame gets, and a number passed over (that of a
  // frame that is not made).
  std::int64_t NextNumber() const { return nextNumber_; }
  void SkipNumber() { ++nextNumber_; }
  void ResetNumbers() { nextNumber_ = 0; }

  // The debugging listing of every frame.
  void Dump(PrologSystem& sys, std::ostream& os);

private:
  ValueStackItem& At(int i) {
    // The first block, where most searches stay, without the table of blocks.
    if (static_cast<unsigned>(i) <= static_cast<unsigned>(kMask)) [[likely]] return first_[i];
    return blocks_[static_cast<unsigned>(i) >> kShift][i & kMask];
  }
  ValueStackItem& Push(PrologSystem& sys, int parent, Rule* rule, int cells);
  // Fills the part of a new frame that a frame pushed and one made in place
  // share: a new environment, the clause and its goals.
  // Answers the environment's cells, as Reuse.
  pDVar* Start(ValueStackItem& f, Rule* rule, int cells, Rule* first);
  // Drops the holds a frame has on environments.
  void Unhold(const ValueStackItem& f);
  [[noreturn]] static void BadIndex();

  // Frames in blocks that never move, so a frame's address stays while
  // others are pushed.
  static constexpr unsigned kShift = 10;
  static constexpr int kMask = (1 << kShift) - 1;
  std::vector<std::unique_ptr<ValueStackItem[]>> blocks_;
  ValueStackItem* first_ = nullptr;  // blocks_[0], once there is one
  int room_ = 0;                     // the frames the blocks hold
  zavo::EnvStore& envs_;
  int count_ = 0;
  int lastChoice_ = -1;
  std::int64_t nextNumber_ = 0;
};

class SignalStack {
public:
  // Room for (size / 500 + 1) * 500 entries to start with.
  SignalStack(int size, zavo::EnvStore& envs);
  SignalStack(const SignalStack&) = delete;
  SignalStack& operator=(const SignalStack&) = delete;

  // Pushes a cell about to be bound; answers the new length. Throws
  // zavo::xPrologOverflow when the trail is full and may not grow.
  int Push(pDVar* cell);
  // Pushes when there is room; false (nothing pushed) when the trail is full.
  bool TryPush(pDVar* cell) {
    if (count_ >= capacity_ && !Grow()) [[unlikely]] return false;
    items_[count_++] = cell;
    return true;
  }
  // Unbinds every cell pushed since the length was `mark`, newest first,
  // deleting the terms the cells own; "SignalStack::Resume" when the length is
  // below the mark.
  void Resume(int mark);
  // Keeps, of the entries from `from` on, only those for which keep(cell)
  // holds, in their order; the cells stay bound.
  template <class Keep>
  void Tidy(int from, Keep keep) {
    int to = from;
    NotePeak();
    for (int i = from; i < count_; ++i) {
      if (keep(items_[i])) items_[to++] = items_[i];
    }
    count_ = to;
  }
  int Count() const { return count_; }
  // Calls f(cell) for every entry, oldest first.
  template <class F>
  void ForEach(F f) const {
    for (int i = 0; i < count_; ++i) f(items_[i]);
  }
  // The longest the trail has been since ResetPeak.
  int Peak() const { return peak_ > count_ ? peak_ : count_; }
  void ResetPeak() { peak_ = count_; }
  int Capacity() const { return capacity_; }
  // Lets the capacity grow, a block of 500 at a time, up to `limit`.
  void SetLimit(int limit) { limit_ = limit > capacity_ ? limit : capacity_; }
  int Limit() const { return limit_; }

private:
  bool Grow();
  void NotePeak() {
    if (count_ > peak_) peak_ = count_;
  }

  std::unique_ptr<pDVar*[]> items_;
  zavo::EnvStore& envs_;
  int capacity_ = 0;
  int limit_ = 0;
  int count_ = 0;
  int peak_ = 0;
};

[[gnu::always_inline]] inline pDVar* ValueStack::Start(ValueStackItem& f, Rule* rule, int cells,
                                                   Rule* first) {
  zavo::Env* made = envs_.MakeEnv(rule, cells, nextNumber_);
  const int env = made->id;
  f.rule = rule;
  f.cells = cells > 0 ? made->Cells() : nullptr;
  f.environment = made;
  f.env = env;
  f.heldGoalEnv = -1;
  f.number = nextNumber_++;
  f.goalFrame = -1;
  f.goalCell = nullptr;
  f.cut = 0;
  f.goal = rule != nullptr ? rule->body : nullptr;
  f.goalTermFrame = env;
  f.ruleCursor = first;
  f.step = 0;
  return made->Cells();
}

[[gnu::always_inline]] inline pDVar* ValueStack::Reuse(Rule* first, int i, Rule* rule) {
  return Start(At(i), rule, zavo::NameCount(rule->names), first);
}

[[gnu::always_inline]] inline pDVar* ValueStack::Reuse(ValueStackItem& f, Rule* first,
                                                     Rule* rule) {
  return Start(f, rule, zavo::NameCount(rule->names), first);
}
