#pragma once

#include <memory>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Sprite;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace ZOLT::MARBLE {

class MMSpinController;

/// The lucky spin's prize popup: grants the prize of a stop and shows its picture and
/// amount. Its button ("_btnClaim") dismisses it with a new wheel.
///
/// Scene fields: the sprites "_imaGold", "_imaHeart", "_imaItemDestroy", "_imaItemBoom";
/// "_imaGift" (the prize image), "_txtnumberGift", "_spinController", "_btnClaim".
class MMPopupReceiveGift final : public engine::Component {
 public:
  void Bind(engine::Fields& fields) override;
  void Awake() override;
  void OnEnable() override;

  /// Grants the prize of stop value `_rotation` on wheel `_numberspin`; the spin has ended.
  void _ActivitivePanel(int _rotation, int _numberspin);
  void _PlusHeart(int number);
  void _PlusDestroy(int number);
  void _PlusBoom(int number);
  void _PlusGold(int number);

  std::shared_ptr<engine::Sprite> _imaGold;
  std::shared_ptr<engine::Sprite> _imaHeart;
  std::shared_ptr<engine::Sprite> _imaItemDestroy;
  std::shared_ptr<engine::Sprite> _imaItemBoom;
  engine::ui::Image* _imaGift = nullptr;
  engine::ui::Text* _txtnumberGift = nullptr;
  MMSpinController* _spinController = nullptr;

 private:
  void _Show(const std::shared_ptr<engine::Sprite>& picture, int number);
  void _Claim();

  engine::GameObject* _btnClaim = nullptr;
};

}  // namespace ZOLT::MARBLE
