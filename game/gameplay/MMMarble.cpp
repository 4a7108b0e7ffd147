/*
 * Moves one marble through its life: waiting, running along the track, being inserted, pulled
 * back, shot, exploded and retired. Its place on the track is the elapsed time of a path tween, so
 * neighbours are lined up by adding or subtracting one spacing from that time. Behind and Foward
 * are the list neighbours, while _uibehind and _uifoward are set only where the marbles touch, so
 * a gap shows as a neighbour without its link. Release and Explosive hand the marble to the
 * controller; before it is used again, Reset clears state and links and PrepareForReuse restores
 * what Awake recorded.
 */
#include "game/gameplay/MMMarble.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/tween/PathTween.h"
#include "engine/core/tween/TransformTweens.h"
#include "engine/render/SkeletonAnimation.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/PointerEvent.h"
#include "game/data/MMResouces.h"
#include "game/effects/MMPoolParticleManager.h"
#include "game/effects/MMShaderMarble.h"
#include "game/gameplay/MMMablesController.h"
#include "game/gameplay/MMShooterController.h"
#include "game/gameplay/UIConvert.h"
#include "game/menu/MMSound.h"

namespace ZOLT::MARBLE {

namespace {

// A marble that is not stopped is pushed 1.15 spacings ahead by MoveToFoward; a stopped one gets
// exactly one spacing.
constexpr float kForwardShift = 1.15f;
constexpr float kRampScale = 10.0f;
constexpr float kForwardRampSeconds = 0.15f;
constexpr float kInsertSeconds = 0.15f;
// Multiplies the aim length: an aim 2 units long flies 2048 units. Below about 0.195 units the
// product falls under kMinFlightDistance, which then applies instead.
constexpr float kFlightRange = 1024.0f;
// A shot aimed at (or almost at) the shooter still has to leave the screen: without a
// minimum the marble would stop beside the shooter and the shot would never end.
constexpr float kMinFlightDistance = 200.0f;

}  // namespace

void MMMarble::Bind(engine::Fields& f) {
  f("MarbleSprite", MarbleSprite);
  f("_imaGiftMarble", _imaGiftMarble);
  f("_speedMarble", _speedMarble);
}

// Caches the components and records the look the object was made with in _fresh, the values
// PrepareForReuse puts back. This has to run before anything changes the tag, sorting or badge, or
// the changed values would be recorded as the fresh ones.
void MMMarble::Awake() {
  _transform = &transform();
  _sprite = GetComponent<engine::SpriteRenderer>();
  Anim = GetComponent<engine::SkeletonAnimation>();
  _mmShader = GetComponent<MMShaderMarble>();
  if (engine().FindWithTag("TutorialScene") != nullptr) _speedMarble = 1.5f;
  _fresh.tag = gameObject().tag();
  if (_sprite != nullptr) {
    _fresh.sortingLayer = _sprite->sortingLayerName();
    _fresh.sortingOrder = _sprite->sortingOrder();
  }
  if (Anim != nullptr) _fresh.animTimeScale = Anim->timeScale();
  if (_imaGiftMarble != nullptr) _fresh.giftBadgeActive = _imaGiftMarble->activeSelf();
  _fresh.children = transform().childCount();
}

// The child count is compared with the one from Awake, so a marble that has gained or lost a child
// object is not taken again.
bool MMMarble::CanBeReused() const {
  return !gameObject().activeSelf() && !gameObject().isDestroyed() &&
         transform().childCount() == _fresh.children;
}

// Restores data, distances, flags and looks only. The motion, index, state and chain links are not
// touched here; Reset clears those.
void MMMarble::PrepareForReuse() {
  _retired = false;
  _data = MARMarble();
  PathDistance = 0.0f;
  MoveDistance = 0.0f;
  pathLenght = 0.0f;
  Paths.reset();
  ListIndex = 0;
  _isLightGift = false;
  isBound = false;
  isLose = false;
  flightTrace = engine::Vec3{0.0f};
  if (gameObject().tag() != _fresh.tag) gameObject().SetTag(_fresh.tag);
  if (_imaGiftMarble != nullptr) _imaGiftMarble->SetActive(_fresh.giftBadgeActive);
  if (_sprite != nullptr) {
    // The sprite may still be hidden from an insertion whose copy had not landed.
    _sprite->SetEnabled(true);
    if (_sprite->sortingLayerName() != _fresh.sortingLayer) {
      _sprite->SetSortingLayerName(_fresh.sortingLayer);
    }
    _sprite->SetSortingOrder(_fresh.sortingOrder);
  }
  if (Anim != nullptr) Anim->SetTimeScale(_fresh.animTimeScale);
  // A new marble's material is put on by its Start, with the colour it is given after this.
  if (_mmShader != nullptr) _mmShader->StartAgainWhenEnabled();
}

void MMMarble::_Retire() {
  if (controller != nullptr) controller->_RetireMarble(*this);
}

void MMMarble::OnDestroy() {
  // The motion and ramps call back into this marble: end them while it still stands.
  engine().tweens().KillTarget(&transform());
  _motion = nullptr;
}

// ---- properties

void MMMarble::Data(const MARMarble& value) {
  _data = value;
  UILoad();
}

// While the flag is false, UpdateUI and OnCustomCollisionStay2D leave the marble's links alone, so
// an insertion is not disturbed halfway. Setting it to true also zeroes MoveDistance, so a target
// must be stored after the flag is cleared, as MoveToFoward does.
void MMMarble::isCompleteMove(bool value) {
  _isCompleteMove = value;
  if (value) MoveDistance = 0.0f;
}

// Entry actions run only on a real change; setting the same state again does nothing. That is why
// Back clears _isCompleteBack itself as well.
void MMMarble::State(MARBLE_STATE value) {
  if (_state == value) return;
  _state = value;
  if (value == MARBLE_STATE::CORRUPTED || value == MARBLE_STATE::PAUSE) _AnimSpeed(0.0f);
  if (value == MARBLE_STATE::BACK) _isCompleteBack = false;
  if (value == MARBLE_STATE::FLY) flightTrace = transform().position();
}

// ---- helpers

float MMMarble::_Spacing() const {
  // One marble's width as used on the track. It is added to elapsed times, so here it counts as
  // seconds of travel; without a controller it is 0 and marbles would share one place.
  return controller != nullptr ? controller->MarblesRadiusWithScaleAndMove : 0.0f;
}

// Seconds needed for the whole path at normal speed: a path 30 long at speed 1.5 takes 20 seconds.
// A speed of zero or less gives 0 instead of dividing.
float MMMarble::_TrackDuration() const {
  return _speedMarble > 0.0f ? PathDistance / _speedMarble : 0.0f;
}

// Replaces the running motion with a new one over Paths. pathLenght receives the duration in
// seconds, not a length. Only a marble made with withCallbacks hears about waypoints; completion
// is reported in both cases.
void MMMarble::_CreateMotion(float delay, bool withCallbacks) {
  auto& tweens = engine().tweens();
  if (_motion != nullptr) _motion->Kill();
  pathLenght = _TrackDuration();
  engine::PathTween& motion = tweens.Add<engine::PathTween>(Paths, pathLenght, _transform);
  motion.SetLookAhead(0.01);
  motion.SetEase(engine::Ease::Linear);
  motion.SetId(Index);
  motion.SetDelay(delay);
  motion.OnComplete([this] { OnMoveComplete(); });
  engine::PathTween* self = &motion;
  motion.OnKill([this, self] {
    // Only the motion that is still current may clear the pointer; the end of a replaced one must
    // not wipe out its successor.
    if (_motion == self) _motion = nullptr;
  });
  if (withCallbacks) motion.OnWaypointChange([this](int value) { OnChangeWayPoint(value); });
  _motion = &motion;
}

void MMMarble::_Snap(float t) {
  if (_motion != nullptr) _motion->Goto(t, false);
}

void MMMarble::_SetTimeScale(float scale) {
  if (_motion != nullptr) _motion->SetTimeScale(scale);
}

// Changes the motion's time scale gradually and then runs the follow-up chosen by end. The motion
// can complete and vanish while the ramp is running, so both the getter and the setter check
// _motion each time.
void MMMarble::_RampTimeScale(float to, float seconds, RampEnd end) {
  if (_motion == nullptr) return;
  auto& ramp = engine::TweenValue(
      engine().tweens(), [this] { return _motion != nullptr ? _motion->timeScale() : 1.0f; },
      [this](float v) {
        if (_motion != nullptr) _motion->SetTimeScale(v);
      },
      to, seconds);
  // Tying the ramp to the transform lets KillTarget in Reset, OnDestroy and OnBecameInvisible end
  // it together with the marble's other tweens.
  ramp.SetTarget(_transform);
  ramp.OnComplete([this, end] {
    if (end == RampEnd::SpeedUp) {
      _AfterSpeedUpRamp();
    } else {
      _AfterForwardRamp();
    }
  });
}

void MMMarble::_AnimSpeed(float speed) {
  if (Anim != nullptr) Anim->SetTimeScale(speed);
}

// The animation is set only when its name differs, so a marble that is told to play again keeps
// its current frame and just changes speed.
void MMMarble::_PlayAnim(bool reverse, float speed) {
  if (Anim == nullptr) return;
  std::string name = UIConvert::ConvertColorString(_data.ColorIndex());
  if (reverse) name += "-Reverse";
  if (Anim->currentAnimation() != name) Anim->SetAnimation(name, true);
  Anim->SetTimeScale(speed);
}

void MMMarble::_ShowSprite(bool show) {
  if (_sprite != nullptr) _sprite->SetEnabled(show);
}

// Without a motion the first path point is used, and without a path the marble's own position, so
// callers get a usable point in each case.
engine::Vec3 MMMarble::PointAtFraction(float f) const {
  if (_motion != nullptr) return _motion->PointAtFraction(f);
  if (Paths != nullptr && !Paths->points().empty()) return Paths->points().front();
  return _transform != nullptr ? _transform->position() : engine::Vec3{0.0f};
}

// ---- track motion

bool MMMarble::IsWaiting() const {
  return _motion != nullptr && !_motion->IsDelayComplete();
}

// Start for a marble that enters from the beginning of the track. The state is not changed here:
// isMove and MOVE come from OnChangeWayPoint once waypoints are reported.
void MMMarble::Move(float delay) {
  isLose = false;
  isMove = false;
  isCompleteMove(true);
  _CreateMotion(delay, true);
}

// Inserts a shot marble into the chain. The marble itself is put on the track at once with its
// sprite hidden, while a copy flies from the old place to the new one. With isBack false it goes
// one spacing ahead of Behind; with isBack true it takes Foward's place, or one spacing behind
// Foward when nothing touches it from behind.
void MMMarble::Move(bool isBack) {
  isLose = false;
  isMove = true;
  _ShowSprite(false);
  // Read before the marble is moved to the path's first point below, since the copy has to start
  // where the shot hit.
  const engine::Vec3 here = _transform->position();
  const float S = _Spacing();
  if (!isBack) {
    if (_uifoward != nullptr && Foward != nullptr) {
      AnimationInsert(here, Foward->transform().position(), kInsertSeconds);
    } else if (Behind != nullptr) {
      const float duration = Behind->_TrackDuration();
      // Turns elapsed time into a share of the path: Behind at 6.0 with spacing 0.5 on a 20-second
      // path gives 6.5 / 20 = 0.325.
      const float f = duration > 0.0f ? (Behind->GetPositionPath() + S) / duration : 0.0f;
      AnimationInsert(here, Behind->PointAtFraction(f), kInsertSeconds);
    } else {
      _ShowSprite(true);
    }
  } else if (_uibehind != nullptr && Foward != nullptr) {
    AnimationInsert(here, Foward->transform().position(), kInsertSeconds);
  } else {
    _ShowSprite(true);
  }

  isCompleteMove(false);
  if (Paths != nullptr && !Paths->points().empty())
    _transform->SetPosition(Paths->points().front());
  _CreateMotion(0.0f, false);

  if (isBack) {
    if (Foward != nullptr) {
      // The neighbour's state is copied first, so a marble joining a stopped group stays stopped:
      // MoveToBackward does not call Play on a CORRUPTED marble.
      State(Foward->State());
      _Snap(Foward->GetPositionPath());
    }
    if (_uibehind == nullptr) {
      MoveToBackward();
      isCompleteMove(true);
      return;
    }
  } else {
    if (Behind != nullptr) {
      State(Behind->State());
      _Snap(Behind->GetPositionPath());
    }
    if (_uifoward != nullptr) {
      // The completion flag stays false on this path; CompleteMoveToFoward sets it and shows the
      // sprite when the ramp ends.
      MoveToFoward();
      return;
    }
    // The marble now stands exactly on Behind, so one spacing is added: Behind at 6.0 and spacing
    // 0.5 give 6.5.
    _Snap(GetPositionPath() + S);
    if (_state != MARBLE_STATE::CORRUPTED) Play();
  }
  if (Behind != nullptr && Behind->State() == MARBLE_STATE::MOVE) Play();
  isCompleteMove(true);
}

// Like Move(bool), but with isBack false it only creates the motion at the start of the path: the
// sprite stays hidden and the move incomplete until a later step, such as MoveToFowardLast,
// finishes it.
void MMMarble::MoveLast(bool isBack) {
  isLose = false;
  isMove = true;
  _ShowSprite(false);
  if (isBack) {
    if (_uibehind != nullptr && Foward != nullptr) {
      AnimationInsert(_transform->position(), Foward->transform().position(), kInsertSeconds);
    } else {
      _ShowSprite(true);
    }
  }
  isCompleteMove(false);
  if (Paths != nullptr && !Paths->points().empty())
    _transform->SetPosition(Paths->points().front());
  _CreateMotion(0.0f, false);
  if (isBack) {
    if (Foward != nullptr) {
      State(Foward->State());
      _Snap(Foward->GetPositionPath());
    }
    if (_uibehind != nullptr && Behind != nullptr && Behind->State() == MARBLE_STATE::MOVE) Play();
    isCompleteMove(true);
  }
}

void MMMarble::Play() {
  if (_motion == nullptr) return;
  _motion->SetTimeScale(1.0f);
  State(MARBLE_STATE::MOVE);
  _motion->Play();
  _motion->PlayForward();
  _PlayAnim(false, kAnimSpeed);
}

void MMMarble::Pause() {
  if (_motion == nullptr) return;
  _motion->SetTimeScale(1.0f);
  State(MARBLE_STATE::PAUSE);
  _motion->Pause();
  _AnimSpeed(0.0f);
}

// Stops the marble as Pause does, but the state matters later: the methods that place marbles
// restart a PAUSE one with Play and leave a CORRUPTED one standing.
void MMMarble::Corrupted() {
  if (_motion == nullptr) return;
  _motion->SetTimeScale(1.0f);
  State(MARBLE_STATE::CORRUPTED);
  _motion->Pause();
  _AnimSpeed(0.0f);
}

// Runs the marble back along the path with the reversed animation, until UpdateUI finds it has
// reached Behind.
void MMMarble::Back(float speedUp) {
  if (_motion == nullptr) return;
  State(MARBLE_STATE::BACK);
  // Needed when the state was already BACK, because State then returns before clearing the flag
  // and UpdateUI would not stop this run.
  _isCompleteBack = false;
  _motion->SetTimeScale(1.0f);
  _motion->Play();
  _motion->SmoothRewind();
  _motion->SetTimeScale(speedUp);
  _PlayAnim(true, speedUp * kAnimSpeed);
}

// Puts the marble in END and runs it forward at the given scale. CompleteMoveToFoward calls this
// again for END marbles, since it has just set their scale back to 1.
void MMMarble::Speed(float speedUp) {
  if (_motion == nullptr) return;
  State(MARBLE_STATE::END);
  _motion->SetTimeScale(1.0f);
  _motion->PlayForward();
  _motion->SetTimeScale(speedUp);
  _AnimSpeed(speedUp * kAnimSpeed);
}

void MMMarble::SpeedUp(float time) {
  if (_motion == nullptr) return;
  _RampTimeScale(kRampScale, time, RampEnd::SpeedUp);
  _AnimSpeed(10.700001f);
}

void MMMarble::_AfterSpeedUpRamp() {
  NormalSpeed();
}

void MMMarble::NormalSpeed() {
  if (_motion == nullptr) return;
  _motion->SetTimeScale(1.0f);
  _AnimSpeed(kAnimSpeed);
}

// Makes room by rushing forward. The target is an absolute time fixed before the ramp starts, so
// however far the ramp carries the marble, the final snap puts it in the same place. At 4.0 with
// spacing 0.5 the target is 4.5 when stopped and 4.575 otherwise.
void MMMarble::MoveToFoward() {
  if (_motion == nullptr) return;
  isCompleteMove(false);
  const float S = _Spacing();
  const bool stopped = _state == MARBLE_STATE::CORRUPTED || _state == MARBLE_STATE::PAUSE;
  MoveDistance = GetPositionPath() + (stopped ? S : kForwardShift * S);
  _motion->PlayForward();
  _RampTimeScale(kRampScale, kForwardRampSeconds, RampEnd::Forward);
}

// Same rush as MoveToFoward, but always by exactly one spacing, whatever the state.
void MMMarble::MoveToFowardLast() {
  if (_motion == nullptr) return;
  isCompleteMove(false);
  MoveDistance = GetPositionPath() + _Spacing();
  _motion->PlayForward();
  _RampTimeScale(kRampScale, kForwardRampSeconds, RampEnd::Forward);
}

void MMMarble::_AfterForwardRamp() {
  CompleteMoveToFoward(MoveDistance);
}

// Ends a rush: normal speed, exact place, then the state decides whether the marble runs on. The
// move is marked complete last, which also clears MoveDistance; distance is a copy and is not
// affected.
void MMMarble::CompleteMoveToFoward(float distance) {
  if (_motion == nullptr) return;
  _motion->SetTimeScale(1.0f);
  _Snap(distance);
  // The snap may have carried the marble into the hole (its motion completed and went).
  if (_motion == nullptr) return;
  if (_state == MARBLE_STATE::END) {
    Speed(8.05f);
    return;
  }
  if (_state != MARBLE_STATE::CORRUPTED) Play();
  // A stopped marble is set going too when the one behind it is moving, or the moving marble would
  // run into it.
  if (Behind != nullptr && Behind->State() == MARBLE_STATE::MOVE) Play();
  _ShowSprite(true);
  isCompleteMove(true);
}

// Places the marble at the given time and completes the move without a ramp follow-up; the
// sprite's visibility is left as it is.
void MMMarble::CompleteMoveToFowardDistance(float distance) {
  if (_motion == nullptr) return;
  _motion->SetTimeScale(1.0f);
  _Snap(distance);
  if (_state != MARBLE_STATE::CORRUPTED) Play();
  isCompleteMove(true);
}

// Places the marble one spacing ahead of behind at once, without a ramp. A null behind is ignored,
// so the tail can pass its own Behind.
void MMMarble::MoveToFoward(MMMarble* behind) {
  if (behind == nullptr || _motion == nullptr) return;
  _Snap(behind->GetPositionPath() + _Spacing());
  if (_state != MARBLE_STATE::CORRUPTED) Play();
}

void MMMarble::MoveToBackward() {
  if (_motion == nullptr) return;
  _Snap(GetPositionPath() - _Spacing());
  if (_state != MARBLE_STATE::CORRUPTED) Play();
  isCompleteMove(true);
}

// Shifts the marble back by a spacing divided by p: spacing 0.5 and p 2 give 0.25. A marble that
// would land at or before the start, such as one at 0.2, or one still waiting, stays put and
// leaves isBound false.
void MMMarble::BouncingStart(float p) {
  isBound = false;
  if (_motion == nullptr) return;
  _motion->SetTimeScale(1.0f);
  const float t = GetPositionPath() - _Spacing() / p;
  if (t <= 0.0f || _state == MARBLE_STATE::WAIT) return;
  _Snap(t);
  isBound = true;
  _AnimSpeed(0.0f);
}

// Undoes the shift of BouncingStart with the same p. Marbles that were not shifted have isBound
// false and are skipped, otherwise they would end up ahead of their place.
void MMMarble::BouncingEnd(float p) {
  if (!isBound || _motion == nullptr) return;
  _motion->SetTimeScale(1.0f);
  _Snap(GetPositionPath() + _Spacing() / p);
  isBound = false;
  _AnimSpeed(0.0f);
}

// Seconds travelled along the path. -1 means there is no motion, so callers that compare or add to
// it must allow for a negative value.
float MMMarble::GetPositionPath() const {
  return _motion != nullptr ? static_cast<float>(_motion->elapsed()) : -1.0f;
}

// 5 seconds into a 20-second path is 25. Without a motion but with a duration the result is
// negative.
float MMMarble::GetPathPercent() const {
  return pathLenght > 0.0f ? GetPositionPath() / pathLenght * 100.0f : 0.0f;
}

// The state is changed to MOVE first, because MoveToFoward does not restart a CORRUPTED marble.
// With no Behind there is no snap and no restart.
void MMMarble::PlayComeBack() {
  if (_state != MARBLE_STATE::MOVE && _state != MARBLE_STATE::EXPLOSIVE) State(MARBLE_STATE::MOVE);
  MoveToFoward(Behind);
}

// ---- other operations

void MMMarble::Reset() {
  // Done before the fields are cleared, so no tween of the old run goes on acting on the marble.
  engine().tweens().KillTarget(&transform());
  _motion = nullptr;
  Index = -1;
  _waypoint = -1;
  _nextwaypoint = -1;
  isFly = false;
  isCanExplosive = false;
  isTail = false;
  isMove = false;
  _isCompleteMove = false;
  _isCompleteBack = false;
  // Written directly rather than through State, so none of the entry actions run.
  _state = MARBLE_STATE::WAIT;
  Behind = nullptr;
  Foward = nullptr;
  _uibehind = nullptr;
  _uifoward = nullptr;
  transform().SetLocalRotation(engine::Quat{1.0f, 0.0f, 0.0f, 0.0f});
  engine::Vec3 parentScale{1.0f};
  if (engine::Transform* parent = transform().parent()) parentScale = parent->localScale();
  // Local scale is multiplied by the parent's, so it is divided out here: under a parent scaled by
  // 2 the marble gets half of kTrackScale and looks the same size.
  transform().SetLocalScale(engine::Vec3{kTrackScale / parentScale.x, kTrackScale / parentScale.y,
                                         kTrackScale / parentScale.z});
  gameObject().SetActive(false);
}

// Applies the look for the current colour. If no sprite is found, the previous one stays.
void MMMarble::UILoad() {
  _PlayAnim(false, kAnimSpeed);
  if (_sprite == nullptr) return;
  if (MMResouces* resources = MMResouces::Instance()) {
    if (auto sprite = resources->GetUIMarble(UIConvert::ConvertColor(_data.ColorIndex()))) {
      _sprite->SetSprite(std::move(sprite));
    }
  }
}

engine::Vec3 MMMarble::FlightTarget(engine::Vec3 to, engine::Vec3 from, engine::Vec3 up) {
  // The target lies far out along the line from `from` through `to`.
  engine::Vec3 dir = to - from;
  // Aiming happens in the screen plane; a depth difference between the two points must not shorten
  // or tilt the shot.
  dir.z = 0.0f;
  float length = std::sqrt(dir.x * dir.x + dir.y * dir.y);
  if (length < 1e-6f) {
    // With both points in the same place there is no direction, so the shooter's up is used, and
    // straight up if that has no length in the plane either.
    dir = engine::Vec3{up.x, up.y, 0.0f};
    length = std::sqrt(dir.x * dir.x + dir.y * dir.y);
    if (length < 1e-6f) dir = engine::Vec3{0.0f, 1.0f, 0.0f}, length = 1.0f;
  }
  float reach = length * kFlightRange;
  if (reach < kMinFlightDistance) reach = kMinFlightDistance;
  engine::Vec3 target = from + dir / length * reach;
  target.z = 90.0f;
  return target;
}

void MMMarble::Fly(engine::Vec3 to, engine::Vec3 from, float Power) {
  if (_sprite != nullptr) _sprite->SetSortingOrder(201);
  if (controller != nullptr && controller->MarbleManager != nullptr) {
    // The new parent comes before the scale below, because local scale is relative to whichever
    // parent the marble has.
    transform().SetParent(&controller->MarbleManager->transform(), true);
  }
  gameObject().SetTag(_TAG_MARBLES);
  transform().SetLocalScale(engine::Vec3{kTrackScale});
  State(MARBLE_STATE::FLY);
  isFly = true;
  (void)Power;
  const engine::Vec3 target = FlightTarget(to, from, transform().up());
  const engine::Vec3 start = transform().position();
  // Dividing the distance by kPower gives a duration that keeps the speed constant, however far
  // the target lies.
  const float distance = glm::length(target - start);
  engine::MoveTo(engine().tweens(), transform(), target, distance / MMShooterController::kPower)
      .SetEase(engine::Ease::Linear);
}

// Takes the marble off the track and replaces it with a particle effect. A marble that is already
// inactive only changes state, so a repeated call neither retires it twice nor shows a second
// effect.
void MMMarble::Explosive() {
  State(MARBLE_STATE::EXPLOSIVE);
  if (_motion != nullptr) _motion->Kill();
  _motion = nullptr;
  if (!gameObject().activeInHierarchy()) return;
  const engine::Vec3 place = transform().position();
  gameObject().SetActive(false);
  _Retire();
  if (MMPoolParticleManager* pool = MMPoolParticleManager::SharedInstance) {
    if (_data.ColorIndex() == MARMarbleColor::Boom) {
      pool->InsTanceBoomParticle(place, 1.5f);
    } else {
      pool->InsTanceExplosiveParticle(place, _data.ColorIndex(), 1.0f);
    }
  }
}

void MMMarble::Release() {
  // Deactivated before it is handed back, as CanBeReused accepts only inactive marbles.
  gameObject().SetActive(false);
  _Retire();
}

void MMMarble::_RandomGift() {
  // Shows the badge at once and leaves its removal to _GiftTimer, which is started only on an
  // active marble.
  if (_imaGiftMarble != nullptr) _imaGiftMarble->SetActive(true);
  _isLightGift = true;
  if (gameObject().activeInHierarchy()) StartSequence(_GiftTimer());
}

engine::Sequence MMMarble::_GiftTimer() {
  co_await engine::Wait(engine().random().Range(10, 14));
  co_await engine::Wait(0.25);
  _isLightGift = false;
  if (_imaGiftMarble != nullptr) _imaGiftMarble->SetActive(false);
}

// Sends a turning copy of the sprite from start to end while the real marble, hidden by the
// caller, already stands on the track. When the copy lands it is given back or destroyed and the
// real sprite appears. If no copy can be made, the sprite is shown immediately so the marble does
// not stay invisible.
void MMMarble::AnimationInsert(engine::Vec3 start, engine::Vec3 end, float duration) {
  if (MarbleSprite == nullptr) {
    _ShowSprite(true);
    return;
  }
  engine::Transform* holder = controller != nullptr && controller->MarbleManager != nullptr
                                  ? &controller->MarbleManager->transform()
                                  : nullptr;
  std::size_t slot = 0;
  engine::GameObject* copy =
      controller != nullptr ? controller->TakeInsertSprite(*MarbleSprite, start, holder, slot)
                            : engine().Instantiate(*MarbleSprite, start,
                                                   engine::Quat{1.0f, 0.0f, 0.0f, 0.0f}, holder);
  if (copy == nullptr) {
    _ShowSprite(true);
    return;
  }
  if (auto* sprite = copy->GetComponent<engine::SpriteRenderer>()) {
    if (_sprite != nullptr) {
      sprite->SetSprite(_sprite->sprite());
      sprite->SetSortingLayerName(_sprite->sortingLayerName());
      sprite->SetSortingOrder(_sprite->sortingOrder());
    }
  }
  // Dividing by the holder's world scale gives the copy the same world size as this marble under a
  // different parent.
  copy->transform().SetLocalScale(transform().lossyScale() /
                                  (holder != nullptr ? holder->lossyScale() : engine::Vec3{1.0f}));
  auto& tweens = engine().tweens();
  engine::RotateZTo(tweens, copy->transform(), 180.0f, duration);
  auto& move = engine::MoveTo(tweens, copy->transform(), end, duration);
  if (controller != nullptr) {
    // The copy by its place in the controller's pool: the completion fits the callback's
    // inline storage.
    move.OnComplete([this, slot] {
      if (controller != nullptr) controller->GiveBackInsertSprite(slot);
      _ShowSprite(true);
    });
    return;
  }
  // Without a controller the copy belongs to no pool and is destroyed on landing; the weak
  // reference covers a copy that has gone by then.
  engine::WeakRef<engine::GameObject> weakCopy(copy);
  move.OnComplete([this, weakCopy] {
    if (engine::GameObject* c = weakCopy.get()) engine().Destroy(*c);
    _ShowSprite(true);
  });
}

// ---- callbacks

void MMMarble::OnChangeWayPoint(int value) {
  // Keeps the furthest waypoint reached: after 3, a later 2 on the way back is ignored. The first
  // report after Reset lifts _waypoint from -1 to 0, which is also what turns a waiting marble to
  // MOVE.
  isMove = true;
  if (value >= _waypoint) {
    if (value <= 0) {
      _waypoint = 0;
    } else {
      _waypoint = value;
      _nextwaypoint = value + 1;
    }
  }
  if (_waypoint == 0 && _state != MARBLE_STATE::MOVE) State(MARBLE_STATE::MOVE);
}

// The marble has reached the end of the path. While the hole ends the game, any marble arriving
// marks the loss, but only the tail brings up ShowLose.
void MMMarble::OnMoveComplete() {
  _motion = nullptr;
  if (controller != nullptr && controller->HoleEndsGame()) {
    if (isTail) controller->ShowLose();
    MMSound::Play(MUSIC::HOLE);
    controller->IsLose = true;
  }
  Release();
}

void MMMarble::OnBecameInvisible() {
  // Marbles on the track may leave the view without consequence; only a shot that hit nothing ends
  // here, breaks the chain count and frees the shooter for the next shot.
  if (_state != MARBLE_STATE::FLY) return;
  if (controller != nullptr) {
    controller->_chainTime = 0;
    if (controller->Shooter != nullptr) {
      controller->Shooter->State = SHOOTER_STATE::READY;
      controller->Shooter->ResetFlyingMarble();
    }
  }
  // The flight runs far beyond the screen; it would go on moving a marble out of play.
  engine().tweens().KillTarget(&transform());
  Release();
}

void MMMarble::OnPointerUp(const engine::PointerEvent&) {
  if (!gameObject().CompareTag("Shooter")) return;
  if (controller != nullptr && controller->Shooter != nullptr) controller->Shooter->Click();
}

// ---- per frame

void MMMarble::UpdateUI() {
  const float S = _Spacing();
  const float pos = GetPositionPath();
  // The rearmost marble of a group running back stops when it is within one spacing of Behind:
  // with Behind at 3.0 and spacing 0.5, at 3.5 or less.
  if (!_isCompleteBack && _state == MARBLE_STATE::BACK && Behind != nullptr &&
      _uibehind == nullptr && pos <= Behind->GetPositionPath() + S) {
    MMSound::Play(MUSIC::COLLISION);
    Corrupted();
    _isCompleteBack = true;
  }
  if (!_isCompleteMove || Behind == nullptr) return;
  // Among stopped marbles that already touch, an overlap is pushed out to exactly one spacing.
  if (_state == MARBLE_STATE::CORRUPTED && Behind->State() == MARBLE_STATE::CORRUPTED &&
      Behind->UIFoward() != nullptr && pos < Behind->GetPositionPath() + S) {
    MoveToFoward(Behind);
  }
  // Here the gap has closed: both sides are linked, then the spacing is corrected. The position is
  // read again because pos was taken before the marble could be moved above.
  if (_state == MARBLE_STATE::CORRUPTED && Behind->State() == MARBLE_STATE::CORRUPTED &&
      _uibehind == nullptr && GetPositionPath() < Behind->GetPositionPath() + S) {
    _uibehind = &Behind->gameObject();
    Behind->UIFoward(&gameObject());
    MoveToFoward(Behind);
  }
}

// Joins a moving group to the stopped one it runs into. F must be stopped and the two must be list
// neighbours seen from both sides, checked by data index, so touching a marble from another part
// of the track does not link them.
void MMMarble::OnCustomCollisionStay2D(MMMarble& F) {
  if (_state != MARBLE_STATE::MOVE || !isMove || !_isCompleteMove || Foward == nullptr) return;
  if (F.State() != MARBLE_STATE::CORRUPTED && F.State() != MARBLE_STATE::PAUSE) return;
  if (!F.gameObject().CompareTag(_TAG_MARBLES) || controller == nullptr) return;
  if (F.Behind == nullptr || F.Behind->Data().Index() != _data.Index()) return;
  if (Foward->Data().Index() != F.Data().Index()) return;
  // Both links are set before the controller is called, so it finds the two groups already joined.
  F.UIBehind(&gameObject());
  _uifoward = &F.gameObject();
  controller->MarblesPlayComeback(*this);
}

}  // namespace ZOLT::MARBLE
