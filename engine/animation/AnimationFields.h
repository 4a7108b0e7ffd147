#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <unordered_set>

#include "engine/core/Fields.h"

namespace engine::animation_fields {

using BindFn = void (*)(Fields&, void*);

/// The untyped halves of Load and Dump below (AnimationFields.cpp).
void LoadObject(const nlohmann::json& j, void* value, BindFn bind, BindContext& ctx,
                const char* expected, const std::unordered_set<std::string>& ignore);
void DumpObject(const void* value, BindFn bind, const BindContext& ctx, nlohmann::json& out);

template <typename T>
void BindAs(Fields& fields, void* value) {
  static_cast<T*>(value)->Bind(fields);
}

/// Loads a plain struct with a `void Bind(Fields&)` member from a JSON object, with the same
/// rules as component fields: wrong types and unknown keys are errors. `ignore` lists keys
/// the caller reads itself.
template <typename T>
void Load(const nlohmann::json& j, T& value, BindContext& ctx, const char* expected,
          const std::unordered_set<std::string>& ignore = {}) {
  LoadObject(j, &value, &BindAs<T>, ctx, expected, ignore);
}

/// The JSON object of a struct's bound fields, into `out`.
template <typename T>
void Dump(const T& value, const BindContext& ctx, nlohmann::json& out) {
  // Dumping only reads the values; Bind takes them by reference for the loading side.
  DumpObject(&value, &BindAs<T>, ctx, out);
}

}  // namespace engine::animation_fields
