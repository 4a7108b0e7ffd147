#pragma once

#include <vector>

#include "engine/core/Object.h"

namespace engine {

class AnimatableColor;
class Component;
class GameObject;
struct AnimationClip;

/// The objects a clip's tracks drive under one animated root, found by child path.
/// Targets are held weakly: a destroyed target is skipped, not dereferenced.
class AnimationBinding final {
 public:
  /// Finds the target of each track of `clip` under `root` (the clip must outlive the
  /// binding's use). A missing target or colour component is logged the first time only.
  void Resolve(const AnimationClip& clip, GameObject& root);
  /// Writes `clip`'s values at `time` (seconds into the clip) to the resolved targets.
  void Apply(float time) const;
  const AnimationClip* clip() const { return clip_; }

 private:
  struct Target {
    WeakRef<GameObject> object;
    WeakRef<Component> colorOwner;
    AnimatableColor* color = nullptr;
  };
  const AnimationClip* clip_ = nullptr;
  std::vector<Target> targets_;
  bool reported_ = false;
};

}  // namespace engine
