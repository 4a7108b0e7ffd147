#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
namespace ui {
class Text;
}
}  // namespace engine

namespace ZOLT::MARBLE {

/// The classic win panel: the game's score and its stars, shown one by one.
///
/// Until the result screens are built, this is all it does: no gift boxes, countdown or
/// buttons.
///
/// Scene fields: "LblScore" (text), "_star1", "_star2", "_star3" (objects hidden in the
/// scene).
class MMPopupGameResult final : public engine::Component {
 public:
  /// Seconds between two stars appearing.
  static constexpr double kStarDelay = 0.3;

  void Bind(engine::Fields& fields) override;

  /// Fills the panel: "Score: " and the score, then the stars (1, 2, or all three for any
  /// other count) 0.3 s apart. Call it while the panel is shown.
  void Show(int score, int star, int levelCurent);

  engine::ui::Text* LblScore = nullptr;
  engine::GameObject* _star1 = nullptr;
  engine::GameObject* _star2 = nullptr;
  engine::GameObject* _star3 = nullptr;
  std::int32_t _star = 0;
  std::int32_t _levelCurrent = 0;
  std::int32_t _map = 0;

 private:
  engine::Sequence _ShowStars();
};

}  // namespace ZOLT::MARBLE
