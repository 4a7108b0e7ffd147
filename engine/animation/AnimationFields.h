#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <unordered_set>

#include "engine/core/Fields.h"

namespace engine::animation_fields {

/// Loads a plain struct with a `void Bind(Fields&)` member from a JSON object, with the same
/// rules as component fields: wrong types and unknown keys are errors. `ignore` lists keys
/// the caller reads itself.
template <typename T>
void Load(const nlohmann::json& j, T& value, BindContext& ctx, const char* expected,
          const std::unordered_set<std::string>& ignore = {}) {
  if (!j.is_object()) detail::ThrowType(expected, j);
  nlohmann::json doc = j;
  Fields fields(Fields::Mode::Load, doc, ctx);
  value.Bind(fields);
  const auto unknown = fields.UnboundKeys(ignore);
  if (!unknown.empty()) throw FieldError("unknown field '" + unknown.front() + "'");
}

/// The JSON object of a struct's bound fields.
template <typename T>
nlohmann::json Dump(const T& value, const BindContext& ctx) {
  nlohmann::json doc = nlohmann::json::object();
  // Dumping only reads the values; Bind takes them by reference for the loading side.
  Fields fields(Fields::Mode::Dump, doc, const_cast<BindContext&>(ctx));
  const_cast<T&>(value).Bind(fields);
  return doc;
}

}  // namespace engine::animation_fields
