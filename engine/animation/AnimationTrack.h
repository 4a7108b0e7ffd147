#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace engine {

class AnimatableColor;
class GameObject;

/// What a track drives on its target object.
enum class AnimationProperty : std::uint8_t {
  Position,   // local x and y, keys [t, [x, y]]; z is kept
  PositionX,  // keys [t, x]
  PositionY,
  Scale,  // keys [t, s] (uniform: x, y and z) or [t, [x, y]] (z kept)
  ScaleX,
  ScaleY,
  RotationZ,  // degrees about the view axis, keys [t, degrees]
  Color,      // the target's AnimatableColor, keys [t, "#RRGGBB(AA)" | [r, g, b, a]]
  Alpha,      // only the alpha of the target's AnimatableColor, keys [t, a]
  Active      // the target's active flag, keys [t, bool]; stepped, never blended
};

/// The name content uses ("position", "position.x", "scale", "rotation", "color", "alpha",
/// "active", ...).
std::string_view ToString(AnimationProperty property);
std::optional<AnimationProperty> AnimationPropertyFromString(std::string_view name);

struct AnimationKey {
  float time = 0.0f;
  Vec4 value{0.0f};  // x (and y) for numbers and pairs, rgba for colours, 0/1 for flags
};

/// The keys of one property of one object under the animated root.
struct AnimationTrack {
  std::string path;  // child path from the animated object, "Panel/Title"; "" = the object
  AnimationProperty property = AnimationProperty::PositionX;
  bool uniformScale = true;        // Scale only: keys are single numbers
  std::string component;           // Color/Alpha: class name of the coloured component; "" = first
  std::vector<AnimationKey> keys;  // in time order

  /// Value at `time`: linear between keys and held outside them; Active steps to the last
  /// key at or before `time` (the first key before it).
  Vec4 Sample(float time) const;
  float endTime() const { return keys.empty() ? 0.0f : keys.back().time; }
  /// Writes the value at `time` to `target` (and `color`, for colour tracks; null skips).
  /// Values equal to the current ones are not written, so a frozen pose costs no change.
  void Apply(GameObject& target, AnimatableColor* color, float time) const;
  bool drivesColor() const {
    return property == AnimationProperty::Color || property == AnimationProperty::Alpha;
  }
};

/// { "path": "Panel/Title", "property": "scale", "component": "Image", "keys": [[0, 1], [0.2, 1.1]]
/// }
template <>
struct FieldCodec<AnimationTrack> {
  static void Load(const nlohmann::json& j, AnimationTrack& v, BindContext& ctx);
  static void Dump(const AnimationTrack& v, const BindContext& ctx, nlohmann::json& out);
};

}  // namespace engine
