// Speed of the standard tokenizer configuration on a generated pbrep-like text
// of about 10 MB and on the scene text of benchmark B1 (10 000 and 100 000
// spheres): tokens per second and MB (10^6 bytes) per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <istream>
#include <sstream>
#include <streambuf>
#include <string>

#include "bench_scenes.h"
#include "foundation/scanner.h"

namespace {

using zavo::bench::StringReader;

// Builds a deterministic text of at least `bytes` bytes: vertex lines filling about half of it,
// then face lines until the length reaches `bytes`, then the closing lines.
std::string PbrepLikeText(std::size_t bytes) {
  std::ostringstream os;
  std::uint32_t r = 12345;
  // A 32-bit linear congruential step that wraps modulo 2^32; bits 8 to 23 give values from 0 to
  // 65535.
  auto next = [&r] {
    r = r * 1103515245u + 12345u;
    return (r >> 8) & 0xffff;
  };
  const int vertices = static_cast<int>(bytes / 60);
  os << "{ pbrep\n// generated mesh\n\tvertices " << vertices << "\n";
  // Stops at `bytes / 60` vertices or at half the size, whichever comes first; for 10 MB that is
  // at most 166 666 lines.
  for (int i = 0; i < vertices && os.tellp() < static_cast<std::streamoff>(bytes / 2); ++i) {
    os << '\t' << (static_cast<int>(next()) - 32768) / 97.0 << ' ' << next() / 1024.0 << ' '
       << (static_cast<int>(next()) - 32768) * 1e-7 << '\n';
  }
  os << "\tfaces\n";
  while (os.tellp() < static_cast<std::streamoff>(bytes)) {
    // Needs `vertices` above zero for the modulo, so `bytes` must be at least 60.
    os << "\t{ " << next() % vertices << "* " << next() % vertices << ' ' << next() % vertices
       << " } /* face */\n";
  }
  os << "}\n.\n";
  return os.str();
}

// Made once on first use and shared by every run, so generating it is never timed.
const std::string& Text() {
  static const std::string text = PbrepLikeText(10 * 1000 * 1000);
  return text;
}

void Tokenize(benchmark::State& state, const std::string& text) {
  std::int64_t tokens = 0;
  for (auto _ : state) {
    StringReader reader(text);
    std::istream in(&reader);
    CScanner<ScannerMemo> s(in, zavo::kStandardScannerConfig);
    std::int64_t n = 0;
    // Counts every token read before the scanner reports kTokenError.
    for (s.Next(); s.Kind() != zavo::kTokenError; s.Next()) ++n;
    benchmark::DoNotOptimize(n);
    tokens += n;
  }
  // Kept in double so the size times the iteration count cannot overflow an integer.
  const double bytes = static_cast<double>(text.size()) * static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  state.counters["tokens/s"] = benchmark::Counter(static_cast<double>(tokens), benchmark::Counter::kIsRate);
  state.counters["MB/s"] = benchmark::Counter(bytes / 1e6, benchmark::Counter::kIsRate);
  // Tokens of one pass: the total divided by the iterations, rounded down.
  state.counters["tokens"] = static_cast<double>(tokens / state.iterations());
}
void BM_StandardTokenizer(benchmark::State& state) { Tokenize(state, Text()); }
BENCHMARK(BM_StandardTokenizer)->Unit(benchmark::kMillisecond);

// The argument is k, for k x k spheres.
void BM_TokenizeB1(benchmark::State& state) {
  const std::string text = zavo::bench::B1Spheres(static_cast<int>(state.range(0)));
  Tokenize(state, text);
}
BENCHMARK(BM_TokenizeB1)->Arg(100)->Arg(316)->Unit(benchmark::kMillisecond);

}  // namespace
