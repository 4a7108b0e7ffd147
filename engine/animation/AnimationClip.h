#pragma once

#include <string>
#include <vector>

#include "engine/animation/AnimationEvent.h"
#include "engine/animation/AnimationFields.h"
#include "engine/animation/AnimationTrack.h"
#include "engine/core/Fields.h"

namespace engine {

/// Keyed property tracks over a stretch of time, with events; the data an Animator state
/// or a skeleton animation plays.
struct AnimationClip {
  std::string name;
  float length = -1.0f;  // seconds; negative: the time of the last key or event
  std::vector<AnimationTrack> tracks;
  std::vector<AnimationEvent> events;

  /// Seconds one pass takes.
  float duration() const;

  void Bind(Fields& f) {
    f("name", name);
    f("length", length);
    f("tracks", tracks);
    f("events", events);
  }
};

/// { "name": "open", "length": 0.3, "tracks": [...], "events": [...] }
template <>
struct FieldCodec<AnimationClip> {
  static void Load(const nlohmann::json& j, AnimationClip& v, BindContext& ctx) {
    animation_fields::Load(j, v, ctx, "a clip object");
    if (v.name.empty()) throw FieldError("a clip needs a 'name'");
  }
  static void Dump(const AnimationClip& v, const BindContext& ctx, nlohmann::json& out) {
    animation_fields::Dump(v, ctx, out);
  }
};

}  // namespace engine
