#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The project's sorting layers in draw order (earlier layers are drawn first, under later
/// ones). "Default" is always present; until the game sets the list it is the only layer.
class SortingLayers final {
 public:
  /// Sets the layers in draw order; "Default" is put first when the list lacks it, and
  /// repeated or empty names are dropped.
  static void SetLayers(std::vector<std::string> names);
  static const std::vector<std::string>& layers();
  static bool Exists(std::string_view name);
  /// Draw rank relative to "Default" (0): layers listed before it are negative, after it
  /// positive. An unknown name ranks as "Default" (logged once per name).
  static int ValueOf(std::string_view name);
  /// Bumped by SetLayers, so renderers can cache their rank.
  static std::uint32_t version();
};

}  // namespace engine
