/*
 * Runs the tutorial's item buttons from locked, through a timed unlock, to a single use of each.
 * Awake locks the bar and reads the tutorial kind, Start hides one button and launches _Unlock,
 * and Update keeps the pointing hand in step. _canUseItem is shared by both items, so a press on
 * one also blocks the other, while the per-item used flags stay set for good.
 */
#include "game/tutorial/MMBtnItemTutorial.h"

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/data/MMDataManager.h"
#include "game/gameplay/MMMablesController.h"
#include "game/gameplay/MMShooterController.h"
#include "game/menu/MMSound.h"

namespace ZOLT::MARBLE {

namespace {

// Skips objects already in the wanted state, since Update asks for the same state frame after
// frame. A null object, such as an unset scene field, is ignored.
void SetActive(engine::GameObject* obj, bool on) {
  if (obj != nullptr && obj->activeSelf() != on) obj->SetActive(on);
}

void SetColor(engine::ui::Image* image, engine::Color color) {
  if (image != nullptr) image->SetColor(color);
}

}  // namespace

void MMBtnItemTutorial::Bind(engine::Fields& f) {
  MMBtnItem::Bind(f);
  f("_btnBoomTutorial", _btnBoomTutorial);
  f("_btnDestroyTutorial", _btnDestroyTutorial);
  f("_imaHandBoom", _imaHandBoom);
  f("_imaHandDestroy", _imaHandDestroy);
}

void MMBtnItemTutorial::Awake() {
  SetColor(_imaBoom, _black);
  SetColor(_imaDestroy, _black);
  _canUseItem = false;
  // Start and Update choose by this value, so it has to be read here.
  _flagTutorial = MMDataManager::Instance()._FlagTutorial();
  controller = MMMablesController::CurrentInstance();
  if (controller == nullptr) controller = engine().FindObjectOfType<MMMablesController>(true);
  _MoveItem();
  _ListenTo(_recTfBoom, true);
  _ListenTo(_recTfDestroy, false);
}

void MMBtnItemTutorial::Start() {
  // Kind 1 hides Boom; any other value, 0 included, hides Destroy.
  SetActive(_flagTutorial == 1 ? _btnBoomTutorial : _btnDestroyTutorial, false);
  StartSequence(_Unlock());
}

engine::Sequence MMBtnItemTutorial::_Unlock() {
  co_await engine::Wait(kLockSeconds);
  _MMShooter = engine().FindObjectOfType<MMShooterController>();
  _canUseItem = true;
  _canUseBoom = true;
  _canUseDestroy = true;
  SetColor(_imaBoom, _normal);
  SetColor(_imaDestroy, _normal);
  SetActive(_imaHandBoom, true);
  SetActive(_imaHandDestroy, true);
}

void MMBtnItemTutorial::Update() {
  if (_GameEnded()) {
    // Setting both used flags makes the press handlers return early and the hand tests below fail,
    // so the hands stay off after the game has ended.
    _boomUsed = true;
    _destroyUsed = true;
    _isBoom = true;
    _isDestroy = true;
    SetActive(_imaHandBoom, false);
    SetActive(_imaHandDestroy, false);
  }
  // The hands test the kind exactly: a scene opened without one points at nothing.
  if (_canUseBoom && _flagTutorial == 2 && !_boomUsed) SetActive(_imaHandBoom, true);
  if (_canUseDestroy && _flagTutorial == 1 && !_destroyUsed) SetActive(_imaHandDestroy, true);
}

void MMBtnItemTutorial::_BtnBoom() {
  if (_boomUsed || !_canUseItem) return;
  // Shooting is blocked in the same call as the press, before the effect starts, so no marble can
  // be fired in between.
  if (MMShooterController* shooter = _Shooter()) shooter->isCanShot = false;
  MMSound::Play(MUSIC::BUTTON);
  SetActive(_effectBoom, true);
  SetActive(_imaHandBoom, false);
  _boomUsed = true;
  _isBoom = true;
  _canUseItem = false;
  MMSound::Play(MUSIC::BUTTON);
  StartSequence(_waitEffectComplete());
}

void MMBtnItemTutorial::_BtnDestroy() {
  if (_destroyUsed || !_canUseItem) return;
  if (MMShooterController* shooter = _Shooter()) shooter->isCanShot = false;
  MMSound::Play(MUSIC::BUTTON);
  SetActive(_effectDestroy, true);
  SetActive(_imaHandDestroy, false);
  _destroyUsed = true;
  _isDestroy = true;
  // Destroy also loads a run count, which Boom has no counterpart for.
  _TimesDestroy = kDestroyRun;
  _canUseItem = false;
  MMSound::Play(MUSIC::BUTTON);
  StartSequence(_waitEffectComplete());
}

}  // namespace ZOLT::MARBLE
