// What a saved scene brings back: lamps made with the lamp commands stay
// lamps the lamp commands reach, and the camera in use survives a visit to a
// layer that does not show it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../document_fixture.h"
#include "models/core/point_lamp.h"
#include "models/core/transf_lamp.h"

namespace zavo::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> LampNames(const CG_GraphicScene& scene) {
  std::vector<std::string> names;
  for (const CG_LightSource& lamp : scene.GetLights()) names.emplace_back(lamp.name.Text());
  return names;
}

TEST_F(DocumentTest, LampsComeBackAsLampsTheLampCommandsReach) {
  Read(kPartsScene);
  CG_PointLampDescription key;
  key.pos = Point3D(-3.5, 4.25, 6);
  key.color = Point3D(1, 0.95, 0.8);
  ASSERT_EQ(editor->scene.AddLight(std::make_unique<GPointLamp>("key", nullptr, key)), 1);
  CG_PointLampDescription fill;
  fill.pos = Point3D(4, 1.5, 3);
  fill.color = Point3D(0.35, 0.35, 0.4);
  ASSERT_EQ(editor->scene.AddLight(std::make_unique<GPointLamp>("fill", nullptr, fill)), 1);
  // A lamp turned by the lamp commands is a transform lamp.
  fakes.listShower.AnswerText("key");
  fakes.multiEdit.AnswerTexts({"0", "0.4", "0"});
  ASSERT_EQ(driver.Request(41).result, 1);
  ASSERT_EQ(driver.Request(68, "lit").result, 1);
  const std::string saved = ReadFile("lit.qz");

  fakes.winSupp.askAnswers.push_back(1);
  ASSERT_EQ(driver.Request(65).result, 1);
  ASSERT_EQ(driver.Request(66, "lit").result, 1);
  EXPECT_EQ(LampNames(editor->scene), (std::vector<std::string>{"fill", "key"}));
  EXPECT_NE(dynamic_cast<GTransfLamp*>(editor->scene.FindLight("key")), nullptr);
  EXPECT_EQ(editor->scene.FindObject("key"), nullptr);
  EXPECT_EQ(editor->scene.FindObject("fill"), nullptr);

  // The lamp commands list them; deleting one takes it away.
  fakes.listShower.AnswerText("fill");
  EXPECT_EQ(driver.Request(11).result, 1);
  ASSERT_FALSE(fakes.listShower.shown.empty());
  EXPECT_EQ(fakes.listShower.shown.back(), (std::vector<std::string>{"fill", "key"}));
  EXPECT_EQ(LampNames(editor->scene), std::vector<std::string>{"key"});

  // Saved again without a change they read as they were written.
  fakes.system.messages.clear();
  ASSERT_EQ(driver.Request(68, "again").result, 1);
  ASSERT_EQ(driver.Request(66, "lit", 1).result, 1);
  ASSERT_EQ(driver.Request(68, "again").result, 1);
  EXPECT_EQ(ReadFile("again.qz"), saved);
}

TEST_F(DocumentTest, TheCameraInUseSurvivesALayerWithoutIt) {
  Read(kPartsScene);
  CG_GraphicObject* camera = editor->scene.GetCurrentCamera();
  ASSERT_NE(camera, nullptr);
  Layer* walls = editor->NewLayer("walls");
  walls->Add(Item("b1"));
  fakes.listShower.AnswerText("walls");
  driver.Request(35);
  ASSERT_EQ(editor->layerSet.activeLayer, walls);
  EXPECT_EQ(editor->scene.GetCurrentCamera(), camera);
  fakes.listShower.AnswerText("** ALL **");
  driver.Request(35);
  EXPECT_EQ(editor->layerSet.activeLayer, nullptr);
  EXPECT_EQ(editor->scene.GetCurrentCamera(), camera);

  ASSERT_EQ(driver.Request(68, "house").result, 1);
  EXPECT_NE(ReadFile("house.qz").find("CameraInUse camera;"), std::string::npos) << ReadFile("house.qz");
  // Saved while the layer without it is active, too.
  fakes.listShower.AnswerText("walls");
  driver.Request(35);
  ASSERT_EQ(driver.Request(67).result, 1);
  EXPECT_NE(ReadFile("house.qz").find("CameraInUse camera;"), std::string::npos);
}

}  // namespace
}  // namespace zavo::test
