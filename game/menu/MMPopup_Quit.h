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

/// The menu's quit popup: asks before the game closes.
///
/// Scene fields: "_panelQuit" (panel), "_AnimQuit" (animator; bool "Panel_Quit" plays the
/// closing); optional buttons wired to the operations of the same name: "_btnShow",
/// "_btnClose", "_btnQuit".
class MMPopup_Quit final : public engine::Component {
 public:
  static constexpr double kCloseSeconds = 0.25;

  void Bind(engine::Fields& fields) override;
  void Awake() override;
  void OnEnable() override;

  /// Button sound; shows the panel (its closing flag cleared, so it can close again).
  void Show();
  /// Plays the closing and hides the panel 0.25 s later.
  void Close();
  /// Quits the application.
  void _Quit();

  engine::GameObject* _panelQuit = nullptr;
  engine::Animator* _AnimQuit = nullptr;
  engine::ui::Button* _btnShow = nullptr;
  engine::ui::Button* _btnClose = nullptr;
  engine::ui::Button* _btnQuit = nullptr;

 private:
  engine::Sequence _HideLater();
  bool _enabledOnce = false;
};

}  // namespace ZOLT::MARBLE
