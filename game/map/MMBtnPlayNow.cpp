#include "game/map/MMBtnPlayNow.h"

#include <string>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/content/SceneLoaders.h"
#include "game/data/MMDataManager.h"
#include "game/menu/MMSound.h"
#include "game/economy/MMAdsManager.h"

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
  MMDataManager& data = MMDataManager::Instance();
  std::string label;
  if (data.IsPlayAdventure()) {
    data.LevelMain(0);
    label = "Adventure level: " + std::to_string(1);
  } else {
    data.LevelMain(data.HightMapClassic());
    label = "Classic level: " + std::to_string(data.HightMapClassic() + 1);
  }
  if (_txtLevelCurrent) _txtLevelCurrent->SetText(std::move(label));
}

void MMBtnPlayNow::Click() {
  if (_loading) return;
  if (MMSound* sound = MMSound::getInstance()) sound->PlayEffect(MUSIC::BUTTON);
  if (MMDataManager::Instance().Live() <= 0) {
    if (_panelHetLuotchoi) _panelHetLuotchoi->SetActive(true);
    return;
  }
  MMAdsManager::HideBanner();
  _loading = true;
  StartSequence(SceneLoaders::Quick("LoadScene"), "MMBtnPlayNow.LoadScene");
}

}  // namespace ZOLT::MARBLE
