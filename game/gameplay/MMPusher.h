#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class PathTable;
}  // namespace engine

namespace engine {
class PathTween;
class Transform;
}  // namespace engine

namespace ZOLT::MARBLE {

class MMMablesController;
class MMMarble;

/// The pusher behind the rear marble of a track. It rides one spacing behind its tail while
/// the tail rolls; in forward pause (its tail changed to a marble that is not right behind
/// the old one) it travels on by itself until it touches the tail, then sets the track
/// rolling again. Its place is its own track motion's time, like a marble's.
class MMPusher final : public engine::Component {
 public:
  static constexpr const char* _TAG_MARBLES = "Marbles";

  void Awake() override;
  void OnDestroy() override;

  MMMarble* Tail() const { return _tail; }
  /// Stores the new tail, setting or clearing forward pause as the two tails say.
  void Tail(MMMarble* value);

  /// Creates the track motion (duration PathDistance ÷ _speedPusher), paused at the start.
  void Move();
  /// The per-frame step the controller runs.
  void CustomUpdate();
  /// Touching `marble` while in forward pause: when it is the tail, the pause ends and the
  /// track rolls again.
  void OnCustomCollisionStay2D(MMMarble& marble);
  /// pos, or -1 without motion.
  float GetPositionPath() const;
  float GetPathPercent() const;
  /// The track points at 2 % steps from (whole part of the percent) + 2 % up to 100 %.
  std::vector<engine::Vec3> GetPositionBonus() const;
  /// The end bonus, once per game after the controller's game has ended: the whole part of
  /// (100 − percent) × 10; 0 otherwise.
  int Bonus();
  engine::PathTween* Motion() const { return _motion; }

  MMMablesController* controller = nullptr;
  float _speedPusher = 1.3f;
  bool isFowardPause = false;
  float pathLenght = 0.0f;
  float PathDistance = 0.0f;
  std::int32_t Index = -1;
  /// The track followed, shared with every marble of the track.
  std::shared_ptr<const engine::PathTable> Paths;
  bool isEndGame = false;
  engine::Transform* _transform = nullptr;

 private:
  /// Snaps to pos(tail) − S and plays unless its tail is stopped.
  void MoveToBackward(MMMarble& tail);

  MMMarble* _tail = nullptr;
  engine::PathTween* _motion = nullptr;
};

}  // namespace ZOLT::MARBLE
