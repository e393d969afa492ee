/*
 * Splits stored clauses into head and body, marks where each head variable first occurs, and keeps
 * the clause list indexed by head name and arity. RuleManager links each clause into a list with a
 * growing order number. It then files the clause in the vector for its head's key, held in an
 * open-addressing table, or in other_ when the head is no atom or compound; slot is the clause's
 * place in that vector. Candidates merges one keyed vector with other_ by order. Adding a key or
 * clearing takes a new keysVersion_, so terms drop their remembered vector and look it up again.
 */
#include "interp/prolog/rule.h"

#include <atomic>
#include <cstring>
#include <vector>

#include "foundation/runtime_error_box.h"
#include "interp/prolog/definitions.h"
#include "interp/prolog/terms.h"

using zavo::kTypeAnonim;
using zavo::kTypeAtom;
using zavo::kTypeFunctor;
using zavo::kTypeNumber;
using zavo::kTypeVar;

namespace {

// A missing definition or name text counts as no match, so such a term never splits as ":-" or
// "?-".
bool Named(const Functor& f, const char* name) {
  return f.def != nullptr && f.def->name.Text() != nullptr &&
         std::strcmp(f.def->name.Text(), name) == 0;
}

}  // namespace

Rule::~Rule() { delete term; }

void Rule::Set(pObj* t) {
  term = t;
  head = nullptr;
  body = nullptr;
  if (t != nullptr && t->IsCompound()) {
    auto* f = static_cast<Functor*>(t);
    if (Named(*f, ":-") && f->Arity() == 2) {
      head = f->args[0];
      body = f->args[1];
      MarkHeadFirsts();
      return;
    }
    if (Named(*f, "?-") && f->Arity() == 1) {
      body = f->args[0];
      return;
    }
  }
  // Any other term, including a non-compound or null, is a fact; with null the head stays null and
  // MarkHeadFirsts returns at once.
  head = t;
  MarkHeadFirsts();
}

void Rule::MarkHeadFirsts() {
  if (head == nullptr) return;
  // Left to right, each compound's arguments before its next sibling: the
  // order in which unification walks the head.
  std::vector<bool> seen;
  std::vector<Functor*> compounds;
  // Arguments are pushed right to left so the leftmost is popped first; seen, indexed by variable
  // index, grows on demand.
  std::vector<pObj*> pending{head};
  while (!pending.empty()) {
    pObj* t = pending.back();
    pending.pop_back();
    if (t->Tag() == kTypeVar) {
      auto* v = static_cast<pVar*>(t);
      const auto i = static_cast<std::size_t>(v->index);
      if (seen.size() <= i) seen.resize(i + 1, false);
      v->headFirst = !seen[i];
      seen[i] = true;
    } else if (t->Tag() == kTypeFunctor) {
      auto* f = static_cast<Functor*>(t);
      compounds.push_back(f);
      for (int i = f->Arity() - 1; i >= 0; --i) pending.push_back(f->args[i]);
    }
  }
  // For p(X, f(X)) the first X gets headFirst true and the second false; f gets freshArgs false,
  // and so does p, whose second argument is no variable. A compound of no arguments keeps
  // freshArgs true.
  for (Functor* f : compounds) {
    f->freshArgs = true;
    for (int i = 0; i < f->Arity(); ++i) {
      const pObj* x = f->args[i];
      if (x->Tag() != kTypeVar || !static_cast<const pVar*>(x)->headFirst) f->freshArgs = false;
    }
  }
}

bool zavo::KeyOf(const pObj* t, ClauseKey& key) {
  if (t == nullptr) return false;
  if (t->Tag() == kTypeAtom) {
    key = {static_cast<const Atom*>(t)->def, -1};
    return true;
  }
  if (t->Tag() == kTypeFunctor) {
    auto* f = static_cast<const Functor*>(t);
    key = {f->def, f->Arity()};
    return true;
  }
  return false;
}

namespace {

// The place in [begin, end) of the first clause at or after stored place
// `order`.
std::ptrdiff_t FirstFromOrder(Rule* const* begin, Rule* const* end, std::int64_t order) {
  // Lower-bound binary search; it needs order to grow along the vector, which holds because Index
  // only appends and Unindex erases in place. For orders 3, 7, 9 and order 8 the result is 2.
  std::ptrdiff_t lo = 0;
  std::ptrdiff_t hi = end - begin;
  while (lo < hi) {
    std::ptrdiff_t mid = (lo + hi) / 2;
    if (begin[mid]->order < order) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo;
}

void Renumber(std::vector<Rule*>& v, std::size_t from) {
  // After an erase at `from`, every later clause has moved down one place.
  for (std::size_t i = from; i < v.size(); ++i) v[i]->slot = static_cast<int>(i);
}

std::size_t HashOf(const zavo::ClauseKey& k) {
  auto h = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(k.def));
  // The arity passes through uint32 first, so -1 does not sign-extend over the pointer's high
  // bits.
  h ^= static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.arity)) << 40;
  h *= 0x9e3779b97f4a7c15u;
  // The high bits of the product are kept because Keyed masks only the low ones.
  return static_cast<std::size_t>(h >> 20);
}

}  // namespace

std::uint64_t RuleManager::FreshVersion() {
  // One counter for every manager, starting at 1, so versions are unique and never 0; relaxed
  // order suffices because only uniqueness counts.
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

std::vector<Rule*>* RuleManager::Keyed(const zavo::ClauseKey& key) const {
  if (table_.empty()) return nullptr;
  std::size_t mask = table_.size() - 1;
  // Linear probing; AddKey keeps the table at most half full, so a free entry always ends the
  // loop.
  for (std::size_t i = HashOf(key) & mask;; i = (i + 1) & mask) {
    const KeySlot& e = table_[i];
    if (e.clauses == nullptr) return nullptr;
    if (e.key == key) return e.clauses;
  }
}

std::vector<Rule*>& RuleManager::AddKey(const zavo::ClauseKey& key) {
  if (std::vector<Rule*>* v = Keyed(key)) return *v;
  // Grows before the new key would fill more than half: with 32 keys in 64 entries, the 33rd gives
  // 66 > 64 and the table becomes 128 long. Sizes stay powers of two, so the mask works.
  if ((buckets_.size() + 1) * 2 > table_.size()) {
    std::vector<KeySlot> old = std::move(table_);
    table_.assign(old.empty() ? 64 : old.size() * 2, KeySlot{});
    std::size_t mask = table_.size() - 1;
    for (const KeySlot& e : old) {
      if (e.clauses == nullptr) continue;
      std::size_t i = HashOf(e.key) & mask;
      while (table_[i].clauses != nullptr) i = (i + 1) & mask;
      table_[i] = e;
    }
  }
  // Each bucket is a separate allocation, so the vector pointers held by the table and remembered
  // in terms stay valid when buckets_ or table_ reallocates.
  buckets_.push_back(std::make_unique<std::vector<Rule*>>());
  keysVersion_ = FreshVersion();
  std::size_t mask = table_.size() - 1;
  std::size_t i = HashOf(key) & mask;
  while (table_[i].clauses != nullptr) i = (i + 1) & mask;
  table_[i] = {key, buckets_.back().get()};
  return *buckets_.back();
}

void RuleManager::Index(Rule* r) {
  if (r->head == nullptr) return;
  // Keys are reset first, so a head that is an atom, or arguments past the arity, keep variable
  // keys.
  for (zavo::ArgKey& key : r->keys) key = {};
  r->keyedPastFirst = false;
  if (r->head->Tag() == kTypeFunctor) {
    auto* f = static_cast<const Functor*>(r->head);
    for (int i = 0; i < f->Arity() && i < Rule::kKeyedArguments; ++i) {
      r->keys[i] = zavo::ArgKey::Of(f->args[i]);
      if (i > 0 && r->keys[i].tag != 0) r->keyedPastFirst = true;
    }
  }
  zavo::ClauseKey key;
  std::vector<Rule*>& v = zavo::KeyOf(r->head, key) ? AddKey(key) : other_;
  r->slot = static_cast<int>(v.size());
  v.push_back(r);
}

void RuleManager::Unindex(Rule* r) {
  if (r->head == nullptr || r->slot < 0) return;
  zavo::ClauseKey key;
  std::vector<Rule*>* v = &other_;
  if (zavo::KeyOf(r->head, key)) {
    v = Keyed(key);
    if (v == nullptr) return;
  }
  auto at = static_cast<std::size_t>(r->slot);
  // Nothing is erased unless the slot still names this clause.
  if (at >= v->size() || (*v)[at] != r) return;
  v->erase(v->begin() + static_cast<std::ptrdiff_t>(at));
  Renumber(*v, at);
  r->slot = -1;
}

void RuleManager::Append(Rule* r) {
  Changed();
  list_.Append(r);
  // Each new clause gets the largest order so far and goes to the end of its vector, which keeps
  // the vectors sorted.
  r->order = nextOrder_++;
  r->slot = -1;
  Index(r);
}

void RuleManager::Delete(Rule* r) {
  Changed();
  // Unindex runs before list_.Delete because it reads the clause's head and slot.
  Unindex(r);
  list_.Delete(r);
}

void RuleManager::Clear() {
  Changed();
  list_.Clear();
  table_.clear();
  buckets_.clear();
  other_.clear();
  // A new version makes terms drop their remembered vectors, which the clear has freed.
  keysVersion_ = FreshVersion();
}

Rule* const* RuleManager::Candidates::FirstFrom(Rule* const* begin, Rule* const* end,
                                                const Rule* from) {
  // Tries the cheap cases first: already past `from`, `from` found at its own slot, or every
  // clause before it; binary search otherwise.
  if (begin == end || (*begin)->order >= from->order) return begin;
  // The cursor is mostly a clause of the same list: its slot is the place.
  if (from->slot >= 0 && from->slot < end - begin && begin[from->slot] == from) {
    return begin + from->slot;
  }
  if (end[-1]->order < from->order) return end;
  return begin + FirstFromOrder(begin, end, from->order);
}

Rule* RuleManager::Candidates::NextMerged() {
  // Called only while o_ has clauses left; orders are unique, so the lower one decides with no
  // tie.
  Rule* a = k_ != kEnd_ ? *k_ : nullptr;
  Rule* b = *o_;
  if (a != nullptr && a->order < b->order) {
    ++k_;
    return a;
  }
  ++o_;
  return b;
}

int RuleManager::Count() const {
  int n = 0;
  // Walks the list, so query clauses, which are in no vector, are counted too.
  for (Rule* r = First(); r != nullptr; r = Next(r)) ++n;
  return n;
}

int zavo::FindOrAddName(ListofNames& names, const char* name) {
  for (int i = 0; i < names.count; ++i) {
    if (names.names[i] == name) return i;
  }
  if (names.count >= ListofNames::kSlots) return -1;
  names.names[names.count] = name;
  return names.count++;
}

const char* zavo::NameAt(const ListofNames& names, int i) {
  if (i < 0 || i >= names.count) RuntimeErrorBox("ListName::[]");
  return names.names[i].Text();
}

