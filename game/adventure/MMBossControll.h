#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class AudioClip;
class AudioSource;
class SkeletonAnimation;
class Transform;
}  // namespace engine

namespace ZOLT::MARBLE {

/// The boss of a boss level: it walks a loop of waypoints, rests, gets angry and dies as the
/// adventure controller decides from the score (the boss never reads the score itself), and
/// grumbles every few seconds while alive.
///
/// The controller calls `_Move`, `_Tho`, `_Angry` or `_Die` once per frame, so each of them
/// leaves an animation that is already playing (same name, same looping) alone. Once dead the
/// boss stays dead: the other three then do nothing, and `_Die` does not run twice.
///
/// Scene fields: "_tfPositionMove" (the waypoints, walked in order and round again),
/// "skeletonAnimation" (the body; when unset, the object's own), "_audio" (when unset, the
/// object's own AudioSource), "_bossIdle", "_bossDie", "_bossHit" (clips), "_indext",
/// "_speedBoss", "_move", "_isBossDie". Sounds play only while the stored "AUDIO" switch is on.
class MMBossControll final : public engine::Component {
 public:
  /// Seconds between two idle grumbles.
  static constexpr double kIdleSoundInterval = 4.0;
  /// Walking speed while angry, in units per second.
  static constexpr float kAngrySpeed = 3.0f;

  void Bind(engine::Fields& fields) override;
  void Awake() override;
  /// Stands on the first waypoint, walks ("chay", looping) and starts the idle grumble.
  void Start() override;
  /// While walking: one step of at most `_speedBoss` x the step time toward waypoint
  /// `_indext`; on reaching it the next one is aimed at (after the last, the first).
  void FixedUpdate() override;

  /// Walks: "chay", looping.
  void _Move();
  /// Rests on the spot: "tho", looping.
  void _Tho();
  /// Walks faster: speed 3, "tuc_gian", looping.
  void _Angry();
  /// Stops for good: the death clip once at volume 1, "die" once.
  void _Die();
  /// The hit clip once at volume 1.
  void _HitBoss();

  /// The idle grumble: the idle clip, then 4 s, for as long as the boss lives.
  engine::Sequence _IdleSound();

  std::vector<engine::Transform*> _tfPositionMove;
  engine::SkeletonAnimation* skeletonAnimation = nullptr;
  engine::AudioSource* _audio = nullptr;
  std::shared_ptr<engine::AudioClip> _bossIdle;
  std::shared_ptr<engine::AudioClip> _bossDie;
  std::shared_ptr<engine::AudioClip> _bossHit;
  std::int32_t _indext = 0;
  float _speedBoss = 2.0f;
  bool _move = true;
  bool _isBossDie = false;

 private:
  /// Switches the body to `name` unless it already plays it with the same looping.
  void _Play(std::string_view name, bool loop);
  /// Plays `clip` once on `_audio` when sounds are on.
  void _PlayClip(const std::shared_ptr<engine::AudioClip>& clip);

  bool _warnedWaypoint = false;
};

}  // namespace ZOLT::MARBLE
