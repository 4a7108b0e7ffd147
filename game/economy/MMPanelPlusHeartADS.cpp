/*
 * Offers one life for a watched video and moves a panel through its states by showing and hiding
 * its buttons. Enabling the panel resets it to the offer and subscribes it to video results. The
 * watch button either starts a video or switches to the no-ad state, and a result arrives later
 * through _WatchAdsComplete, which grants the life on success. Both ways out end in _Close, which
 * triggers the closing animation and hides the root after a short wait.
 */
#include "game/economy/MMPanelPlusHeartADS.h"

#include "engine/animation/Animator.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/MMDataManager.h"
#include "game/economy/MMAdsManager.h"
#include "game/economy/MMRewards.h"
#include "game/menu/MMSound.h"
#include "game/menu/PanelWiring.h"
#include "game/services/MMFireBaseData.h"

namespace ZOLT::MARBLE {

namespace {
using panel::BindButton;
using panel::SetShown;

void PlayButtonSound() {
  MMSound::Play(MUSIC::BUTTON);
}

void LogPopup(const char* events, const char* action) {
  MMFireBaseData::LogEventAtPopup("SceneMenu", "PupRefil", events, action, 1);
}
}  // namespace

void MMPanelPlusHeartADS::Bind(engine::Fields& f) {
  f("_panelAdsPlusHeart", _panelAdsPlusHeart);
  f("_plusHeart", _plusHeart);
  f("_imaHeart", _imaHeart);
  f("_Panel", _Panel);
  f("_BackGroundBlack", _BackGroundBlack);
  f("_btnBack", _btnBack);
  f("_btnClaim", _btnClaim);
  f("_btnWacth", _btnWacth);
  f("_btnClose", _btnClose);
  f("_titlePanel", _titlePanel);
  f("_titleTalk", _titleTalk);
  f("_timeToPlay", _timeToPlay);
  f("_txtPlusHeart", _txtPlusHeart);
}

void MMPanelPlusHeartADS::Awake() {
  // Set here since _BeginPanel and the video result read these strings each time they fill the
  // labels.
  _beginAds = "REFILL LIVES";
  _succesAds = "YOUR REWARD";
  _talkWacthAds = "You can get lives by watch a video.";
  _talkNotGotAds = "Ads not ready!";
  _talkNotComplete = "Watch video Ads not complete.";
  _talkComplete = "Thanks for your watching. You received a gift.";
  _talkFullHeart = " Lives are full!";
  BindButton(_btnBack, [this] { _EndPanel(); });
  BindButton(_btnClaim, [this] { _BTNClaim(); });
  BindButton(_btnWacth, [this] { _BtnPlusHeart(); });
  BindButton(_btnClose, [this] { _EndPanel(); });
}

void MMPanelPlusHeartADS::OnEnable() {
  _BeginPanel();
  // Zero stands for no subscription. The check keeps a second handler from being added, which
  // would grant two lives for one video.
  if (_rewardSubscription == 0) {
    _rewardSubscription =
        MMAdsManager::AddEventRewardVideoComplete([this](bool value) { _WatchAdsComplete(value); });
  }
}

void MMPanelPlusHeartADS::OnDisable() {
  MMAdsManager::RemoveEventRewardVideoComplete(_rewardSubscription);
  _rewardSubscription = 0;
}

engine::Animator* MMPanelPlusHeartADS::_PanelAnimator() const {
  return _Panel ? _Panel->GetComponent<engine::Animator>() : nullptr;
}

void MMPanelPlusHeartADS::_SetTexts(const std::string& title, const std::string& talk,
                                    const std::string& plus) {
  if (_titlePanel) _titlePanel->SetText(title);
  if (_titleTalk) _titleTalk->SetText(talk);
  if (_txtPlusHeart) _txtPlusHeart->SetText(plus);
}

void MMPanelPlusHeartADS::_BeginPanel() {
  MMFireBaseData::LogEventOpeningPopup("SceneMenu", "PupRefil", "ShowPup", 1);
  PlayButtonSound();
  // A panel closed before opens again rather than replaying its closing pose.
  if (engine::Animator* anim = _PanelAnimator()) anim->SetBool("OffAds", false);
  SetShown(_BackGroundBlack, true);
  SetShown(_Panel, true);
  // With lives at the maximum there is nothing to win, so the heart and watch button give way to
  // the back button and the full message.
  const bool full = MMDataManager::Instance().Live() >= MMDataManager::kMaxLive;
  _SetTexts(_beginAds, full ? _talkFullHeart : _talkWacthAds, full ? "" : "+1");
  SetShown(_imaHeart, !full);
  SetShown(_btnWacth, !full);
  SetShown(_btnBack, full);
  SetShown(_btnClaim, false);
  SetShown(_btnClose, true);
}

void MMPanelPlusHeartADS::_BtnPlusHeart() {
  PlayButtonSound();
  LogPopup("BtnWAds", "ClickBtn");
  // When a video is started the panel stays as it is; its next change comes from the result
  // handler.
  if (MMAdsManager::IsRewardVideoAvailable()) {
    MMAdsManager::ShowRewardVideo("refill");
    return;
  }
  SetShown(_panelAdsPlusHeart, true);
  SetShown(_imaHeart, false);
  if (_titleTalk) _titleTalk->SetText(_talkNotGotAds);
  SetShown(_btnWacth, false);
  SetShown(_btnClaim, false);
  SetShown(_btnBack, true);
  LogPopup("NotAds", "ShowPup");
}

void MMPanelPlusHeartADS::_WatchAdsComplete(bool value) {
  SetShown(_imaHeart, true);
  SetShown(_btnWacth, false);
  if (!value) {
    _SetTexts(_beginAds, _talkNotComplete, "+0");
    SetShown(_btnBack, true);
    SetShown(_btnClaim, false);
    LogPopup("BtnAdsNotSucc", "ClickBtn");
    return;
  }
  _SetTexts(_succesAds, _talkComplete, "+1");
  SetShown(_btnBack, false);
  SetShown(_btnClaim, true);
  // The life is granted as soon as the result comes, not on Claim, so it is kept however the panel
  // is left. It comes before the label below, which thereby shows the new count, such as 4/5 after
  // a life added to 3.
  MMRewards::Grant(MMRewards::Source::Video, MMRewards::Kind::Life, 1);
  MMDataManager& data = MMDataManager::Instance();
  if (_timeToPlay) {
    _timeToPlay->SetText(std::to_string(data.Live()) + "/" +
                         std::to_string(MMDataManager::kMaxLive));
  }
  LogPopup("BtnAdsSucc", "ClickBtn");
}

void MMPanelPlusHeartADS::_BTNClaim() {
  PlayButtonSound();
  _Close();
}

void MMPanelPlusHeartADS::_EndPanel() {
  LogPopup("BtnBk", "ClickBtn");
  PlayButtonSound();
  _Close();
}

void MMPanelPlusHeartADS::_Close() {
  // The animator flag stays set after closing; _BeginPanel clears it at the next opening.
  if (engine::Animator* anim = _PanelAnimator()) anim->SetBool("OffAds", true);
  StartSequence(_HideLater());
}

engine::Sequence MMPanelPlusHeartADS::_HideLater() {
  // Measured in real time, so a slowed or stopped game clock does not keep the panel open.
  co_await engine::WaitRealtime(kCloseDelay);
  SetShown(_panelAdsPlusHeart, false);
}

}  // namespace ZOLT::MARBLE
