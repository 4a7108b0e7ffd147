/*
 * Turns a JSON name or whole number into an index in a list of names, and an index back into JSON,
 * for the enum codec template. Loading throws on input it cannot match, while dumping falls back
 * to the number.
 */
#include "engine/render/EnumField.h"

#include <nlohmann/json.hpp>

namespace engine::detail {

namespace {
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Folds only A to Z, which lie 32 below their small letters in ASCII.
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}
}  // namespace

std::size_t LoadNamedEnum(const nlohmann::json& j, const std::string_view* names, std::size_t n) {
  if (j.is_number_integer()) {
    const auto i = j.get<std::int64_t>();
    if (i < 0 || static_cast<std::size_t>(i) >= n)
      throw FieldError("value out of range: " + j.dump());
    return static_cast<std::size_t>(i);
  }
  if (!j.is_string()) ThrowType("a name", j);
  const std::string s = j.get<std::string>();
  for (std::size_t i = 0; i < n; ++i) {
    // The first match wins, so names that differ only in case would both load as the lower index.
    if (SameIgnoringCase(s, names[i])) return i;
  }
  std::string known;
  for (std::size_t i = 0; i < n; ++i) known += (known.empty() ? "" : ", ") + std::string(names[i]);
  throw FieldError("unknown value '" + s + "' (one of: " + known + ")");
}

void DumpNamedEnum(std::size_t i, const std::string_view* names, std::size_t n,
                   nlohmann::json& out) {
  out = i < n ? nlohmann::json(std::string(names[i])) : nlohmann::json(static_cast<int>(i));
}

}  // namespace engine::detail
