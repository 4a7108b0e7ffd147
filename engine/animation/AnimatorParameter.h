#pragma once

#include <string>

#include "engine/animation/AnimationFields.h"
#include "engine/core/Fields.h"

namespace engine {

/// A bool parameter of an Animator with its value at (re)start.
struct AnimatorParameter {
  std::string name;
  bool value = false;

  void Bind(Fields& f) {
    f("name", name);
    f("value", value);
  }
};

/// { "name": "Close", "value": false }
template <>
struct FieldCodec<AnimatorParameter> {
  static void Load(const nlohmann::json& j, AnimatorParameter& v, BindContext& ctx) {
    animation_fields::Load(j, v, ctx, "a parameter object {name, value}");
    if (v.name.empty()) throw FieldError("a parameter needs a 'name'");
  }
  static void Dump(const AnimatorParameter& v, const BindContext& ctx, nlohmann::json& out) {
    animation_fields::Dump(v, ctx, out);
  }
};

}  // namespace engine
