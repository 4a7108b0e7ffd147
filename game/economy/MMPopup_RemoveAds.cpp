/*
 * Runs one popup in two modes, buying the removal of ads and restoring it, which share a root, a
 * message and an animator. _Open picks the mode, and the action buttons pass the work on to
 * MMGameIAPSingleton, which receives the same widgets in Awake. Both ways of closing end in
 * _Close, which starts the animation and leaves the hiding to the _closing sequence.
 */
#include "game/economy/MMPopup_RemoveAds.h"

#include "engine/animation/Animator.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/data/MMDataManager.h"
#include "game/economy/MMGameIAPSingleton.h"
#include "game/menu/MMSound.h"
#include "game/menu/PanelWiring.h"
#include "game/services/MMFireBaseData.h"

namespace ZOLT::MARBLE {

using panel::BindButton;
using panel::SetShown;

void MMPopup_RemoveAds::Bind(engine::Fields& f) {
  f("_popUpRemoveAds", _popUpRemoveAds);
  f("_Anim", _Anim);
  f("_TalkSomething", _TalkSomething);
  f("_btnRemove", _btnRemove);
  f("_btnBack", _btnBack);
  f("_btnRestore", _btnRestore);
  f("_btnAgainRemove", _btnAgainRemove);
  f("_BtnOk", _BtnOk);
  f("lsButton", lsButton);
  f("_btnShopRemove", _btnShopRemove);
  f("_btnShopRestore", _btnShopRestore);
}

void MMPopup_RemoveAds::Awake() {
  BindButton(_btnRemove, [this] { _BtnRemove(); });
  BindButton(_btnBack, [this] { _OffPanel(); });
  BindButton(_btnRestore, [this] { _BtnRestore(); });
  BindButton(_btnAgainRemove, [this] { _BtnRemoveAgain(); });
  BindButton(_BtnOk, [this] { _BtnOK(); });
  BindButton(_btnShopRemove, [this] { _OnPanel(); });
  BindButton(_btnShopRestore, [this] { _OnPanelRestore(); });
  MMGameIAPSingleton::Instance().InitUISceen(lsButton, _popUpRemoveAds, _TalkSomething);
}

void MMPopup_RemoveAds::_Open(bool restore) {
  // Once ads are removed there is nothing to buy or restore, so both openings end here without
  // sound or log event.
  if (MMDataManager::Instance().IsRemoveAds()) return;
  MMSound::Play(MUSIC::BUTTON);
  // A close from the last kCloseDelay seconds may still have its hide pending, which would
  // otherwise hide the popup just reopened.
  _closing.Stop();
  // Back to the question state: an earlier outcome may have left other buttons showing.
  SetShown(_btnAgainRemove, false);
  SetShown(_BtnOk, false);
  SetShown(_btnBack, true);
  SetShown(_btnRemove, !restore);
  SetShown(_btnRestore, restore);
  if (_TalkSomething) {
    _TalkSomething->SetText(restore ? MMGameIAPSingleton::kRestoreQuestion
                                    : MMGameIAPSingleton::kRemoveAdsQuestion);
  }
  // _Close leaves this flag true, so it is reset before the root appears.
  if (_Anim) _Anim->SetBool("AdsOff", false);
  SetShown(_popUpRemoveAds, true);
  MMFireBaseData::LogEventAtPopup("SceneMenu", "PupShop",
                                  restore ? "BtnSwPRestore" : "BtnSwPRemove", "ClickBtn", 1);
}

void MMPopup_RemoveAds::_OnPanel() {
  _Open(false);
}

void MMPopup_RemoveAds::_OnPanelRestore() {
  _Open(true);
}

void MMPopup_RemoveAds::_Close() {
  if (_Anim) _Anim->SetBool("AdsOff", true);
  // The root stays active during the delay; hiding it at once would cut the closing animation off.
  _closing.Restart(_HideLater());
}

void MMPopup_RemoveAds::_OffPanel() {
  MMSound::Play(MUSIC::BUTTON);
  _Close();
  MMFireBaseData::LogEventAtPopup("SceneMenu", "PupRAds", "BtnBk", "ClickBtn", 1);
}

void MMPopup_RemoveAds::_BtnOK() {
  MMSound::Play(MUSIC::BUTTON);
  _Close();
}

engine::Sequence MMPopup_RemoveAds::_HideLater() {
  co_await engine::WaitRealtime(kCloseDelay);
  SetShown(_popUpRemoveAds, false);
}

void MMPopup_RemoveAds::_BtnRestore() {
  MMSound::Play(MUSIC::BUTTON);
  MMGameIAPSingleton::Instance().OnClickRestore();
}

void MMPopup_RemoveAds::_BtnRemove() {
  MMSound::Play(MUSIC::BUTTON);
  MMGameIAPSingleton::Instance().OnClickBuyRemoveAds();
}

void MMPopup_RemoveAds::_BtnRemoveAgain() {
  // A retry differs from a first attempt only by this event. The sound comes from _BtnRemove, so
  // it isn't played here too.
  MMFireBaseData::LogEventAtPopup("SceneMenu", "PupRAds", "BtnBAdsAgain", "ClickBtn", 1);
  _BtnRemove();
}

}  // namespace ZOLT::MARBLE
