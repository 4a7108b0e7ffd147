#pragma once

#include <string>

#include "engine/animation/AnimationFields.h"
#include "engine/core/Fields.h"

namespace engine {

/// One state of an Animator: plays a clip (by name; "" plays nothing), once or looping.
struct AnimatorState {
  std::string name;
  std::string clip;
  bool loop = true;
  float speed = 1.0f;  // multiplies the animator's speed in this state

  void Bind(Fields& f) {
    f("name", name);
    f("clip", clip);
    f("loop", loop);
    f("speed", speed);
  }
};

/// { "name": "Open", "clip": "open", "loop": false, "speed": 1 }
template <>
struct FieldCodec<AnimatorState> {
  static void Load(const nlohmann::json& j, AnimatorState& v, BindContext& ctx) {
    animation_fields::Load(j, v, ctx, "a state object");
    if (v.name.empty()) throw FieldError("a state needs a 'name'");
  }
  static void Dump(const AnimatorState& v, const BindContext& ctx, nlohmann::json& out) {
    animation_fields::Dump(v, ctx, out);
  }
};

}  // namespace engine
