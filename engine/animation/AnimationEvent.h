#pragma once

#include <string>

#include "engine/animation/AnimationFields.h"
#include "engine/core/Fields.h"

namespace engine {

/// A named moment of a clip: passing it calls the handlers registered under `name`.
struct AnimationEvent {
  float time = 0.0f;
  std::string name;

  void Bind(Fields& f) {
    f("time", time);
    f("name", name);
  }
};

/// { "time": 0.5, "name": "OnClosed" }
template <>
struct FieldCodec<AnimationEvent> {
  static void Load(const nlohmann::json& j, AnimationEvent& v, BindContext& ctx) {
    animation_fields::Load(j, v, ctx, "an event object {time, name}");
    if (v.name.empty()) throw FieldError("an event needs a 'name'");
    if (v.time < 0.0f) throw FieldError("an event time must not be negative");
  }
  static void Dump(const AnimationEvent& v, const BindContext& ctx, nlohmann::json& out) {
    animation_fields::Dump(v, ctx, out);
  }
};

}  // namespace engine
