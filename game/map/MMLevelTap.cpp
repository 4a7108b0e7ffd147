/*
 * Decides how a level button looks and what a tap on it does, from the level, the highest unlocked
 * level and the stars. Tap checks in order: a closed level is refused, a lack of lives leads to
 * the lives panel, and only then is the level stored and the scene opened. No state is kept here;
 * the chosen level goes into MMDataManager.
 */
#include "game/map/MMLevelTap.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/tween/ShakeTween.h"
#include "engine/core/tween/TransformTweens.h"
#include "engine/core/tween/TweenManager.h"
#include "game/content/SceneLoaders.h"
#include "game/data/MMDataManager.h"
#include "game/data/MMReadDataJson.h"
#include "game/economy/MMAdsManager.h"
#include "game/economy/MMTimeToPlay.h"
#include "game/menu/MMSound.h"

namespace ZOLT::MARBLE {

// Stars are tested first: with highest 7, level 7 is Orange at 0 stars and Success from 1 star on.
MMEnumButton MMLevelTap::Look(int level, int highest, int stars) {
  if (stars > 0) return MMEnumButton::Success;
  if (level == highest) return MMEnumButton::Orange;
  return MMEnumButton::Gray;
}

void MMLevelTap::Refuse(engine::Component& owner, engine::Transform* face) {
  // The game has no lock sound of its own; the button sound at least says the tap was heard.
  MMSound::Play(MUSIC::BUTTON);
  if (!face) return;
  engine::TweenManager& tweens = owner.engine().tweens();
  // A shake reads its start as home, so a shake cut short must first go back there.
  tweens.KillTarget(face, true);
  // Strength on x alone, with no randomness, keeps the shake sideways.
  engine::ShakeOptions shake;
  shake.strength = engine::Vec3{14.0f, 0.0f, 0.0f};
  shake.vibrato = 20;
  shake.randomness = 0.0f;
  engine::ShakePosition(tweens, *face, kShakeTime, shake);
}

bool MMLevelTap::Tap(engine::Component& owner, engine::Transform* face, int level, int highest,
                     int stars, AdventureFlag flag) {
  if (!IsOpen(level, highest, stars)) {
    Refuse(owner, face);
    return false;
  }
  MMDataManager& data = MMDataManager::Instance();
  if (flag == AdventureFlag::Classic) data.IsPlayAdventure(false);
  MMSound::Play(MUSIC::BUTTON);
  if (data.Live() <= 0) {
    // The tagged object or its panel component may be absent; the tap then ends with just the
    // sound.
    if (engine::GameObject* lives = owner.engine().FindWithTag("PlusLives")) {
      if (auto* panel = lives->GetComponent<MMTimeToPlay>()) panel->_BtnPanelAdsHeart();
    }
    return false;
  }
  MMAdsManager::HideBanner();
  data.LevelMain(level);
  if (flag == AdventureFlag::FromLevelRule) {
    if (MMReadDataJson* catalogue = MMReadDataJson::Instance()) {
      catalogue->UpdateRulesMarbles(level);
    } else {
      data.IsPlayAdventure(false);
    }
  }
  // Comes last, so the level and its adventure flag are settled before the scene starts to load.
  owner.StartSequence(SceneLoaders::Quick("LoadScene"));
  return true;
}

}  // namespace ZOLT::MARBLE
