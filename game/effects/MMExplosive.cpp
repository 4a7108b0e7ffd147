/*
 * Writes one tint into the start colour of the particle systems on the object's direct children.
 * The tint comes from a fixed lookup that keeps no state, and the children are walked by index
 * because the place among them decides which system becomes the faint glow.
 */
#include "game/effects/MMExplosive.h"

#include <cstddef>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

namespace ZOLT::MARBLE {

engine::Color MMExplosive::ColorOf(MARMarbleColor iColor) {
  switch (iColor) {
    case MARMarbleColor::Red:
      return {1.0f, 0.18039216f, 0.050980393f, 1.0f};
    case MARMarbleColor::Orange:
      return {1.0f, 0.72156864f, 0.0f, 1.0f};
    case MARMarbleColor::Yellow:
      return {1.0f, 1.0f, 0.19607843f, 1.0f};
    case MARMarbleColor::Green:
      return {0.30980393f, 1.0f, 0.06666667f, 1.0f};
    case MARMarbleColor::Blue:
      return {0.23529412f, 0.6784314f, 1.0f, 1.0f};
    case MARMarbleColor::Indigo:
      return {0.20392157f, 0.22745098f, 0.28627452f, 1.0f};
    case MARMarbleColor::Violet:
      return {1.0f, 0.17254902f, 1.0f, 1.0f};
    default:
      return engine::Color::White();
  }
}

void MMExplosive::SetColor(MARMarbleColor iColor) {
  const engine::Color tint = ColorOf(iColor);
  const auto& children = transform().children();
  for (std::size_t i = 0; i < children.size() && i < static_cast<std::size_t>(kSystemCount); ++i) {
    engine::ParticleSystem* system =
        children[i]->gameObject().GetComponent<engine::ParticleSystem>();
    if (system == nullptr) continue;
    system->startColor = tint;
    // Has to come after the tint is assigned, which overwrites the alpha as well. The index counts
    // children, not systems found, so a first child without a system doesn't shift the glow.
    if (i == 1) system->startColor.a = kGlowAlpha;
  }
}

}  // namespace ZOLT::MARBLE
