#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Sprite;
class SpriteRenderer;
class TextMesh;
namespace ui {
class Text;
}
}  // namespace engine

namespace ZOLT::MARBLE {

/// The prize of an exploded gift marble: draws it, grants it to the stored player data and
/// shows it on the prize panel, which rises and hides again.
///
/// Scene fields: "_imaGold", "_imaHeart", "_imaItemDestroy", "_imaItemBoom" (prize
/// pictures), "_imaGift" (the panel's SpriteRenderer showing the prize), "_txtnumberGift"
/// (the panel's amount TextMesh), "_txtBoom", "_txtDestroy" (item count labels, optional),
/// "_objectGift" (the panel), "_defaultPosition" (where the panel appears, world).
class MMGiftRandom final : public engine::Component {
 public:
  /// What a draw gave.
  enum class Prize { Gold, Heart, Destroy, Boom };

  void Bind(engine::Fields& fields) override;

  /// Draws a whole number 0..99 and awards by it (see RandomGift(int)).
  void RandomGift();
  /// Awards the prize of draw `a`: 50-74 a life while lives are 4 or fewer; 75-89 a Destroy
  /// item once the stored level is above 8; 90-99 a Boom item above level 18; otherwise (or
  /// when the range's condition fails) 100 or 50 gold. Shows the panel and logs the shot.
  Prize RandomGift(int a);

  /// Gold prize of `gold`: picture, "+ gold" in yellow, stored Gold += gold.
  void _PlusGold(int gold);
  /// Shows the panel at the default place and moves it two units up over 0.5 s; it hides
  /// 1.5 s after showing. A new prize restarts this.
  void _ActiveObject();
  void _HintObject();

  std::shared_ptr<engine::Sprite> _imaGold;
  std::shared_ptr<engine::Sprite> _imaHeart;
  std::shared_ptr<engine::Sprite> _imaItemDestroy;
  std::shared_ptr<engine::Sprite> _imaItemBoom;
  engine::SpriteRenderer* _imaGift = nullptr;
  engine::TextMesh* _txtnumberGift = nullptr;
  engine::ui::Text* _txtBoom = nullptr;
  engine::ui::Text* _txtDestroy = nullptr;
  engine::GameObject* _objectGift = nullptr;
  engine::Vec3 _defaultPosition{-0.7f, 0.0f, 0.0f};

 private:
  void _ShowPrize(const std::shared_ptr<engine::Sprite>& picture, const std::string& text,
                  engine::Color color);
  engine::Sequence _HideLater();
};

}  // namespace ZOLT::MARBLE
