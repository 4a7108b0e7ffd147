/*
 * Runs the two item buttons of a game, boom and destroy, from the opening lock to loading the item
 * into the shooter. Awake darkens the buttons, finds the controller and hooks up the clicks; Start
 * sets which buttons show, reads the counts and begins the timed lock. A tap takes one item from
 * the stored count at once, plays an effect, and then _waitEffectComplete has the shooter change
 * its marble. _canUseItem is shared by both buttons, so using one item blocks the other too, while
 * _isBoom and _isDestroy block their own button.
 */
#include "game/gameplay/MMBtnItem.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/IOManager.h"
#include "game/data/MMDataManager.h"
#include "game/gameplay/MMMablesController.h"
#include "game/gameplay/MMMarble.h"
#include "game/gameplay/MMShooterController.h"
#include "game/menu/MMSound.h"
#include "game/menu/MUSIC.h"

namespace ZOLT::MARBLE {

namespace {

// This helper and the two below skip a null target, so a scene may leave an image, label or effect
// unset.
void SetColor(engine::ui::Image* image, engine::Color color) {
  if (image != nullptr) image->SetColor(color);
}

void SetText(engine::ui::Text* text, int value) {
  if (text != nullptr) text->SetText(std::to_string(value));
}

void SetActive(engine::GameObject* obj, bool on) {
  if (obj != nullptr) obj->SetActive(on);
}

// A missing rect counts as shown, so only a button that exists and is inactive makes this false.
bool Shown(const engine::ui::RectTransform* rect) {
  return rect == nullptr || rect->gameObject().activeInHierarchy();
}

}  // namespace

void MMBtnItem::Bind(engine::Fields& f) {
  f("_recTfDestroy", _recTfDestroy);
  f("_recTfBoom", _recTfBoom);
  f("_effectBoom", _effectBoom);
  f("_effectDestroy", _effectDestroy);
  f("_txtBoom", _txtBoom);
  f("_txtDestroy", _txtDestroy);
  f("_imaBoom", _imaBoom);
  f("_imaDestroy", _imaDestroy);
  f("_black", _black);
  f("_normal", _normal);
}

void MMBtnItem::Awake() {
  SetColor(_imaBoom, _black);
  SetColor(_imaDestroy, _black);
  _canUseItem = false;
  MMDataManager& data = MMDataManager::Instance();
  _adventure = data.IsPlayAdventure();
  // The adventure controller derives from the classic one: the scene holds one or the other.
  MMMablesController* found = MMMablesController::CurrentInstance();
  if (found == nullptr) found = engine().FindObjectOfType<MMMablesController>(true);
  if (_adventure) {
    _controllerAdventure = found;
  } else {
    controller = found;
  }
  // Must be read before Start, whose LockImaItem compares it with the levels above which the
  // buttons appear.
  _level = data.LevelMain();
  _MoveItem();
  _ListenTo(_recTfBoom, true);
  _ListenTo(_recTfDestroy, false);
}

void MMBtnItem::_ListenTo(engine::ui::RectTransform* rect, bool boom) {
  if (rect == nullptr) return;
  engine::ui::Button* button = rect->GetComponent<engine::ui::Button>();
  if (button == nullptr) return;
  if (boom) {
    _buttonBoom = button;
    _listenerBoom = button->onClick().AddListener([this] { _BtnBoom(); });
  } else {
    _buttonDestroy = button;
    _listenerDestroy = button->onClick().AddListener([this] { _BtnDestroy(); });
  }
}

// The listeners capture this object, so they must come off before it goes. A button that was never
// found gives null here and is passed over.
void MMBtnItem::OnDestroy() {
  if (engine::ui::Button* b = _buttonBoom.get()) b->onClick().RemoveListener(_listenerBoom);
  if (engine::ui::Button* b = _buttonDestroy.get()) b->onClick().RemoveListener(_listenerDestroy);
}

// Raises the buttons on a screen more than twice as high as wide: 1080 x 2340 counts as tall,
// since 2340 > 2160, but 1080 x 2160 does not. _lifted records the present state, so repeated
// calls do not add up, and a change back to a wider screen takes the same amount off again.
void MMBtnItem::_MoveItem() {
  const bool tall = engine::Screen::height() > 2 * engine::Screen::width();
  if (tall == _lifted) return;
  _lifted = tall;
  const float by = tall ? kTallScreenLift : -kTallScreenLift;
  for (engine::ui::RectTransform* rect : {_recTfBoom, _recTfDestroy}) {
    if (rect == nullptr) continue;
    const engine::Vec2 p = rect->anchoredPosition();
    rect->SetAnchoredPosition({p.x, p.y + by});
  }
}

void MMBtnItem::Start() {
  LockImaItem();
  ShowTimesUseItem();
  StartSequence(_WaittingUseItem());
}

void MMBtnItem::LockImaItem() {
  const bool adventure = _IsAdventure();
  // The level must be above the limit, not equal to it; adventure games show both buttons at any
  // level.
  if (_recTfBoom != nullptr)
    _recTfBoom->gameObject().SetActive(adventure || _level > kBoomShownAbove);
  if (_recTfDestroy != nullptr) {
    _recTfDestroy->gameObject().SetActive(adventure || _level > kDestroyShownAbove);
  }
}

void MMBtnItem::ShowTimesUseItem() {
  const MMDataManager& data = MMDataManager::Instance();
  _timeUseBoom = data.TimesBoom();
  _timeUseDestroy = data.TimesDestroy();
  SetText(_txtBoom, _timeUseBoom);
  SetText(_txtDestroy, _timeUseDestroy);
}

// Relies on ShowTimesUseItem having filled the counts, which is why Start calls that first. A
// button is lit and unlocked only if its count is above 0 and its level is reached at the moment
// the wait ends.
engine::Sequence MMBtnItem::_WaittingUseItem() {
  co_await engine::Wait(kLockSeconds);
  _MMShooter = engine().FindObjectOfType<MMShooterController>();
  _canUseItem = true;
  const bool adventure = _IsAdventure();
  if (_timeUseBoom > 0 && (adventure || _level > kBoomShownAbove)) {
    SetColor(_imaBoom, _normal);
    _canUseBoom = true;
  }
  if (_timeUseDestroy > 0 && (adventure || _level > kDestroyShownAbove)) {
    SetColor(_imaDestroy, _normal);
    _canUseDestroy = true;
  }
}

MMMablesController* MMBtnItem::_Controller() const {
  if (_controllerAdventure != nullptr) return _controllerAdventure;
  if (controller != nullptr) return controller;
  return MMMablesController::CurrentInstance();
}

// With no controller to ask, the game counts as still running.
bool MMBtnItem::_GameEnded() const {
  const MMMablesController* c = _Controller();
  return c != nullptr && c->IsEndGame;
}

MMShooterController* MMBtnItem::_Shooter() {
  // The controller's own shooter outlives a stale pointer from an earlier search.
  if (const MMMablesController* c = _Controller(); c != nullptr && c->Shooter != nullptr) {
    _MMShooter = c->Shooter;
  } else if (_MMShooter == nullptr) {
    _MMShooter = engine().FindObjectOfType<MMShooterController>();
  }
  return _MMShooter;
}

void MMBtnItem::Update() {
  if (_GameEnded()) {
    // Marking both items as used makes the tap handlers and the CanStart checks refuse from here
    // on.
    _isBoom = true;
    _isDestroy = true;
  }
  if (_timeUseBoom <= 0) SetColor(_imaBoom, _black);
  if (_timeUseDestroy <= 0) SetColor(_imaDestroy, _black);
}

// The same conditions as the tap handler, plus that the button is visible, for callers that want
// to know before they tap.
bool MMBtnItem::CanStartBoom() const {
  return _timeUseBoom > 0 && !_isBoom && _canUseItem && _canUseBoom && Shown(_recTfBoom);
}

bool MMBtnItem::CanStartDestroy() const {
  return _timeUseDestroy > 0 && !_isDestroy && _canUseItem && _canUseDestroy &&
         Shown(_recTfDestroy);
}

void MMBtnItem::_SpendStored(bool boom) {
  // The stored count, not the one read at the start: an item won during this game stays.
  MMDataManager& data = MMDataManager::Instance();
  if (boom) {
    // With 2 items at the start and 1 won since, the store holds 3 and a tap leaves 2, while the
    // label, counted from the start, goes from 2 to 1. The floor at 0 keeps the stored count from
    // going negative.
    data.TimesBoom(std::max(0, data.TimesBoom() - 1));
  } else {
    data.TimesDestroy(std::max(0, data.TimesDestroy() - 1));
  }
  // Saved at the tap, before the effect has played, so leaving the game during the effect does not
  // bring the item back.
  CORE::IOManager::Instance().SaveAll();
}

void MMBtnItem::_BtnBoom() {
  // The guard also stops a second tap during the effect, because _isBoom and _canUseItem both
  // change below before the sequence starts.
  if (!(_timeUseBoom > 0 && !_isBoom && _canUseItem && _canUseBoom)) return;
  MMDataManager& data = MMDataManager::Instance();
  // The usage totals count classic games only; the item itself is spent in either mode.
  if (!_IsAdventure()) {
    data.TotalTimesUseItem(1);
    data.TotalTimesUseItemBoom(1);
  }
  // Firing is switched off before the effect begins, and _waitEffectComplete does not switch it
  // back on itself.
  if (MMShooterController* shooter = _Shooter()) shooter->isCanShot = false;
  SetActive(_effectBoom, true);
  _isBoom = true;
  _canUseItem = false;
  MMSound::Play(MUSIC::BUTTON);
  _timeUseBoom -= 1;
  SetText(_txtBoom, _timeUseBoom);
  _SpendStored(true);
  StartSequence(_waitEffectComplete());
}

void MMBtnItem::_BtnDestroy() {
  if (!(_timeUseDestroy > 0 && !_isDestroy && _canUseItem && _canUseDestroy)) return;
  MMDataManager& data = MMDataManager::Instance();
  if (!_IsAdventure()) {
    data.TotalTimesUseItem(1);
    data.TotalTimesUseItemDestroy(1);
  }
  if (MMShooterController* shooter = _Shooter()) shooter->isCanShot = false;
  SetActive(_effectDestroy, true);
  _isDestroy = true;
  _TimesDestroy = kDestroyRun;
  _canUseItem = false;
  MMSound::Play(MUSIC::BUTTON);
  _timeUseDestroy -= 1;
  SetText(_txtDestroy, _timeUseDestroy);
  _SpendStored(false);
  StartSequence(_waitEffectComplete());
}

engine::Sequence MMBtnItem::_waitEffectComplete() {
  co_await engine::Wait(kEffectSeconds);
  // The item is already paid for: should the shooter be unable to take it this frame (its
  // marble still on the way in), it is loaded as soon as it can be, unless the game ends.
  for (;;) {
    // Looked up again on each pass, since the controller's shooter may have changed during the
    // wait of a frame.
    MMShooterController* shooter = _Shooter();
    if (shooter == nullptr || shooter->_isEndGame || _GameEnded()) break;
    shooter->_ChangeItem();
    const MMMarble* loaded = shooter->_BallBefore();
    const MARMarbleColor color =
        loaded != nullptr ? loaded->Data().ColorIndex() : MARMarbleColor::Unknown;
    // The loaded marble's colour is the proof that the change took effect; until it is one of the
    // two item colours, _ChangeItem is called again on the next frame.
    if (color == MARMarbleColor::Boom || color == MARMarbleColor::Destroy) break;
    co_await engine::NextFrame();
  }
  // Each way out of the loop comes through here, so the effect is also put out when the game ends
  // first. One sequence serves both buttons, hence both effects are switched off.
  SetActive(_effectBoom, false);
  SetActive(_effectDestroy, false);
}

}  // namespace ZOLT::MARBLE
