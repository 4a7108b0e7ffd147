/*
 * Pays out gold for level wins and keeps a gold label in step with the stored total. A win may be
 * stored first through _StoreWinGold or its adventure twin, which save the award while the label
 * is held back; the next _PlusGold or _PlusGoldAdventure then just shows it. Without that earlier
 * call, the same two methods work out, store and show the award in one go. _winGoldStored picks
 * the path, _goldPlus carries the amount and _OldGold the total after it.
 */
#include "game/economy/MMGoldOfPlayer.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/content/IOManager.h"
#include "game/data/MMDataManager.h"
#include "game/menu/MMSound.h"

namespace ZOLT::MARBLE {

void MMGoldOfPlayer::Bind(engine::Fields& f) {
  f("_numberGold", _numberGold);
  f("_txtPlusgold", _txtPlusgold);
  f("_txtTalkSomething", _txtTalkSomething);
  f("_plusGold", _plusGold);
  f("_panelShop", _panelShop);
  f("scrollRect", scrollRect);
  f("_btnPlusGold", _btnPlusGold);
}

void MMGoldOfPlayer::Awake() {
  if (_btnPlusGold) _btnPlusGold->onClick().AddListener([this] { _PlusGold(); });
  if (_numberGold) _numberGold->SetText(std::to_string(MMDataManager::Instance().Gold()));
}

void MMGoldOfPlayer::Update() {
  const int gold = MMDataManager::Instance().Gold();
  // _TempLastGoldValue starts at -1, so the first frame replaces Awake's plain digits with the
  // grouped form; later frames touch the label just when the total moves.
  if (gold == _TempLastGoldValue) return;
  if (_numberGold) _numberGold->SetText(FormatGold(gold));
  _TempLastGoldValue = gold;
}

int MMGoldOfPlayer::WinGold(int newStar, int oldStar, int bonusGold) {
  // Indexed by stars already held, so index 1 is the price of the second star. Going from 1 star
  // to 3 pays indexes 1 and 2, 50 + 100 = 150.
  constexpr int kStarGold[] = {kFirstStarGold, kSecondStarGold, kThirdStarGold};
  const int from = std::clamp(oldStar, 0, 3);
  const int to = std::clamp(newStar, 0, 3);
  if (to <= from) return 0;
  // The bonus belongs to the first win. From 0 stars to 2 with a bonus of 30 the sum runs 30, 80,
  // 130; from 1 star the same bonus is dropped.
  int gain = from == 0 ? std::max(bonusGold, 0) : 0;
  for (int star = from; star < to; ++star)
    gain = MMDataManager::SaturatedGold(gain, kStarGold[star]);
  return gain;
}

int MMGoldOfPlayer::WinGoldAdventure(int oldStar, int bonusGold) {
  return oldStar == 0 ? MMDataManager::SaturatedGold(kAdventureGold, std::max(bonusGold, 0)) : 0;
}

std::string MMGoldOfPlayer::FormatGold(std::int64_t value) {
  const bool negative = value < 0;
  // Through unsigned so the lowest 64-bit value has a magnitude too.
  std::uint64_t magnitude =
      negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  std::string digits = std::to_string(magnitude);
  std::string out;
  const std::size_t n = digits.size();
  for (std::size_t i = 0; i < n; ++i) {
    // A comma goes in when the digits left are a multiple of three: for 1234567 that is before i =
    // 1 and i = 4, giving 1,234,567.
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return negative ? "-" + out : out;
}

void MMGoldOfPlayer::_StoreWinGold(int oldStar, int newStar, int bonusGold) {
  _StoreWin(oldStar, WinGold(newStar, oldStar, bonusGold));
}

void MMGoldOfPlayer::_StoreWinGoldAdventure(int oldStar, int bonusGold) {
  _StoreWin(oldStar, WinGoldAdventure(oldStar, bonusGold));
}

void MMGoldOfPlayer::_StoreWin(int oldStar, int gain) {
  _oldStar = oldStar;
  _goldPlus = gain;
  // Set even when the award is 0, so the celebration still takes the show path and brings up the
  // gift message.
  _winGoldStored = true;
  if (gain <= 0) return;
  _OldGold = _StoreGain(gain);
  // The counter goes on showing the gold from before; the celebration shows the award.
  _TempLastGoldValue = _OldGold;
}

void MMGoldOfPlayer::_PlusGold(int _newStart, int /*_level*/, int _bonusGold) {
  if (_winGoldStored) {
    // Used up by one call, so a later win that was not stored beforehand is paid here again.
    _winGoldStored = false;
    _ShowGain(_goldPlus);
    _TempLastGoldValue = -1;  // the counter follows the stored gold again
    return;
  }
  _goldPlus = WinGold(_newStart, _oldStar, _bonusGold);
  _SetUIAndSave(_goldPlus);
}

void MMGoldOfPlayer::_PlusGoldAdventure(int _bonusGold) {
  if (_winGoldStored) {
    _winGoldStored = false;
    _ShowGain(_goldPlus);
    _TempLastGoldValue = -1;  // the counter follows the stored gold again
    return;
  }
  _goldPlus = WinGoldAdventure(_oldStar, _bonusGold);
  _SetUIAndSave(_goldPlus);
}

std::int32_t MMGoldOfPlayer::_StoreGain(int gain) {
  MMDataManager& data = MMDataManager::Instance();
  data.AddGold(gain);
  CORE::IOManager::Instance().SaveAll();
  return data.Gold();
}

void MMGoldOfPlayer::_SetUIAndSave(int gain) {
  // Stored before shown, because _ShowGain prints _OldGold as the total including the award.
  if (gain > 0) _OldGold = _StoreGain(gain);
  _ShowGain(gain);
}

void MMGoldOfPlayer::_ShowGain(int gain) {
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
  if (_numberGold) _numberGold->SetText(std::to_string(_OldGold));
}

void MMGoldOfPlayer::_PlusGold() {
  MMSound::Play(MUSIC::BUTTON);
  if (_panelShop) _panelShop->SetActive(true);
  engine::ui::RectTransform* content = scrollRect ? scrollRect->content() : nullptr;
  if (!content) return;
  engine::TweenValue(
      engine().tweens(), [content] { return content->anchoredPosition().y; },
      [content](float y) {
        content->SetAnchoredPosition({content->anchoredPosition().x, y});
      },
      kShopGoldPacksY, kShopScrollSeconds)
      .SetTarget(&content->transform());
}

}  // namespace ZOLT::MARBLE
