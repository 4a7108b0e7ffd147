#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Sprite;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace ZOLT::MARBLE {

/// The intro panel of the tutorial scene, over everything: time stands still from its
/// creation until Begin. Two pages explain the item taught (kind 1 Destroy, any other kind
/// Boom): where to select it, then how to shoot it. Next and Back turn the pages (the button
/// of the page not reachable is dimmed), Begin starts the game, the menu button leaves.
///
/// Scene fields: "_panelBeginTutorial", "_LblBeginTutorial" (title), "_talkUseItem" (text),
/// "_useBoom", "_useDestroy", "_shootBoom", "_shootDestroy" (pictures), "_useItem" (the image
/// showing one), "_imaBtnNext", "_imaBtnBack" (the page buttons' images); buttons
/// "_btnNext", "_btnBack", "_btnBegin", "_btnMenu" wired to _BtnNextImaItem,
/// _BtnBackImaItem, _BtnBegin and _BtnBackMenu.
class MMPanelBeginTutorial final : public engine::Component {
 public:
  void Bind(engine::Fields& fields) override;
  /// The back button dimmed, the kind read, time stopped.
  void Awake() override;
  /// Page 1.
  void Start() override;

  void _BtnNextImaItem();
  void _BtnBackImaItem();
  /// Time runs and the panel hides.
  void _BtnBegin();
  void _BtnBackMenu();

  engine::GameObject* _panelBeginTutorial = nullptr;
  engine::ui::Text* _LblBeginTutorial = nullptr;
  engine::ui::Text* _talkUseItem = nullptr;
  std::int32_t _flagTutorial = 0;
  std::shared_ptr<engine::Sprite> _useBoom;
  std::shared_ptr<engine::Sprite> _useDestroy;
  std::shared_ptr<engine::Sprite> _shootBoom;
  std::shared_ptr<engine::Sprite> _shootDestroy;
  engine::ui::Image* _useItem = nullptr;
  engine::ui::Image* _imaBtnNext = nullptr;
  engine::ui::Image* _imaBtnBack = nullptr;

 private:
  void _ShowPage1();
  bool _Destroy() const { return _flagTutorial == 1; }

  engine::ui::Button* _btnNext = nullptr;
  engine::ui::Button* _btnBack = nullptr;
  engine::ui::Button* _btnBegin = nullptr;
  engine::ui::Button* _btnMenu = nullptr;
};

}  // namespace ZOLT::MARBLE
