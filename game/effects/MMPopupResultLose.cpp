/*
 * Charges the player for a lost game in Start, then shows the lives left and the gold penalty.
 */
#include "game/effects/MMPopupResultLose.h"

#include <algorithm>
#include <string>

#include "engine/core/Fields.h"
#include "engine/ui/Text.h"
#include "game/content/IOManager.h"
#include "game/data/MMDataManager.h"
#include "game/services/MMFireBaseData.h"

namespace ZOLT::MARBLE {

void MMPopupResultLose::Bind(engine::Fields& f) {
  f("_heart", _heart);
  f("_gold", _gold);
}

void MMPopupResultLose::Start() {
  MMFireBaseData::LogEventAtPopup("SceneGPlay", "PupResl", "ShowLose", "ShowPup", 1);
  MMDataManager& data = MMDataManager::Instance();
  data.Live(data.Live() - 1);
  if (_heart) {
    // The life count is read back from the data manager, so the label shows what was actually
    // stored.
    _heart->SetText(std::to_string(data.Live()) + "/" + std::to_string(MMDataManager::kMaxLive));
  }
  data.AddGold(-kGoldPenalty);
  // Gold is cache-only: the penalty must survive the application being closed right away.
  CORE::IOManager::Instance().SaveAll();
  // Shows the fixed penalty, not a balance read back.
  if (_gold) _gold->SetText("- " + std::to_string(kGoldPenalty));
}

}  // namespace ZOLT::MARBLE
