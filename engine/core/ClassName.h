#pragma once

#include <string_view>

namespace engine {

/// The unqualified name of a class as the source spells it ("Canvas" for `engine::ui::Canvas`),
/// read at compile time from the compiler's own signature of this function, so that a type
/// registered by scenes' names has its name typed once, by the type itself.
template <typename T>
constexpr std::string_view ClassName() {
  // GCC: "... ClassName() [with T = engine::ui::Canvas; std::string_view = ...]"
  // clang: "... ClassName() [T = engine::ui::Canvas]"
  constexpr std::string_view signature = __PRETTY_FUNCTION__;
  constexpr std::string_view marker = "T = ";
  constexpr auto start = signature.find(marker) + marker.size();
  constexpr auto end = signature.find_first_of(";]", start);
  constexpr std::string_view qualified = signature.substr(start, end - start);
  constexpr auto colons = qualified.rfind("::");
  return colons == std::string_view::npos ? qualified : qualified.substr(colons + 2);
}

}  // namespace engine
