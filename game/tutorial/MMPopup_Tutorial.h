#pragma once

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

/// The item tutorial popup: explains the Destroy or the Boom item.
///
/// Until the tutorial scene is built, this is the game scene's part only: the popup opens on
/// one item (the result screen opens it after levels 9 and 19 are first won) and its close
/// button goes on to the next game; there are no arrows and no "play the tutorial" scene.
///
/// Scene fields: "_panelTutorial", "_btnPlayTutorialBoom", "_btnPlayTutorialDestroy"
/// (objects), "_txtInformation1" (text), "_btnEndPanel" (button wired to _BtnEndPanel).
class MMPopup_Tutorial final : public engine::Component {
 public:
  void Bind(engine::Fields& fields) override;
  void Awake() override;

  /// Opens the popup on the Destroy item.
  void _BtnTutorialDestroy();
  /// Opens the popup on the Boom item.
  void _BtnTutorialBoom();
  /// Closes the popup and loads the next game through the scene's MMButtonManager.
  void _BtnEndPanel();

  /// "Destroy" or "Boom" once opened; "" before.
  const std::string& ShownItem() const { return _shownItem; }

  engine::GameObject* _panelTutorial = nullptr;
  engine::GameObject* _btnPlayTutorialBoom = nullptr;
  engine::GameObject* _btnPlayTutorialDestroy = nullptr;
  engine::ui::Text* _txtInformation1 = nullptr;

 private:
  void _Open(bool destroy);

  engine::ui::Button* _btnEndPanel = nullptr;
  std::string _shownItem;
};

}  // namespace ZOLT::MARBLE
