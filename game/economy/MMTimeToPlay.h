#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

namespace ZOLT::MARBLE {

/// The menu's lives indicator (its object carries the tag "PlusLives"): lives out of 5, the
/// countdown to the next life, and the hint hands that point at a way to get a life when none
/// is left.
///
/// Scene fields (all optional): "_timeToPlay" (lives label), "_txtTimeOut" (countdown label),
/// "_hetLuotChoi" (the refill panel's root), "_panelShop" (shop panel), "_adsPlusHeart"
/// (unused), "_imaHand" (hand at the indicator), "_imaHandAtShop" (hand at the shop's heart
/// purchase), "_btnPlus" (the plus button, bound to _BtnPanelAdsHeart).
class MMTimeToPlay final : public engine::Component {
 public:
  /// Gold from which a player without lives is pointed at the shop's heart.
  static constexpr int kHeartPrice = 1000;

  void Bind(engine::Fields& fields) override;
  /// With no life left, opens the shop with the refill panel in front of it.
  void Awake() override;
  void OnEnable() override;
  void Update() override;

  /// Opens the refill panel (the plus button; the map calls it for a level tapped without a
  /// life).
  void _BtnPanelAdsHeart();
  /// The lives label is white above 1 life and red at 1 or less.
  void _ChangeColorText();
  /// Shows the countdown `second` seconds as "mm:ss".
  void _TxtTimeOut(std::int64_t second);

  /// Whole minutes and seconds as "{0:00}:{1:00}": 899 is "14:59"; negative counts as 0.
  static std::string FormatTime(std::int64_t time);

  engine::ui::Text* _timeToPlay = nullptr;
  engine::ui::Text* _txtTimeOut = nullptr;
  engine::GameObject* _hetLuotChoi = nullptr;
  engine::GameObject* _panelShop = nullptr;
  engine::GameObject* _adsPlusHeart = nullptr;
  engine::GameObject* _imaHand = nullptr;
  engine::GameObject* _imaHandAtShop = nullptr;
  engine::ui::Button* _btnPlus = nullptr;

 private:
  void _ShowLives(int lives);
  void _UpdateHands(int lives);

  bool _enabledOnce = false;
};

}  // namespace ZOLT::MARBLE
