#pragma once

#include <string>

#include "engine/core/Component.h"
#include "game/effects/MMPopup.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
}
}  // namespace engine

namespace ZOLT::MARBLE {

class MMMablesController;
class MMMablesTutorialController;
class MMarbleAdventureController;

/// The pause popup of the game scenes. Opening it marks the game paused (its play time is
/// then not recorded) and stops time 0.3 s later, once the opening animation has played;
/// closing it starts time again at once (cancelling a stop still pending) and hides the
/// panel when the closing animation (animator bool "Panel_Pause") has played.
///
/// Scene fields: "_PanelPause", "_animPause" (its animator; also `Anim`), "_isGamePlay"
/// (true in the classic game scene), "_controller" (the classic scene's chain controller),
/// "_controllerTutorial" (the tutorial scene's), "_controllerAdventure" (the adventure
/// scene's), "_btnShow" and "_btnClose" (buttons wired to Show, or ShowAtTototial in the
/// tutorial scene and ShowAtAventure in the adventure scene, and Close),
/// "_btnBackMenuTutorial" and "_btnRestarTutorial" (the tutorial scene's menu and restart
/// buttons, wired to _BackMenuTutorial and _RestarTutorial).
///
/// The back key (Escape) presses the pause button, or the continue button while the panel is
/// open, but only a button the player could tap at that moment: shown, interactable and not
/// under another panel (a result screen, the leave-the-game question, an intro panel).
class MMPopupGamePause final : public MMPopup {
 public:
  /// Game seconds between opening and stopping time.
  static constexpr double kStopTimeDelay = 0.3;
  /// Seconds the closing animation is given before the panel hides.
  static constexpr double kHideDelay = 0.25;

  void Bind(engine::Fields& fields) override;
  void Awake() override;
  void Start() override;
  void Update() override;

  /// What the back key does (see above); nothing when neither button can be tapped.
  void Back();

  /// Opens the pause popup of the classic scene; nothing once the game has ended.
  void Show() override;
  /// The same in the tutorial scene (logged as such); nothing once the tutorial has ended.
  void ShowAtTototial();
  /// The same in the adventure scene (not logged).
  void ShowAtAventure();
  void Close() override;
  /// The tutorial scene's way out: the menu, time running again.
  void _BackMenuTutorial();
  /// The tutorial scene again (the same tutorial kind), time running again.
  void _RestarTutorial();

  engine::GameObject* _PanelPause = nullptr;
  engine::Animator* _animPause = nullptr;
  bool _isGamePlay = true;
  MMMablesController* _controller = nullptr;
  MMMablesTutorialController* _controllerTutorial = nullptr;
  MMarbleAdventureController* _controllerAdventure = nullptr;
  std::string _paraAnim = "Panel_Pause";

 private:
  void _Open(bool log);
  engine::Sequence _StopTime();
  engine::Sequence _HidePanel();
  void _StopPending();

  engine::ui::Button* _btnShow = nullptr;
  engine::ui::Button* _btnClose = nullptr;
  engine::ui::Button* _btnBackMenuTutorial = nullptr;
  engine::ui::Button* _btnRestarTutorial = nullptr;
  engine::SequenceHandle _stopTime{*this};
  engine::SequenceHandle _hidePanel{*this};
};

}  // namespace ZOLT::MARBLE
