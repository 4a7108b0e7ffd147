#pragma once

#include <string>
#include <vector>

#include "engine/animation/AnimationFields.h"
#include "engine/core/Fields.h"

namespace engine {

/// Holds when the named bool parameter has `value`.
struct AnimatorCondition {
  std::string parameter;
  bool value = true;

  void Bind(Fields& f) {
    f("parameter", parameter);
    f("value", value);
  }
};

/// A move from one state (or from any, "Any") to another, taken at once when every
/// condition holds and, with an exit time, once the state's normalized time reaches it.
/// A transition needs a condition or an exit time.
struct AnimatorTransition {
  static constexpr const char* kAnyState = "Any";

  std::string from = kAnyState;
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;  // fraction of the state's clip (1 = end of the first pass)

  void Bind(Fields& f) {
    f("from", from);
    f("to", to);
    f("conditions", conditions);
    f("hasExitTime", hasExitTime);
    f("exitTime", exitTime);
  }
};

/// { "parameter": "Close", "value": true }
template <>
struct FieldCodec<AnimatorCondition> {
  static void Load(const nlohmann::json& j, AnimatorCondition& v, BindContext& ctx) {
    animation_fields::Load(j, v, ctx, "a condition object {parameter, value}");
    if (v.parameter.empty()) throw FieldError("a condition needs a 'parameter'");
  }
  static void Dump(const AnimatorCondition& v, const BindContext& ctx, nlohmann::json& out) {
    animation_fields::Dump(v, ctx, out);
  }
};

/// { "from": "Idle", "to": "Close", "conditions": [...], "hasExitTime": false, "exitTime": 1 }
template <>
struct FieldCodec<AnimatorTransition> {
  static void Load(const nlohmann::json& j, AnimatorTransition& v, BindContext& ctx) {
    animation_fields::Load(j, v, ctx, "a transition object");
    if (v.to.empty()) throw FieldError("a transition needs a 'to' state");
    if (v.conditions.empty() && !v.hasExitTime) {
      throw FieldError("a transition to '" + v.to + "' needs a condition or an exit time");
    }
  }
  static void Dump(const AnimatorTransition& v, const BindContext& ctx, nlohmann::json& out) {
    animation_fields::Dump(v, ctx, out);
  }
};

}  // namespace engine
