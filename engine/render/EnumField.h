#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/core/Fields.h"

namespace engine {

/// Field codec for an enumeration written by name in files ("Disable"), ignoring case;
/// a whole number (the value) is accepted too. `Names` lists the names in value order 0..n-1.
/// Use: `template <> struct FieldCodec<MyEnum> : NamedEnumCodec<MyEnum, kMyEnumNames> {};`
template <typename E, const auto& Names>
struct NamedEnumCodec {
  static void Load(const nlohmann::json& j, E& v, BindContext&) {
    const std::size_t n = Names.size();
    if (j.is_number_integer()) {
      const auto i = j.get<std::int64_t>();
      if (i < 0 || static_cast<std::size_t>(i) >= n)
        throw FieldError("value out of range: " + j.dump());
      v = static_cast<E>(i);
      return;
    }
    if (!j.is_string()) detail::ThrowType("a name", j);
    const std::string s = j.get<std::string>();
    for (std::size_t i = 0; i < n; ++i) {
      if (SameIgnoringCase(s, Names[i])) {
        v = static_cast<E>(i);
        return;
      }
    }
    std::string known;
    for (std::string_view name : Names) known += (known.empty() ? "" : ", ") + std::string(name);
    throw FieldError("unknown value '" + s + "' (one of: " + known + ")");
  }
  static nlohmann::json Dump(const E& v, const BindContext&) {
    const auto i = static_cast<std::size_t>(v);
    return i < Names.size() ? nlohmann::json(std::string(Names[i]))
                            : nlohmann::json(static_cast<int>(i));
  }

 private:
  static bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
      if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
  }
};

}  // namespace engine
