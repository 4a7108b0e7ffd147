#pragma once

#include "engine/core/Sequence.h"
#include "game/effects/MMPopup.h"

namespace engine {
class Animator;
class GameObject;
namespace ui {
class Button;
}
}  // namespace engine

namespace ZOLT::MARBLE {

/// The menu's settings popup, holding the music and sound switches.
///
/// Scene fields: "_panelSetting" (panel), "_AnimSetting" (animator; bool "Setting_End" plays
/// the closing); optional buttons "_btnShow", "_btnClose" wired to Show and Close.
class MMPopupSetting final : public MMPopup {
 public:
  static constexpr double kCloseSeconds = 0.25;

  void Bind(engine::Fields& fields) override;
  void Awake() override;
  void OnEnable() override;

  /// Button sound; shows the panel (its closing flag cleared, so it can close again).
  void Show() override;
  /// Button sound; plays the closing and hides the panel 0.25 s later.
  void Close() override;

  engine::GameObject* _panelSetting = nullptr;
  engine::Animator* _AnimSetting = nullptr;
  engine::ui::Button* _btnShow = nullptr;
  engine::ui::Button* _btnClose = nullptr;

 private:
  engine::Sequence _HideLater();
  bool _enabledOnce = false;
};

}  // namespace ZOLT::MARBLE
