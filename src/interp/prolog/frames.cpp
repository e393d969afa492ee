/*
 * Keeps the frame stack and the trail of a proof. Push carves frames from blocks of 1024 that
 * never move, and Start gives each frame a new environment numbered by nextNumber_. Each Add
 * overload fills the frame and only then raises the count. Pop and Release undo a frame: they
 * restore the parent's continuation, unbind the trail back to the frame's mark and free every
 * environment made since. DropAbove, TakeTop and MoveTopOver remove frames without undoing them
 * and leave the release of environments to Unhold or the caller. The trail grows in whole blocks
 * of 500 up to its limit.
 */
#include "interp/prolog/frames.h"

#include <algorithm>
#include <memory>
#include <ostream>

#include "foundation/runtime_error_box.h"
#include "interp/prolog/prolog_system.h"
#include "interp/prolog/rule.h"
#include "interp/prolog/terms.h"

// ---- ValueStackItem

int ValueStackItem::CellCount() const {
  // Release clears `environment`, so a released frame counts 0 cells.
  return environment != nullptr ? static_cast<int>(environment->cellCount) : 0;
}

void ValueStackItem::Release(PrologSystem& sys) {
  // Only the first frame of a query has parent -1, and it has no continuation to give back.
  if (parent != -1) {
    ValueStackItem& p = sys.stack.Get(parent);
    p.goal = saved.goal;
    p.goalTermFrame = saved.goalTermFrame;
    p.ruleCursor = saved.ruleCursor;
    p.step = saved.step;
  }
  sys.trail.Resume(trailMark);
  sys.ForgetRemembered(remembered);
  // The environment of a variable goal's term is older than the frame: it
  // stays for whoever else holds it. This frame's own environment and every
  // one made since go, whatever still refers to them.
  if (heldGoalEnv >= 0) sys.envs.Drop(heldGoalEnv);
  // A frame's number is that of its environment, so this frees the frame's own environment and
  // every newer one.
  sys.envs.FreeFrom(number);
  cells = nullptr;
  environment = nullptr;
}

// ---- ValueStack

ValueStack::ValueStack(int, zavo::EnvStore& envs) : envs_(envs) {}

void ValueStack::BadIndex() { RuntimeErrorBox("ValueStack::Get"); }

// Choice points form a chain through prevChoice, and lastChoice_ is its newest entry.
void ValueStack::MarkChoice(int i) {
  ValueStackItem& f = At(i);
  f.prevChoice = lastChoice_;
  lastChoice_ = i;
}

inline ValueStackItem& ValueStack::Push(PrologSystem& sys, int parent, Rule* rule, int cells) {
  // Adding a block never moves the older ones. After the second block room_ is 2048, and first_
  // still points at block 0.
  if (count_ >= room_) [[unlikely]] {
    blocks_.push_back(std::make_unique<ValueStackItem[]>(std::size_t{1} << kShift));
    first_ = blocks_.front().get();
    room_ = static_cast<int>(blocks_.size() << kShift);
  }
  // The environment first: when it cannot be made nothing has changed.
  ValueStackItem& f = At(count_);
  Start(f, rule, cells, sys.rules.First());
  // Popping resumes the trail to this mark, which unbinds only what was bound after the frame was
  // made.
  f.trailMark = sys.trail.Count();
  f.parent = parent;
  f.prevChoice = -1;
  f.remembered = sys.RememberedCount();
  f.alternatives = false;
  if (parent != -1) {
    const ValueStackItem& p = Get(parent);
    // Release copies this saved continuation back into the parent.
    f.saved = {p.goal, p.ruleCursor, p.goalTermFrame, p.step};
  } else {
    f.saved = zavo::Continuation{};
  }
  return f;
}

// Push leaves count_ unchanged, so the frame sits at the old count. With count_ 3 it is frame 3,
// this answers 3 and count_ becomes 4.
int ValueStack::Add(PrologSystem& sys, Rule* rule, int parent, Rule* next) {
  if (parent == -1) RuntimeErrorBox("ValueStack::Add not first");
  ValueStackItem& f = Push(sys, parent, rule, rule != nullptr ? zavo::NameCount(rule->names) : 0);
  f.saved.ruleCursor = next;
  return count_++;
}

int ValueStack::Add(PrologSystem& sys, pDVar* goalCell, int parent, Rule* next) {
  if (parent == -1) RuntimeErrorBox("ValueStack::Add not first");
  ValueStackItem& f = Push(sys, parent, nullptr, 0);
  f.goalCell = goalCell;
  f.goalFrame = sys.RightPos;
  int frame = sys.FrameOf(*goalCell);
  pObj* t = goalCell->term;
  f.goal = nullptr;
  // Dereferences the goal. Each variable is read in `frame`, and a cell whose `at` is not -1 moves
  // the read to the frame FrameOf answers. The loop stops at a callable term, at a term that is
  // neither callable nor a variable (the goal stays null), or at an unbound cell.
  while (t != nullptr) {
    if (t->IsCallable()) {
      f.goal = t;
      break;
    }
    if (t->Type() != zavo::kTypeVar) break;
    pDVar& c = sys.Cell(frame, static_cast<pVar*>(t)->index);
    if (c.at != -1) frame = sys.FrameOf(c);
    t = c.term;
  }
  f.goalTermFrame = f.goal != nullptr ? frame : -1;
  // Holding the term's environment keeps it alive while this frame reads its goal. Release and
  // Unhold drop the hold.
  if (f.goalTermFrame >= 0) {
    envs_.Hold(f.goalTermFrame);
    f.heldGoalEnv = f.goalTermFrame;
  }
  f.saved.ruleCursor = next;
  return count_++;
}

int ValueStack::Add(PrologSystem& sys, Rule* rule) {
  Push(sys, -1, rule, rule != nullptr ? zavo::NameCount(rule->names) : 0);
  return count_++;
}

void ValueStack::Pop(PrologSystem& sys) {
  if (count_ <= 0) RuntimeErrorBox("ValueStack::Get");
  --count_;
  ValueStackItem& f = At(count_);
  if (lastChoice_ == count_) lastChoice_ = f.prevChoice;
  // Numbering resumes from the popped frame, as if it had never been made.
  nextNumber_ = f.number;
  f.Release(sys);
}

void ValueStack::PopTo(PrologSystem& sys, int n) {
  while (count_ > n) Pop(sys);
}

// Drops holds only. Nothing is unbound, and the environments survive while anything else holds
// them.
void ValueStack::Unhold(const ValueStackItem& f) {
  if (f.heldGoalEnv >= 0) envs_.Drop(f.heldGoalEnv);
  envs_.Drop(f.env);
}

// Keeps frames 0 to n. With n 2 and count_ 5, frames 4 and 3 go and count_ becomes 3.
void ValueStack::DropAbove(int n) {
  while (count_ > n + 1) {
    --count_;
    ValueStackItem& f = At(count_);
    if (lastChoice_ == count_) lastChoice_ = f.prevChoice;
    Unhold(f);
  }
}

// TakeTop leaves a frame in its slot until the next push, so `moved` is still readable after the
// second TakeTop. With to 4 and count_ 6, frame 5 is copied over frame 4 and count_ becomes 5.
void ValueStack::MoveTopOver(int to) {
  const ValueStackItem& moved = TakeTop();
  TakeTop();
  At(to) = moved;
  count_ = to + 1;
}

// ---- SignalStack

SignalStack::SignalStack(int size, zavo::EnvStore& envs)
    : items_(std::make_unique<pDVar*[]>(static_cast<std::size_t>(zavo::WholeBlocks(size)))),
      envs_(envs),
      capacity_(zavo::WholeBlocks(size)),
      limit_(zavo::WholeBlocks(size)) {}

// Doubles the capacity, with at least 500, rounds up to whole blocks of 500 and caps at the limit.
// 1000 becomes 2000; 3000 with limit 5000 becomes 5000.
bool SignalStack::Grow() {
  if (capacity_ >= limit_) return false;
  long grown = std::max<long>(2L * capacity_, 500);
  int capacity = static_cast<int>(std::min<long>((grown + 499) / 500 * 500, limit_));
  auto items = std::make_unique<pDVar*[]>(static_cast<std::size_t>(capacity));
  std::copy(items_.get(), items_.get() + count_, items.get());
  items_ = std::move(items);
  capacity_ = capacity;
  return true;
}

int SignalStack::Push(pDVar* cell) {
  if (!TryPush(cell)) throw zavo::xPrologOverflow{};
  return count_;
}

// The peak is noted before the trail shrinks, so Peak still reports the longest length. Entries
// are unbound newest first.
void SignalStack::Resume(int mark) {
  if (mark < 0 || count_ < mark) RuntimeErrorBox("SignalStack::Resume");
  NotePeak();
  while (count_ > mark) envs_.Unbind(*items_[--count_]);
}
