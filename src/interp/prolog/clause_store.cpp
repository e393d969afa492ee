// The clause store: consult, listing and clause search.

#include <cstring>
#include <fstream>
#include <memory>

#include "foundation/runtime_error_box.h"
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

zavo::ConsultReport PrologSystem::Consult(std::istream& in, const char* source) {
  zavo::ConsultReport report;
  pParser p(in, zavo::kPrologFileScannerConfig);
  for (;;) {
    if (Rule* r = ReadClause(p)) {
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
