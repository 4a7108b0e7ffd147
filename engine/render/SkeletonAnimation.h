#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationBinding.h"
#include "engine/core/Component.h"
#include "engine/render/SkeletonAnimationData.h"

namespace engine {

class SpriteRenderer;

/// Named animations of one character, played one at a time with a queue: frame sequences
/// shown on the object's SpriteRenderer and keyed motion of child parts.
///
///   { "type": "SkeletonAnimation", "animation": "idle", "loop": true, "timeScale": 1,
///     "animations": [ { "name": "idle", "frames": [...], "fps": 8 }, { "name": "eat", ... } ] }
///
/// Time is the scaled clock times `timeScale`. When enabled, the `animation` field's
/// animation (if any) starts from its beginning.
class SkeletonAnimation final : public Component {
 public:
  using CompleteHandler = std::function<void(const std::string& animation)>;

  void Bind(Fields& fields) override;
  void OnEnable() override;
  void Update() override;

  /// Replaces the animations (for code-built characters); what plays stops.
  void SetAnimations(std::vector<SkeletonAnimationData> animations);
  const std::vector<SkeletonAnimationData>& animations() const { return animations_; }
  const SkeletonAnimationData* FindAnimation(std::string_view name) const;

  /// Plays `name` from its start now, dropping anything queued; false (and a log line) for
  /// an unknown name, leaving what plays alone.
  bool SetAnimation(std::string_view name, bool loop);
  /// Queues `name` after the current one: it starts `delay` seconds after the current one
  /// started, or with `delay` <= 0 when the current one's pass ends (plus `delay`). With
  /// nothing playing it starts now. False for an unknown name.
  bool AddAnimation(std::string_view name, bool loop, float delay = 0.0f);
  /// Stops playing; the pose stays as it is.
  void ClearTrack();

  /// The playing animation's name; "" when none.
  const std::string& currentAnimation() const;
  bool loop() const { return loop_; }
  /// Seconds since the current animation started (scaled by timeScale).
  double trackTime() const { return time_; }
  float timeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
  /// Index of the frame shown now in the current animation's sequence; -1 without frames.
  int frameIndex() const { return frameIndex_; }

  /// Called with the animation's name each time one finishes a pass (every loop of a
  /// looping one, once for one that plays once). Handlers may start other animations.
  void OnComplete(CompleteHandler handler);

 private:
  struct Queued {
    int animation = -1;
    bool loop = false;
    float delay = 0.0f;
  };
  int Index(std::string_view name) const;
  void Begin(int animation, bool loop, double time);
  void Apply();
  bool Complete(const std::string& name, std::uint32_t epoch);

  std::vector<SkeletonAnimationData> animations_;
  std::string startAnimation_;
  bool startLoop_ = true;
  float timeScale_ = 1.0f;

  int current_ = -1;
  bool loop_ = false;
  double time_ = 0.0;
  int frameIndex_ = -1;
  std::deque<Queued> queue_;
  std::uint32_t epoch_ = 0;
  AnimationBinding binding_;
  WeakRef<SpriteRenderer> renderer_;
  std::vector<CompleteHandler> onComplete_;
};

}  // namespace engine
