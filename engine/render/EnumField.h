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
namespace detail {
/// The value `j` names among `names` (or gives as a whole number), checked.
std::size_t LoadNamedEnum(const nlohmann::json& j, const std::string_view* names, std::size_t n);
/// The name of value `i`, or the number itself past the names.
void DumpNamedEnum(std::size_t i, const std::string_view* names, std::size_t n,
                   nlohmann::json& out);
}  // namespace detail

template <typename E, const auto& Names>
struct NamedEnumCodec {
  static void Load(const nlohmann::json& j, E& v, BindContext&) {
    v = static_cast<E>(detail::LoadNamedEnum(j, Names.data(), Names.size()));
  }
  static void Dump(const E& v, const BindContext&, nlohmann::json& out) {
    detail::DumpNamedEnum(static_cast<std::size_t>(v), Names.data(), Names.size(), out);
  }
};

}  // namespace engine
