#pragma once

#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "game/map/MMEnumButton.h"

namespace engine {
class Sprite;
namespace ui {
class Button;
class Image;
}  // namespace ui
}  // namespace engine

namespace ZOLT::MARBLE {

/// The clickable face of a row-list level button: its button, and the background image that
/// shows the button's look.
///
/// Scene fields: "_btnChild" (button), "_imgChild" (image), "_imgSucces", "_imgGray",
/// "_imgOrange" (pictures of the three looks).
class MMButtonChild final : public engine::Component {
 public:
  void Bind(engine::Fields& fields) override;

  /// Replaces every click handler of the button by `onClick`.
  void AddListenChild(std::function<void()> onClick);
  /// Sets the button interactable or not.
  void OnEnableChild(bool value);
  /// Shows the picture of `look` (Success, Orange; anything else Gray) and keeps it in `sprite`.
  void ChangeImageChild(MMEnumButton look);

  engine::ui::Button* _btnChild = nullptr;
  engine::ui::Image* _imgChild = nullptr;
  std::shared_ptr<engine::Sprite> _imgSucces;
  std::shared_ptr<engine::Sprite> _imgGray;
  std::shared_ptr<engine::Sprite> _imgOrange;
  std::shared_ptr<engine::Sprite> sprite;
};

}  // namespace ZOLT::MARBLE
