/*
 * Aims the shooter at the pointer, fires its loaded marble and keeps two places filled: the loaded
 * marble and the next one. StartGame fills both; a shot empties the loaded place, and
 * ContinueBall, at once in a Destroy run or else after a short wait, refills it. Item use goes
 * through ContinuelItem instead, which replaces just the loaded marble when an item is selected.
 * The flags isCanShot, isCanChange and _isEndGame gate these paths, and the controller's
 * end-of-game handler empties both places, after which refills stop.
 */
#include "game/gameplay/MMShooterController.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/tween/TransformTweens.h"
#include "engine/core/tween/ValueTween.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/data/MARCollection.h"
#include "game/data/MMGameDataController.h"
#include "game/effects/MMPoolParticleManager.h"
#include "game/gameplay/MMBtnItem.h"
#include "game/gameplay/MMMablesController.h"
#include "game/gameplay/MMMarble.h"
#include "game/gameplay/MMShooterAnimControl.h"
#include "game/gameplay/MMShoterControllShader.h"
#include "game/menu/MMSound.h"
#include "game/menu/MUSIC.h"

namespace ZOLT::MARBLE {

namespace {

constexpr float kBeforeScale = 0.44f;
constexpr float kAfterScale = 0.34f;
constexpr float kShooterMarbleAngle = 90.0f;
constexpr int kShooterSortingOrder = 180;
/// Game depth of the play field: touches become world points at this depth.
constexpr float kRecoilDistance = 0.5f;
constexpr double kRecoilSeconds = 0.2;
constexpr double kRefillSeconds = 0.15;
/// How long the next marble takes to slide into the loaded place.
constexpr double kMoveToBeforeSeconds = 0.1;
/// Rapid shots beyond this count add the side smoke.
constexpr int kSideSmokeAfter = 4;
constexpr float kBoomItemScale = 1.1f;
constexpr float kDestroyItemScale = 1.2f;
constexpr float kCounterOffsetX = -2.0f;

/// `size` divided per axis by `scale`; a zero axis counts as 1 rather than dividing by 0.
engine::Vec3 Unscaled(float size, engine::Vec3 scale) {
  // A child is scaled by its parent as well, so dividing cancels that: 0.44 under a shooter scaled
  // 0.5 becomes 0.88, and 0.88 × 0.5 shows 0.44 again.
  auto axis = [size](float s) { return s != 0.0f ? size / s : size; };
  return {axis(scale.x), axis(scale.y), axis(scale.z)};
}

bool IsItemColor(MARMarbleColor color) {
  return color == MARMarbleColor::Destroy || color == MARMarbleColor::Boom;
}

}  // namespace

void MMShooterController::Bind(engine::Fields& f) {
  f("_tfInstanceSmokeLeft", _tfInstanceSmokeLeft);
  f("_tfInstanceSmokeRight", _tfInstanceSmokeRight);
  f("_arrow", _arrow);
  f("_controllShader", _controllShader);
  f("_timesShotDestroy", _timesShotDestroy);
  f("BeforePos", BeforePos);
  f("AfterPos", AfterPos);
  f("_effectDestroy", _effectDestroy);
  f("_effectBoom", _effectBoom);
}

void MMShooterController::Awake() {
  // The item bar may be hidden on early levels; its flags still count.
  _Item = engine().FindObjectOfType<MMBtnItem>(/*includeInactive=*/true);
  _camera = engine::Camera::main();
  if (_controllShader == nullptr)
    _controllShader = GetComponentInChildren<MMShoterControllShader>();
  _animControl = GetComponentInChildren<MMShooterAnimControl>(/*includeInactive=*/true);
}

void MMShooterController::_CharacterActs(bool shot) {
  _lastAct = engine().clock().time();
  if (_animControl == nullptr) return;
  if (shot) {
    _animControl->_AnimThoiKeo();
  } else {
    _animControl->_AnimThayDiThayVe();
  }
  _mood = Mood::Acting;
}

// Both delays count from the last act, not from the previous mood. After an act the character goes
// from Acting to Chewing to Yawning; from Resting, as after StartGame, it goes straight to
// Yawning. Yawning stays until the next shot or change.
void MMShooterController::_UpdateCharacter() {
  if (_animControl == nullptr || !isStart || _isEndGame) return;
  const double since = engine().clock().time() - _lastAct;
  if (_mood == Mood::Acting && since >= kSettleSeconds) {
    _animControl->_AnimNhai();
    _mood = Mood::Chewing;
  } else if ((_mood == Mood::Resting || _mood == Mood::Chewing) && since >= kIdleSeconds) {
    _animControl->_AnimNgap();
    _mood = Mood::Yawning;
  }
}

void MMShooterController::OnEnable() {
  _Subscribe();
}

void MMShooterController::OnDisable() {
  _Unsubscribe();
}

// The old handler is removed while _subscribedTo still names its controller. Passing the current
// controller again keeps the subscription, and on a disabled object the value is just stored until
// OnEnable subscribes.
void MMShooterController::SetController(MMMablesController* value) {
  if (_subscribedTo.get() != value) _Unsubscribe();
  controller = value;
  _Subscribe();
}

// The handler captures this, so OnDisable has to remove it; the _subscribedTo test prevents a
// second registration that would run EndGame twice.
void MMShooterController::_Subscribe() {
  if (controller == nullptr || _subscribedTo || !isActiveAndEnabled()) return;
  _endGameHandler = controller->AddEndGameHandler([this] { EndGame(); });
  _subscribedTo = controller;
}

void MMShooterController::_Unsubscribe() {
  if (MMMablesController* old = _subscribedTo.get()) old->RemoveEndGameHandler(_endGameHandler);
  _subscribedTo = nullptr;
  _endGameHandler = 0;
}

void MMShooterController::Update() {
  engine::Input& input = engine().input();
  const bool touched = input.touchCount() > 0;
  if (touched) {
    const engine::Touch& touch = input.GetTouch(0);
    // A tap pressed and lifted within one frame shows only as Ended, yet it began now too.
    const bool began = touch.phase == engine::TouchPhase::Began ||
                       (touch.phase == engine::TouchPhase::Ended && input.GetMouseButtonDown(0));
    // Decided once when the touch begins, so a touch that starts on the UI and is dragged off it
    // does not fire on release.
    if (began) validInput = !engine::EventSystem::PointerOverUi();
  }

  _UpdateCharacter();
  if (_camera == nullptr) _camera = engine::Camera::main();
  if (_camera == nullptr) return;

  if (isStart) {
    const engine::Vec3 self = _camera->WorldToScreenPoint(transform().position());
    const engine::Vec2 d = input.mousePosition() - engine::Vec2{self.x, self.y};
    // The added 90 degrees turn local up away from the pointer: with the pointer straight above,
    // atan2 gives 90, the rotation is 180 and up points down. Shooting subtracts up for its recoil
    // and so relies on this.
    transform().SetRotation(engine::RotationZ(std::atan2(d.y, d.x) * engine::kRad2Deg + 90.0f));
    if (_controllShader != nullptr) {
      _controllShader->UpdateArrow(d);
      _controllShader->UpdateRaycat(d, controller);
    }
  }

  // Runs after the turn, so BeforePos, from which Shooting takes the line of fire, already matches
  // this frame's aim.
  if (touched && input.GetTouch(0).phase == engine::TouchPhase::Ended && validInput && isCanShot) {
    const engine::Vec2 screen = input.GetTouch(0).position;
    const engine::Vec3 world =
        _camera->ScreenToWorldPoint({screen.x, screen.y, MMShooterController::kFieldDepth});
    Shooting({world.x, world.y, MMShooterController::kFieldDepth});
  }
}

// Stores the marble and gives it the size and angle of the loaded place; its position is left to
// the caller. The marble held before is not released here, so discard it or hand it on first.
void MMShooterController::_BallBefore(MMMarble* value) {
  _ballBefore = value;
  if (value == nullptr) return;
  value->transform().SetLocalScale(Unscaled(kBeforeScale, transform().localScale()));
  value->transform().SetLocalRotation(engine::RotationZ(kShooterMarbleAngle));
}

void MMShooterController::_BallAfter(MMMarble* value) {
  _ballAfter = value;
  if (value == nullptr) return;
  value->transform().SetLocalScale(Unscaled(kAfterScale, transform().localScale()));
  value->transform().SetLocalRotation(engine::RotationZ(kShooterMarbleAngle));
}

// Returns null when there is no controller or it supplies no marble; _BallBefore and _BallAfter
// accept that and leave the place empty.
MMMarble* MMShooterController::_NewMarble(engine::Transform* at, MARMarbleColor color) {
  if (controller == nullptr) {
    engine::log::Warn("[MMShooterController] - [_NewMarble] - no controller on {}",
                      gameObject().name());
    return nullptr;
  }
  const engine::Vec3 place = at != nullptr ? at->position() : transform().position();
  MMMarble* marble = controller->InitOneMarbles(place, &transform(), color);
  if (marble == nullptr) return nullptr;
  engine::SpriteRenderer* sprite =
      marble->_sprite != nullptr ? marble->_sprite : marble->GetComponent<engine::SpriteRenderer>();
  if (sprite != nullptr) sprite->SetSortingOrder(kShooterSortingOrder);
  return marble;
}

// Tweens are killed before the release, or a slide still running would go on moving a marble that
// has been given up. The shooter's own pointer is not cleared, so the caller must overwrite it.
void MMShooterController::_Discard(MMMarble* marble) {
  if (marble == nullptr) return;
  engine().tweens().KillTarget(&marble->transform());
  marble->Release();
}

void MMShooterController::_AttachEffect(MMMarble& marble, const engine::Template* effect) {
  if (effect == nullptr) return;
  engine().Instantiate(*effect, marble.transform().position(), marble.transform().rotation(),
                       &marble.transform());
}

void MMShooterController::StartGame() {
  isStart = true;
  isCanShot = true;
  isCanChange = true;
  if (_arrow != nullptr) _arrow->SetActive(true);
  // A second start replaces the marbles instead of leaving the old ones on the table.
  _Discard(_ballAfter);
  _Discard(_ballBefore);
  _BallAfter(_NewMarble(AfterPos));
  _BallBefore(_NewMarble(BeforePos));
  _timeBeforeShot = static_cast<float>(engine().clock().time());
  _lastAct = engine().clock().time();
  _mood = Mood::Resting;
}

void MMShooterController::Shooting(engine::Vec3 pos) {
  if (_ballBefore == nullptr || State != SHOOTER_STATE::READY) return;
  // Exactly one of the two being true means the game is decided, and no shot is taken.
  if (controller != nullptr && controller->CheckLose() != controller->CheckWin()) return;

  State = SHOOTER_STATE::RELOAD;
  _CharacterActs(/*shot=*/true);
  engine::TweenManager& tweens = engine().tweens();
  // A recoil still under way ends at the shooter's place before the next one starts.
  tweens.KillTarget(&transform(), /*complete=*/true);
  // Read after the kill: a place taken in mid-recoil would become the new resting place and the
  // shooter would drift with quick shots.
  const engine::Vec3 place = transform().position();
  // A straight move back to its place: a value tween, not a path, so a shot builds no table.
  engine::Transform& self = transform();
  tweens
      .Add<engine::ValueTween<engine::Vec3>>(place - self.up() * kRecoilDistance, place,
                                             kRecoilSeconds,
                                             [&self](engine::Vec3 p) { self.SetPosition(p); })
      .SetTarget(&self);
  MMSound::Play(MUSIC::SHOOTING);

  MMMarble* shot = _ballBefore;
  tweens.KillTarget(&shot->transform());  // it may still be sliding into place
  // The line of fire starts at the loaded place, since the marble itself may have been stopped
  // short of it in its slide.
  const engine::Vec3 from =
      BeforePos != nullptr ? BeforePos->position() : shot->transform().position();
  shot->Fly(pos, from, kPower);
  FlyingMarble(shot);
  if (controller != nullptr) controller->CountShot();
  if (shot->Data().ColorIndex() == MARMarbleColor::Boom && _Item != nullptr) {
    _Item->_isBoom = false;
    _Item->_canUseItem = true;
  }

  // The marble is in flight now; emptying the place keeps the ContinueBall below from discarding
  // it.
  _BallBefore(nullptr);
  // _DestroyRunLoaded has checked _Item, so it can be read after it. The last Destroy shot finds
  // _TimesDestroy at 0 and takes the delayed refill, which ends the run.
  if (_DestroyRunLoaded() && _Item->_TimesDestroy > 0) {
    if (controller != nullptr) controller->_chainTime = 0;
    ContinueBall();
  } else {
    SpawnMarble();
  }

  _ShowSmoke(transform().position());

  const float now = static_cast<float>(engine().clock().time());
  if (now - _timeBeforeShot < kRapidFireSeconds) {
    ++_timesShotConsecutive;
    // Following a slow shot, which sets the count to 0, the fifth rapid shot brings it to 5 and is
    // the first with side smoke.
    if (_timesShotConsecutive > kSideSmokeAfter) {
      if (_tfInstanceSmokeLeft != nullptr) _ShowSmoke(_tfInstanceSmokeLeft->position());
      if (_tfInstanceSmokeRight != nullptr) _ShowSmoke(_tfInstanceSmokeRight->position());
    }
  } else {
    _timesShotConsecutive = 0;
  }
  _timeBeforeShot = now;
}

void MMShooterController::_ShowSmoke(engine::Vec3 place) {
  if (MMPoolParticleManager* pool = MMPoolParticleManager::SharedInstance) {
    pool->InsTanceSmokeParticle2(place, 1.0f);
  }
}

void MMShooterController::ContinueBall() {
  if (_isEndGame) return;
  isCanChange = false;
  if (_DestroyRunLoaded() && _Item->_TimesDestroy > 0) {
    // If _TimesDestroy is 2 when the item is loaded, the counter shows 3. The first shot lowers it
    // to 1 and shows 2, the second lowers it to 0 and shows 1, and the third ends the run: three
    // Destroy shots in all.
    _Item->_TimesDestroy -= 1;
    _Discard(_ballBefore);
    _BallBefore(_NewMarble(BeforePos, MARMarbleColor::Destroy));
    if (_ballBefore != nullptr) _AttachEffect(*_ballBefore, _effectDestroy);
    _SetCounterText(_Item->_TimesDestroy + 1);
  } else {
    // Only the refill that ends a Destroy run reopens the items: an ordinary one must not
    // unlock them while a Boom (or a Destroy just pressed) is still being loaded.
    if (_DestroyRunLoaded() && _Item->_TimesDestroy == 0) {
      if (_txtTimeShot != nullptr) {
        engine().Destroy(*_txtTimeShot);
        _txtTimeShot = nullptr;
      }
      _Item->_isDestroy = false;
      _Item->_canUseItem = true;
      _destroyRunLoaded = false;
    }
    _Discard(_ballBefore);
    // Without a next marble (it was discarded) the loaded place is filled afresh.
    MMMarble* next = _ballAfter;
    // Emptied before the marble moves over, so that one marble is not held by both places.
    _BallAfter(nullptr);
    _BallBefore(next != nullptr ? next : _NewMarble(BeforePos));
    _MoveBeforeIntoPlace();
    _BallAfter(_NewMarble(AfterPos));
  }
  CheckNewMarblesAgain();
  ChangeDone();
}

void MMShooterController::_MoveBeforeIntoPlace() {
  if (_ballBefore == nullptr || BeforePos == nullptr) return;
  engine::Transform& t = _ballBefore->transform();
  const engine::Vec3 target = t.parent() != nullptr
                                  ? t.parent()->InverseTransformPoint(BeforePos->position())
                                  : BeforePos->position();
  // Both places are in the shooter's frame, so the local target holds while it turns.
  engine::LocalMoveTo(engine().tweens(), t, target, kMoveToBeforeSeconds).OnComplete([this] {
    CompleteMoveMarble();
  });
}

void MMShooterController::CompleteMoveMarble() {
  if (_ballBefore == nullptr || BeforePos == nullptr) return;
  _ballBefore->transform().SetPosition(BeforePos->position());
}

// Replaces a next marble whose colour is left on no track. One track with the colour is enough to
// keep it; with no tracks at all it is replaced too. The replacement is not tested again.
void MMShooterController::CheckNewMarblesAgain() {
  if (_isEndGame || _ballBefore == nullptr || _ballAfter == nullptr) return;
  const MARMarbleColor color = _ballAfter->Data().ColorIndex();
  for (const MARCollection& track :
       MMGameDataController::getInstance().GetMARTable().ListCollections()) {
    if (track.GetMarbleColorExist().Contains(color)) return;
  }
  _Discard(_ballAfter);
  _BallAfter(_NewMarble(AfterPos));
}

void MMShooterController::ChangeDone() {
  isCanChange = _ballBefore != nullptr && !IsItemColor(_ballBefore->Data().ColorIndex());
}

void MMShooterController::Click() {
  // Blocked until the next frame, so a touch release handled later in this frame changes marbles
  // without also firing. The sequence below starts even when the change is refused; otherwise
  // shooting would stay locked.
  isCanShot = false;
  if (engine().clock().timeScale() != 0.0f && !_isEndGame && _ballBefore != nullptr &&
      _ballAfter != nullptr && isCanChange) {
    ChangeMarbles();
  }
  StartSequence(_UnblockShotNextFrame());
}

void MMShooterController::_ChangeItem() {
  isCanShot = false;
  if (engine().clock().timeScale() != 0.0f && !_isEndGame && _ballBefore != nullptr &&
      _ballAfter != nullptr && isCanChange) {
    _ChangeMarbleItemAtBefore();
  }
  StartSequence(_UnblockShotNextFrame());
}

engine::Sequence MMShooterController::_UnblockShotNextFrame() {
  co_await engine::NextFrame();
  isCanShot = true;
}

void MMShooterController::ChangeMarbles() {
  if (controller != nullptr) controller->_chainTime = 0;
  MMSound::Play(MUSIC::CHANGEMARBLE);
  _CharacterActs(/*shot=*/false);
  _Discard(_ballBefore);
  _BallBefore(nullptr);
  ContinueBall();
}

// Unlike ChangeMarbles, this leaves the next marble waiting, so it can be loaded once the item has
// been fired.
void MMShooterController::_ChangeMarbleItemAtBefore() {
  if (controller != nullptr) controller->_chainTime = 0;
  MMSound::Play(MUSIC::CHANGEMARBLE);
  _CharacterActs(/*shot=*/false);
  _Discard(_ballBefore);
  _BallBefore(nullptr);
  ContinuelItem();
}

void MMShooterController::ContinuelItem() {
  if (_isEndGame) return;
  isCanChange = false;
  if (_Item != nullptr && _Item->_isBoom) {
    _BallBefore(_NewMarble(BeforePos, MARMarbleColor::Boom));
    if (_ballBefore != nullptr) {
      engine::Transform& t = _ballBefore->transform();
      // Must follow _BallBefore, which sets the scale outright: 0.44 × 1.1 makes the Boom 0.484 in
      // effect.
      t.SetLocalScale(t.localScale() * kBoomItemScale);
      _AttachEffect(*_ballBefore, _effectBoom);
    }
  } else if (_Item != nullptr && _Item->_isDestroy) {
    // _isDestroy alone is not enough for _DestroyRunLoaded: the item may be selected while an
    // ordinary refill is pending, and that refill must not use up a Destroy shot.
    _destroyRunLoaded = true;
    _BallBefore(_NewMarble(BeforePos, MARMarbleColor::Destroy));
    if (_ballBefore != nullptr) {
      engine::Transform& t = _ballBefore->transform();
      t.SetLocalScale(t.localScale() * kDestroyItemScale);
      _AttachEffect(*_ballBefore, _effectDestroy);
    }
    _InstanTimesDestroy();
  } else {
    // No item selected: the discarded marble must still be replaced, or the shooter
    // would stand empty for the rest of the game.
    engine::log::Warn("[MMShooterController] - [ContinuelItem] - no item selected; refilling");
    ContinueBall();
    return;
  }
  CompleteMoveMarble();
  ChangeDone();
}

bool MMShooterController::_DestroyRunLoaded() const {
  return _Item != nullptr && _Item->_isDestroy && _destroyRunLoaded;
}

void MMShooterController::_InstanTimesDestroy() {
  if (_timesShotDestroy == nullptr) return;
  // Removes a counter left from an earlier run before its pointer is overwritten. The new one is
  // given no parent, so it stays put while the shooter turns.
  if (_txtTimeShot != nullptr) engine().Destroy(*_txtTimeShot);
  const engine::Vec3 p = transform().position();
  _txtTimeShot = engine().Instantiate(*_timesShotDestroy, {p.x + kCounterOffsetX, p.y, 0.0f},
                                      engine::Quat{1.0f, 0.0f, 0.0f, 0.0f});
  // The marble just loaded is not part of _TimesDestroy, hence the + 1.
  _SetCounterText((_Item != nullptr ? _Item->_TimesDestroy : 0) + 1);
}

void MMShooterController::_SetCounterText(int value) {
  if (_txtTimeShot == nullptr) return;
  if (auto* text = _txtTimeShot->GetComponentInChildren<engine::TextMesh>(true)) {
    text->SetText(std::to_string(value));
  } else if (auto* uiText = _txtTimeShot->GetComponentInChildren<engine::ui::Text>(true)) {
    uiText->SetText(std::to_string(value));
  }
}

void MMShooterController::EndGame() {
  _Discard(_ballAfter);
  _BallAfter(nullptr);
  _Discard(_ballBefore);
  _BallBefore(nullptr);
  // A refill still waiting in _SpawnAfterDelay meets this flag in ContinueBall and returns; the
  // two empty places already stop Shooting and Click.
  _isEndGame = true;
  if (_arrow != nullptr) _arrow->SetActive(false);
  if (_animControl != nullptr) _animControl->_AnimNone();
  _mood = Mood::Resting;
}

void MMShooterController::SpawnMarble() {
  StartSequence(_SpawnAfterDelay());
}

engine::Sequence MMShooterController::_SpawnAfterDelay() {
  co_await engine::Wait(kRefillSeconds);
  ContinueBall();
}

}  // namespace ZOLT::MARBLE
