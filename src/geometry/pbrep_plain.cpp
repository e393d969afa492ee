#include "geometry/pbrep_plain.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <type_traits>
#include <vector>

#include "foundation/digit_runs.h"
#include "foundation/number_text.h"
#include "foundation/parallel_for.h"
#include "foundation/plain_tokens.h"
#include "foundation/task_group.h"
#include "geometry/brep_model3.h"
#include "geometry/hot_inline.h"

namespace zavo {

namespace {

bool Count(PlainTokens& in, int& value) { return in.Integer(value) && value >= 0; }

// The faces of a stretch of the text as read: a face of one contour of
// three entries, the commonest, as its three entries (signed, 1-based, so
// never 0); any other face as 0, its contour count, then for each contour
// its entry count and its entries.
struct FaceRecords {
  std::vector<int> data;
  // A triangle's text takes some twenty characters or more.
  void Reserve(std::size_t bytes) { data.reserve(bytes / 5 + 16); }
};
using FacePiece = RecordPiece<FaceRecords>;

// The face of the records at `at` (see FaceRecords), with its plane; at
// moves past them.
ZAVO_INLINE void MakeFace(Face3& face, const int* records, std::size_t& at, const Seq<Point3D>& points) {
  if (records[at] != 0) {
    ContourFace3& contour = face.contours.Add();
    contour.vertices.SetSize(3);
    int* entries = contour.vertices.Data();
    entries[0] = records[at];
    entries[1] = records[at + 1];
    entries[2] = records[at + 2];
    at += 3;
    face.ComputePlane(points);
    return;
  }
  ++at;
  const int nc = records[at++];
  for (int c = 0; c < nc; ++c) {
    ContourFace3& contour = face.contours.Add();
    const auto n = static_cast<std::uint32_t>(records[at++]);
    contour.vertices.SetSize(n);
    int* entries = contour.vertices.Data();
    for (std::uint32_t i = 0; i < n; ++i) entries[i] = records[at++];
  }
  face.ComputePlane(points);
}

// The faces of a text read in one piece, made one after the other from the
// mesh's first face on as they are read, without records kept for them.
class FaceMaker {
public:
  explicit FaceMaker(BRepModel3& mesh) : faces_(mesh.faces.Data()), points_(mesh.vertices) {}

  std::size_t Made() const { return made_; }
  // The next face: one contour of the three entries.
  void Triangle(const int (&entries)[3]) {
    Face3& face = faces_[made_++];
    ContourFace3& contour = face.contours.Add();
    contour.vertices.SetSize(3);
    int* v = contour.vertices.Data();
    v[0] = entries[0];
    v[1] = entries[1];
    v[2] = entries[2];
    face.ComputePlane(points_);
  }
  // The next face from the records from mark on, which are then dropped.
  void Take(std::vector<int>& records, std::size_t mark) {
    std::size_t at = mark;
    MakeFace(faces_[made_++], records.data(), at, points_);
    records.resize(mark);
  }

private:
  Face3* faces_;
  const Seq<Point3D>& points_;
  std::size_t made_ = 0;
};

// A contour's last entry written against the "}" that closes the contour
// ("{ 3 0 1 2}", as the triangle writers of the RAW import and of the mesh
// booleans lay it out): up to nine digits naming a vertex, the "}", then
// white space or the end; the scanner reads the number and the mark as two
// tokens. The cursor passes both; false, the cursor where it was, for any
// other text.
bool EntryAgainstClose(std::string_view text, PlainTokens& in, std::uint32_t vertexCount, int& k) {
  const std::size_t start = in.TokenStart();
  std::size_t at = start;
  std::uint32_t v = 0;
  for (; at < text.size() && at - start < 9 && text[at] >= '0' && text[at] <= '9'; ++at) {
    v = v * 10 + static_cast<std::uint32_t>(text[at] - '0');
  }
  if (at == start || at >= text.size() || text[at] != '}' || v >= vertexCount) return false;
  if (at + 1 < text.size() && !PlainTokens::IsBlank(text[at + 1])) return false;
  in = PlainTokens(text, at + 1);
  k = static_cast<int>(v);
  return true;
}

// One face's text added to the records, or made at once by a maker; nothing
// added when it does not read.
bool ReadFaceRecord(std::string_view text, PlainTokens& in, std::uint32_t vertexCount, std::vector<int>& records,
                    FaceMaker* maker) {
  const std::size_t mark = records.size();
  const auto fail = [&] {
    records.resize(mark);
    return false;
  };
  int nc = 0;
  if (!in.Mark('{') || !Count(in, nc) || nc == 0) return fail();
  records.push_back(0);
  records.push_back(nc);
  for (int c = 0; c < nc; ++c) {
    int n = 0;
    if (!in.Mark('{') || !Count(in, n) || n == 0) return fail();
    records.push_back(n);
    bool closed = false;
    for (int i = 0; i < n; ++i) {
      const bool hidden = in.Star();
      int k = 0;
      if (i + 1 == n && EntryAgainstClose(text, in, vertexCount, k)) {
        closed = true;
      } else if (!in.Integer(k) || k < 0 || static_cast<std::uint32_t>(k) >= vertexCount) {
        return fail();
      }
      records.push_back(hidden ? -(k + 1) : k + 1);
    }
    if (!closed && !in.Mark('}')) return fail();
  }
  if (!in.Mark('}')) return fail();
  if (maker != nullptr) maker->Take(records, mark);
  return true;
}

// One face as the mesh writer lays it out (zavo::WriteFace without normals)
// at text[at], added to the records with at moved past its last "}": "{\t",
// the contour count and "\n", then each contour as "\t\t{ ", its entry count
// and four blanks, each entry (a "*" before a hidden one, then at most seven
// digits) followed by one blank, and "}\n"; then "\t}" and white space or the
// end. The cursor reads such text to the same records. A maker makes the
// face at once instead. False, nothing added and at unchanged, for any
// other text (the cursor then decides).
// The run of digits at p as DigitRun gives it, a single digit (the counts of
// a face and its contours, the digits before the point of most coordinates)
// found at once.
ZAVO_INLINE int CountRun(const char* p, std::uint32_t& value) {
  const auto digit = [](char c) { return static_cast<unsigned char>(c - '0') < 10; };
  if (digit(p[0]) && !digit(p[1])) {
    value = static_cast<std::uint32_t>(p[0] - '0');
    return 1;
  }
  return DigitRun(p, value);
}

// The eight characters at p as one word (little endian).
std::uint64_t Word8(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// The word of the first eight characters of s.
constexpr std::uint64_t Word8Of(const char (&s)[9]) {
  std::uint64_t word = 0;
  for (int i = 7; i >= 0; --i) word = word << 8 | static_cast<unsigned char>(s[i]);
  return word;
}

// The face most meshes are made of, one contour of three entries, at p as
// ReadWrittenFace reads it, its entries set: the end of its last "}", or
// null for any other text. The text
// from p to end holds at least kTriangleLook characters: such a face with
// the eight characters read after each entry's first digit takes fewer.
constexpr std::ptrdiff_t kTriangleLook = 64;

ZAVO_INLINE const char* ReadWrittenTriangle(const char* p, const char* end, std::uint32_t vertexCount, int (&entries)[3]) {
  // "{\t1\n\t\t{ " and "3    ".
  constexpr std::uint64_t kHead = Word8Of("{\t1\n\t\t{ ");
  constexpr std::uint64_t kCount = Word8Of("3    ...") & 0xFFFFFFFFFFu;
  if (Word8(p) != kHead || (Word8(p + 8) & 0xFFFFFFFFFFu) != kCount) return nullptr;
  p += 13;
  // Written out three times: the entries then stay in registers.
#pragma GCC unroll 3
  for (int& entry : entries) {
    const bool hidden = *p == '*';
    p += hidden ? 1 : 0;
    std::uint32_t k = 0;
    const int length = DigitRun(p, k);
    if (static_cast<unsigned>(length - 1) > 6 || k >= vertexCount || p[length] != ' ') return nullptr;
    p += length + 1;
    entry = hidden ? -static_cast<int>(k + 1) : static_cast<int>(k + 1);
  }
  // "}\n\t}", then white space or the end.
  if (std::memcmp(p, "}\n\t}", 4) != 0) return nullptr;
  p += 4;
  if (p != end && !PlainTokens::IsBlank(*p)) return nullptr;
  return p;
}

// The triangle as the RAW import and the mesh booleans write it, its last
// entry against the "}" of its contour: "{ 1\n\t{ 3 ", three entries (at
// most seven digits each) with a blank after the first two, then
// "}\n\n}" and white space or the end. Read as ReadWrittenTriangle reads
// its own: the end of the last "}", or null for any other text.
ZAVO_INLINE const char* ReadClosedTriangle(const char* p, const char* end, std::uint32_t vertexCount,
                                           int (&entries)[3]) {
  constexpr std::uint64_t kHead = Word8Of("{ 1\n\t{ 3");
  if (Word8(p) != kHead || p[8] != ' ') return nullptr;
  p += 9;
  for (int i = 0; i < 3; ++i) {
    std::uint32_t k = 0;
    const int length = DigitRun(p, k);
    if (static_cast<unsigned>(length - 1) > 6 || k >= vertexCount || p[length] != (i < 2 ? ' ' : '}')) return nullptr;
    p += length + 1;
    entries[i] = static_cast<int>(k + 1);
  }
  if (std::memcmp(p, "\n\n}", 3) != 0) return nullptr;
  p += 3;
  if (p != end && !PlainTokens::IsBlank(*p)) return nullptr;
  return p;
}

// ReadWrittenFace for the faces ReadWrittenTriangle and ReadClosedTriangle
// read; false, nothing added and at unchanged, for any other text.
ZAVO_INLINE bool ReadWrittenTriangleFace(std::string_view text, std::size_t& at, std::uint32_t vertexCount,
                                         std::vector<int>& records, FaceMaker* maker) {
  if constexpr (!kDigitRuns) return false;
  const char* const p = text.data() + at;
  const char* const end = text.data() + text.size();
  if (end - p < kTriangleLook) return false;
  int entries[3];
  const char* after = ReadWrittenTriangle(p, end, vertexCount, entries);
  if (after == nullptr) after = ReadClosedTriangle(p, end, vertexCount, entries);
  if (after == nullptr) return false;
  if (maker != nullptr) {
    maker->Triangle(entries);
  } else {
    records.insert(records.end(), {entries[0], entries[1], entries[2]});
  }
  at = static_cast<std::size_t>(after - text.data());
  return true;
}

// ReadWrittenFace without its quick way for ReadWrittenTriangle's faces.
bool ReadWrittenOtherFace(std::string_view text, std::size_t& at, std::uint32_t vertexCount, std::vector<int>& records,
                          FaceMaker* maker) {
  if constexpr (!kDigitRuns) return false;
  const char* p = text.data() + at;
  const char* const end = text.data() + text.size();
  const std::size_t mark = records.size();
  const auto fail = [&] {
    records.resize(mark);
    return false;
  };
  // Every step below reads at most eight characters from p on.
  constexpr std::ptrdiff_t kLook = 8;
  std::uint32_t nc = 0;
  if (end - p < 2 + kLook || p[0] != '{' || p[1] != '\t') return false;
  p += 2;
  int length = CountRun(p, nc);
  if (length == 0 || length > 7 || nc == 0 || p[length] != '\n') return false;
  p += length + 1;
  records.push_back(0);
  records.push_back(static_cast<int>(nc));
  for (std::uint32_t c = 0; c < nc; ++c) {
    if (end - p < 4 + kLook || std::memcmp(p, "\t\t{ ", 4) != 0) return fail();
    p += 4;
    std::uint32_t n = 0;
    length = CountRun(p, n);
    if (length == 0 || length > 7 || n == 0) return fail();
    p += length;
    if (end - p < 4 + kLook || std::memcmp(p, "    ", 4) != 0) return fail();
    p += 4;
    records.push_back(static_cast<int>(n));
    for (std::uint32_t i = 0; i < n; ++i) {
      if (end - p < 1 + kLook) return fail();
      const bool hidden = *p == '*';
      p += hidden ? 1 : 0;
      std::uint32_t k = 0;
      length = DigitRun(p, k);
      if (length == 0 || length > 7 || k >= vertexCount || p[length] != ' ') return fail();
      p += length + 1;
      const int entry = static_cast<int>(k) + 1;
      records.push_back(hidden ? -entry : entry);
    }
    if (end - p < 2 || p[0] != '}' || p[1] != '\n') return fail();
    p += 2;
  }
  if (end - p < 2 || p[0] != '\t' || p[1] != '}') return fail();
  p += 2;
  if (p != end && !PlainTokens::IsBlank(*p)) return fail();
  if (maker != nullptr) maker->Take(records, mark);
  at = static_cast<std::size_t>(p - text.data());
  return true;
}

bool ReadWrittenFace(std::string_view text, std::size_t& at, std::uint32_t vertexCount, std::vector<int>& records,
                     FaceMaker* maker) {
  return ReadWrittenTriangleFace(text, at, vertexCount, records, maker) ||
         ReadWrittenOtherFace(text, at, vertexCount, records, maker);
}

// Where a face starts in text[from, to): a "{" followed by a count and
// another "{" (a contour's "{" is followed by its count and a vertex number).
std::size_t FindFace(std::string_view text, std::size_t from, std::size_t to) {
  PlainTokens in(text, from);
  for (;;) {
    const std::size_t at = in.TokenStart();
    if (at >= to) return FacePiece::kNone;
    PlainTokens look(text, at);
    int count = 0;
    if (look.Mark('{') && look.Integer(count) && look.Mark('{')) return at;
    in.SkipToken();
  }
}

// A number token as the writers give coordinates at text[at]: -?D+(.D*)?
// with at most seven digits before the point and seven after it, then a
// blank; at moves to the blank. The value is the cursor's (PlainTokens::Number)
// for such a token, bit for bit. False, at unchanged, for any other text.
ZAVO_INLINE bool ReadWrittenNumber(std::string_view text, std::size_t& at, double& value) {
  if constexpr (!kDigitRuns) return false;
  const char* p = text.data() + at;
  // A sign, seven digits, the point and eight characters.
  if (text.size() - at < 17) return false;
  const bool negative = *p == '-';
  p += negative ? 1 : 0;
  std::uint64_t m = 0;
  int fraction = 0;
  if (const int length = PointRun(p, m, fraction)) {
    // One digit, the point and up to six: the commonest form.
    p += length;
  } else {
    std::uint32_t whole = 0;
    const int wholeDigits = CountRun(p, whole);
    if (wholeDigits == 0 || wholeDigits > 7) return false;
    p += wholeDigits;
    m = whole;
    if (*p == '.') {
      ++p;
      std::uint32_t after = 0;
      fraction = DigitRun(p, after);
      if (fraction > 7) return false;
      static constexpr std::uint64_t kScale[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
      m = m * kScale[fraction] + after;
      p += fraction;
    }
  }
  if (!PlainTokens::IsBlank(*p)) return false;
  // Fourteen digits at most: the value ExactDecimalValue gives them, whose
  // checks they pass (a division by 1 is a multiplication by it).
  const double v = static_cast<double>(m) / kPowersOfTen[fraction];
  value = negative ? -v : v;
  at = static_cast<std::size_t>(p - text.data());
  return true;
}

// The coordinates in the form "%f" gives values below 10 in size, the
// commonest of a mesh file: "-" or nothing, one digit, the point and six
// digits, then a blank. Read from text[at] on, one after the other, each
// handed to put with the value ReadWrittenNumber gives it, until the text
// takes another form or comes within 17 characters of `to`; at moves past
// the blank after the last one read. False when put refuses a value.
template <class Put>
ZAVO_INLINE bool ReadSixPlaceRun(std::string_view text, std::size_t& at, std::size_t to, Put& put) {
  if constexpr (!kDigitRuns) return true;
  const char* const begin = text.data();
  const char* p = begin + at;
  const char* const end = begin + to;
  // A sign, eight characters and the blank at most, and the eight
  // characters read after the sign.
  while (end - p >= 17) {
    const bool negative = *p == '-';
    const char* const q = p + (negative ? 1 : 0);
    std::uint64_t word;
    std::memcpy(&word, q, sizeof word);
    // The point taken as a '0' (it would borrow from the digit after it),
    // then each character less '0': all eight digits, or another form.
    const std::uint64_t t = (word ^ (std::uint64_t{'.' ^ '0'} << 8)) - 0x3030303030303030u;
    if ((word & 0xff00u) != std::uint64_t{'.'} << 8 || digit_runs_detail::OtherBytes(t) != 0 ||
        !PlainTokens::IsBlank(q[8])) {
      break;
    }
    // The digit before the point, then the six after it, as PointRun takes them.
    const std::uint32_t m = digit_runs_detail::DigitsValue((t & 0xffu) | ((t >> 8) & ~std::uint64_t{0xff}), 7);
    const double v = static_cast<double>(m) / kPowersOfTen[6];
    if (!put(negative ? -v : v)) return false;
    p = q + 9;
  }
  at = static_cast<std::size_t>(p - begin);
  return true;
}

// The number tokens of text[from, to), which ends after white space, each
// handed to put (false when there is no room for it).
template <class Put>
bool ReadNumbers(std::string_view text, std::size_t from, std::size_t to, Put put) {
  std::size_t at = from;
  for (;;) {
    while (at < to && PlainTokens::IsBlank(text[at])) ++at;
    // Most coordinates at once; then any other number one by one.
    if (!ReadSixPlaceRun(text, at, to, put)) return false;
    while (at < to && PlainTokens::IsBlank(text[at])) ++at;
    if (at >= to) return true;
    double v = 0;
    if (ReadWrittenNumber(text, at, v)) {
      ++at;  // the blank after it
    } else {
      // The cursor is given a value of its own, so that the quick one needs no place in memory.
      PlainTokens in(text, at);
      double other = 0;
      if (!in.Number(other)) return false;
      at = in.Position();
      v = other;
    }
    if (!put(v)) return false;
  }
}

// The coordinates: the number tokens up to the word "faces" (the first one
// from the cursor on, at `faces`), in pieces; the cursor after "faces". False
// unless they are 3 * nv numbers.
bool ReadVertices(std::string_view text, PlainTokens& in, std::size_t faces, int nv, PieceSizes sizes,
                  BRepModel3& mesh) {
  const std::size_t begin = in.Position();
  if (faces == std::string_view::npos || faces == begin || !PlainTokens::IsBlank(text[faces - 1])) return false;
  const std::vector<std::size_t> cuts = CutAtLines(text, begin, faces, sizes);
  // The vertices are the coordinates one after the other.
  static_assert(sizeof(Point3D) == 3 * sizeof(double) && std::is_trivially_copyable_v<Point3D>);
  if (cuts.size() == 2) {
    // Read at once: straight into the vertices.
    const std::size_t room = 3 * static_cast<std::size_t>(nv);
    mesh.vertices.SetSize(static_cast<std::uint32_t>(nv));
    auto* const out = reinterpret_cast<double*>(mesh.vertices.Data());
    std::size_t count = 0;
    const bool read = ReadNumbers(text, cuts[0], cuts[1], [&](double v) {
      if (count == room) return false;
      std::memcpy(out + count++, &v, sizeof v);
      return true;
    });
    if (!read || count != room) return false;
    in = PlainTokens(text, faces);
    return in.Word("faces");
  }
  std::vector<std::vector<double>> numbers(cuts.size() - 1);
  std::atomic<bool> read{true};
  ParallelFor(numbers.size(), sizes.threads, [&](std::size_t k) {
    std::vector<double>& own = numbers[k];
    own.reserve((cuts[k + 1] - cuts[k]) / 6 + 16);
    const auto put = [&own](double v) {
      own.push_back(v);
      return true;
    };
    if (!ReadNumbers(text, cuts[k], cuts[k + 1], put)) read.store(false);
  });
  if (!read.load()) return false;
  std::vector<std::size_t> at(numbers.size() + 1, 0);
  for (std::size_t k = 0; k < numbers.size(); ++k) at[k + 1] = at[k] + numbers[k].size();
  if (at.back() != 3 * static_cast<std::size_t>(nv)) return false;
  mesh.vertices.SetSize(static_cast<std::uint32_t>(nv));
  ParallelFor(numbers.size(), sizes.threads, [&](std::size_t k) {
    if (numbers[k].empty()) return;
    std::memcpy(reinterpret_cast<char*>(mesh.vertices.Data()) + at[k] * sizeof(double), numbers[k].data(),
                numbers[k].size() * sizeof(double));
  });
  in = PlainTokens(text, faces);
  return in.Word("faces");
}

// The face sequence of a large mesh made on a worker while the text is read
// (its first touch is the longest step on one thread); nothing with one
// thread. Finish waits for it.
class FacesMadeAside {
public:
  FacesMadeAside(BRepModel3& mesh, std::size_t count, int threads) {
    constexpr std::size_t kLeastFaces = 65536;
    if (threads <= 1 || count < kLeastFaces) return;
    group_ = std::make_unique<TaskGroup>(1, [this, &mesh, count](std::size_t) {
      try {
        mesh.faces.SetSize(static_cast<std::uint32_t>(count));
      } catch (...) {
        failure_ = std::current_exception();
      }
    });
  }
  FacesMadeAside(const FacesMadeAside&) = delete;
  FacesMadeAside& operator=(const FacesMadeAside&) = delete;
  ~FacesMadeAside() = default;  // the group waits

  // Waits for the sequence; a failure to make it comes out here.
  void Finish() {
    if (!group_) return;
    group_->Wait();
    group_.reset();
    if (failure_) std::rethrow_exception(failure_);
  }

private:
  std::exception_ptr failure_;
  std::unique_ptr<TaskGroup> group_;
};

// The face count after the word "faces" (at `faces`) that ends the
// coordinates; 0 when the text does not show one.
std::size_t PeekFaceCount(std::string_view text, std::size_t faces) {
  if (faces == std::string_view::npos) return 0;
  PlainTokens in(text, faces);
  int nf = 0;
  return in.Word("faces") && Count(in, nf) ? static_cast<std::size_t>(nf) : 0;
}

// The faces made from the pieces' records, with their planes (the face
// sequence already of their number is used as it is).
void MakeFaces(const std::vector<FacePiece>& pieces, int threads, BRepModel3& mesh) {
  std::vector<std::size_t> first(pieces.size() + 1, 0);
  for (std::size_t k = 0; k < pieces.size(); ++k) first[k + 1] = first[k] + pieces[k].count;
  if (mesh.faces.Count() != first.back()) mesh.faces.SetSize(static_cast<std::uint32_t>(first.back()));
  ParallelFor(pieces.size(), threads, [&](std::size_t k) {
    const int* records = pieces[k].sink.data.data();
    std::size_t at = 0;
    for (std::size_t f = first[k]; f < first[k + 1]; ++f) {
      MakeFace(mesh.faces[static_cast<std::uint32_t>(f)], records, at, mesh.vertices);
    }
  });
}

// The writer's blanks between two faces passed at once.
ZAVO_INLINE void PassBlanks(std::string_view text, std::size_t& at) {
  if (text.size() - at >= 3 && text[at] == '\n' && text[at + 1] == '\n' && text[at + 2] == '\t') at += 3;
}

// The nf faces from text[at] on and the "}" after them read in one piece:
// the faces made as they are read, one after the other, as ReadRecordPieces
// reads a single piece. A function of its own, so that what the loop keeps
// stays in registers.
[[gnu::noinline]] bool ReadFacesAtOnce(std::string_view text, std::size_t at, int nf, BRepModel3& mesh) {
  const std::uint32_t vertexCount = mesh.vertices.Count();
  mesh.faces.SetSize(static_cast<std::uint32_t>(nf));
  FaceMaker maker(mesh);
  std::vector<int> records;
  for (int f = 0; f < nf; ++f) {
    // The writer's blanks were passed with the face before: its "{" at once.
    if (at >= text.size() || text[at] != '{') {
      while (at < text.size() && PlainTokens::IsBlank(text[at])) ++at;
      if (at >= text.size()) return false;
    }
    if (ReadWrittenTriangleFace(text, at, vertexCount, records, &maker) ||
        ReadWrittenOtherFace(text, at, vertexCount, records, &maker)) {
      PassBlanks(text, at);
      continue;
    }
    PlainTokens cursor(text, at);
    if (!ReadFaceRecord(text, cursor, vertexCount, records, &maker)) return false;
    at = cursor.Position();
  }
  PlainTokens close(text, at);
  return close.Mark('}') && maker.Made() == static_cast<std::size_t>(nf);
}

// The text read in pieces; false when it is not in the plain layout or the
// pieces do not fit together (one piece then decides).
bool ReadInPieces(std::string_view text, BRepModel3& mesh, PieceSizes sizes) {
  PlainTokens in(text);
  mesh.FreeHierarchy();
  mesh.vertices.SetSize(0);
  mesh.faces.SetSize(0);
  int nv = 0;
  if (!in.Mark('{') || !in.Word("pbrep") || !in.Word("vertices") || !Count(in, nv)) return false;
  if (static_cast<std::size_t>(nv) > text.size() / 6) return false;
  // The coordinates end at the first "faces" (one pass over them).
  const std::size_t faces = text.find("faces", in.Position());
  const std::size_t peeked = PeekFaceCount(text, faces);
  FacesMadeAside made(mesh, peeked <= text.size() / 10 ? peeked : 0, sizes.threads);
  if (!ReadVertices(text, in, faces, nv, sizes, mesh)) return false;
  int nf = 0;
  if (!Count(in, nf) || nf == 0) return false;
  if (static_cast<std::size_t>(nf) > text.size() / 10) return false;
  if (sizes.threads <= 1) return ReadFacesAtOnce(text, in.Position(), nf, mesh);
  const std::uint32_t vertexCount = mesh.vertices.Count();
  std::vector<FacePiece> pieces;
  std::size_t end = 0;
  const bool read = ReadRecordPieces<FaceRecords>(
      text, in.Position(), static_cast<std::size_t>(nf), sizes, FindFace,
      [text, vertexCount](PlainTokens& cursor, FaceRecords& records) {
        std::size_t at = cursor.Position();
        if (ReadWrittenFace(text, at, vertexCount, records.data, nullptr)) {
          PassBlanks(text, at);
          cursor = PlainTokens(text, at);
          return true;
        }
        return ReadFaceRecord(text, cursor, vertexCount, records.data, nullptr);
      },
      pieces, end);
  if (!read) return false;
  PlainTokens close(text, end);
  if (!close.Mark('}')) return false;
  made.Finish();
  MakeFaces(pieces, sizes.threads, mesh);
  return true;
}

}  // namespace

int ReadPlainPbrep(std::string_view text, BRepModel3& mesh, PieceSizes sizes) {
  if (ReadInPieces(text, mesh, sizes)) return 1;
  // Pieces that did not fit together: one piece decides.
  return sizes.threads > 1 && ReadInPieces(text, mesh, PieceSizes{1, sizes.minBytes}) ? 1 : 0;
}

int ReadPlainPbrep(std::string_view text, BRepModel3& mesh) {
  return ReadPlainPbrep(text, mesh, PieceSizes{LoadingThreads()});
}

}  // namespace zavo
