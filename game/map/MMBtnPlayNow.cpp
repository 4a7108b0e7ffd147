/*
 * Stores the highest unlocked level as the one to play and opens the game scene on a click. The
 * choice is made at start for the label and again on a click that passes the loading and life
 * checks, so progress made in between is picked up.
 */
#include "game/map/MMBtnPlayNow.h"

#include <string>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/content/SceneLoaders.h"
#include "game/data/MMDataManager.h"
#include "game/data/MMReadDataJson.h"
#include "game/economy/MMAdsManager.h"
#include "game/menu/MMSound.h"

namespace ZOLT::MARBLE {

void MMBtnPlayNow::Bind(engine::Fields& f) {
  f("_panelHetLuotchoi", _panelHetLuotchoi);
  f("_txtLevelCurrent", _txtLevelCurrent);
}

void MMBtnPlayNow::Awake() {
  if (auto* button = GetComponent<engine::ui::Button>()) {
    button->onClick().AddListener([this] { Click(); });
  }
}

void MMBtnPlayNow::Start() {
  _ChooseLevel();
}

void MMBtnPlayNow::_ChooseLevel() {
  MMDataManager& data = MMDataManager::Instance();
  const int level = data.HightMapClassic();
  data.LevelMain(level);
  // The level's own rule decides, as on the map: a stale adventure flag from an earlier
  // game must not turn the next level into adventure level 1.
  if (MMReadDataJson* catalogue = MMReadDataJson::Instance()) {
    catalogue->UpdateRulesMarbles(level);
  } else {
    // With no catalogue there is no rule to read, so the level opens as a classic game.
    data.IsPlayAdventure(false);
  }
  // Stored levels count from 0, so a classic level stored as 0 reads "Classic level: 1".
  const std::string label = (data.IsPlayAdventure() ? "Adventure level: " : "Classic level: ") +
                            std::to_string(level + 1);
  if (_txtLevelCurrent) _txtLevelCurrent->SetText(label);
}

void MMBtnPlayNow::Click() {
  if (_loading) return;
  MMSound::Play(MUSIC::BUTTON);
  if (MMDataManager::Instance().Live() <= 0) {
    if (_panelHetLuotchoi) _panelHetLuotchoi->SetActive(true);
    return;
  }
  _ChooseLevel();
  MMAdsManager::HideBanner();
  // Set before the sequence starts, so another click returns at the top and cannot load the scene
  // twice.
  _loading = true;
  StartSequence(SceneLoaders::Quick("LoadScene"));
}

}  // namespace ZOLT::MARBLE
