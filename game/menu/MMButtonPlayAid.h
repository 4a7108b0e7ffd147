#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/EnumField.h"

namespace engine {
class Sprite;
namespace ui {
class Image;
}
}  // namespace engine

namespace ZOLT::MARBLE {

/// Which play aid a switch of the settings popup turns on and off.
enum class PlayAid : std::uint8_t { MarbleSymbols, AimGuide };
inline constexpr std::array<std::string_view, 2> kPlayAidNames{"MarbleSymbols", "AimGuide"};

/// A switch of the settings popup for one play aid ("Marble symbols", "Aim guide"): a click
/// (the Button on the same object) flips the stored setting and the box shows it:
/// `Sprites[0]` on, `Sprites[1]` off. Both aids are off until the player turns them on.
///
/// Scene fields: "Aid" ("MarbleSymbols" or "AimGuide"), "Sprites", "SpriteButton".
class MMButtonPlayAid final : public engine::Component {
 public:
  void Bind(engine::Fields& fields) override;
  void Awake() override;
  void OnEnable() override;

  void LoadUI();
  /// Bound to the button.
  void Click();

  /// The stored setting of `aid`.
  static bool IsOn(PlayAid aid);
  static void Set(PlayAid aid, bool on);

  PlayAid Aid = PlayAid::MarbleSymbols;
  std::vector<std::shared_ptr<engine::Sprite>> Sprites;
  engine::ui::Image* SpriteButton = nullptr;
};

}  // namespace ZOLT::MARBLE

namespace engine {
template <>
struct FieldCodec<ZOLT::MARBLE::PlayAid>
    : NamedEnumCodec<ZOLT::MARBLE::PlayAid, ZOLT::MARBLE::kPlayAidNames> {};
}  // namespace engine
