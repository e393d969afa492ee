// Prolog engine speed:
// - naive reverse of a 30-element list (496 logical inferences a run) on a
//   system with the editor's stack sizes, alone and with 5000 unrelated
//   clauses loaded before it; BM_NaiveReverse30Runs makes a fixed 100 000 runs,
//   for timing the whole process beside another Prolog doing the same;
// - a counter that passes its limit along the recursion, count(0, N): every
//   level unifies the limit with a variable of the level before;
// - counting to a million on the editor's stacks, which it runs in a few
//   frames;
// - consulting 100 000 clauses, each of a name of its own;
// - the eighteen programs of tests/data/interp/prolog/beside_swi, each goal
//   "go" with its whole search: BM_Program/NAME in a loop, BM_ProgramOnce/NAME
//   once, for timing the whole process (bench/prolog_beside_swi.sh runs both
//   beside SWI-Prolog).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "interp/prolog/parser.h"
#include "interp/prolog/prolog_system.h"

namespace {

constexpr int kInferences = 496;

const char* const kProgram =
    "app([], L, L).\n"
    "app([H|T], L, [H|R]) :- app(T, L, R).\n"
    "nrev([], []).\n"
    "nrev([H|T], R) :- nrev(T, RT), app(RT, [H], R).\n"
    "list30([1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,\n"
    "        21,22,23,24,25,26,27,28,29,30]).\n"
    "bench :- list30(L), nrev(L, _).\n";

const char* const kCount =
    "count(N, N).\n"
    "count(I, N) :- I < N, I1 is I + 1, count(I1, N).\n";

// 5000 facts and rules of 50 names that no goal of the benchmarks calls.
std::string UnrelatedClauses() {
  std::ostringstream text;
  for (int i = 0; i < 5000; ++i) {
    int name = i % 50;
    if (i % 3 == 0) {
      text << "item" << name << "(" << i << ", [a, b | T], T).\n";
    } else {
      text << "rel" << name << "(X, " << i << ") :- item" << name << "(X, _, _).\n";
    }
  }
  return text.str();
}

std::unique_ptr<Rule> ReadGoal(PrologSystem& sys, const char* goal) {
  std::istringstream text(goal);
  pParser p(text, zavo::kPrologGoalScannerConfig);
  return std::unique_ptr<Rule>(sys.ReadClause(p));
}

void Run(benchmark::State& state, PrologSystem& sys, const char* goal) {
  std::unique_ptr<Rule> query = ReadGoal(sys, goal);
  std::ostringstream out;
  sys.out = &out;
  if (query == nullptr) {
    state.SkipWithError("the goal does not read");
    return;
  }
  for (auto _ : state) {
    out.str({});
    sys.Solve(query.get());
    if (!sys.Succeeded()) {
      state.SkipWithError("no solution");
      break;
    }
  }
}

void NaiveReverse(benchmark::State& state, const char* goal, bool unrelated) {
  PrologSystem sys(zavo::kEditorStackSize, zavo::kEditorStackSize);
  sys.SetStackLimits(zavo::kEditorTrailLimit, zavo::kEditorFrameLimit);
  if (unrelated) {
    std::istringstream more(UnrelatedClauses());
    sys.Consult(more, nullptr);
  }
  std::istringstream program(kProgram);
  sys.Consult(program, nullptr);
  Run(state, sys, goal);
  state.SetItemsProcessed(state.iterations() * kInferences);
  state.counters["LIPS"] = benchmark::Counter(static_cast<double>(state.iterations()) * kInferences,
                                              benchmark::Counter::kIsRate);
}

// The whole search: after the solution every choice point is tried again.
void BM_NaiveReverse30(benchmark::State& state) { NaiveReverse(state, "?- bench.", false); }
void BM_NaiveReverse30Runs(benchmark::State& state) { NaiveReverse(state, "?- bench.", false); }
// The first solution only: a cut in the query drops the choice points.
void BM_NaiveReverse30FirstSolution(benchmark::State& state) {
  NaiveReverse(state, "?- bench, !.", false);
}
// The same with 5000 clauses of other names loaded before the program.
void BM_NaiveReverse30Among5000Clauses(benchmark::State& state) {
  NaiveReverse(state, "?- bench.", true);
}
void BM_NaiveReverse30Among5000ClausesFirstSolution(benchmark::State& state) {
  NaiveReverse(state, "?- bench, !.", true);
}

// count(0, 1000000) on the editor's stacks; first solution.
void BM_CountToAMillion(benchmark::State& state) {
  PrologSystem sys(zavo::kEditorStackSize, zavo::kEditorStackSize);
  sys.SetStackLimits(zavo::kEditorTrailLimit, zavo::kEditorFrameLimit);
  std::istringstream program(
      "count(N, N) :- !.\n"
      "count(I, N) :- I1 is I + 1, count(I1, N).\n");
  sys.Consult(program, nullptr);
  Run(state, sys, "?- count(0, 1000000).");
  state.SetItemsProcessed(state.iterations() * 1000000);
  state.counters["frames"] = sys.envs.Peak();
}

// count(0, N) to the depth N given as the argument; first solution.
void BM_CountChain(benchmark::State& state) {
  const int steps = static_cast<int>(state.range(0));
  PrologSystem sys(4 * steps + 1000, 2 * steps + 1000);
  std::istringstream program(kCount);
  sys.Consult(program, nullptr);
  std::string goal = "?- count(0, " + std::to_string(steps) + "), !.";
  Run(state, sys, goal.c_str());
  state.SetItemsProcessed(state.iterations() * steps);
}

// Consults 100 000 facts and rules, each naming an atom never seen before,
// as a program generated by another tool brings them.
void BM_Consult100000DistinctNames(benchmark::State& state) {
  std::ostringstream text;
  for (int i = 0; i < 100000; ++i) {
    if (i % 2 == 0) {
      text << "fact_" << i << "(item_" << i << ", " << i * 0.37 << ").\n";
    } else {
      text << "rule_" << i << "(X) :- fact_" << i - 1 << "(X, _).\n";
    }
  }
  const std::string program = text.str();
  for (auto _ : state) {
    auto sys = std::make_unique<PrologSystem>(zavo::kEditorStackSize, zavo::kEditorStackSize);
    std::istringstream in(program);
    zavo::ConsultReport report = sys->Consult(in, nullptr);
    if (report.clauses != 100000) state.SkipWithError("not every clause was read");
    // The system is not timed as it goes.
    state.PauseTiming();
    sys.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}

const char* const kPrograms[] = {
    "accumulate", "browse", "crypt", "deriv", "fdl",   "longlist", "meta", "nontail", "nrev",
    "poly",       "qsort",  "query", "queens", "serialise", "sieve", "tak",  "u2",      "zebra",
};

// Consults the program on the editor's stacks and runs its goal "go", with
// its output thrown away, as often as the state asks.
void Program(benchmark::State& state, const std::string& name) {
  const std::filesystem::path file =
      std::filesystem::path(ZAVO_TEST_DATA_DIR) / "interp/prolog/beside_swi" / (name + ".pro");
  PrologSystem sys(zavo::kEditorStackSize, zavo::kEditorStackSize);
  sys.SetStackLimits(zavo::kEditorTrailLimit, zavo::kEditorFrameLimit);
  zavo::ConsultReport report;
  if (sys.Consult(file, nullptr, &report) != 1 || !report.skipped.empty()) {
    state.SkipWithError("the program does not read");
    return;
  }
  Run(state, sys, "?- go.");
}

// One benchmark of each kind for every program, made before main runs.
const bool kProgramsRegistered = [] {
  for (const char* name : kPrograms) {
    const std::string n = name;
    benchmark::RegisterBenchmark(("BM_Program/" + n).c_str(),
                                 [n](benchmark::State& s) { Program(s, n); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("BM_ProgramOnce/" + n).c_str(),
                                 [n](benchmark::State& s) { Program(s, n); })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace

BENCHMARK(BM_NaiveReverse30);
BENCHMARK(BM_NaiveReverse30Runs)->Iterations(100000);
BENCHMARK(BM_NaiveReverse30FirstSolution);
BENCHMARK(BM_NaiveReverse30Among5000Clauses);
BENCHMARK(BM_NaiveReverse30Among5000ClausesFirstSolution);
BENCHMARK(BM_CountToAMillion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountChain)->Arg(1000)->Arg(10000)->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Consult100000DistinctNames)->Unit(benchmark::kMillisecond);
