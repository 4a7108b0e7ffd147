/*
 * Runs the adventure win popup on top of the classic one. Show puts up the gift panel, holds the
 * buttons back and starts the inherited countdown; _ActionGetGift later swaps the two panels and
 * picks the closing sentence. Both parts compare the level's zero-based index with the adventure
 * level count to recognise the last level.
 */
#include "game/adventure/MMResultAdventure.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/data/MMLevelManager.h"
#include "game/services/MMFireBaseData.h"

namespace ZOLT::MARBLE {

namespace {
void SetActive(engine::GameObject* obj, bool on) {
  if (obj) obj->SetActive(on);
}
}  // namespace

int MMResultAdventure::_AdventureLevelsCount() {
  const MMLevelManager* levels = MMLevelManager::Instance();
  // Without a level manager the count is 0, which no index from 0 up can match, so the next-level
  // button stays.
  return levels ? levels->AdventureLevelsCount() : 0;
}

void MMResultAdventure::Show(int /*score*/, int /*star*/, int levelCurent) {
  // Kept for _ActionGetGift, which runs later and has no level argument.
  _levelCurrent = levelCurent;
  _ControllBtnNext(levelCurent);
  _star = 3;
  _map = levelCurent + 1;
  SetActive(_PanelGift, true);
  SetActive(_panelBtn, false);
  _StartCountdown();
  MMFireBaseData::LogEventAtPopup("SceneGPlay", "PupResl", "ShowWin", "ShowPup", 1);
  MMFireBaseData::LogEventAtPopup("SceneGPlay", "PupResl", "ShowResu", "ShowPup", 1);
}

void MMResultAdventure::_ControllBtnNext(int levelCurrent) {
  if (levelCurrent + 1 == _AdventureLevelsCount()) SetActive(_btnNextLevel, false);
}

engine::Sequence MMResultAdventure::_ActionGetGift() {
  co_await engine::Wait(kGiftDelay);
  _OpenClamGift();
  SetActive(_panelBtn, true);
  SetActive(_PanelGift, false);
  if (_textIfGoldAquaZero) {
    _textIfGoldAquaZero->SetText(_levelCurrent + 1 == _AdventureLevelsCount()
                                     ? "Next level coming soon!"
                                     : "Let's try the next level!");
  }
}

}  // namespace ZOLT::MARBLE
