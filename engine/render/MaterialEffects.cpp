/*
 * Maps shader names to drawing functions and runs the one a material names. The registry is built
 * with its built-in effects on first use, so it is ready whichever code asks first. Apply looks
 * the effect up through Find, and the effect then changes or draws the vertices held by the
 * context.
 */
#include "engine/render/MaterialEffects.h"

#include <map>
#include <set>

#include "engine/core/Log.h"
#include "engine/render/SpriteEffects.h"

namespace engine {

namespace {

Color Mul(const Color& a, const Color& b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

void DrawPlain(const Material& m, SpriteDrawContext& ctx, BlendMode blend) {
  // Tint multiplies the vertices in place, so the context stays tinted after the draw.
  if (m.HasColor("_Color")) ctx.Tint(m.GetColor("_Color"));
  ctx.blend = blend;
  ctx.DrawBase();
}

struct Registry {
  std::map<std::string, MaterialEffect, std::less<>> effects;
  std::set<std::string, std::less<>> warned;
  Registry() {
    effects.emplace(
        std::string(Material::kDefaultShader),
        [](const Material& m, SpriteDrawContext& ctx) { DrawPlain(m, ctx, ctx.blend); });
    effects.emplace("Additive", [](const Material& m, SpriteDrawContext& ctx) {
      DrawPlain(m, ctx, BlendMode::Additive);
    });
    effects.emplace(std::string(SpriteEffects::kShader), &SpriteEffects::Draw);
  }
};

Registry& registry() {
  static Registry r;
  return r;
}

}  // namespace

void SpriteDrawContext::Tint(Color tint) {
  for (DrawVertex& v : vertices) v.color = Mul(v.color, tint);
}

void SpriteDrawContext::DrawTinted(Color tint, BlendMode blendMode) const {
  static std::vector<DrawVertex> tinted;  // main thread only; kept to spare allocations
  // Works on a copy, so an effect can draw several times from the same colours: two calls at 0.5
  // on white both draw 0.5, where two calls of Tint would leave 0.25.
  tinted.assign(vertices.begin(), vertices.end());
  for (DrawVertex& v : tinted) v.color = Mul(v.color, tint);
  draw.device().DrawGeometry(texture, tinted, indices, blendMode);
}

void MaterialEffects::Register(std::string shader, MaterialEffect effect) {
  // Assignment replaces an effect already registered under the name, built-in ones included.
  registry().effects[std::move(shader)] = std::move(effect);
}

void MaterialEffects::Unregister(std::string_view shader) {
  // Default must stay registered, because Apply falls back to it and calls it without a null
  // check.
  if (shader == Material::kDefaultShader) return;
  auto& e = registry().effects;
  if (auto it = e.find(shader); it != e.end()) e.erase(it);
}

const MaterialEffect* MaterialEffects::Find(std::string_view shader) {
  auto& e = registry().effects;
  auto it = e.find(shader);
  // Map nodes do not move, so the pointer survives other registrations and ends when this name is
  // unregistered.
  return it == e.end() ? nullptr : &it->second;
}

void MaterialEffects::Apply(const Material& material, SpriteDrawContext& ctx) {
  const MaterialEffect* effect = Find(material.shader());
  if (!effect) {
    // insert reports true only the first time a name goes in, which limits the warning to one per
    // name.
    if (registry().warned.insert(material.shader()).second) {
      log::Warn("[MaterialEffects] no effect for shader '{}', drawing as Default",
                material.shader());
    }
    effect = Find(Material::kDefaultShader);
  }
  (*effect)(material, ctx);
}

}  // namespace engine
