#pragma once

// Machine-written number files read on several threads: the text is cut at
// line ends into pieces, each piece is read on its own with a PlainTokens
// cursor, and the pieces are joined again only where they fit together, so
// that what is accepted is exactly what one cursor reading the whole text
// would have read. Anything else is a failure: the caller then reads the
// text with one cursor, which decides every such case.

#include <cstddef>
#include <string_view>
#include <vector>

#include "foundation/parallel_for.h"
#include "foundation/plain_tokens.h"

namespace zavo {

// How the text is cut: into about four pieces a thread, none shorter than
// minBytes (one piece for one thread).
struct PieceSizes {
  int threads = 1;
  std::size_t minBytes = std::size_t{1} << 18;
};

// The offsets where the pieces of text[begin, end) start, the first being
// begin and every other one just after a line break, increasing, then end.
std::vector<std::size_t> CutAtLines(std::string_view text, std::size_t begin, std::size_t end, PieceSizes sizes);

// What a piece read: its records in a sink of the caller's kind.
template <class Sink>
struct RecordPiece {
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  std::size_t first = kNone;  // where its first record starts; kNone when no record starts in it
  std::size_t stop = 0;       // where the token after its last record starts
  std::size_t end = 0;        // the offset just after its last record
  std::size_t count = 0;      // the records read
  bool failed = false;        // the record at stop did not read
  Sink sink;
};

// Reads `count` (at least one) records that follow one another from
// text[begin] on, as a cursor would that reads them one after the other with
// read(PlainTokens&, Sink&) -> bool (which adds a record to the sink only
// when it reads; false when the text is not one), and stops after the last.
// The first piece starts at begin and stops after `count` records; every
// other piece starts at the record that find(text, from, to) names in it
// (kNone for none), the first record of the piece that the previous one runs
// into if find guessed right. A piece reads its records up to the first that
// starts in the next piece; its sink is told the piece's length first
// (sink.Reserve(bytes)). Only the pieces that follow on from the one before
// count, and the reading fails unless each of them reads every record it
// starts, or more records than are wanted come out. On success the pieces in
// `pieces` that do not count hold no records, the others hold the records in
// order, count in all, and `end` is where the last record ends. With one
// thread there is one piece, which reads exactly as a single cursor does.
template <class Sink, class Find, class Read>
bool ReadRecordPieces(std::string_view text, std::size_t begin, std::size_t count, PieceSizes sizes, Find find,
                      Read read, std::vector<RecordPiece<Sink>>& pieces, std::size_t& end) {
  using Piece = RecordPiece<Sink>;
  const std::vector<std::size_t> cuts = CutAtLines(text, begin, text.size(), sizes);
  pieces.clear();
  pieces.resize(cuts.size() - 1);
  ParallelFor(pieces.size(), sizes.threads, [&](std::size_t k) {
    Piece& piece = pieces[k];
    const std::size_t limit = cuts[k + 1];
    std::size_t start = cuts[k];
    if (k > 0) {
      start = find(text, cuts[k], limit);
      if (start == Piece::kNone || start >= limit) return;
    }
    piece.sink.Reserve(limit - start);
    PlainTokens in(text, start);
    piece.first = in.TokenStart();
    piece.end = piece.first;
    for (;;) {
      if (k == 0 && piece.count == count) return;
      const std::size_t at = in.TokenStart();
      piece.stop = at;
      if (k + 1 < pieces.size() && at >= limit) return;
      if (at >= text.size() || !read(in, piece.sink)) {
        piece.failed = true;
        return;
      }
      ++piece.count;
      piece.end = in.Position();
    }
  });
  std::size_t got = 0;
  std::size_t expected = pieces.empty() ? 0 : pieces[0].first;
  bool done = false;
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    Piece& piece = pieces[k];
    if (done || piece.first == Piece::kNone) {
      piece = Piece();
      continue;
    }
    if (piece.first != expected) return false;
    // A piece with more records than are wanted: its own end is not the end.
    if (got + piece.count > count) return false;
    got += piece.count;
    if (got == count) {
      end = piece.end;
      done = true;
      continue;
    }
    if (piece.failed) return false;
    expected = piece.stop;
  }
  return done;
}

}  // namespace zavo
