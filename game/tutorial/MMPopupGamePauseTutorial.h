#pragma once

#include "engine/core/Component.h"
#include "game/effects/MMPopup.h"

namespace engine {
class Animator;
class GameObject;
namespace ui {
class Button;
}
}  // namespace engine

namespace ZOLT::MARBLE {

/// A plain pause panel for the tutorial scene: Show stops time 0.3 s after the panel opens
/// (closing earlier cancels it), Close starts time at once and hides the panel once its
/// closing animation (animator bool "Panel_Pause") has played. Nothing is logged and the
/// game-play manager's pause flag is left alone.
///
/// Scene fields: "_PanelPause", "_animPause" (its animator; also `Anim`), "_btnShow" and
/// "_btnClose" (buttons wired to Show and Close).
class MMPopupGamePauseTutorial final : public MMPopup {
 public:
  static constexpr double kStopTimeDelay = 0.3;
  static constexpr double kHideDelay = 0.25;

  void Bind(engine::Fields& fields) override;
  void Awake() override;
  void Start() override;

  void Show() override;
  void Close() override;

  engine::GameObject* _PanelPause = nullptr;
  engine::Animator* _animPause = nullptr;

 private:
  engine::Sequence _StopTime();
  engine::Sequence _HidePanel();
  void _StopPending();

  engine::ui::Button* _btnShow = nullptr;
  engine::ui::Button* _btnClose = nullptr;
  engine::SequenceHandle _stopTime{*this};
  engine::SequenceHandle _hidePanel{*this};
};

}  // namespace ZOLT::MARBLE
