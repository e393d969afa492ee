// The memory the RAW import takes, counted: this file replaces the program's
// operator new and delete (for the whole test program) with ones that keep
// the bytes in use and their peak. The import of a scan must not hold its
// text, its numbers or a second copy of its mesh: reading and merging take
// well under the file's size, and the mesh is given up before the object
// is loaded from the mesh file; the whole request, the load with its face
// hierarchy included, stays within three times the file's size.

#include <malloc.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <locale>
#include <new>
#include <string>

#include "import_fixture.h"

namespace {

std::atomic<long long> inUse{0};
std::atomic<long long> peak{0};

void Count(void* p, bool taken) {
  if (p == nullptr) return;
  const long long size = static_cast<long long>(malloc_usable_size(p));
  const long long now = inUse.fetch_add(taken ? size : -size) + (taken ? size : -size);
  long long high = peak.load();
  while (now > high && !peak.compare_exchange_weak(high, now)) {
  }
}

void* Take(std::size_t size) {
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  Count(p, true);
  return p;
}

void* TakeAligned(std::size_t size, std::align_val_t alignment) {
  const std::size_t a = static_cast<std::size_t>(alignment);
  void* p = std::aligned_alloc(a, (size + a - 1) / a * a);
  if (p == nullptr) throw std::bad_alloc();
  Count(p, true);
  return p;
}

void Give(void* p) noexcept {
  Count(p, false);
  std::free(p);
}

}  // namespace

void* operator new(std::size_t size) { return Take(size); }
void* operator new[](std::size_t size) { return Take(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Take(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Take(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t size, std::align_val_t a) { return TakeAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return TakeAligned(size, a); }
void operator delete(void* p) noexcept { Give(p); }
void operator delete[](void* p) noexcept { Give(p); }
void operator delete(void* p, std::size_t) noexcept { Give(p); }
void operator delete[](void* p, std::size_t) noexcept { Give(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Give(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Give(p); }
void operator delete(void* p, std::align_val_t) noexcept { Give(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Give(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Give(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Give(p); }

namespace zavo::test {
namespace {

// The status texts of the import, each with the bytes in use and their
// peak since the import began; the per-triangle counts are not kept.
class MeasuringSink : public CG_GraphicSystemInterface {
public:
  struct Moment {
    std::string text;
    long long inUse, peak;
  };
  void Status(const char* text) override {
    const std::string status = text != nullptr ? text : "";
    if (status == "Loading...") {
      start = inUse.load();
      peak.store(start);
    }
    if (!status.empty() && status.find_first_not_of("0123456789") == std::string::npos) return;
    moments.push_back({status, inUse.load() - start, peak.load() - start});
  }
  void Message(const char* text) override { messages.emplace_back(text); }
  std::int32_t UserBreak() override { return 0; }
  void PlotPixel(int, int, double, double, double) override {}

  long long start = 0;
  std::vector<Moment> moments;
  std::vector<std::string> messages;
};

// A scan as a scanner exports it: a wavy surface of 30 000 triangles in
// rows, coordinates with six decimals, one triangle a line.
std::size_t WriteScan(const std::filesystem::path& file) {
  std::ofstream out(file, std::ios::binary);
  out.imbue(std::locale::classic());
  out.setf(std::ios::fixed);
  out.precision(6);
  const auto corner = [&](int i, int j) {
    const double x = 103.217 + i * 0.0731, y = -58.904 + j * 0.0649;
    out << x << ' ' << y << ' ' << 2.5 * std::sin(x * 0.31) * std::cos(y * 0.27) + 0.013 * ((i * 7 + j * 13) % 17);
  };
  for (int j = 0; j < 100; ++j) {
    for (int i = 0; i < 150; ++i) {
      corner(i, j), out << ' ', corner(i + 1, j), out << ' ', corner(i, j + 1), out << '\n';
      corner(i + 1, j), out << ' ', corner(i + 1, j + 1), out << ' ', corner(i, j + 1), out << '\n';
    }
  }
  out.flush();
  return static_cast<std::size_t>(out.tellp());
}

class RawMemory : public ImportDocument {};

TEST_F(RawMemory, AScanIsReadAndMergedInLessThanItsSizeAndTheMeshIsGivenUpBeforeTheLoad) {
  const double size = static_cast<double>(WriteScan(dir / "scan.raw"));
  ASSERT_GT(size, 2.5e6);
  MeasuringSink sink;
  editor->SetGraphicSystem(&sink);
  ASSERT_EQ(driver.Request(71, "scan").result, 1) << (sink.messages.empty() ? "" : sink.messages.back());
  ASSERT_NE(editor->scene.FindObject("scan"), nullptr);

  std::size_t saving = 0;
  while (saving < sink.moments.size() && sink.moments[saving].text != "Saving brep file") ++saving;
  ASSERT_LT(saving + 1, sink.moments.size());
  SCOPED_TRACE("the load's first status: " + sink.moments[saving + 1].text);
  // The mesh of 15 251 vertices and 30 000 faces takes some 0.8 MB, its
  // merging table as much; the text and its numbers are not held.
  EXPECT_LT(sink.moments[saving].peak, 1.0 * size);
  // Written to its file (through a buffer of its own) and given up: the
  // mesh the load reads is the only one in memory then.
  EXPECT_LT(sink.moments[saving + 1].inUse, 0.05 * size);
  EXPECT_LT(sink.moments[saving + 1].peak, 1.0 * size);
}

// The whole request, as Insert > RAW makes it: the scan read and merged, its
// mesh file written, then the mesh loaded as an object with its face
// hierarchy (built, written to its cache and laid out for the rays). At no
// time does it take three times the file's size, and the object keeps less
// than two and a half: the load held the mesh file's text beside a copy of
// it and the faces twice, and the hierarchy's layout kept room for twice
// its nodes and faces (3.7 times the file at the end).
TEST_F(RawMemory, TheWholeImportOfAScanTakesLessThanThreeTimesTheFileSize) {
  const double size = static_cast<double>(WriteScan(dir / "scan.raw"));
  MeasuringSink sink;
  editor->SetGraphicSystem(&sink);
  ASSERT_EQ(driver.Request(71, "scan").result, 1) << (sink.messages.empty() ? "" : sink.messages.back());
  const long long whole = peak.load() - sink.start;
  const long long kept = inUse.load() - sink.start;
  std::string moments;
  for (const MeasuringSink::Moment& m : sink.moments) {
    moments += m.text + ": " + std::to_string(m.inUse) + " in use, peak " + std::to_string(m.peak) + "\n";
  }
  SCOPED_TRACE(moments);
  ASSERT_NE(editor->scene.FindObject("scan"), nullptr);
  EXPECT_TRUE(Exists("scan.br_"));
  EXPECT_LT(static_cast<double>(whole), 3.0 * size);
  EXPECT_LT(static_cast<double>(kept), 2.5 * size);
}

}  // namespace
}  // namespace zavo::test
