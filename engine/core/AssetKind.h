#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

/// What an asset bundle entry holds. The values are stored in bundle files: never renumber.
enum class AssetKind : std::uint8_t {
  Scene = 1,
  Template = 2,
  Sprite = 3,
  Audio = 4,
  Font = 5,
  Text = 6
};

inline constexpr std::array<AssetKind, 6> kAllAssetKinds{AssetKind::Scene,  AssetKind::Template,
                                                         AssetKind::Sprite, AssetKind::Audio,
                                                         AssetKind::Font,   AssetKind::Text};

/// Lower-case name ("scene", "template", ...), or "unknown" for a value outside the enum.
constexpr std::string_view ToString(AssetKind kind) {
  switch (kind) {
    case AssetKind::Scene:
      return "scene";
    case AssetKind::Template:
      return "template";
    case AssetKind::Sprite:
      return "sprite";
    case AssetKind::Audio:
      return "audio";
    case AssetKind::Font:
      return "font";
    case AssetKind::Text:
      return "text";
  }
  return "unknown";
}

/// The kind a stored byte stands for, or nothing when no kind has that value.
constexpr std::optional<AssetKind> AssetKindFromByte(std::uint8_t value) {
  for (AssetKind kind : kAllAssetKinds) {
    if (static_cast<std::uint8_t>(kind) == value) return kind;
  }
  return std::nullopt;
}

/// Parses a kind name as ToString writes it, ignoring ASCII case ("Scene" works too).
constexpr std::optional<AssetKind> AssetKindFromString(std::string_view text) {
  constexpr auto lower = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
  };
  for (AssetKind kind : kAllAssetKinds) {
    const std::string_view name = ToString(kind);
    if (name.size() != text.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < name.size() && same; ++i) same = lower(text[i]) == name[i];
    if (same) return kind;
  }
  return std::nullopt;
}

}  // namespace engine
