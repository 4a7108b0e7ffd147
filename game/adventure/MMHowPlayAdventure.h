#pragma once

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

class MMLevel;
class MMMarbleUI;
class MMarbleAdventureController;

/// The panel that opens an adventure level: it stops time and explains the level's law with
/// pictures and a sentence until the player presses Begin, so the countdown and everything
/// timed in the scene wait for that press.
///
/// Scene fields: "_panelHowPlay", "_ObjectBoss" (objects), "_imaRed", "_imaBlue",
/// "_imaYellow", "_imaGreen", "_imaOrange", "_imaIndigo", "_imaViolet", "_imaBoss" (sprites),
/// "_imaLaw1", "_imaLaw3_1", "_imaLaw3_2" (images), "_txtTalkSomeThingLaw", "_txtNumber1Law",
/// "_txtNumber2Law" (texts), "_marble1", "_marble2", "controler" (the scene's adventure
/// controller; the current one when unset) and "_btnBegin" (the button wired to _BtnBegin).
class MMHowPlayAdventure final : public engine::Component {
 public:
  void Bind(engine::Fields& fields) override;
  /// Time scale 0; takes the adventure record of the stored LevelMain (0 when it is not below
  /// the adventure level count) and hides the law pictures, the marbles and the boss.
  void Awake() override;
  /// Fills the panel from the level's law. It runs after every object of the scene has
  /// woken, so the controller has already worked out the two-colour target.
  void Start() override;

  /// Button sound, time scale 1, the panel hidden.
  void _BtnBegin();

  engine::GameObject* _panelHowPlay = nullptr;
  engine::GameObject* _ObjectBoss = nullptr;
  std::shared_ptr<engine::Sprite> _imaRed;
  std::shared_ptr<engine::Sprite> _imaBlue;
  std::shared_ptr<engine::Sprite> _imaYellow;
  std::shared_ptr<engine::Sprite> _imaGreen;
  std::shared_ptr<engine::Sprite> _imaOrange;
  std::shared_ptr<engine::Sprite> _imaIndigo;
  std::shared_ptr<engine::Sprite> _imaViolet;
  std::shared_ptr<engine::Sprite> _imaBoss;
  engine::ui::Image* _imaLaw1 = nullptr;
  engine::ui::Image* _imaLaw3_1 = nullptr;
  engine::ui::Image* _imaLaw3_2 = nullptr;
  engine::ui::Text* _txtTalkSomeThingLaw = nullptr;
  engine::ui::Text* _txtNumber1Law = nullptr;
  engine::ui::Text* _txtNumber2Law = nullptr;
  MMMarbleUI* _marble1 = nullptr;
  MMMarbleUI* _marble2 = nullptr;
  /// The level record of this game (not a scene field).
  MMLevel* _currentLvlData = nullptr;
  MMarbleAdventureController* controler = nullptr;
  engine::ui::Button* _btnBegin = nullptr;

 private:
  void _FillLaw();
};

}  // namespace ZOLT::MARBLE
