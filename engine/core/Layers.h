#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

/// The 32 named object layers, project-wide. Layers 0 "Default", 2 "Ignore Raycast" and
/// 5 "UI" exist from the start; content names the others and gets the next free number.
class Layers final {
 public:
  static constexpr int kCount = 32;
  /// The layer's number, or -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  /// The layer's number, defining the name when it is new; -1 when all 32 are taken.
  static int Define(std::string_view name);
  static std::string LayerToName(int layer);
  /// A bit mask of the named layers (unknown names add nothing).
  static std::uint32_t GetMask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
