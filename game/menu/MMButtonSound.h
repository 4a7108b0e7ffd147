#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Sprite;
namespace ui {
class Image;
}
}  // namespace engine

namespace ZOLT::MARBLE {

/// The settings popup's sound-effects switch: a click (the Button on the same object) flips the
/// stored "AUDIO" switch and the button shows the switch: `Sprites[0]` on, `Sprites[1]` off.
///
/// Scene fields: "Sprites" (on and off pictures), "SpriteButton" (the image that shows them).
class MMButtonSound final : public engine::Component {
 public:
  void Bind(engine::Fields& fields) override;
  void Awake() override;
  /// Shows the switch each time the button is shown.
  void OnEnable() override;

  /// Puts the picture of the stored switch on `SpriteButton`; nothing when the list lacks it.
  void LoadUI();
  /// Bound to the button.
  void ClickAudio();

  std::vector<std::shared_ptr<engine::Sprite>> Sprites;
  engine::ui::Image* SpriteButton = nullptr;
};

}  // namespace ZOLT::MARBLE
