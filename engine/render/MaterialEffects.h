#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/render/DrawContext.h"
#include "engine/render/Material.h"

namespace engine {

/// Draws a renderer's geometry for a material: called instead of the plain draw.
using MaterialEffect = std::function<void(const Material&, SpriteDrawContext&)>;

/// Drawing effects by shader name. Built in: "Default" (draws plainly, tinted by the colour
/// property "_Color" when set), "Additive" (the same, added onto what is below) and
/// "Sprite/Effects" (shine, inner outline, fade, ghost and colour swap: SpriteEffects). A game
/// registers its own (extra quads, tints, fades from float properties); a material naming
/// an unregistered shader draws as "Default" (logged once per name).
class MaterialEffects final {
 public:
  static void Register(std::string shader, MaterialEffect effect);
  static void Unregister(std::string_view shader);
  /// The effect for a shader name, or null when none is registered.
  static const MaterialEffect* Find(std::string_view shader);
  /// Runs the material's effect on `ctx` (the fallback rule above applies).
  static void Apply(const Material& material, SpriteDrawContext& ctx);
};

}  // namespace engine
