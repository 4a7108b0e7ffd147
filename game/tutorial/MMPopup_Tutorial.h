#pragma once

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine {
class Animator;
class GameObject;
class Sprite;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace ZOLT::MARBLE {

class MMGamePlaySceneManager;

/// The item tutorial popup: explains the Destroy or the Boom item and starts the tutorial
/// game of that item ("TutorialScene").
///
/// In the classic game scene the result screen opens it (after levels 9 and 19 are first
/// won) on one item; there the arrows are hidden and closing goes on to the next game. In the
/// menu the player opens it on Destroy, pages to Boom and back with the arrows (the arrow
/// leading nowhere is dimmed) and closing only closes it.
///
/// Scene fields: "_imaDestroy", "_imaBoom" (sprites), "_imaItem" (image), "_panelTutorial",
/// "_btnPlayTutorialBoom", "_btnPlayTutorialDestroy" (objects; their Button's click plays that
/// tutorial), "_txtInformation1", "_txtInformation2" (texts), "_anim" (the panel's animator;
/// bool "Setting_End" plays the closing), "_imaBtnLeft", "_imaBtnRight" (the arrows' images;
/// the Button on each arrow is wired to _BtnChangeTutorialLeft / _BtnChangeTutorialRight),
/// "_btnEndPanel" (button wired to _BtnEndPanel), "_btnOpen" (optional: a button elsewhere in
/// the scene wired to _BtnTutorialDestroy, the menu's way in).
class MMPopup_Tutorial final : public engine::Component {
 public:
  static constexpr double kCloseSeconds = 0.25;

  static constexpr const char* kTextDestroy =
      "- Destroy whatever one marble in table(the hit one).\r\n- 6 time chance to make a shot.";
  static constexpr const char* kTextBoom =
      "- When you use the Boom marble (item), Boom will destroy 3 marbles before and 3 marbles "
      "after (include the Boom)..";

  void Bind(engine::Fields& fields) override;
  /// Finds the classic game scene's manager (none in the menu) and wires the buttons.
  void Awake() override;
  /// The arrows' resting look: hidden in the game scene, else left dimmed and right lit.
  void OnEnable() override;
  void OnDestroy() override;

  /// Opens the popup on the Destroy item.
  void _BtnTutorialDestroy();
  /// Opens the popup on the Boom item.
  void _BtnTutorialBoom();
  /// Right arrow: dims itself, lights the left one and shows Boom.
  void _BtnChangeTutorialRight();
  /// Left arrow: dims itself, lights the right one and shows Destroy.
  void _BtnChangeTutorialLeft();
  /// In the game scene loads the next game through the scene's MMButtonManager; elsewhere
  /// plays the closing and hides the panel 0.25 s later.
  void _BtnEndPanel();
  /// Sets the tutorial kind (2 = Boom, 1 = Destroy) and loads "TutorialScene".
  void _BtnPlayTutorialBoom();
  void _BtnPlayTutorialDestroy();

  /// "Destroy" or "Boom" once opened; "" before.
  const std::string& ShownItem() const { return _shownItem; }

  std::shared_ptr<engine::Sprite> _imaDestroy;
  std::shared_ptr<engine::Sprite> _imaBoom;
  engine::ui::Image* _imaItem = nullptr;
  engine::GameObject* _panelTutorial = nullptr;
  engine::GameObject* _btnPlayTutorialBoom = nullptr;
  engine::GameObject* _btnPlayTutorialDestroy = nullptr;
  engine::ui::Text* _txtInformation1 = nullptr;
  engine::ui::Text* _txtInformation2 = nullptr;
  engine::Animator* _anim = nullptr;
  engine::ui::Image* _imaBtnLeft = nullptr;
  engine::ui::Image* _imaBtnRight = nullptr;
  /// The classic game scene's manager, found when the popup is made; null in the menu.
  MMGamePlaySceneManager* _gamePlaySceneManager = nullptr;
  bool _isGamePlayScene = false;

 private:
  void _Open(bool destroy);
  /// Hidden in the game scene; else the left arrow at `left` opacity, the right at `right`.
  void _Arrows(float left, float right);
  void _PlayTutorial(int kind, const char* button);
  engine::Sequence _HidePanelLater();

  engine::ui::Button* _btnEndPanel = nullptr;
  engine::ui::Button* _btnOpen = nullptr;
  /// The way in lives outside the popup: its listener goes when the popup does.
  engine::WeakRef<engine::ui::Button> _openButton;
  int _openListener = 0;
  std::string _shownItem;
};

}  // namespace ZOLT::MARBLE
