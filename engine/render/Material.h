#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace engine {

/// How a renderer draws: a shader name, which picks the drawing effect registered under it
/// (MaterialEffects), and named float and colour properties that the effect reads.
/// Renderers own their material by value, so changing one renderer's material changes no other.
class Material final {
 public:
  static constexpr std::string_view kDefaultShader = "Default";

  Material() = default;
  explicit Material(std::string shader) : shader_(std::move(shader)) {}

  const std::string& shader() const { return shader_; }
  void SetShader(std::string shader) { shader_ = std::move(shader); }

  void SetFloat(std::string_view name, float value);
  /// The property's value, or `fallback` when it was never set.
  float GetFloat(std::string_view name, float fallback = 0.0f) const;
  bool HasFloat(std::string_view name) const;
  void SetColor(std::string_view name, Color value);
  Color GetColor(std::string_view name, Color fallback = Color::White()) const;
  bool HasColor(std::string_view name) const;

  const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
  const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }

 private:
  std::string shader_{kDefaultShader};
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, Color, std::less<>> colors_;
};

/// In files a material is a shader name ("Marble/Shine") or
/// {"shader": "Marble/Shine", "floats": {"_Shine": 0.5}, "colors": {"_Tint": "#ffcc00"}}.
template <>
struct FieldCodec<Material> {
  static void Load(const nlohmann::json& j, Material& v, BindContext& ctx);
  static void Dump(const Material& v, const BindContext& ctx, nlohmann::json& out);
};

}  // namespace engine
