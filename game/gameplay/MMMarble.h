#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/data/MARMarble.h"

namespace engine {
class PathTable;
}  // namespace engine

namespace engine {
class GameObject;
class PathTween;
class SkeletonAnimation;
class SpriteRenderer;
class Template;
class Transform;
}  // namespace engine

namespace ZOLT::MARBLE {

class MMMablesController;
class MMShaderMarble;

enum class MARBLE_STATE : std::int32_t {
  WAIT = 0,
  MOVE = 1,
  BACK = 2,
  FLY = 3,
  JOIN = 4,
  CORRUPTED = 5,
  PAUSE = 6,
  EXPLOSIVE = 7,
  END = 8,
};

/// One marble: on a track, in the shooter or in flight.
///
/// A marble's place on its track is the elapsed time of its track motion: a path tween over
/// the track's points, running the whole track in PathDistance ÷ speed seconds, whose id is
/// the marble's Index. "pos" below is that time; S is the controller's spacing
/// (MarblesRadiusWithScaleAndMove). Every track operation does nothing on a marble without
/// a motion (not rolling yet, or exploded), except where said.
///
/// Time-scale ramps (SpeedUp, the forward shift) run as their own tweens that write the
/// motion's time scale each step, so a direct time-scale change in between (Play, Pause)
/// does not lose the ramp's completion: a forward shift always completes.
///
/// Scene fields: "MarbleSprite" (template of the insertion sprite copy), "_imaGiftMarble"
/// (the gift badge object, optional). The animator is the object's SkeletonAnimation.
class MMMarble final : public engine::Component {
 public:
  static constexpr const char* _TAG_MARBLES = "Marbles";
  static constexpr const char* _TAG_PUSHER = "Pusher";
  /// Speed of the colour animation while rolling.
  static constexpr float kAnimSpeed = 1.07f;
  /// Local scale of a marble on a track or in flight.
  static constexpr float kTrackScale = 0.55f;

  void Bind(engine::Fields& fields) override;
  void Awake() override;
  void OnDestroy() override;
  void OnBecameInvisible() override;
  void OnPointerUp(const engine::PointerEvent& event) override;

  // ---- links
  engine::GameObject* UIBehind() const { return _uibehind; }
  void UIBehind(engine::GameObject* value) { _uibehind = value; }
  engine::GameObject* UIFoward() const { return _uifoward; }
  void UIFoward(engine::GameObject* value) { _uifoward = value; }

  // ---- record
  const MARMarble& Data() const { return _data; }
  /// Stores the record and reloads the display (UILoad).
  void Data(const MARMarble& value);

  bool isCompleteMove() const { return _isCompleteMove; }
  /// True also clears MoveDistance.
  void isCompleteMove(bool value);
  bool isCompleteBack() const { return _isCompleteBack; }
  void isCompleteBack(bool value) { _isCompleteBack = value; }
  MARBLE_STATE State() const { return _state; }
  /// A new value of CORRUPTED or PAUSE stops the animation; BACK clears isCompleteBack.
  void State(MARBLE_STATE value);

  // ---- track motion
  /// Start of the roll, after `delay` seconds; the state turns MOVE at waypoint 0.
  void Move(float delay);
  /// Insertion placing of a fired marble that joined a chain (isBack: attached behind
  /// Foward; else in front of Behind).
  void Move(bool isBack);
  /// Insertion placing of a marble appended behind the rear end of the track.
  void MoveLast(bool isBack);
  void Play();
  void Pause();
  void Corrupted();
  void Back(float speedUp);
  void Speed(float speedUp);
  void SpeedUp(float time);
  void NormalSpeed();
  void MoveToFoward();
  void MoveToFowardLast();
  void CompleteMoveToFoward(float distance);
  void CompleteMoveToFowardDistance(float distance);
  /// Snaps one spacing ahead of `behind` and plays unless CORRUPTED; nothing for null.
  void MoveToFoward(MMMarble* behind);
  void MoveToBackward();
  void BouncingStart(float p);
  void BouncingEnd(float p);
  /// pos, or -1 without a track motion.
  float GetPositionPath() const;
  float GetPathPercent() const;
  bool IsBackComplete() const { return _isCompleteBack; }
  void PlayComeBack();
  /// The track point at fraction `f` of this marble's motion path (its place when the
  /// motion is gone: the first track point, or the marble's own place without points).
  engine::Vec3 PointAtFraction(float f) const;
  /// The track motion, or null.
  engine::PathTween* Motion() const { return _motion; }
  /// Whether the marble still waits on the track's first point for its start delay (a long
  /// chain's rear enters one marble after another); such a marble is not on the track yet.
  bool IsWaiting() const;

  // ---- other operations
  void Reset();
  /// Whether this switched-off marble may be handed out again as a new one: nothing was
  /// attached to it beyond the template's own children (an item's effect stays with it).
  bool CanBeReused() const;
  /// Puts back what a new copy of the marble template has and play changes (record, track,
  /// flags, the gift badge, tag, draw order, the sprite shown, the material's Start), so a
  /// marble from the controller's pool plays exactly like a new one. The object stays off.
  void PrepareForReuse();
  /// Set while the marble waits in the controller's pool (switched off, out of play), and the
  /// frame it left play in.
  bool _retired = false;
  std::uint64_t _retiredFrame = 0;
  void UILoad();
  void Fly(engine::Vec3 to, engine::Vec3 from, float Power);
  /// Where a shot fired from `from` toward `to` flies (far out along that line; straight along
  /// `up` when the two meet). Fly goes there, from the marble's place.
  static engine::Vec3 FlightTarget(engine::Vec3 to, engine::Vec3 from, engine::Vec3 up);
  void Explosive();
  void Release();
  void _RandomGift();
  void UpdateUI();
  /// `F` is the marble in front, touching this one.
  void OnCustomCollisionStay2D(MMMarble& F);
  /// Insertion animation of a sprite copy from `start` to `end`.
  void AnimationInsert(engine::Vec3 start, engine::Vec3 end, float duration);

  // ---- callbacks of the track motion
  void OnChangeWayPoint(int value);
  void OnMoveComplete();

  // ---- fields
  MMShaderMarble* _mmShader = nullptr;
  engine::SkeletonAnimation* Anim = nullptr;
  const engine::Template* MarbleSprite = nullptr;
  MMMablesController* controller = nullptr;
  float PathDistance = 0.0f;
  float MoveDistance = 0.0f;
  float pathLenght = 0.0f;
  /// The track followed, shared with every marble of the track.
  std::shared_ptr<const engine::PathTable> Paths;
  std::int32_t Index = -1;
  std::int32_t ListIndex = 0;
  MMMarble* Behind = nullptr;
  MMMarble* Foward = nullptr;
  engine::Transform* _transform = nullptr;
  float _speedMarble = 1.3f;
  engine::GameObject* _imaGiftMarble = nullptr;
  bool _isLightGift = false;
  bool isCanExplosive = false;
  bool isBound = false;
  bool isTail = false;
  bool isLose = false;
  bool isMove = false;
  bool isFly = false;
  /// Where the hit test last saw this marble in flight (where it was when it took off); the test
  /// sweeps from here to the marble's place each frame.
  engine::Vec3 flightTrace{0.0f};
  std::int32_t _waypoint = -1;
  std::int32_t _nextwaypoint = -1;
  engine::SpriteRenderer* _sprite = nullptr;

 private:
  float _Spacing() const;
  float _TrackDuration() const;
  /// Creates the track motion (killing an old one); `withCallbacks` adds the waypoint
  /// callback (the start of the roll).
  void _CreateMotion(float delay, bool withCallbacks);
  void _Snap(float t);
  void _SetTimeScale(float scale);
  /// What a finished ramp goes on with: _AfterSpeedUpRamp or _AfterForwardRamp. A value, not
  /// a member pointer, so the completion fits the callback's inline storage.
  enum class RampEnd : std::uint8_t { SpeedUp, Forward };
  /// Ramps the motion's time scale to `to` over `seconds`, then goes on as `end` says.
  void _RampTimeScale(float to, float seconds, RampEnd end);
  void _AnimSpeed(float speed);
  void _PlayAnim(bool reverse, float speed);
  void _ShowSprite(bool show);
  void _AfterForwardRamp();
  void _AfterSpeedUpRamp();
  engine::Sequence _ExplosionSequence();
  engine::Sequence _GiftTimer();

  engine::GameObject* _uibehind = nullptr;
  engine::GameObject* _uifoward = nullptr;
  /// What the template gave, kept at Awake for PrepareForReuse.
  struct FreshState {
    std::string tag;
    std::string sortingLayer;
    int sortingOrder = 0;
    float animTimeScale = 1.0f;
    bool giftBadgeActive = false;
    std::size_t children = 0;
  };
  FreshState _fresh;
  /// Tells the controller this marble left play (exploded or switched off).
  void _Retire();
  MARMarble _data;
  bool _isCompleteMove = false;
  bool _isCompleteBack = false;
  MARBLE_STATE _state = MARBLE_STATE::WAIT;
  engine::PathTween* _motion = nullptr;
};

}  // namespace ZOLT::MARBLE
