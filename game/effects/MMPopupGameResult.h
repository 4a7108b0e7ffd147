#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace ZOLT::MARBLE {
class MMPopupClamGift;
}

namespace engine {
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

namespace ZOLT::MARBLE {

/// The classic win popup: the score, the stars shown one by one, and the gift choice: three
/// boxes offered for 10 seconds (a countdown label); one box may be taken, after which (or
/// when the time is up) the result buttons appear.
///
/// A chosen box plays its "Receive" animation; 1.5 s later the gift panel closes, the "next
/// level" line is set and the gift popup ("_clamGift") opens on that box. The buttons stay
/// hidden: the gift popup brings them back when it closes.
///
/// Scene fields: "_textIfGoldAquaZero", "LblScore", "_txtTime" (texts), "_PanelGift",
/// "_panelBtn", "_btnNextLevel", "_star1", "_star2", "_star3" (objects), "_clamGift" (the
/// gift popup),
/// "_gift1", "_gift2", "_gift3" (the boxes' animators), "_btnGift1", "_btnGift2",
/// "_btnGift3" (the boxes' buttons).
class MMPopupGameResult : public engine::Component {
 public:
  /// Seconds between two stars appearing.
  static constexpr double kStarDelay = 0.3;
  /// Seconds the gift boxes are offered.
  static constexpr int kGiftSeconds = 10;
  /// Seconds between choosing a box and the gift being handed over.
  static constexpr double kGiftDelay = 1.5;

  void Bind(engine::Fields& fields) override;
  void Awake() override;

  /// Opens the popup: the gift countdown and the star sequence start.
  virtual void Show();
  /// Fills the popup ("Score: " and the score, the next-level button hidden on the last
  /// level, the buttons hidden until the gift choice is over), then Show(). `star`: 1, 2, or
  /// all three for any other count. Call it while the popup is shown.
  virtual void Show(int score, int star, int levelCurent);
  /// Hides the next-level button when `levelCurrent` is the last main level.
  virtual void _ControllBtnNext(int levelCurrent);
  /// Takes gift box `n` (1 to 3): only the first choice counts and the countdown stops.
  void _PanelGiftForPlayer(int n);
  void _PanelGiftForPlayerBtn1() { _PanelGiftForPlayer(1); }
  void _PanelGiftForPlayerBtn2() { _PanelGiftForPlayer(2); }
  void _PanelGiftForPlayerBtn3() { _PanelGiftForPlayer(3); }

  std::int32_t _isbtn = 0;
  engine::ui::Text* _textIfGoldAquaZero = nullptr;
  engine::ui::Text* LblScore = nullptr;
  engine::GameObject* _PanelGift = nullptr;
  engine::GameObject* _panelBtn = nullptr;
  engine::GameObject* _btnNextLevel = nullptr;
  engine::GameObject* _star1 = nullptr;
  engine::GameObject* _star2 = nullptr;
  engine::GameObject* _star3 = nullptr;
  engine::Animator* _gift1 = nullptr;
  engine::Animator* _gift2 = nullptr;
  engine::Animator* _gift3 = nullptr;
  MMPopupClamGift* _clamGift = nullptr;
  engine::ui::Text* _txtTime = nullptr;
  bool _flagCanGetGift = true;
  std::int32_t _star = 0;
  std::int32_t _levelCurrent = 0;
  std::int32_t _map = 0;

 protected:
  /// After a box was chosen: waits 1.5 s, then opens the gift popup on it.
  virtual engine::Sequence _ActionGetGift();
  /// Shows the gift popup and hands it the level and the box.
  void _OpenClamGift();
  /// The main level count; 0 without a catalogue.
  static int _MainLevelsCount();
  void _StartCountdown();

 private:
  engine::Sequence _ShowStars();
  engine::Sequence _TxtTimeRun();

  engine::ui::Button* _btnGift1 = nullptr;
  engine::ui::Button* _btnGift2 = nullptr;
  engine::ui::Button* _btnGift3 = nullptr;
  engine::SequenceHandle _countdown{*this};
  engine::SequenceHandle _stars{*this};
};

}  // namespace ZOLT::MARBLE
