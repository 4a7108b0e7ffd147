// The lucky spin in the packaged menu scene: the menu's button opens it once level 29 has a
// star, every wheel's stop animations bring the prize's segment under the pointer within the
// prize delay, and Back leaves the menu as it was.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/backend/sdl/SdlAssetFactories.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/services/Application.h"
#include "engine/ui/Button.h"
#include "game/content/CipherSettings.h"
#include "game/data/MMDataManager.h"
#include "game/economy/MMSpinAnimationRotation.h"
#include "game/economy/MMSpinController.h"
#include "game/economy/MMSpinTable.h"
#include "game/menu/MMButtonManager.h"
#include "game/register_game_components.h"
#include "tests/engine/EngineTestUtil.h"
#include "tests/game/content/ContentTestUtil.h"
#include "tests/game/content/StartupTestUtil.h"
#include "tests/game/menu/LaunchedMenuFixture.h"

namespace ZOLT::MARBLE {
namespace {

/// Degrees 0..360 the wheel is turned counter-clockwise, which brings the point of its art
/// that many degrees clockwise from the top under the pointer.
double Turned(const engine::GameObject& wheel) {
  const engine::Quat q = wheel.transform().localRotation();
  const double degrees = 2.0 * std::atan2(q.z, q.w) * 180.0 / M_PI;
  return std::fmod(std::fmod(degrees, 360.0) + 360.0, 360.0);
}

class MMSpinMenuContentTest : public LaunchedMenuFixture {};

TEST_F(MMSpinMenuContentTest, TheSpinButtonOpensThePanelOnceUnlockedAndBackCloses) {
  ASSERT_TRUE(ReachMenu()) << "build the content target first";
  auto* spin = engine_.FindObjectOfType<MMSpinController>(true);
  ASSERT_NE(spin, nullptr);
  engine::GameObject* panel = &spin->gameObject();
  auto* buttons = engine_.FindObjectOfType<MMButtonManager>();
  ASSERT_NE(buttons, nullptr);
  engine::GameObject* hint = buttons->_talkUnlock;
  ASSERT_NE(hint, nullptr);

  Press(engine_.Find("BtnSpin"));
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(hint->activeInHierarchy());

  MMDataManager::Instance().SaveGameLevel(MMButtonManager::kSpinUnlockLevel, 500, 1);
  Press(engine_.Find("BtnSpin"));
  frames_.Step();
  ASSERT_TRUE(panel->activeSelf());
  EXPECT_FALSE(spin->_btnPlusHeart->activeSelf());
  EXPECT_FALSE(spin->_btnPlusGold->activeSelf());
  EXPECT_TRUE(spin->_ImaHand->activeInHierarchy());  // the first spin is free
  Press(engine_.Find("BtnSpinBack"));
  frames_.Step();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(spin->_btnPlusHeart->activeSelf());
  EXPECT_TRUE(spin->_btnPlusGold->activeSelf());
}

TEST_F(MMSpinMenuContentTest, EveryStopAnimationRestsOnItsPrizeWithinThePrizeDelay) {
  ASSERT_TRUE(ReachMenu()) << "build the content target first";
  auto* spin = engine_.FindObjectOfType<MMSpinController>(true);
  ASSERT_NE(spin, nullptr);
  spin->gameObject().SetActive(true);
  frames_.Step();
  engine::GameObject* wheels[] = {spin->_spin1, spin->_spin2, spin->_spin3, spin->_spin4,
                                  spin->_spin5};
  // All five wheels at once, one segment of each per round.
  for (int k = 0; k < 5; ++k) {
    for (int n = 1; n <= 5; ++n) {
      ASSERT_NE(wheels[n - 1], nullptr);
      wheels[n - 1]->SetActive(true);
      auto* rotation = wheels[n - 1]->GetComponent<MMSpinAnimationRotation>();
      ASSERT_NE(rotation, nullptr);
      rotation->_SpinAnimDefault();
      rotation->_SpinAnim(MMSpinTable::Segments(n)[k].stop, n);
    }
    frames_.Step(static_cast<int>(MMSpinController::kPrizeDelay * 60));
    for (int n = 1; n <= 5; ++n) {
      // The art lays the segments clockwise from the top, each its stop value wide; the last
      // takes what is left (wheel 2's last stop value is smaller than its share).
      double start = 0;
      for (int i = 0; i < k; ++i) start += MMSpinTable::Segments(n)[i].stop;
      const double width = k < 4 ? MMSpinTable::Segments(n)[k].stop : 360.0 - start;
      EXPECT_NEAR(Turned(*wheels[n - 1]), start + width / 2, 0.5)
          << "wheel " << n << ", segment " << k << ": "
          << MMSpinTable::Parameter(n, MMSpinTable::Segments(n)[k].stop);
    }
  }
}

}  // namespace
}  // namespace ZOLT::MARBLE
