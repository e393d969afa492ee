// The readers of the hierarchy cache against the reader as it was before
// (reference_hier_cache_reader.h): on the caches of random trees, and on every
// kind of change to them, the reader in the written layout (whatever the size
// of the blocks it reads), the scanner's reader and LoadGlobalHierarchy take
// the same decision and make the same tree (the class and the bits of every
// bound, the structure, the level links, the elements matched by name).

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "common/temp_dir.h"
#include "foundation/parallel_for.h"
#include "geometry/bounding_module.h"
#include "render/bound_hier_builder.h"
#include "render/bound_hier_builder2.h"
#include "render/global_hier_file.h"
#include "render/hier_cache_readers.h"
#include "render/hier_fixtures.h"
#include "render/reference_hier_cache_reader.h"

namespace {

using zavo::GlobalHierarchyPtr;
using zavo::GlobalHierNode;
using zavo::LayoutVerdict;
using zavo::test::DumpTree;
using zavo::test::MakeEntry;
using zavo::test::OtherBox;
using zavo::test::VolumeObject;

// A "ball" bound of the same body as a box, read as a box of another class.
class BallModule : public BoundingObjectModule {
public:
  explicit BallModule(const char* keyword = "ball") : BoundingObjectModule(keyword) {}
  std::unique_ptr<BoundingObject> Read(ScannerMemo& scanner) const override {
    std::unique_ptr<BoundingObject> box = BoundingBoxModule().Read(scanner);
    return box ? std::make_unique<OtherBox>(box->GetBox()) : nullptr;
  }
};

// Random objects: coordinates of every magnitude (so that the bounds are
// written in every notation), names "e<i>", some repeated (equal names match
// in sequence order), and with numberNames some names that are numbers.
struct Objects {
  Objects(std::mt19937& gen, int count, bool numberNames = false) {
    std::uniform_real_distribution<double> unit(0, 1);
    std::uniform_int_distribution<int> magnitude(-9, 9);
    const auto coordinate = [&] {
      const double v = (unit(gen) * 9 + 1) * std::pow(10.0, magnitude(gen));
      return unit(gen) < 0.4 ? -v : (unit(gen) < 0.05 ? 0.0 : v);
    };
    std::vector<GEO_Box> boxes;
    for (int i = 0; i < count; ++i) {
      std::string name = "e" + std::to_string(i);
      const double x = coordinate(), y = coordinate(), z = coordinate();
      const double s = std::fabs(coordinate()) * unit(gen);
      GEO_Box box{x, x + s, y, y + s * unit(gen), z, z + s};
      if (i > 0 && unit(gen) < 0.1) {
        // A copy in the same place: whichever of the two a name matches, the
        // bounds hold it.
        const int original = std::uniform_int_distribution<int>(0, i - 1)(gen);
        name = names[static_cast<std::size_t>(original)];
        box = boxes[static_cast<std::size_t>(original)];
      }
      if (numberNames && unit(gen) < 0.2) name = std::to_string(i);
      names.push_back(name);
      boxes.push_back(box);
      entries.push_back(MakeEntry(std::make_unique<VolumeObject>(name.c_str(), std::make_unique<BoundingBox>(box))));
    }
    seq = Sequence(0);
  }
  // The entries from the first one on.
  SeqGraphicObject Sequence(std::size_t first) const {
    SeqGraphicObject part(static_cast<std::uint32_t>(entries.size() - first));
    for (std::size_t i = first; i < entries.size(); ++i) part[static_cast<std::uint32_t>(i - first)] = entries[i].get();
    return part;
  }
  VolumeObject& Object(std::size_t i) { return static_cast<VolumeObject&>(*entries[i]->object); }

  std::vector<std::string> names;
  std::vector<std::unique_ptr<CG_GraphicObjectQZData>> entries;
  SeqGraphicObject seq;
};

using Builder = BoundHierBuilder<CG_GraphicObjectQZData*, SeqGraphicObject>;
using Builder2 = BoundHierBuilder2<CG_GraphicObjectQZData*, SeqGraphicObject>;

GlobalHierarchyPtr BuildTree(SeqGraphicObject& seq, int method) {
  if (method == 0) return Builder(&seq).Build(1.1);
  if (method == 1) return Builder(&seq).Build(3.0);
  if (method == 2) return Builder2(&seq).BuildMedian();
  Builder2 grid(&seq);
  grid.SetSeedOrder(1);
  grid.SetGridDimension(method == 3 ? 30 : 4);
  return grid.Build(1.1);
}

std::string Saved(const GlobalHierNode* root) {
  std::ostringstream out;
  zavo::SaveGlobalHierarchy(out, root);
  return out.str();
}

class WrittenLayout : public ::testing::Test {
protected:
  void SetUp() override {
    BoundingObjectModule::CreateDefaultList(modules);
    BoundingObjectModule::Append(modules, std::make_unique<BallModule>());
  }

  GlobalHierarchyPtr Scanned(const std::string& text, const SeqGraphicObject& seq) const {
    std::istringstream in(text);
    return zavo::LoadScannedCache(in, seq, modules);
  }

  // Both readers on the text; returns the written-layout reader's verdict
  // (the same whatever the size of the blocks it reads).
  LayoutVerdict Compare(const std::string& text, const SeqGraphicObject& seq, const std::string& what) {
    SCOPED_TRACE(what);
    std::istringstream before(text);
    const std::string expected =
        DumpTree(zavo::reference::ReferenceLoadGlobalHierarchy(before, seq, modules).get(), seq);
    EXPECT_EQ(DumpTree(Scanned(text, seq).get(), seq), expected);
    LayoutVerdict verdict = LayoutVerdict::kOtherLayout;
    for (std::size_t block : {zavo::kWrittenCacheBlockBytes, std::size_t{1}, std::size_t{61}}) {
      std::istringstream in(text);
      zavo::LayoutLoad load = zavo::LoadWrittenCache(in, seq, modules, block);
      if (block == zavo::kWrittenCacheBlockBytes) verdict = load.verdict;
      EXPECT_EQ(load.verdict, verdict) << "blocks of " << block;
      if (load.verdict == LayoutVerdict::kTree) {
        EXPECT_EQ(DumpTree(load.tree.get(), seq), expected) << "blocks of " << block;
      } else {
        EXPECT_EQ(load.tree, nullptr);
        if (load.verdict == LayoutVerdict::kRefused) {
          EXPECT_EQ(expected, "null") << "blocks of " << block;
        }
      }
    }
    // Behind the loader, from where the stream stands.
    std::istringstream in("ahead " + text);
    in.seekg(6);
    EXPECT_EQ(DumpTree(zavo::LoadGlobalHierarchy(in, seq, modules).get(), seq), expected);
    return verdict;
  }

  List<BoundingObjectModule> modules;
  zavo::test::TempDir dir;
  zavo::test::ScopedCwd cwd{dir.path()};  // the grid builds write their log
};

// The places where each token of the text begins and ends.
std::vector<std::pair<std::size_t, std::size_t>> Tokens(const std::string& text) {
  std::vector<std::pair<std::size_t, std::size_t>> tokens;
  std::size_t i = 0;
  while (i < text.size()) {
    if (std::isspace(static_cast<unsigned char>(text[i]))) {
      ++i;
      continue;
    }
    std::size_t j = i + 1;
    if (std::strchr("{};", text[i]) == nullptr) {
      while (j < text.size() && !std::isspace(static_cast<unsigned char>(text[j])) &&
             std::strchr("{};", text[j]) == nullptr) {
        ++j;
      }
    }
    tokens.emplace_back(i, j);
    i = j;
  }
  return tokens;
}

// One random change to a cache text, and what it is.
struct Change {
  std::string what;
  std::string text;
};

Change RandomChange(const std::string& text, std::mt19937& gen) {
  const auto tokens = Tokens(text);
  const auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(gen); };
  const std::size_t chosen = pick(tokens.size());
  const std::size_t begin = tokens[chosen].first;
  const std::size_t end = tokens[chosen].second;
  const std::string token = text.substr(begin, end - begin);
  const auto replaced = [&](const std::string& by) { return text.substr(0, begin) + by + text.substr(end); };
  static const std::string_view kInserted[] = {"x ",     "1 ",   "-2 ",   "/* c */ ", "// c\n", "; ", "{ ",
                                               "} ",     "0.5 ", "e0 ",   "\r\n",     "\v\f",   "\t",  {"\0 ", 2},
                                               "bound ", "box ", "xmin ", "7.",       "+",      "\xff"};
  static const char* const kTokens[] = {"0",   "00",  "1",    "2",        "7.0",  "1e1",  "-1",     "+3",
                                        "2e",  ".5",  "5.",   "99999999", "1E+0", "e1",   "e1e",    "nan",
                                        "inf", "{",   "}",    ";",        "ball", "boxx", "xmax",   "model",
                                        "12",  "bnd", "/**/", "x_y",      "_",    "3e30", "1e-999", ""};
  switch (pick(10)) {
    case 0: {  // a token changed into another one
      const std::string by = kTokens[pick(std::size(kTokens))];
      return {"token " + token + " -> " + by, replaced(by)};
    }
    case 1: {  // a character of a token changed
      std::string by = token;
      by[pick(by.size())] = "az_09.-+eE;{}/ "[pick(15)];
      return {"token " + token + " -> " + by, replaced(by)};
    }
    case 2: {  // something inserted before a token
      const std::string inserted(kInserted[pick(std::size(kInserted))]);
      return {"inserted " + inserted, text.substr(0, begin) + inserted + text.substr(begin)};
    }
    case 3:  // a token removed
      return {"removed " + token, replaced("")};
    case 4: {  // cut at any place
      const std::size_t at = pick(text.size() + 1);
      return {"cut at " + std::to_string(at), text.substr(0, at)};
    }
    case 5: {  // blanks of other kinds
      std::string changed = text;
      for (std::size_t i = 0; i < changed.size(); ++i) {
        if (changed[i] == '\n' && pick(3) == 0) changed.replace(i, 1, pick(2) ? "\r\n" : " \v\f ");
        if (changed[i] == '\t' && pick(3) == 0) changed[i] = ' ';
      }
      return {"blanks", changed};
    }
    case 6: {  // a number written otherwise (or made another one)
      static const char* const kForms[] = {"e0", "0", "E-0", "e+00", "1", "e400", "e-400"};
      const std::string form = kForms[pick(std::size(kForms))];
      std::string by = token + form;
      if (pick(4) == 0) by = "0" + token;
      return {"number " + token + " -> " + by, replaced(by)};
    }
    case 7: {  // a bound of another kind, which the reader list knows
      const std::size_t at = text.find("{ box", begin);
      if (at == std::string::npos) return {"none", text};
      return {"ball", text.substr(0, at) + "{ ball" + text.substr(at + 5)};
    }
    case 8: {  // the entry at a token swapped with the next one
      const std::size_t a = text.rfind("\n{ bound", begin);
      const std::size_t b = text.find("\n{ bound", end);
      const std::size_t c = b == std::string::npos ? std::string::npos : text.find("\n{ bound", b + 1);
      if (a == std::string::npos || c == std::string::npos) return {"none", text};
      const std::size_t s1 = text.rfind('\n', a - 1) + 1, s2 = text.rfind('\n', b - 1) + 1,
                        s3 = text.rfind('\n', c - 1) + 1;
      return {"swapped", text.substr(0, s1) + text.substr(s2, s3 - s2) + text.substr(s1, s2 - s1) + text.substr(s3)};
    }
    default:  // more after the last entry
      return {"appended", text + std::string(kInserted[pick(std::size(kInserted))])};
  }
}

TEST_F(WrittenLayout, DecidesAsBeforeOnRandomCachesAndChanges) {
  std::mt19937 gen(7031);
  int decided = 0;
  int cases = 0;
  for (int tree = 0; tree < 8; ++tree) {
    Objects objects(gen, tree == 0 ? 3 : 12 * tree);
    GlobalHierarchyPtr root = BuildTree(objects.seq, tree % 5);
    const std::string text = Saved(root.get());
    // The written text itself: a tree, the one the scanned reader makes.
    ASSERT_EQ(Compare(text, objects.seq, "as written"), LayoutVerdict::kTree);
    for (int i = 0; i < 120; ++i) {
      const Change change = RandomChange(text, gen);
      const LayoutVerdict verdict = Compare(change.text, objects.seq, change.what);
      decided += verdict != LayoutVerdict::kOtherLayout;
      ++cases;
      if (change.what == "blanks" || change.what == "swapped") {
        EXPECT_EQ(verdict, LayoutVerdict::kTree);
      }
    }
  }
  // Many changes leave a text of the layout: the reader decides them itself.
  EXPECT_GT(decided, cases / 4);
}

// A cache of some twenty thousand entries is checked on the loading threads
// (its top on one, each subtree below on a thread) and its bounds widened
// there: on one thread and on eight, the same decisions and the same trees,
// as written and after changes, most of which fall deep in the tree.
TEST_F(WrittenLayout, DecidesAsBeforeOnALargeCacheOnEveryNumberOfThreads) {
  const int before = zavo::LoadingThreads();
  std::mt19937 gen(523);
  Objects objects(gen, 40000);
  GlobalHierarchyPtr root = BuildTree(objects.seq, 2);
  const std::string text = Saved(root.get());
  ASSERT_GT(std::count(text.begin(), text.end(), '{'), 2 * 16384);  // "{ bound" and "{ box" an entry
  // Changes deep in the tree, where the threads walk: the last two entries
  // swapped (still the tree), the last parent's second child made its first
  // (a node reached twice) or the root (a cycle), the last bound cut short.
  const std::size_t last = text.rfind("\n{ bound") - 1;
  const std::size_t lastStart = text.rfind('\n', last - 1) + 1;
  const std::size_t beforeLast = text.rfind('\n', text.rfind("\n{ bound", lastStart - 2) - 1) + 1;
  const std::string swapped = text.substr(0, beforeLast) + text.substr(lastStart) +
                              text.substr(beforeLast, lastStart - beforeLast);
  const std::size_t items = text.rfind("\n1\n2\n") + 5;
  const std::size_t second = text.find(' ', items) + 1;
  const auto secondChild = [&](const std::string& by) {
    return text.substr(0, second) + by + text.substr(text.find(' ', second));
  };
  const std::size_t xmin = text.find("xmin ", lastStart) + 5;
  const std::string cut = text.substr(0, xmin) + "1e30" + text.substr(text.find(';', xmin));
  const std::vector<Change> changes{{"as written", text},
                                    {"swapped", swapped},
                                    {"reached twice", secondChild(text.substr(items, text.find(' ', items) - items))},
                                    {"cycle", secondChild("1")},
                                    {"cut short", cut}};
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    std::istringstream reference(change.text);
    const std::string expected =
        DumpTree(zavo::reference::ReferenceLoadGlobalHierarchy(reference, objects.seq, modules).get(), objects.seq);
    EXPECT_EQ(expected == "null", change.what != "as written" && change.what != "swapped");
    for (const int threads : {1, 8}) {
      SCOPED_TRACE(threads);
      zavo::SetLoadingThreads(threads);
      std::istringstream in(change.text);
      zavo::LayoutLoad load = zavo::LoadWrittenCache(in, objects.seq, modules, zavo::kWrittenCacheBlockBytes);
      EXPECT_NE(load.verdict, LayoutVerdict::kOtherLayout);
      if (load.verdict == LayoutVerdict::kTree) {
        EXPECT_EQ(DumpTree(load.tree.get(), objects.seq), expected);
      } else if (load.verdict == LayoutVerdict::kRefused) {
        EXPECT_EQ(expected, "null");
      }
    }
  }
  zavo::SetLoadingThreads(before);
}

TEST_F(WrittenLayout, DecidesAsBeforeOnTextsCutAnywhere) {
  std::mt19937 gen(11);
  Objects objects(gen, 4);
  GlobalHierarchyPtr root = BuildTree(objects.seq, 0);
  const std::string text = Saved(root.get());
  std::size_t refused = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    refused += Compare(text.substr(0, at), objects.seq, "cut at " + std::to_string(at)) == LayoutVerdict::kRefused;
  }
  // Most cuts leave a text of the layout that ends early: the reader refuses
  // it itself. A cut within a token may leave another layout ("1e-", "mod").
  EXPECT_GT(refused, text.size() * 2 / 3);
}

// Objects that moved, were renamed, added or removed since the cache was
// written: the text is of the layout and the reader refuses it itself.
TEST_F(WrittenLayout, RefusesStaleCachesItself) {
  std::mt19937 gen(5);
  Objects objects(gen, 60);
  GlobalHierarchyPtr root = BuildTree(objects.seq, 3);
  const std::string text = Saved(root.get());
  std::string renamed = text;
  renamed.replace(renamed.find(" e1 ") + 1, 2, "f1");
  EXPECT_EQ(Compare(renamed, objects.seq, "renamed"), LayoutVerdict::kRefused);
  objects.Object(7).Move({1e30, 2e30, 0, 1, 0, 1});
  EXPECT_EQ(Compare(text, objects.seq, "moved"), LayoutVerdict::kRefused);
  EXPECT_EQ(Compare(text, objects.Sequence(1), "one removed"), LayoutVerdict::kRefused);
}

// Names that are numbers match as the scanner reads them: the scanned reader
// reads such a cache.
TEST_F(WrittenLayout, LeavesNamesThatAreNotIdentifiersToTheScannedReader) {
  std::mt19937 gen(17);
  Objects objects(gen, 40, true);
  GlobalHierarchyPtr root = BuildTree(objects.seq, 0);
  const std::string text = Saved(root.get());
  EXPECT_EQ(Compare(text, objects.seq, "number names"), LayoutVerdict::kOtherLayout);
  EXPECT_NE(Scanned(text, objects.seq), nullptr);
}

// A reader list whose "box" is not the system's box reader, or that has no
// "box": the scanned reader decides.
TEST_F(WrittenLayout, LeavesOtherBoxReadersToTheScannedReader) {
  std::mt19937 gen(3);
  Objects objects(gen, 30);
  GlobalHierarchyPtr root = BuildTree(objects.seq, 0);
  const std::string text = Saved(root.get());
  modules.Clear();
  BoundingObjectModule::Append(modules, std::make_unique<BallModule>("box"));
  EXPECT_EQ(Compare(text, objects.seq, "box read as another class"), LayoutVerdict::kOtherLayout);
  EXPECT_NE(Scanned(text, objects.seq), nullptr);
  modules.Clear();
  EXPECT_EQ(Compare(text, objects.seq, "no box"), LayoutVerdict::kOtherLayout);
}
}  // namespace
