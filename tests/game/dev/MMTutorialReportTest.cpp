// The run's report lists each tutorial game played in its own section; a tutorial is never
// the report's classic "game".

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Report.h"
#include "game/dev/MMGameRecorder.h"
#include "tests/game/tutorial/TutorialFixture.h"

namespace game_test {
namespace {

using C = UIColor;

const std::vector<C> kLong = {C::BLUE, C::YELLOW, C::GREEN, C::BLUE, C::YELLOW, C::GREEN,
                              C::BLUE, C::YELLOW, C::GREEN, C::BLUE, C::YELLOW, C::GREEN};

TEST(MMTutorialReportTest, EachTutorialPlayedIsALineOfItsOwnSectionAndNoGame) {
  TutorialGame g(kLong, {C::RED, C::RED});
  engine::GameObject& holder = g.engine().CreateObject("MMGameRecorder");
  g.engine().DontDestroyOnLoad(holder);
  auto& recorder = holder.AddComponent<MMGameRecorder>();

  // A Boom tutorial opened without a kind, won with one shot fired.
  MMMablesTutorialController& first = g.Play(0);
  g.FireAway();
  g.fixture().Freeze(0);
  g.fixture().ShootAt(MARMarbleColor::Red, 0, 1, 0.5f);
  ASSERT_TRUE(g.WaitResult());
  ASSERT_TRUE(first.Won());
  // Played again as the Destroy tutorial, still running when the run ends.
  MMDataManager::Instance()._FlagTutorial(1);
  g.Click("btnResultRetry");
  g.fixture().Step(3);

  engine::Report report;
  recorder.WriteTo(report);
  const nlohmann::json& doc = report.document();
  EXPECT_FALSE(doc.contains("game"));
  ASSERT_TRUE(doc.contains("tutorial"));
  EXPECT_EQ(doc["tutorial"], nlohmann::json::parse(R"([
      { "kind": 2, "result": "YOU WON!", "shots": 1 },
      { "kind": 1, "result": "running", "shots": 0 } ])"));
}

}  // namespace
}  // namespace game_test
