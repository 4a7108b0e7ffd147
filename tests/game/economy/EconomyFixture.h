#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LocalClock.h"
#include "engine/ui/Text.h"
#include "game/data/MMDataManager.h"
#include "game/economy/MMAdsManager.h"
#include "game/economy/MMGameIAPSingleton.h"
#include "game/economy/MMRewards.h"
#include "game/register_game_components.h"
#include "tests/engine/EngineTestUtil.h"

namespace ZOLT::MARBLE::test {

/// An in-memory engine with a fake wall clock, game components registered and the player
/// data, ads and purchase singletons forgotten before and after.
class EconomyFixture : public ::testing::Test {
 protected:
  static constexpr std::int64_t kSecond = engine::LocalClock::kTicksPerSecond;

  EconomyFixture() {
    ResetSingletons();
    engine_.SetLocalClock(clock_);
    RegisterGameComponents(engine_.registry());
  }
  ~EconomyFixture() override { ResetSingletons(); }

  static void ResetSingletons() {
    MMDataManager::ResetInstanceForTests();
    MMAdsManager::ResetInstanceForTests();
    MMGameIAPSingleton::ResetInstanceForTests();
    MMRewards::ResetForTests();
  }

  MMDataManager& data() { return MMDataManager::Instance(); }

  /// An inactive object (its components wake when it is activated).
  engine::GameObject& Inactive(const std::string& name, engine::GameObject* parent = nullptr) {
    engine::GameObject& obj =
        engine_.CreateObject(name, parent != nullptr ? &parent->transform() : nullptr);
    obj.SetActive(false);
    return obj;
  }
  engine::ui::Text& Label(const std::string& name, engine::GameObject* parent = nullptr) {
    return engine_.CreateObject(name, parent != nullptr ? &parent->transform() : nullptr)
        .AddComponent<engine::ui::Text>();
  }

  /// Spends lives down to `lives` now (a refill starts from a full count at the clock's time).
  void SetLives(int lives) { data().Live(lives); }

  engine::Engine engine_{engine::Engine::Options{1, TEST_CONTENT_DIR, ""}};
  std::shared_ptr<engine::FakeLocalClock> clock_ =
      std::make_shared<engine::FakeLocalClock>(engine::TicksFromDate(2024, 5, 1, 12, 0, 0));
  engine::test::FrameDriver frames_{engine_};
};

}  // namespace ZOLT::MARBLE::test
