/*
 * Lets the player watch a video for one more spin. While enabled, the panel listens for video
 * results: success flags the spin controller, has it spin and hides the panel at once, while
 * failure swaps the watch button for one that closes. The closing buttons share one handler, which
 * triggers the closing animation and hides the root after a delay.
 */
#include "game/economy/MMPanelWatchAds.h"

#include <functional>

#include "engine/animation/Animator.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/economy/MMAdsManager.h"
#include "game/economy/MMSpinController.h"
#include "game/menu/MMSound.h"
#include "game/menu/PanelWiring.h"
#include "game/services/MMFireBaseData.h"

namespace ZOLT::MARBLE {

namespace {
using panel::BindButton;
using panel::SetShown;
}  // namespace

void MMPanelWatchAds::Bind(engine::Fields& f) {
  f("_btnWatchAds", _btnWatchAds);
  f("_btnWatchComplete", _btnWatchComplete);
  f("_btnWatchNotComplete", _btnWatchNotComplete);
  f("_panelWatchAds", _panelWatchAds);
  f("_txtTalkAds", _txtTalkAds);
  f("_animAds", _animAds);
  f("_spinControler", _spinControler);
  f("_btnClose", _btnClose);
}

void MMPanelWatchAds::Awake() {
  BindButton(_btnWatchAds, [this] { _BtnWatchAds(); });
  BindButton(_btnWatchComplete, [this] { _BtnOffPanelWatchAds(); });
  BindButton(_btnWatchNotComplete, [this] { _BtnOffPanelWatchAds(); });
  BindButton(_btnClose, [this] { _BtnOffPanelWatchAds(); });
}

void MMPanelWatchAds::OnEnable() {
  _BeginPanel();
  // A non-zero value means a handler is already registered; a second one would ask for two spins
  // after one video.
  if (_rewardSubscription == 0) {
    _rewardSubscription =
        MMAdsManager::AddEventRewardVideoComplete([this](bool value) { _WatchAdsComplete(value); });
  }
  MMFireBaseData::LogEventOpeningPopup("SceneMenu", "PupAdsRd", "Opening", 1);
}

void MMPanelWatchAds::OnDisable() {
  MMAdsManager::RemoveEventRewardVideoComplete(_rewardSubscription);
  _rewardSubscription = 0;
}

// Puts back the buttons and text that a failed video changed, so each opening starts from the
// offer.
void MMPanelWatchAds::_BeginPanel() {
  // A panel closed before opens again rather than keeping its closing pose.
  if (_animAds) _animAds->SetBool("AdsOff", false);
  if (_txtTalkAds) _txtTalkAds->SetText(kTalkWatch);
  SetShown(_btnWatchAds, true);
  SetShown(_btnWatchComplete, false);
  SetShown(_btnWatchNotComplete, false);
}

void MMPanelWatchAds::_BtnWatchAds() {
  MMSound::Play(MUSIC::BUTTON);
  MMAdsManager::ShowRewardVideo("spin");
}

void MMPanelWatchAds::_WatchAdsComplete(bool value) {
  if (value) {
    if (_spinControler) {
      // The flag goes up before the call so that _RandomSpin already finds it set; with no
      // controller in the scene the panel just closes.
      _spinControler->_isCanSpinWithADS = true;
      _spinControler->_RandomSpin();
    }
    SetShown(_panelWatchAds, false);
    return;
  }
  if (_txtTalkAds) _txtTalkAds->SetText(kTalkNotComplete);
  SetShown(_btnWatchNotComplete, true);
  SetShown(_btnWatchAds, false);
}

void MMPanelWatchAds::_BtnOffPanelWatchAds() {
  MMSound::Play(MUSIC::BUTTON);
  if (_animAds) _animAds->SetBool("AdsOff", true);
  StartSequence(_HideLater());
}

engine::Sequence MMPanelWatchAds::_HideLater() {
  // The delay leaves time for the closing animation before the root disappears.
  co_await engine::Wait(kCloseDelay);
  SetShown(_panelWatchAds, false);
}

}  // namespace ZOLT::MARBLE
