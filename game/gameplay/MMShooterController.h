#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/data/MARMarbleColor.h"

namespace engine {
class Camera;
class GameObject;
class Template;
class Transform;
class TextMesh;
}  // namespace engine

namespace ZOLT::MARBLE {

class MMBtnItem;
class MMMablesController;
class MMMarble;
class MMShoterControllShader;
class MMShooterAnimControl;

enum class SHOOTER_STATE : std::int32_t {
  READY = 0,   // a shot may be fired
  RELOAD = 1,  // a shot is under way
  DELAY = 2,   // declared, never entered
};

/// The shooter on its table: turns to the pointer, holds the loaded and the next marble,
/// fires on the release of a touch that began outside the UI, and refills itself.
///
/// Scene fields: "_tfInstanceSmokeLeft", "_tfInstanceSmokeRight", "_arrow",
/// "_controllShader", "_timesShotDestroy", "BeforePos", "AfterPos", "_effectDestroy",
/// "_effectBoom".
///
/// The character (an MMShooterAnimControl among the children) blows out each shot, juggles
/// the marbles on a change, chews between shots, yawns when left alone for `kIdleSeconds`,
/// and comes to rest at the end of a game.
class MMShooterController final : public engine::Component {
 public:
  /// Speed of a fired marble, units per second.
  static constexpr float kPower = 33.0f;
  /// Shots closer together than this count as rapid fire.
  static constexpr float kRapidFireSeconds = 1.5f;
  /// After a shot or a change the character settles to chewing this much later...
  static constexpr float kSettleSeconds = 0.6f;
  /// ...and yawns when nothing has happened for this long.
  static constexpr float kIdleSeconds = 5.0f;

  /// Depth of the play field a touch is mapped to when the shooter aims or fires.
  static constexpr float kFieldDepth = 90.0f;

  void Bind(engine::Fields& fields) override;
  void Awake() override;
  void OnDisable() override;
  void Update() override;

  MMMarble* FlyingMarble() const { return _flyingMarble; }
  void FlyingMarble(MMMarble* value) { _flyingMarble = value; }
  MMMarble* _BallBefore() const { return _ballBefore; }
  /// Local scale 0.44 (divided per axis by the shooter's scale), turned 90° about the view
  /// axis; null only clears.
  void _BallBefore(MMMarble* value);
  MMMarble* _BallAfter() const { return _ballAfter; }
  /// As _BallBefore with 0.34.
  void _BallAfter(MMMarble* value);

  void StartGame();
  void Shooting(engine::Vec3 pos);
  void ContinueBall();
  void ContinuelItem();
  void CheckNewMarblesAgain();
  void ChangeDone();
  /// The player's request to change the loaded marble; blocks firing for one frame.
  void Click();
  void ChangeMarbles();
  void _ChangeItem();
  void _ChangeMarbleItemAtBefore();
  void ResetFlyingMarble() { _flyingMarble = nullptr; }
  void EndGame();
  void SpawnMarble();
  void CompleteMoveMarble();
  /// Tells the shooter its controller and subscribes EndGame to its end of the game.
  void SetController(MMMablesController* value);

  engine::Transform* _tfInstanceSmokeLeft = nullptr;
  engine::Transform* _tfInstanceSmokeRight = nullptr;
  engine::GameObject* _arrow = nullptr;
  MMShoterControllShader* _controllShader = nullptr;
  MMBtnItem* _Item = nullptr;
  MMMablesController* controller = nullptr;
  std::int32_t _timesShotConsecutive = 0;
  float _timeBeforeShot = 0.0f;
  const engine::Template* _timesShotDestroy = nullptr;
  engine::GameObject* _txtTimeShot = nullptr;
  bool _isEndGame = false;
  engine::Transform* BeforePos = nullptr;
  engine::Transform* AfterPos = nullptr;
  SHOOTER_STATE State = SHOOTER_STATE::READY;
  MMMarble* _ballChange1 = nullptr;
  const engine::Template* _effectDestroy = nullptr;
  const engine::Template* _effectBoom = nullptr;
  bool isCanShot = false;
  bool isCanChange = false;
  bool validInput = false;
  bool isStart = false;
  engine::Camera* _camera = nullptr;
  MMShooterAnimControl* _animControl = nullptr;

 private:
  /// Subscribes again to the controller's end of the game after a disable.
  void OnEnable() override;
  void _Subscribe();
  void _Unsubscribe();
  /// Kills the marble's tweens and releases it (deactivated, never destroyed).
  void _Discard(MMMarble* marble);
  /// A copy of `effect` attached to `marble`; nothing without a template.
  void _AttachEffect(MMMarble& marble, const engine::Template* effect);
  /// Moves the loaded marble to BeforePos, ending with CompleteMoveMarble.
  void _MoveBeforeIntoPlace();
  void _ShowSmoke(engine::Vec3 place);
  /// The character's act for a shot or a change; it settles and idles from there.
  void _CharacterActs(bool shot);
  void _UpdateCharacter();
  engine::Sequence _SpawnAfterDelay();
  engine::Sequence _UnblockShotNextFrame();
  /// A Destroy run is under way: its first marble has been loaded and the run not ended. A
  /// Destroy pressed but not loaded yet does not count, so a refill due meanwhile is an
  /// ordinary one and the run keeps all its shots.
  bool _DestroyRunLoaded() const;
  void _InstanTimesDestroy();
  void _SetCounterText(int value);
  /// A new marble of the shooter at `at` (generated colour, or `color`), sorting order 180.
  MMMarble* _NewMarble(engine::Transform* at, MARMarbleColor color = MARMarbleColor::Unknown);

  MMMarble* _flyingMarble = nullptr;
  MMMarble* _ballBefore = nullptr;
  MMMarble* _ballAfter = nullptr;
  bool _destroyRunLoaded = false;
  enum class Mood { Resting, Acting, Chewing, Yawning };
  Mood _mood = Mood::Resting;
  double _lastAct = 0.0;  // scaled clock seconds of the last shot, change or start
  int _endGameHandler = 0;
  /// The controller EndGame is subscribed to (reads null once it is gone).
  engine::WeakRef<MMMablesController> _subscribedTo;
};

}  // namespace ZOLT::MARBLE
