#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/gameplay/MMUtils.h"

namespace ZOLT::MARBLE {
namespace {

TEST(MMUtilsTest, ScoreFormulas) {
  struct Case {
    int time;
    int count;
    int combo;
    int chain;
  };
  // combo = count × 10 + time × 50 − 50; chain = (time + count) × 10 + 30.
  const Case cases[] = {
      {1, 3, 30, 70},      // a first match of three
      {2, 4, 90, 90},      // second group of a shot, four marbles
      {3, 3, 130, 90},     // chain: third matching shot in a row, three marbles
      {1, 1, 10, 50},      // a Destroy pair counts as one marble
      {10, 10, 550, 230},  // the caps of both tables
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MMUtils::CalcuComboScore(c.time, c.count), c.combo) << c.time << "," << c.count;
    EXPECT_EQ(MMUtils::CalcuChainScore(c.time, c.count), c.chain) << c.time << "," << c.count;
  }
}

TEST(MMUtilsTest, LabelPlacesKeepInsideTheScreen) {
  const engine::Vec2 topRight{10.0f, 6.0f};
  struct Case {
    engine::Vec3 p;
    engine::Vec3 lbl;
    engine::Vec3 score;
  };
  const Case cases[] = {
      {{1, 1, 7}, {1, 1, 0}, {1, 1, 0}},     // well inside: kept, z dropped
      {{0, 2, 0}, {0, 2, 0}, {0, 2, 0}},     // exactly 4 below the top: kept
      {{0, 5.5f, 0}, {0, 2, 0}, {0, 2, 0}},  // near the top: lowered
      {{9, -3, 0}, {5, -3, 0}, {9, -3, 0}},  // right margin: only the combo label moves
      {{-8, 0, 0}, {-5, 0, 0}, {-8, 0, 0}},  // left margin
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MMUtils::PositionCreateLbl(c.p, topRight), c.lbl) << c.p.x << "," << c.p.y;
    EXPECT_EQ(MMUtils::PositionCreateLblScore(c.p, topRight), c.score) << c.p.x << "," << c.p.y;
  }
}

TEST(MMUtilsTest, LabelPlacesUseTheMainCamera) {
  engine::Engine engine(engine::Engine::Options{1, TEST_CONTENT_DIR, ""});
  const int oldWidth = engine::Screen::width();
  const int oldHeight = engine::Screen::height();
  engine::Screen::SetSize(1000, 500);
  // Without a camera the place is kept.
  EXPECT_EQ(MMUtils::PositionCreateLbl({9, 3, 2}), engine::Vec3(9, 3, 0));

  engine::GameObject& cam = engine.CreateObject("Main Camera");
  cam.SetTag("MainCamera");
  cam.transform().SetLocalPosition({0, 0, -10});
  cam.AddComponent<engine::Camera>().SetOrthographicSize(5.0f);  // top-right at (10, 5)
  EXPECT_EQ(MMUtils::PositionCreateLbl({9, 3, 2}), engine::Vec3(5, 1, 0));
  EXPECT_EQ(MMUtils::PositionCreateLblScore({9, 3, 2}), engine::Vec3(9, 1, 0));
  engine::Screen::SetSize(oldWidth, oldHeight);
}

}  // namespace
}  // namespace ZOLT::MARBLE
