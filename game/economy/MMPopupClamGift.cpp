/*
 * Hands out gift box prizes, one for the box picked first and another for a watched video.
 * _MoveData records the level and box, opens it and draws a prize; the remaining boxes then lead
 * to the video offer. A completed video raises _getRewardGift, and the next tap on an unused box
 * draws again and shuts all boxes. The _flagUse flags say which boxes still react, _flagCanGetGift
 * whether taps count at all, and _isbtn which box was picked. When the countdown in
 * _WaitimeOffPanel runs out, the popup closes.
 */
#include "game/economy/MMPopupClamGift.h"

#include <functional>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/MMDataManager.h"
#include "game/economy/MMAdsManager.h"
#include "game/menu/MMSound.h"
#include "game/menu/PanelWiring.h"
#include "game/services/MMFireBaseData.h"

namespace ZOLT::MARBLE {

namespace {
constexpr const char* kPlacement = "gift";
constexpr int kMaxLivesForLife = 4;
constexpr int kLevelForDestroy = 9;
constexpr int kLevelForBoom = 19;
constexpr int kLevelsPerWeightStep = 50;
constexpr engine::Color kGoldColor{1.0f, 0.8034f, 0.0431f, 1.0f};
constexpr engine::Color kItemColor{0.196f, 0.196f, 0.196f, 1.0f};
// The plate behind the amount follows the text: the design's gold is light and its item grey
// is dark, and no single plate is legible under both.
constexpr engine::Color kDarkPlate{0.27f, 0.16f, 0.08f, 1.0f};
constexpr engine::Color kLightPlate{1.0f, 1.0f, 1.0f, 1.0f};

using panel::SetShown;

// Adds a label version beside the panel helper; it switches the label's whole object.
void SetShown(engine::ui::Text* text, bool shown) {
  if (text) text->gameObject().SetActive(shown);
}

using panel::BindButton;

void PlayButtonSound() {
  MMSound::Play(MUSIC::BUTTON);
}

void LogPopup(const char* popup, const std::string& button) {
  MMFireBaseData::LogEventAtPopup("SceneGPlay", popup, button, "ClickBtn", 1);
}

void SetBool(engine::Animator* anim, const char* name, bool value) {
  if (anim) anim->SetBool(name, value);
}

// Weighted sum of the raw components, used to pick the plate. The gold colour gives about 0.79 and
// the item grey 0.196, either side of the 0.4 limit in _ShowPrize.
float Luminance(engine::Color c) {
  return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
}
}  // namespace

// Grows by one for every 50 levels, with adventure one ahead: index 120 gives 5 + 2 = 7, or 8 in
// adventure.
int MMPopupClamGift::GoldWeight(int levelIndex, bool adventure) {
  return (adventure ? 6 : 5) + levelIndex / kLevelsPerWeightStep;
}

// Maps a draw to a prize: up to 30 is base 100 gold, 31 and 32 base 200, 33 base 400, 34 to 46 a
// life, 47 to 49 a Destroy and above that a Boom. A prize the player cannot take now, through full
// lives, a low level or adventure mode, falls back to base 100 gold.
MMPopupClamGift::Prize MMPopupClamGift::PrizeOf(int d, int levelIndex, bool adventure, int lives) {
  const int weight = GoldWeight(levelIndex, adventure);
  const auto gold = [weight](int base) {
    // Multiplies before dividing so that the integer division cuts off the fraction once, at the
    // end.
    return Prize{MMRewards::Kind::Gold, base * weight / kWeightDivisor, base};
  };
  if (d <= 30) return gold(100);
  if (d <= 32) return gold(200);
  if (d == 33) return gold(400);
  if (d <= 46) return lives <= kMaxLivesForLife ? Prize{MMRewards::Kind::Life, 1, 0} : gold(100);
  const bool classic = !adventure;
  if (d <= 49) {
    return classic && levelIndex >= kLevelForDestroy ? Prize{MMRewards::Kind::Destroy, 1, 0}
                                                     : gold(100);
  }
  return classic && levelIndex >= kLevelForBoom ? Prize{MMRewards::Kind::Boom, 1, 0} : gold(100);
}

void MMPopupClamGift::Bind(engine::Fields& f) {
  f("_panelADS", _panelADS);
  f("_btnADS", _btnADS);
  f("_btnBackPopUpClam", _btnBackPopUpClam);
  f("_lblBtn", _lblBtn);
  f("_popupClamGift", _popupClamGift);
  f("_textGift", _textGift);
  f("_heart", _heart);
  f("_destroy", _destroy);
  f("_boom", _boom);
  f("_gold", _gold);
  f("_txtTimeOff", _txtTimeOff);
  f("_ima", _ima);
  f("_imaheart", _imaheart);
  f("_imadestroy", _imadestroy);
  f("_imaBoom", _imaBoom);
  f("_imaGold", _imaGold);
  f("_imaOpen", _imaOpen);
  f("_imaAds", _imaAds);
  f("_use1", _use1);
  f("_use2", _use2);
  f("_use3", _use3);
  f("_gift1", _gift1);
  f("_gift2", _gift2);
  f("_gift3", _gift3);
  f("_animads", _animads);
  f("_animPopUpClamGift", _animPopUpClamGift);
  f("_btnEndPanelADS", _btnEndPanelADS);
}

void MMPopupClamGift::Awake() {
  for (int k = 1; k <= 3; ++k) {
    if (engine::Animator* box = _Box(k)) {
      BindButton(&box->gameObject(), [this, k] { _PanelGiftForPlayer(k); });
    }
  }
  BindButton(_btnADS, [this] { _BtnADS(); });
  BindButton(_btnEndPanelADS, [this] { _BtnEndPanelADS(); });
  BindButton(_btnBackPopUpClam, [this] {
    PlayButtonSound();
    _OfPopupClamGift();
  });
}

void MMPopupClamGift::OnEnable() {
  // Guards against a double subscription, under which one video would be handled twice.
  if (_rewardSubscription == 0) {
    _rewardSubscription =
        MMAdsManager::AddEventRewardVideoComplete([this](bool value) { _WatchAdsComplete(value); });
  }
  // The animators restart with their objects; the rest of a showing starts here.
  _getRewardGift = false;
  // Taps on the boxes open nothing until _LockGiftReceive raises this after the first pick.
  _flagCanGetGift = false;
  _flagUse1 = _flagUse2 = _flagUse3 = true;
  for (int k = 1; k <= 3; ++k) {
    if (engine::ui::Image* badge = _Badge(k)) {
      badge->gameObject().SetActive(true);
      badge->SetColor(engine::Color::White());
    }
  }
  SetShown(_panelADS, false);
  SetShown(_btnBackPopUpClam, true);
  SetShown(_txtTimeOff, false);
  _OnImaGift();
  if (_textGift) _textGift->SetText("");
  _RefreshCounters();
}

void MMPopupClamGift::OnDisable() {
  MMAdsManager::RemoveEventRewardVideoComplete(_rewardSubscription);
  _rewardSubscription = 0;
}

engine::Animator* MMPopupClamGift::_Box(int k) const {
  return k == 1 ? _gift1 : k == 2 ? _gift2 : k == 3 ? _gift3 : nullptr;
}

engine::ui::Image* MMPopupClamGift::_Badge(int k) const {
  return k == 1 ? _use1 : k == 2 ? _use2 : k == 3 ? _use3 : nullptr;
}

// Returns a reference so callers can clear the flag in place. Any k other than 1 or 2 lands on the
// third flag, so k must be checked first.
bool& MMPopupClamGift::_FlagUse(int k) {
  return k == 1 ? _flagUse1 : k == 2 ? _flagUse2 : _flagUse3;
}

void MMPopupClamGift::_MoveData(int levelCurrent, int isBtn) {
  // A box outside 1 to 3 is dropped before any state changes. Level and box are stored first
  // because the two calls below read them.
  if (isBtn < 1 || isBtn > 3) return;
  _levelCurent = levelCurrent;
  _isbtn = isBtn;
  _ControllBoxGift();
  _Grift();
}

void MMPopupClamGift::_ControllBoxGift() {
  SetBool(_Box(_isbtn), "Open", true);
  if (engine::ui::Image* badge = _Badge(_isbtn)) badge->gameObject().SetActive(false);
  _FlagUse(_isbtn) = false;
  // With no video to offer, the other two boxes would lead nowhere, so they turn grey and their
  // flags go down.
  if (!MMAdsManager::IsRewardVideoAvailable()) {
    engine::log::Info("[MMPopupClamGift] - [_ControllBoxGift] - Not Got Ads");
    for (int k = 1; k <= 3; ++k) {
      if (k == _isbtn) continue;
      SetBool(_Box(k), "Ide", true);
      if (engine::ui::Image* badge = _Badge(k)) badge->SetColor(kGreyBadge);
      _FlagUse(k) = false;
    }
  }
  _LockGiftReceive();
}

// Despite its name this opens the second round: badges take the ad picture and _flagCanGetGift
// lets taps through to the video offer.
void MMPopupClamGift::_LockGiftReceive() {
  for (int k = 1; k <= 3; ++k) {
    if (engine::ui::Image* badge = _Badge(k); badge && _imaAds) badge->SetSprite(_imaAds);
    SetBool(_Box(k), "Ads", true);
  }
  _flagCanGetGift = true;
}

void MMPopupClamGift::_Grift() {
  _Grift(engine().random().Range(1, 51));
}

void MMPopupClamGift::_Grift(int d) {
  MMDataManager& data = MMDataManager::Instance();
  const bool adventure = data.IsPlayAdventure();
  const Prize prize = PrizeOf(d, _levelCurent, adventure, data.Live());
  switch (prize.kind) {
    case MMRewards::Kind::Life:
      _ShowPrize(_imaheart, "+ 1", kItemColor);
      MMRewards::Grant(MMRewards::Source::Gift, prize.kind, prize.amount);
      break;
    case MMRewards::Kind::Destroy:
      _ShowPrize(_imadestroy, "+ 1", kItemColor);
      MMRewards::Grant(MMRewards::Source::Gift, prize.kind, prize.amount);
      break;
    case MMRewards::Kind::Boom:
      _ShowPrize(_imaBoom, "+ 1", kItemColor);
      MMRewards::Grant(MMRewards::Source::Gift, prize.kind, prize.amount);
      break;
    case MMRewards::Kind::Gold:
      // Takes the unweighted base, since _PlusGold applies the weight itself and grants the gold;
      // passing the finished amount would weight it twice.
      _PlusGold(prize.goldBase, GoldWeight(_levelCurent, adventure), _ima);
      break;
  }
  _RefreshCounters();
  b.Restart(_WaitimeOffPanel());
}

void MMPopupClamGift::_PlusGold(int numberPlusGold, int weightNumber, engine::ui::Image* ima) {
  const int amount = numberPlusGold * weightNumber / kWeightDivisor;
  if (ima && _imaGold) ima->SetSprite(_imaGold);
  // No picture is passed, so the gold sprite set above stays.
  _ShowPrize(nullptr, "+ " + std::to_string(amount), kGoldColor);
  MMRewards::Grant(MMRewards::Source::Gift, MMRewards::Kind::Gold, amount);
}

void MMPopupClamGift::_ShowPrize(const std::shared_ptr<engine::Sprite>& picture,
                                 const std::string& text, engine::Color color) {
  if (_ima && picture) _ima->SetSprite(picture);
  if (!_textGift) return;
  _textGift->SetText(text);
  _textGift->SetColor(color);
  if (engine::Transform* parent = _textGift->gameObject().transform().parent()) {
    // The plate is the image on the label's parent; without one the text colour changes alone.
    if (auto* plate = parent->gameObject().GetComponent<engine::ui::Image>()) {
      plate->SetColor(Luminance(color) > 0.4f ? kDarkPlate : kLightPlate);
    }
  }
}

void MMPopupClamGift::_RefreshCounters() {
  MMDataManager& data = MMDataManager::Instance();
  if (_heart) {
    _heart->SetText(std::to_string(data.Live()) + "/" + std::to_string(MMDataManager::kMaxLive));
  }
  if (_destroy) _destroy->SetText(std::to_string(data.TimesDestroy()));
  if (_boom) _boom->SetText(std::to_string(data.TimesBoom()));
  if (_gold) _gold->SetText(std::to_string(data.Gold()));
}

engine::Sequence MMPopupClamGift::_WaitimeOffPanel() {
  SetShown(_txtTimeOff, true);
  // Shows each whole number down to 1 for a second, then closes; 0 is never displayed.
  for (int left = kOffSeconds; left > 0; --left) {
    if (_txtTimeOff) _txtTimeOff->SetText(std::to_string(left));
    co_await engine::Wait(1.0);
  }
  _OfPopupClamGift();
}

void MMPopupClamGift::_OfPopupClamGift() {
  SetBool(_animPopUpClamGift, "Off", true);
  StartSequence(_WaitAnimationPopupClamGift());
}

engine::Sequence MMPopupClamGift::_WaitAnimationPopupClamGift() {
  co_await engine::Wait(kCloseSeconds);
  // The buttons first: hiding the root ends this sequence.
  SetShown(_lblBtn, true);
  SetShown(_popupClamGift, false);
}

void MMPopupClamGift::_PanelGiftForPlayer(int k) {
  PlayButtonSound();
  // The range test must come before the flag test, as _FlagUse would take a wrong k for the third
  // box.
  if (k < 1 || k > 3 || !_FlagUse(k) || !_flagCanGetGift) return;
  if (!_getRewardGift) {
    // The box picked first stays the one the video's reward is counted from.
    _ShowPanelAds();
    return;
  }
  LogPopup("PupResl", "BtnGf" + std::to_string(k));
  _isbtn = k;
  // One video buys one box: the flags drop before the animation starts, so a quick second tap
  // cannot draw again.
  _FlagUse(k) = false;
  _getRewardGift = false;
  _flagCanGetGift = false;
  _OffImaGift();
  StartSequence(_WaiAnimationReceiveGiftAds(k));
}

// Clears the countdown label and hides the back button, leaving the offer to be answered by
// watching or by its own close button.
void MMPopupClamGift::_ShowPanelAds() {
  SetShown(_txtTimeOff, false);
  b.Stop();
  LogPopup("PupResl", "BtnGfAds1");
  SetShown(_panelADS, true);
  SetShown(_btnADS, true);
  SetShown(_btnBackPopUpClam, false);
}

void MMPopupClamGift::_BtnADS() {
  LogPopup("PupAdsRd", "BtnWAds");
  // The offer is put away before the video is requested, so the popup is back in its normal layout
  // whatever the result.
  SetShown(_panelADS, false);
  SetShown(_btnBackPopUpClam, true);
  MMAdsManager::ShowRewardVideo(kPlacement);
}

void MMPopupClamGift::_WatchADS() {
  PlayButtonSound();
  MMAdsManager::ShowRewardVideo(kPlacement);
}

void MMPopupClamGift::_BtnEndPanelADS() {
  LogPopup("PupAdsRd", "BtnBk");
  PlayButtonSound();
  SetBool(_animads, "BGADS", true);
  StartSequence(_WaitAnimationPanelAds());
  b.Restart(_WaitimeOffPanel());
}

engine::Sequence MMPopupClamGift::_WaitAnimationPanelAds() {
  co_await engine::Wait(kCloseSeconds);
  SetShown(_panelADS, false);
  SetShown(_btnBackPopUpClam, true);
}

void MMPopupClamGift::_WatchAdsComplete(bool value) {
  if (value) {
    LogPopup("PupAdsRd", "BtnAdsSucc");
    // _isbtn still names the box opened first, since _PanelGiftForPlayer changes it just when a
    // reward is taken.
    _RewardAds(_isbtn);
  } else {
    LogPopup("PupAdsRd", "BtnAdsNotSucc");
    _OffAllGiftNotCompleteAds();
  }
}

// Leaves out the box already opened and marks the rest as ready; the prize itself waits for the
// player's tap.
void MMPopupClamGift::_RewardAds(int _isBtnGotGift) {
  for (int k = 1; k <= 3; ++k) {
    if (k == _isBtnGotGift) continue;
    if (engine::ui::Image* badge = _Badge(k); badge && _imaOpen) badge->SetSprite(_imaOpen);
    SetBool(_Box(k), "Ads", false);
  }
  _getRewardGift = true;
}

void MMPopupClamGift::_OffAllGiftNotCompleteAds() {
  for (int k = 1; k <= 3; ++k) {
    SetBool(_Box(k), "Ide", true);
    // With the flags down, further taps stop in _PanelGiftForPlayer, so a failed video ends the
    // second round.
    _FlagUse(k) = false;
    if (engine::ui::Image* badge = _Badge(k)) badge->SetColor(kGreyBadge);
  }
}

engine::Sequence MMPopupClamGift::_WaiAnimationReceiveGiftAds(int _isBtnGotGift) {
  SetShown(_txtTimeOff, false);
  b.Stop();
  SetBool(_Box(_isBtnGotGift), "Receive", true);
  co_await engine::Wait(kReceiveSeconds);
  // The picture, hidden since the tap so the first prize does not linger, returns just before the
  // new prize is drawn into it.
  _OnImaGift();
  _Grift();
  _OffAllGift();
  for (int k = 1; k <= 3; ++k) {
    engine::ui::Image* badge = _Badge(k);
    if (!badge) continue;
    if (k == _isBtnGotGift) {
      badge->gameObject().SetActive(false);
    } else {
      badge->SetColor(kGreyBadge);
    }
  }
}

void MMPopupClamGift::_OffAllGift() {
  for (int k = 1; k <= 3; ++k) {
    SetBool(_Box(k), "Ide", true);
    _FlagUse(k) = false;
  }
}

void MMPopupClamGift::_OnImaGift() {
  if (_ima) _ima->gameObject().SetActive(true);
}

void MMPopupClamGift::_OffImaGift() {
  if (_ima) _ima->gameObject().SetActive(false);
}

}  // namespace ZOLT::MARBLE
