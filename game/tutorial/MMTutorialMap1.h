#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Sprite;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace ZOLT::MARBLE {

/// The how-to-play panel of the classic game scene. On the first level (index 0) it holds
/// time still over three pages (the chain and the hole, matching colours, swapping the
/// shooter's marbles); Begin works only once the third page has been shown, the off button
/// at any time. On level index 100 it shows the gift-box tip, which Begin closes at once. On
/// every other level it removes itself when the scene is made.
///
/// Scene fields: "_panelHowPlay", "_btnOff" (objects; the Button on "_btnOff" is wired to
/// _BtnOffAndPlay), "_LblBeginTutorial", "_talkHowPlay" (texts), "_howPlay1", "_howPlay2",
/// "_howPlay3", "_howGetGift" (sprites), "_howPlay" (the picture shown), "_imaBtnNext",
/// "_imaBtnBack", "_imaBtnPlay" (the page and Begin buttons' images; the Button on each is
/// wired to _BtnNextImaItem, _BtnBackImaItem and _BtnBegin).
class MMTutorialMap1 final : public engine::Component {
 public:
  static constexpr int kFirstLevel = 0;
  static constexpr int kGiftLevel = 100;
  static constexpr int kLastPage = 2;

  static constexpr const char* kTextPage1 =
      "Your mission is to protect the Frog King secret hole,\r\n right now a lot of marble is "
      "trying coming.";
  static constexpr const char* kTextPage2 =
      " Groups of the same color marble will be destroyed\r\n by another same color marble.";
  static constexpr const char* kTextPage3 =
      "Touch on Frog King, small marble and\r\n current marble will exchange.";
  static constexpr const char* kTextGift =
      "In-Game play, try to destroy GIFT BOX inside marble\r\n when they appear, reward items "
      "can be\r\n LIVES, GOLD, ITEMS.";

  void Bind(engine::Fields& fields) override;
  /// Reads the stored LevelMain and sets the panel up for it (time scale 0), or removes the
  /// panel on a level that has none.
  void Awake() override;

  /// Button sound, then the next / previous page (clamped to the three pages).
  void _BtnNextImaItem();
  void _BtnBackImaItem();
  /// Button sound; once allowed, time scale 1 and the panel hidden.
  void _BtnBegin();
  /// Button sound, time scale 1 and the panel hidden, whatever page is up.
  void _BtnOffAndPlay();

  engine::GameObject* _panelHowPlay = nullptr;
  engine::GameObject* _btnOff = nullptr;
  engine::ui::Text* _LblBeginTutorial = nullptr;
  engine::ui::Text* _talkHowPlay = nullptr;
  /// The stored LevelMain when the panel was made.
  std::int32_t _level = 0;
  /// The page shown, 0 to 2.
  std::int32_t _flagTutorialMap = 0;
  /// Begin closes the panel.
  bool _isCanPlay = false;
  std::shared_ptr<engine::Sprite> _howPlay1;
  std::shared_ptr<engine::Sprite> _howPlay2;
  std::shared_ptr<engine::Sprite> _howPlay3;
  std::shared_ptr<engine::Sprite> _howGetGift;
  engine::ui::Image* _howPlay = nullptr;
  engine::ui::Image* _imaBtnNext = nullptr;
  engine::ui::Image* _imaBtnBack = nullptr;
  engine::ui::Image* _imaBtnPlay = nullptr;

 private:
  void _ShowPage();
  void _Close();
};

}  // namespace ZOLT::MARBLE
