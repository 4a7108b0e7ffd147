/*
 * Moves a boss along a loop of waypoints and plays its animations and sounds. The state methods
 * only set `_move`, `_speedBoss` and the animation; FixedUpdate does the walking from those
 * values. `_isBossDie` is the shared end switch: it blocks the state methods and lets the idle
 * sound loop run out.
 */
#include "game/adventure/MMBossControll.h"

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/SkeletonAnimation.h"
#include "game/data/MMDataManager.h"

namespace ZOLT::MARBLE {

namespace {

/// Two points closer than this (squared) stand on the same spot.
constexpr float kSameSpotSquared = 1e-10f;

// Returns `to` itself once the step covers the distance, so the walk never overshoots. From 0 to
// 10 with a step of 0.04 the result is 0.04; from 9.99 it is exactly 10. The zero test keeps the
// division below from being 0 / 0 if the step is negative.
engine::Vec3 MoveTowards(engine::Vec3 from, engine::Vec3 to, float maxStep) {
  const engine::Vec3 d = to - from;
  const float length = glm::length(d);
  if (length <= maxStep || length == 0.0f) return to;
  return from + d / length * maxStep;
}

bool SameSpot(engine::Vec3 a, engine::Vec3 b) {
  const engine::Vec3 d = a - b;
  return glm::dot(d, d) < kSameSpotSquared;
}

}  // namespace

void MMBossControll::Bind(engine::Fields& f) {
  f("_tfPositionMove", _tfPositionMove);
  f("skeletonAnimation", skeletonAnimation);
  f("_audio", _audio);
  f("_bossIdle", _bossIdle);
  f("_bossDie", _bossDie);
  f("_bossHit", _bossHit);
  f("_indext", _indext);
  f("_speedBoss", _speedBoss);
  f("_move", _move);
  f("_isBossDie", _isBossDie);
}

void MMBossControll::Awake() {
  if (skeletonAnimation == nullptr) skeletonAnimation = GetComponent<engine::SkeletonAnimation>();
  if (_audio == nullptr) _audio = GetComponent<engine::AudioSource>();
}

void MMBossControll::Start() {
  if (!_tfPositionMove.empty() && _tfPositionMove.front() != nullptr) {
    transform().SetPosition(_tfPositionMove.front()->position());
  }
  _Play("chay", true);
  StartSequence(_IdleSound());
}

void MMBossControll::FixedUpdate() {
  if (!_move || _tfPositionMove.empty()) return;
  // Wraps the walk and also repairs a bad scene value: with 3 waypoints, reaching the last sets
  // `_indext` to 3 and the next step turns it into 0.
  if (_indext < 0 || static_cast<std::size_t>(_indext) >= _tfPositionMove.size()) _indext = 0;
  const engine::Transform* waypoint = _tfPositionMove[static_cast<std::size_t>(_indext)];
  if (waypoint == nullptr) {
    // The flag limits this to one warning per boss, as the index does not advance and each later
    // step would land here again.
    if (!_warnedWaypoint) {
      engine::log::Warn("[MMBossControll] - [FixedUpdate] - waypoint {} of {} is not set", _indext,
                        gameObject().name());
      _warnedWaypoint = true;
    }
    return;
  }
  const engine::Vec3 target = waypoint->position();
  const float step = _speedBoss * static_cast<float>(engine().clock().deltaTime());
  transform().SetPosition(MoveTowards(transform().position(), target, step));
  if (SameSpot(transform().position(), target)) ++_indext;
}

void MMBossControll::_Move() {
  if (_isBossDie) return;
  _Play("chay", true);
  _move = true;
}

void MMBossControll::_Tho() {
  if (_isBossDie) return;
  _move = false;
  _Play("tho", true);
}

// The raised speed stays in `_speedBoss`; _Move does not lower it.
void MMBossControll::_Angry() {
  if (_isBossDie) return;
  _speedBoss = kAngrySpeed;
  _Play("tuc_gian", true);
  _move = true;
}

void MMBossControll::_Die() {
  if (_isBossDie) return;
  // Set first, so further calls return at the top and the death clip plays once.
  _isBossDie = true;
  _PlayClip(_bossDie);
  _move = false;
  _Play("die", false);
}

void MMBossControll::_HitBoss() {
  _PlayClip(_bossHit);
}

engine::Sequence MMBossControll::_IdleSound() {
  // Death is noticed only when the current wait ends, up to 4 s later, but no further grumble is
  // played.
  while (!_isBossDie) {
    _PlayClip(_bossIdle);
    co_await engine::Wait(kIdleSoundInterval);
  }
}

void MMBossControll::_Play(std::string_view name, bool loop) {
  if (skeletonAnimation == nullptr) return;
  if (skeletonAnimation->currentAnimation() == name && skeletonAnimation->loop() == loop) return;
  skeletonAnimation->SetAnimation(name, loop);
}

void MMBossControll::_PlayClip(const std::shared_ptr<engine::AudioClip>& clip) {
  if (_audio == nullptr || clip == nullptr) return;
  // Read for each clip, so a changed setting counts from the next sound on.
  if (!MMDataManager::Instance().getAudio()) return;
  _audio->PlayOneShot(clip, 1.0f);
}

}  // namespace ZOLT::MARBLE
