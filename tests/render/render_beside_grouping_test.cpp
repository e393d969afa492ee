// The render beside the grouping of its hierarchy: with an interface that
// takes texts from any thread, a first render on several threads starts
// before the tree is there. The image, the cache, the log and the texts are
// those of the render after the grouping; the rays that need the tree while
// it is held back wait for it and answer as its walks; a grouping that throws
// and a break are told as before.

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "render/ray_bvh_scenes.h"
#include "render/render_fixtures.h"
#include "scene/ray_bvh.h"

namespace zavo::test {
namespace {

namespace fs = std::filesystem;

// Records as RecordingInterface, under a lock, and says so.
class SafeRecording : public RecordingInterface {
public:
  void Status(const char* text) override {
    const std::lock_guard<std::mutex> lock(mutex_);
    RecordingInterface::Status(text);
  }
  void Message(const char* text) override {
    const std::lock_guard<std::mutex> lock(mutex_);
    RecordingInterface::Message(text);
  }
  std::int32_t UserBreak() override {
    const std::lock_guard<std::mutex> lock(mutex_);
    return RecordingInterface::UserBreak();
  }
  bool TellsFromAnyThread() const override { return true; }

private:
  std::mutex mutex_;
};

// The grouping's hold for the life of the object.
struct Hold {
  explicit Hold(std::function<void()> hold) { CG_GraphicScene::SetGroupingHold(std::move(hold)); }
  ~Hold() { CG_GraphicScene::SetGroupingHold(nullptr); }
};

// A hold released by Release, or at the latest after a while: a ray that
// waits for the tree meanwhile holds up the thread that would release it.
class Gate {
public:
  void Pass() {
    std::unique_lock<std::mutex> lock(mutex_);
    released_.wait_for(lock, std::chrono::seconds(2), [this] { return open_; });
  }
  void Release() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      open_ = true;
    }
    released_.notify_all();
  }

private:
  std::mutex mutex_;
  std::condition_variable released_;
  bool open_ = false;
};

// What a render leaves: its answer, texts (the rows' progress left out) and
// files.
struct Outcome {
  int result = 0;
  std::vector<std::string> statuses, messages;
  std::string image, cache, log;
};

Outcome RenderOnThreads(const std::string& text, bool safe, const char* optimiz, int buildhier, int breakAfter = -1,
                        int threads = 4) {
  SafeRecording safeUi;
  RenderScene f;
  if (safe) f.scene.SetInterface(&safeUi);
  EXPECT_EQ(f.Load(text), 1);
  safeUi.breakAfter = breakAfter;
  f.ui.breakAfter = breakAfter;
  f.scene.GetParam()._general_optimiz = optimiz;
  f.scene.GetParam().buildhier = buildhier;
  f.scene.SetThreadCount(threads);
  TempDir dir;
  Outcome run;
  {
    ScopedCwd cwd(dir.path());
    f.scene.SetName("img");
    run.result = f.scene.Render();
  }
  const RecordingInterface& ui = safe ? static_cast<RecordingInterface&>(safeUi) : f.ui;
  for (const std::string& status : ui.statuses) {
    if (status.rfind("Line ", 0) != 0) run.statuses.push_back(status);
  }
  run.messages = ui.messages;
  for (auto [name, into] : {std::pair{"img.bmp", &run.image}, {"img.qz_", &run.cache}, {"hierbl2.log", &run.log}}) {
    if (fs::exists(dir / name)) *into = ReadFile(dir / name);
  }
  return run;
}

void ExpectSame(const Outcome& beside, const Outcome& after) {
  EXPECT_EQ(beside.result, after.result);
  EXPECT_EQ(beside.statuses, after.statuses);
  EXPECT_EQ(beside.messages, after.messages);
  EXPECT_TRUE(beside.image == after.image) << "images differ";
  EXPECT_TRUE(beside.cache == after.cache) << "caches differ";
  EXPECT_TRUE(beside.log == after.log) << "logs differ";
}

// Glass heaped in a small room (ties, shadows through several casters), and
// the objects of RandomScene.
std::string Heap(int n, std::uint32_t seed) { return GlassHeap(n, n / 4, seed, 0.1, 0.6); }

struct Method {
  const char* optimiz;
  int buildhier;
};

TEST(RenderBesideGrouping, LeavesWhatTheRenderAfterItLeaves) {
  const std::string text = Heap(2400, 17);
  for (const Method m : {Method{"hier", 1}, Method{"auto", 2}, Method{"median", 2}}) {
    SCOPED_TRACE(std::string(m.optimiz) + " " + std::to_string(m.buildhier));
    const Outcome after = RenderOnThreads(text, false, m.optimiz, m.buildhier);
    EXPECT_EQ(after.result, 1);
    EXPECT_FALSE(after.cache.empty());
    // As it comes: the set-up of the grid-first grouping's searches goes
    // before the early hierarchy and the render here (more entries than
    // pixels a thread).
    ExpectSame(RenderOnThreads(text, true, m.optimiz, m.buildhier), after);
    // Held back a little, so that rays come to need the tree before it is there.
    int held = 0;
    const Hold hold([&held] {
      ++held;
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    });
    ExpectSame(RenderOnThreads(text, true, m.optimiz, m.buildhier), after);
    EXPECT_EQ(held, 1);
    // More threads than the processors: the render leaves some of them to
    // the grouping until its searches (held back as above) are through.
    const int more = static_cast<int>(std::thread::hardware_concurrency()) + 2;
    ExpectSame(RenderOnThreads(text, true, m.optimiz, m.buildhier, -1, more), after);
  }
}

// An object whose material the shading cannot take stops the render after
// the grouping, with its message after the grouping's texts: the grouping
// then goes first.
TEST(RenderBesideGrouping, ARenderThatWillNotBeginKeepsTheGroupingFirst) {
  std::string text = Heap(2400, 22);
  text.insert(text.size() - 2, "{ object name backdrop; model { fake hit 6.5; } }\n");
  const Outcome after = RenderOnThreads(text, false, "auto", 2);
  EXPECT_EQ(after.result, 0);
  EXPECT_EQ(after.messages, std::vector<std::string>{"Object backdrop not sync"});
  int held = 0;
  const Hold hold([&held] { ++held; });
  ExpectSame(RenderOnThreads(text, true, "auto", 2), after);
  EXPECT_EQ(held, 0);
}

TEST(RenderBesideGrouping, AGroupingThatThrowsIsToldAndWritesNothing) {
  const Hold hold([] { throw std::runtime_error("grouping"); });
  const Outcome run = RenderOnThreads(Heap(2400, 18), true, "auto", 2);
  EXPECT_EQ(run.result, 0);
  EXPECT_EQ(run.messages, std::vector<std::string>{"Unknown exception in CG_GraphicScene::CreateImage"});
  EXPECT_TRUE(run.image.empty());
  EXPECT_TRUE(run.cache.empty());
}

TEST(RenderBesideGrouping, ABreakIsToldAsAfterIt) {
  const std::string text = Heap(2400, 21);
  const Outcome after = RenderOnThreads(text, false, "auto", 2, 0);
  EXPECT_EQ(after.result, 0);
  EXPECT_TRUE(after.image.empty());
  int held = 0;
  const Hold hold([&held] {
    ++held;
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  });
  ExpectSame(RenderOnThreads(text, true, "auto", 2, 0), after);
  EXPECT_EQ(held, 1);
}

// The rays while the grouping is held back, then the tree's walks of the
// same rays: the nearest hit, its record and the shadows' hits in order.
TEST(RenderBesideGrouping, RaysBeforeTheTreeAnswerAsItsWalks) {
  SafeRecording ui;
  RenderScene f;
  f.scene.SetInterface(&ui);
  ASSERT_EQ(f.Load(Heap(2400, 20)), 1);
  f.scene.GetParam()._general_optimiz = "auto";
  f.scene.GetParam().buildhier = 2;
  f.scene.SetThreadCount(4);
  f.scene.PrepareTraceData();
  Gate gate;
  const Hold hold([&gate] { gate.Pass(); });
  f.scene.BuildGlobalHierarchy(true);
  ASSERT_EQ(f.scene.GetHierarchyRoot(), nullptr);  // still held

  struct Answer {
    CG_GraphicObjectQZData* nearest = nullptr;
    std::vector<double> record;
    std::vector<std::pair<int, std::vector<CG_GraphicObjectQZData*>>> shadows;
  };
  static const ShadowStopTest stop = [](const SceneHitRecord& hit) { return hit.material->Kt == 0.0 ? 1 : 0; };
  FragmentedSeq<CG_LightSourceBase*, long>& lamps = f.scene.GetLampSequence();
  const auto answer = [&](const Ray& ray) {
    Answer a;
    a.nearest = f.scene.FirstIntersection(ray);
    Point3D from = ray.origin;
    if (a.nearest != nullptr) {
      const CG_GraphicObjectIntrInfo& record = *a.nearest->Record();
      for (int i = 0; i < record.Count(); ++i) a.record.push_back(record.Value(i));
      from = ray.PointAt(record.Value(0));
    }
    for (long l = 0; l < lamps.Size(); ++l) {
      for (const bool opaqueStops : {false, true}) {
        Ray shadow;
        ShadowHitList list;
        long count = 0;
        const int value = f.scene.ShadowIntersections(from, *lamps[l], shadow, list, count, stop, opaqueStops);
        std::vector<CG_GraphicObjectQZData*> hits;
        for (long i = 0; value == 0 && i < count; ++i) hits.push_back(list[i]);
        a.shadows.push_back({value, hits});
      }
    }
    return a;
  };
  std::mt19937 gen(5);
  std::uniform_real_distribution<double> inside(-3, 3), unit(-1, 1);
  std::vector<Ray> rays;
  for (int k = 0; k < 600; ++k) {
    Point3D d{unit(gen), unit(gen), unit(gen)};
    if (k % 50 == 0) d = {0, 0, 1};  // along an axis
    rays.push_back(Ray::FromDirection({inside(gen), inside(gen), inside(gen)}, d * (1.0 / Length(d))));
  }
  std::vector<Answer> early;
  for (const Ray& ray : rays) early.push_back(answer(ray));
  gate.Release();
  f.scene.FinishHierarchyFiles();
  ASSERT_NE(f.scene.GetHierarchyRoot(), nullptr);
  ForceTreeWalks(true);
  int hits = 0;
  for (std::size_t k = 0; k < rays.size(); ++k) {
    const Answer walk = answer(rays[k]);
    EXPECT_EQ(early[k].nearest, walk.nearest) << "ray " << k;
    EXPECT_EQ(early[k].record, walk.record) << "ray " << k;
    EXPECT_EQ(early[k].shadows, walk.shadows) << "ray " << k;
    hits += walk.nearest != nullptr;
  }
  ForceTreeWalks(false);
  EXPECT_GT(hits, 300);
  f.scene.FreeGlobalHierarchy();
}

}  // namespace
}  // namespace zavo::test
