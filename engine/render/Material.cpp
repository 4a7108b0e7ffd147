/*
 * Stores named float and colour properties and converts a material to and from JSON. The maps
 * compare transparently, so a lookup by string_view builds no string. Load and Dump mirror each
 * other: what Dump leaves out, Load fills with defaults.
 */
#include "engine/render/Material.h"

#include <nlohmann/json.hpp>

namespace engine {

void Material::SetFloat(std::string_view name, float value) {
  // Looking up first means a std::string is built only when the name is new.
  auto it = floats_.find(name);
  if (it == floats_.end()) {
    floats_.emplace(std::string(name), value);
  } else {
    it->second = value;
  }
}

float Material::GetFloat(std::string_view name, float fallback) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? fallback : it->second;
}

bool Material::HasFloat(std::string_view name) const {
  return floats_.find(name) != floats_.end();
}

void Material::SetColor(std::string_view name, Color value) {
  auto it = colors_.find(name);
  if (it == colors_.end()) {
    colors_.emplace(std::string(name), value);
  } else {
    it->second = value;
  }
}

Color Material::GetColor(std::string_view name, Color fallback) const {
  auto it = colors_.find(name);
  return it == colors_.end() ? fallback : it->second;
}

bool Material::HasColor(std::string_view name) const {
  return colors_.find(name) != colors_.end();
}

void FieldCodec<Material>::Load(const nlohmann::json& j, Material& v, BindContext& ctx) {
  if (j.is_string()) {
    // The short form replaces the whole material, so floats and colours that v had before are
    // dropped.
    v = Material(j.get<std::string>());
    return;
  }
  if (!j.is_object()) detail::ThrowType("a shader name or {\"shader\", \"floats\", \"colors\"}", j);
  // Built aside and moved into v at the end, so a throw on the way leaves v as it was. Without a
  // "shader" key the result gets kDefaultShader, not the shader v had.
  Material m;
  if (auto it = j.find("shader"); it != j.end()) {
    if (!it->is_string()) detail::ThrowType("a shader name", *it);
    m.SetShader(it->get<std::string>());
  }
  if (auto it = j.find("floats"); it != j.end()) {
    if (!it->is_object()) detail::ThrowType("an object of numbers", *it);
    for (const auto& [name, value] : it->items()) {
      if (!value.is_number()) throw FieldError("float '" + name + "' is not a number");
      m.SetFloat(name, value.get<float>());
    }
  }
  if (auto it = j.find("colors"); it != j.end()) {
    if (!it->is_object()) detail::ThrowType("an object of colours", *it);
    for (const auto& [name, value] : it->items()) {
      Color c;
      try {
        FieldCodec<Color>::Load(value, c, ctx);
      } catch (const FieldError& e) {
        // Thrown again with the property's name in front, so the message tells which colour is
        // wrong.
        throw FieldError("colour '" + name + "': " + e.what());
      }
      m.SetColor(name, c);
    }
  }
  // A misspelt key such as "float" raises an error here instead of being silently ignored.
  for (const auto& [key, value] : j.items()) {
    if (key != "shader" && key != "floats" && key != "colors") {
      throw FieldError("unknown material key '" + key + "'");
    }
  }
  v = std::move(m);
}

void FieldCodec<Material>::Dump(const Material& v, const BindContext& ctx, nlohmann::json& out) {
  // Without properties the bare name is enough: a plain "Additive" material is written as
  // "Additive".
  if (v.floats().empty() && v.colors().empty()) {
    out = v.shader();
    return;
  }
  nlohmann::json j{{"shader", v.shader()}};
  if (!v.floats().empty()) {
    nlohmann::json f = nlohmann::json::object();
    for (const auto& [name, value] : v.floats()) f[name] = value;
    j["floats"] = std::move(f);
  }
  if (!v.colors().empty()) {
    nlohmann::json c = nlohmann::json::object();
    // c[name] adds a null entry that the colour codec then fills in place.
    for (const auto& [name, value] : v.colors()) FieldCodec<Color>::Dump(value, ctx, c[name]);
    j["colors"] = std::move(c);
  }
  out = std::move(j);
}

}  // namespace engine
