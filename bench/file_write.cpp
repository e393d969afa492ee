// Writing a large text file made of pieces formatted in order: the pieces
// put one at a time or in runs gathered up to a size (a .br_ of B2's size).

#include <benchmark/benchmark.h>

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <unistd.h>

#include "foundation/atomic_file.h"
#include "foundation/ordered_pieces.h"

namespace {

// A file in the temporary directory, removed when the benchmark ends.
struct ScratchFile {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("zavo_bench_write_" + std::to_string(::getpid()) + ".txt");
  ~ScratchFile() {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
  }
};

// 1040 pieces of 52000 characters (the size of a .br_ piece of 512 nodes),
// on range(0) threads, put in runs of range(1) KiB (0: one piece a put).
void BM_WritePieces(benchmark::State& state) {
  const int threads = static_cast<int>(state.range(0));
  const std::size_t gather = static_cast<std::size_t>(state.range(1)) << 10;
  constexpr std::size_t kPieces = 1040;
  constexpr std::size_t kPiece = 52000;
  const ScratchFile file;
  for (auto _ : state) {
    // Each run writes a new file, as a first run does.
    std::filesystem::remove(file.path);
    const bool written = zavo::WriteRemadeFileAtomically(file.path, [&](std::ostream& out) {
      zavo::FormatRunsInOrder(
          kPieces, threads, gather,
          [](std::size_t i, std::string& text) { text.append(kPiece, static_cast<char>('a' + i % 26)); },
          [&out](std::span<const std::string_view> texts) { return zavo::WriteTexts(out, texts); });
      return true;
    });
    if (!written) state.SkipWithError("cannot write");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kPieces * kPiece));
}
BENCHMARK(BM_WritePieces)
    ->Args({1, 0})
    ->Args({1, 256})
    ->Args({1, 1024})
    ->Args({1, 4096})
    ->Args({4, 0})
    ->Args({4, 1024})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
