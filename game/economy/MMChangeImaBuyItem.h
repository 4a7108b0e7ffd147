#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace engine {
class Sprite;
namespace ui {
class Image;
}
}  // namespace engine

namespace ZOLT::MARBLE {

/// The item picture that flies up after a shop purchase and then goes away.
///
/// Scene fields: "_imaBoom", "_imaDestroy", "_imaHeart" (sprites), "_ima" (the image to set).
class MMChangeImaBuyItem final : public engine::Component {
 public:
  /// How far the picture rises (canvas units) and over how long; it is gone kLifetime
  /// scaled seconds after the call.
  static constexpr float kRise = 200.0f;
  static constexpr double kRiseSeconds = 0.5;
  static constexpr double kLifetime = 2.0;

  void Bind(engine::Fields& fields) override;

  void _BuyHeart();
  void _BuyDestroy();
  void _BuyBoom();

  std::shared_ptr<engine::Sprite> _imaBoom;
  std::shared_ptr<engine::Sprite> _imaDestroy;
  std::shared_ptr<engine::Sprite> _imaHeart;
  engine::ui::Image* _ima = nullptr;

 private:
  void _FlyAway(const std::shared_ptr<engine::Sprite>& picture);
};

}  // namespace ZOLT::MARBLE
