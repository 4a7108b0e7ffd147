/*
 * Moves the pusher along the track by seeking or playing its own path tween. Move must run first,
 * since without a motion CustomUpdate does nothing. Changing the tail decides whether the pusher
 * keeps following or runs on alone; a touch reported through OnCustomCollisionStay2D ends the solo
 * run and restarts the marbles.
 */
#include "game/gameplay/MMPusher.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/tween/PathTween.h"
#include "engine/core/tween/TweenManager.h"
#include "game/gameplay/MMMablesController.h"
#include "game/gameplay/MMMarble.h"

namespace ZOLT::MARBLE {

void MMPusher::Awake() {
  _transform = &transform();
  if (engine().FindWithTag("TutorialScene") != nullptr) _speedPusher = 1.5f;
}

void MMPusher::OnDestroy() {
  engine().tweens().KillTarget(&transform());
  _motion = nullptr;
}

void MMPusher::Tail(MMMarble* value) {
  if (_tail != nullptr && value != nullptr) {
    if (_tail != value) {
      const float S = controller != nullptr ? controller->MarblesRadiusWithScaleAndMove : 0.0f;
      // While it follows, the pusher is at tail − S, so pusher + S is the old tail's place. With S
      // = 0.5 and the pusher at 10, a new marble attached behind the old tail at 10 is below 10.5
      // and following goes on; otherwise the new tail starts the pause.
      const bool appendedBehind =
          value->Foward == _tail && value->GetPositionPath() < GetPositionPath() + S;
      isFowardPause = !appendedBehind;
    }
  } else if (_tail != value) {
    isFowardPause = false;
  }
  _tail = value;
}

void MMPusher::Move() {
  if (_motion != nullptr) _motion->Kill();
  pathLenght = _speedPusher > 0.0f ? PathDistance / _speedPusher : 0.0f;
  auto& motion = engine().tweens().Add<engine::PathTween>(Paths, pathLenght, _transform);
  motion.SetLookAhead(0.01);
  motion.SetEase(engine::Ease::Linear);
  motion.SetId(Index);
  engine::PathTween* self = &motion;
  // Compares with self so that an old tween reporting its end late cannot clear the pointer to a
  // new one.
  motion.OnKill([this, self] {
    if (_motion == self) _motion = nullptr;
  });
  _motion = &motion;
  // Placed on the track start at once, waiting for its tail.
  motion.Goto(0.0, false);
}

void MMPusher::MoveToBackward(MMMarble& tail) {
  if (_motion == nullptr) return;
  const float S = controller != nullptr ? controller->MarblesRadiusWithScaleAndMove : 0.0f;
  _motion->Goto(tail.GetPositionPath() - S, false);
}

void MMPusher::CustomUpdate() {
  if (_motion == nullptr) return;
  if (_tail != nullptr && _tail->Motion() != nullptr && !isFowardPause) {
    MoveToBackward(*_tail);
  } else if (_tail != nullptr && _tail->Motion() == nullptr) {
    _motion->Pause();
  } else {
    _motion->PlayForward();
  }
}

void MMPusher::OnCustomCollisionStay2D(MMMarble& marble) {
  if (!isFowardPause || _tail == nullptr || marble.Index != _tail->Index) return;
  isFowardPause = false;
  if (controller != nullptr) controller->MarblesRunAgain(marble.ListIndex);
}

float MMPusher::GetPositionPath() const {
  return _motion != nullptr ? static_cast<float>(_motion->elapsed()) : -1.0f;
}

float MMPusher::GetPathPercent() const {
  return pathLenght > 0.0f ? GetPositionPath() / pathLenght * 100.0f : 0.0f;
}

std::vector<engine::Vec3> MMPusher::GetPositionBonus() const {
  std::vector<engine::Vec3> points;
  if (_motion == nullptr) return points;
  // At 37.6 % the points are 39, 41 and so on up to 99; at 38.2 % they are 40, 42 and so on up to
  // 100.
  for (int percent = static_cast<int>(std::floor(GetPathPercent())) + 2; percent <= 100;
       percent += 2) {
    points.push_back(_motion->PointAtFraction(percent / 100.0));
  }
  return points;
}

int MMPusher::Bonus() {
  if (isEndGame || controller == nullptr || !controller->IsEndGame) return 0;
  // Set before the sum, so a later call returns 0. At 62.4 % the remainder 37.6 gives 37 × 10 =
  // 370.
  isEndGame = true;
  const float remaining = 100.0f - GetPathPercent();
  if (remaining <= 0.0f) return 0;
  return static_cast<int>(std::floor(remaining)) * 10;
}

}  // namespace ZOLT::MARBLE
