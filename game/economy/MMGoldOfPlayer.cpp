#include "game/economy/MMGoldOfPlayer.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/content/IOManager.h"
#include "game/data/MMDataManager.h"

namespace ZOLT::MARBLE {

void MMGoldOfPlayer::Bind(engine::Fields& f) {
  f("_numberGold", _numberGold);
  f("_txtPlusgold", _txtPlusgold);
  f("_txtTalkSomething", _txtTalkSomething);
  f("_plusGold", _plusGold);
}

int MMGoldOfPlayer::WinGold(int newStar, int oldStar, int bonusGold) {
  constexpr int kStarGold[] = {kFirstStarGold, kSecondStarGold, kThirdStarGold};
  const int from = std::clamp(oldStar, 0, 3);
  const int to = std::clamp(newStar, 0, 3);
  if (to <= from) return 0;
  int gain = from == 0 ? std::max(bonusGold, 0) : 0;
  for (int star = from; star < to; ++star) gain += kStarGold[star];
  return gain;
}

void MMGoldOfPlayer::_PlusGold(int _newStart, int /*_level*/, int _bonusGold) {
  _goldPlus = WinGold(_newStart, _oldStar, _bonusGold);
  _SetUIAndSave(_goldPlus);
}

void MMGoldOfPlayer::_SetUIAndSave(int gain) {
  if (gain <= 0) {
    if (_plusGold) _plusGold->SetActive(false);
    if (_txtTalkSomething) {
      _txtTalkSomething->SetText("Let's open your gift!");
      _txtTalkSomething->gameObject().SetActive(true);
    }
    return;
  }
  if (_plusGold) _plusGold->SetActive(true);
  if (_txtPlusgold) _txtPlusgold->SetText("+ " + std::to_string(gain));
  MMDataManager& data = MMDataManager::Instance();
  // Saturates rather than wrapping a huge stored value into a negative one.
  const int room = std::numeric_limits<int>::max() - std::max(data.Gold(), 0);
  _OldGold = std::max(data.Gold(), 0) + std::min(gain, room);
  data.Gold(_OldGold);
  CORE::IOManager::Instance().SaveAll();
  if (_numberGold) _numberGold->SetText(std::to_string(_OldGold));
}

}  // namespace ZOLT::MARBLE
