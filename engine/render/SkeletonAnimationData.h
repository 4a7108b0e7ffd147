#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimationFields.h"
#include "engine/core/Fields.h"
#include "engine/render/Sprite.h"

namespace engine {

/// One named animation of a SkeletonAnimation: a frame sequence for the object's
/// SpriteRenderer, keyed motion of child parts (bones), or both.
///
///   { "name": "eat", "frames": ["frog_eat_0", "frog_eat_1"], "fps": 12,
///     "tracks": [ { "path": "Jaw", "property": "rotation", "keys": [[0, 0], [0.1, -20]] } ],
///     "length": 0.5 }
struct SkeletonAnimationData {
  std::string name;
  std::vector<std::shared_ptr<Sprite>> frames;
  float fps = 12.0f;
  AnimationClip motion;  // tracks on child parts, and an optional fixed length

  /// Seconds of one pass: the motion's fixed length when set, else the longer of the frames
  /// (count / fps) and the motion's keys.
  float duration() const;

  void Bind(Fields& f) {
    f("name", name);
    f("frames", frames);
    f("fps", fps);
    f("tracks", motion.tracks);
    f("length", motion.length);
  }
};

template <>
struct FieldCodec<SkeletonAnimationData> {
  static void Load(const nlohmann::json& j, SkeletonAnimationData& v, BindContext& ctx) {
    animation_fields::Load(j, v, ctx, "an animation object");
    if (v.name.empty()) throw FieldError("an animation needs a 'name'");
    if (!(v.fps > 0.0f)) throw FieldError("animation '" + v.name + "': fps must be positive");
    v.motion.name = v.name;
  }
  static void Dump(const SkeletonAnimationData& v, const BindContext& ctx, nlohmann::json& out) {
    animation_fields::Dump(v, ctx, out);
  }
};

}  // namespace engine
