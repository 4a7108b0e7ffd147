/*
 * Keeps the lives display current: the count and its colour, the countdown to the next life and
 * two hint hands. Update reads the player data afresh every frame, so the display follows
 * purchases and refills without being told. Awake brings up _hetLuotChoi for a player with no
 * lives, and the plus button opens the same object later.
 */
#include "game/economy/MMTimeToPlay.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/MMDataManager.h"
#include "game/services/MMFireBaseData.h"

namespace ZOLT::MARBLE {

namespace {
const engine::Color kRed = engine::Color::Bytes(255, 40, 40);

bool Shown(const engine::GameObject* obj) {
  return obj != nullptr && obj->activeSelf();
}
}  // namespace

void MMTimeToPlay::Bind(engine::Fields& f) {
  f("_timeToPlay", _timeToPlay);
  f("_txtTimeOut", _txtTimeOut);
  f("_hetLuotChoi", _hetLuotChoi);
  f("_panelShop", _panelShop);
  f("_adsPlusHeart", _adsPlusHeart);
  f("_imaHand", _imaHand);
  f("_imaHandAtShop", _imaHandAtShop);
  f("_btnPlus", _btnPlus);
}

void MMTimeToPlay::Awake() {
  if (_btnPlus) _btnPlus->onClick().AddListener([this] { _BtnPanelAdsHeart(); });
  if (MMDataManager::Instance().Live() <= 0 && _hetLuotChoi) {
    if (_panelShop) _panelShop->SetActive(true);
    _hetLuotChoi->SetActive(true);
  }
}

void MMTimeToPlay::OnEnable() {
  // Just the first enabling fills the texts here; after that Update keeps them right.
  if (_enabledOnce) return;
  _enabledOnce = true;
  _ChangeColorText();
  _ShowLives(MMDataManager::Instance().Live());
}

void MMTimeToPlay::Update() {
  MMDataManager& data = MMDataManager::Instance();
  _ChangeColorText();
  const int lives = data.Live();
  _ShowLives(std::max(lives, 0));
  _UpdateHands(lives);
  if (_txtTimeOut) {
    // At full lives there is nothing to count down, so the label is hidden; otherwise the time
    // left is floored at 0.
    if (lives > MMDataManager::kMaxLive - 1) {
      _txtTimeOut->gameObject().SetActive(false);
    } else {
      _txtTimeOut->gameObject().SetActive(true);
      _TxtTimeOut(std::max<std::int64_t>(
          0, MMDataManager::kRecruitSeconds - data.TimeRecruitDurationInSeconds()));
    }
  }
}

// With no lives and _hetLuotChoi closed, one hand is wanted: the shop's if the shop is open and
// the gold covers a heart, else the other. The Shown checks avoid calling SetActive every frame.
void MMTimeToPlay::_UpdateHands(int lives) {
  if (!_imaHand || !_imaHandAtShop) return;
  const bool anyHand = Shown(_imaHand) || Shown(_imaHandAtShop);
  if (lives > 0) {
    if (anyHand) {
      _imaHand->SetActive(false);
      _imaHandAtShop->SetActive(false);
    }
    return;
  }
  if (_hetLuotChoi && _hetLuotChoi->activeSelf()) {
    if (anyHand) {
      _imaHand->SetActive(false);
      _imaHandAtShop->SetActive(false);
    }
    return;
  }
  if (MMDataManager::Instance().Gold() >= kHeartPrice && Shown(_panelShop)) {
    if (!Shown(_imaHandAtShop)) {
      _imaHandAtShop->SetActive(true);
      _imaHand->SetActive(false);
    }
  } else if (!Shown(_imaHand)) {
    _imaHand->SetActive(true);
    _imaHandAtShop->SetActive(false);
  }
}

void MMTimeToPlay::_ShowLives(int lives) {
  if (!_timeToPlay) return;
  _timeToPlay->SetText(std::to_string(lives) + "/" + std::to_string(MMDataManager::kMaxLive));
}

void MMTimeToPlay::_BtnPanelAdsHeart() {
  if (_hetLuotChoi) _hetLuotChoi->SetActive(true);
  MMFireBaseData::LogEventAtScene("SceneMenu", "BtnPlusLives", "ClickBtn", 1);
}

void MMTimeToPlay::_ChangeColorText() {
  if (!_timeToPlay) return;
  // White from 2 lives up, red for the last life and for none.
  _timeToPlay->SetColor(MMDataManager::Instance().Live() > 1 ? engine::Color::White() : kRed);
}

void MMTimeToPlay::_TxtTimeOut(std::int64_t second) {
  if (_txtTimeOut) _txtTimeOut->SetText(FormatTime(second));
}

// Minutes are not split into hours and both parts get at least two digits: 125 gives "02:05", 6000
// gives "100:00", and a negative time gives "00:00".
std::string MMTimeToPlay::FormatTime(std::int64_t time) {
  const std::int64_t t = std::max<std::int64_t>(time, 0);
  const std::int64_t m = t / 60;
  const std::int64_t s = t - m * 60;
  std::string seconds = std::to_string(s);
  if (seconds.size() < 2) seconds.insert(0, 1, '0');
  std::string minutes = std::to_string(m);
  if (minutes.size() < 2) minutes.insert(0, 1, '0');
  return minutes + ":" + seconds;
}

}  // namespace ZOLT::MARBLE
