/*
 * Does the type-independent work of moving a struct to and from JSON: the caller's bind function
 * visits the fields, in load or dump mode.
 */
#include "engine/animation/AnimationFields.h"

#include <nlohmann/json.hpp>

namespace engine::animation_fields {

void LoadObject(const nlohmann::json& j, void* value, BindFn bind, BindContext& ctx,
                const char* expected, const std::unordered_set<std::string>& ignore) {
  if (!j.is_object()) detail::ThrowType(expected, j);
  // Fields takes a mutable document, so a copy spares the caller's JSON.
  nlohmann::json doc = j;
  Fields fields(Fields::Mode::Load, doc, ctx);
  bind(fields, value);
  // Must follow bind, which marks the known keys.
  const auto unknown = fields.UnboundKeys(ignore);
  if (!unknown.empty()) throw FieldError("unknown field '" + unknown.front() + "'");
}

void DumpObject(const void* value, BindFn bind, const BindContext& ctx, nlohmann::json& out) {
  out = nlohmann::json::object();
  Fields fields(Fields::Mode::Dump, out, const_cast<BindContext&>(ctx));
  bind(fields, const_cast<void*>(value));
}

}  // namespace engine::animation_fields
