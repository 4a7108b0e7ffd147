#pragma once

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace engine {
class Animator;
class GameObject;
namespace ui {
class Button;
}
}  // namespace engine

namespace ZOLT::MARBLE {

/// The shop's help popup: opens with "AdsOff" false on its animator, closes with it true and
/// its root hidden kCloseDelay real seconds later.
///
/// Scene fields (all optional): "_anim" (animator), "_popUpHelp" (root), "_btnHelp" (bound to
/// _OnPopup), "_btnClose" (bound to _BtnOffPanel).
class MMShopHelp final : public engine::Component {
 public:
  static constexpr double kCloseDelay = 0.25;

  void Bind(engine::Fields& fields) override;
  void Awake() override;

  void _OnPopup();
  void _BtnOffPanel();

  engine::Animator* _anim = nullptr;
  engine::GameObject* _popUpHelp = nullptr;
  engine::ui::Button* _btnHelp = nullptr;
  engine::ui::Button* _btnClose = nullptr;

 private:
  engine::Sequence _HideLater();
  engine::SequenceHandle _closing{*this};
};

}  // namespace ZOLT::MARBLE
