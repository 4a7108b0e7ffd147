#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
}
}  // namespace engine

namespace ZOLT::MARBLE {

/// The question asked when the player restarts or leaves a game still under way: the same
/// panel shows the confirm button of the chosen action (the scene's MMButtonManager does the
/// confirmed action) and a button to play on.
///
/// Scene fields: "_panelUnfinishGame" (the question), "_panelPause" (the pause panel it sits
/// on), "_btnBackMenu", "_btnRestart" (the two confirm buttons' objects), "_btnPlayContinues"
/// (button wired to _BtnPlayContinues).
class MMPopupUnfinishedGame final : public engine::Component {
 public:
  void Bind(engine::Fields& fields) override;
  void Awake() override;

  /// The back-to-menu question.
  void _BtnBackMenu();
  /// The restart question.
  void _BtnRestart();
  /// Play on: the question and the pause panel close and time runs again.
  void _BtnPlayContinues();

  engine::GameObject* _panelUnfinishGame = nullptr;
  engine::GameObject* _panelPause = nullptr;
  engine::GameObject* _btnBackMenu = nullptr;
  engine::GameObject* _btnRestart = nullptr;

 private:
  engine::ui::Button* _btnPlayContinues = nullptr;
};

}  // namespace ZOLT::MARBLE
