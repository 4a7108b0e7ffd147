#pragma once

#include <string_view>

#include "engine/render/DrawContext.h"
#include "engine/render/Material.h"

namespace engine {

/// The "Sprite/Effects" shader: a sprite drawn with light, fade and colour effects driven by
/// its material's float properties (all 0 = drawn plainly). Registered with MaterialEffects.
///
/// Every effect works in the sprite's own texture space, so it turns with the sprite, and
/// stays inside the sprite's shape (masks made once per image from its alpha, kept per device).
/// Floats:
///   "_ShineGlow"          strength of a light band swept across the sprite (0 = none)
///   "_ShineLocation"      where the band is: 0 just before one side, 1 just past the other
///   "_ShineRotate"        direction of the sweep in radians; pi sweeps left to right across
///                         an unturned sprite, and adding the sprite's own turn keeps the sweep
///                         going the same way on screen
///   "_InnerOutlineAlpha"  0..1, a lit rim just inside the sprite's edge
///   "_FadeAmount"         0..1, the sprite fades out (1 = gone)
///   "_GhostBlend"         0..1, pale, see-through and glowing
///   "_ColorSwapBlend"     0..1, the sprite's shading recoloured to "_ColorSwapColor"
/// Colours (optional): "_Color" (tint), "_ShineColor", "_InnerOutlineColor", "_GhostColor",
/// "_ColorSwapColor".
class SpriteEffects final {
 public:
  static constexpr std::string_view kShader = "Sprite/Effects";

  static constexpr std::string_view kShineGlow = "_ShineGlow";
  static constexpr std::string_view kShineLocation = "_ShineLocation";
  static constexpr std::string_view kShineRotate = "_ShineRotate";
  static constexpr std::string_view kInnerOutlineAlpha = "_InnerOutlineAlpha";
  static constexpr std::string_view kFadeAmount = "_FadeAmount";
  static constexpr std::string_view kGhostBlend = "_GhostBlend";
  static constexpr std::string_view kColorSwapBlend = "_ColorSwapBlend";

  SpriteEffects() = delete;

  /// Draws `ctx` for `material` (the registered effect).
  static void Draw(const Material& material, SpriteDrawContext& ctx);
  /// Number of mask textures held for a device (for tests).
  static std::size_t MaskCountFor(const RenderDevice& device);
};

}  // namespace engine
