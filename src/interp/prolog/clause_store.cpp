// The clause store: consult, listing and clause search.

#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include "foundation/runtime_error_box.h"
#include "foundation/user_break.h"
#include "interp/prolog/clause_search.h"
#include "interp/prolog/parser.h"
#include "interp/prolog/prolog_system.h"


int PrologSystem::Consult(const std::filesystem::path& file, const char* source,
                          zavo::ConsultReport* report) {
  std::ifstream in(file);
  if (!in.is_open()) return 0;
  zavo::ConsultReport read = Consult(in, source);
  if (report != nullptr) *report = std::move(read);
  return 1;
}

namespace {

// "name/arity is a built-in; the clause is not used" for a clause whose head
// names a built-in predicate (a goal of that name never searches the
// clauses); empty for any other clause.
std::string BuiltinHead(const Rule& r) {
  if (r.head == nullptr || !r.head->TagCallable()) return {};
  const DFunc* def = static_cast<const FunctorBase*>(r.head)->def;
  if (def == nullptr || !def->predicate) return {};
  const int arity = r.head->Tag() == zavo::kTypeFunctor ? static_cast<const Functor*>(r.head)->Arity() : 0;
  const char* name = def->name.Text() != nullptr ? def->name.Text() : "";
  return std::string(name) + "/" + std::to_string(arity) + " is a built-in; the clause is not used";
}

}  // namespace

zavo::ConsultReport PrologSystem::Consult(std::istream& in, const char* source) {
  zavo::ConsultReport report;
  // The user may stop a long consult: the clauses read so far stay.
  const zavo::BreakWatch watch;
  pParser p(in, zavo::kPrologFileScannerConfig);
  for (;;) {
    if (zavo::BreakRequested()) {
      report.skipped.push_back({p.TokenLine(), "consult stopped by the user"});
      break;
    }
    const int line = p.TokenLine();
    if (Rule* r = ReadClause(p)) {
      std::string builtin = BuiltinHead(*r);
      if (!builtin.empty()) {
        delete r;
        report.skipped.push_back({line, std::move(builtin)});
        continue;
      }
      if (source != nullptr) r->source = source;
      rules.Append(r);
      ++report.clauses;
      continue;
    }
    // The text ended, or a clause is skipped and reading goes on after it.
    if (readIssue_.reason.empty()) break;
    report.skipped.push_back(readIssue_);
    if (p.Kind() == zavo::kTokenError) break;
    SkipClause(p);
  }
  return report;
}

void PrologSystem::WriteClause(const Rule* r, std::ostream& os) {
  int mode = ViewMode;
  ListofNames* previous = names;
  ViewMode = 0;
  names = const_cast<ListofNames*>(&r->names);
  if (r->term == nullptr) {
    os << "NOTDEF\n";
  } else {
    Emit(os, *r->term);
    Emit(os, ".");
  }
  names = previous;
  ViewMode = mode;
}

void PrologSystem::ListRules(std::ostream& os) {
  for (Rule* r = rules.First(); r != nullptr; r = rules.Next(r)) {
    if (r->removed) continue;
    WriteClause(r, os);
    Emit(os, "\n");
  }
}

Rule* PrologSystem::Find(pObj* goal, Rule*& cursor) { return Find(goal, cursor, LeftPos); }

Rule* PrologSystem::Find(pObj* goal, Rule*& cursor, int parent) {
  return FindClause(goal, LeftPos, cursor, parent);
}

void PrologSystem::RemoveSource(const char* source) {
  for (Rule* r = rules.First(); r != nullptr; r = rules.Next(r)) {
    if (r->source.Text() != nullptr && source != nullptr &&
        std::strcmp(r->source.Text(), source) == 0) {
      r->removed = true;
      removed_ = true;
      rules.Changed();
    }
  }
  if (stack.Count() == 0) PurgeRemoved();
}

void PrologSystem::PurgeRemoved() {
  if (!removed_ || stack.Count() != 0) return;
  Rule* r = rules.First();
  while (r != nullptr) {
    Rule* next = rules.Next(r);
    if (r->removed) rules.Delete(r);
    r = next;
  }
  removed_ = false;
}
