#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace engine

namespace ZOLT::MARBLE {

class MMMablesController;
class MMShooterController;

/// The two item buttons of a game scene: Boom loads one Boom marble into the shooter,
/// Destroy a run of six Destroy marbles. Each spends one stored item.
///
/// For `kLockSeconds` after the scene starts no item can be used. A button is usable while it
/// is unlocked (its level gate passed and one was owned at the start), items are owned,
/// `_canUseItem` holds and its own item is not under way; starting one item blocks both until
/// the Boom marble is fired or the Destroy run ends (the shooter reopens `_canUseItem`). After
/// the game ends neither can start. The owned counts shown are read once, when the scene
/// starts; a spend lowers the stored count by one and flushes it.
///
/// Scene fields: "_recTfDestroy", "_recTfBoom" (the buttons; their Button's click calls
/// _BtnDestroy / _BtnBoom), "_effectBoom", "_effectDestroy" (glows shown while an item
/// loads), "_txtBoom", "_txtDestroy", "_imaBoom", "_imaDestroy", "_black", "_normal".
///
/// The tutorial's item bar derives from it (its own unlock, hands and free items).
class MMBtnItem : public engine::Component {
 public:
  static constexpr double kLockSeconds = 8.0;
  static constexpr double kEffectSeconds = 0.25;
  /// Classic levels (0-based index) above which the buttons are shown.
  static constexpr int kBoomShownAbove = 18;
  static constexpr int kDestroyShownAbove = 8;
  /// Destroy shots after the first of a run.
  static constexpr int kDestroyRun = 5;
  /// Canvas units the buttons move up on screens more than twice as tall as wide.
  static constexpr float kTallScreenLift = 100.0f;

  void Bind(engine::Fields& fields) override;
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  /// Shows each button only past its level gate in a classic game (both in an adventure game).
  void LockImaItem();
  /// Reads the owned counts from the player data and shows them.
  void ShowTimesUseItem();
  /// Bound to the Boom button.
  virtual void _BtnBoom();
  /// Bound to the Destroy button.
  virtual void _BtnDestroy();
  /// Lifts both buttons on very tall screens, and lowers them again when a resize makes the
  /// screen less tall.
  void _MoveItem();
  void OnScreenResized() override { _MoveItem(); }

  /// Whether a press on the button would start its item now (what the button checks, and
  /// that the button is on screen).
  bool CanStartBoom() const;
  bool CanStartDestroy() const;

  engine::ui::RectTransform* _recTfDestroy = nullptr;
  engine::ui::RectTransform* _recTfBoom = nullptr;
  engine::GameObject* _effectBoom = nullptr;
  engine::GameObject* _effectDestroy = nullptr;
  engine::ui::Text* _txtBoom = nullptr;
  engine::ui::Text* _txtDestroy = nullptr;
  engine::ui::Image* _imaBoom = nullptr;
  engine::ui::Image* _imaDestroy = nullptr;
  /// Tint of a button that cannot be used.
  engine::Color _black{0.29411766f, 0.29411766f, 0.29411766f, 1.0f};
  /// Tint of a usable button.
  engine::Color _normal{1.0f, 1.0f, 1.0f, 1.0f};
  /// A Boom marble is loaded (or the game has ended); cleared when the Boom marble is fired.
  bool _isBoom = false;
  /// Boom items owned, as read at the start and lowered by each spend.
  std::int32_t _timeUseBoom = 0;
  /// The Destroy run is under way (or the game has ended); cleared when the run is over.
  bool _isDestroy = false;
  /// Destroy shots left in the run after the loaded one.
  std::int32_t _TimesDestroy = 0;
  /// Destroy items owned, as read at the start and lowered by each spend.
  std::int32_t _timeUseDestroy = 0;
  MMMablesController* controller = nullptr;
  /// The scene's controller when an adventure game is played.
  MMMablesController* _controllerAdventure = nullptr;
  /// Found when the buttons unlock.
  MMShooterController* _MMShooter = nullptr;
  /// No item is being loaded or in flight.
  bool _canUseItem = false;
  /// The stored LevelMain at the start.
  std::int32_t _level = 0;
  bool _canUseBoom = false;
  bool _canUseDestroy = false;

 protected:
  /// After the glow's 0.25 s the shooter takes the item marble (as soon as it can).
  engine::Sequence _waitEffectComplete();
  /// The game's controller: the one found at creation, else the live one.
  MMMablesController* _Controller() const;
  bool _IsAdventure() const { return _controllerAdventure != nullptr || _adventure; }
  bool _GameEnded() const;
  /// The shooter found at unlock, or the one in the scene now.
  MMShooterController* _Shooter();
  /// Wires the click of the Button on `rect` to _BtnBoom or _BtnDestroy.
  void _ListenTo(engine::ui::RectTransform* rect, bool boom);

 private:
  engine::Sequence _WaittingUseItem();
  /// One item spent: the stored count goes down by one and is flushed.
  static void _SpendStored(bool boom);

  bool _adventure = false;
  /// The buttons stand kTallScreenLift higher for a very tall screen.
  bool _lifted = false;
  engine::WeakRef<engine::ui::Button> _buttonBoom;
  engine::WeakRef<engine::ui::Button> _buttonDestroy;
  int _listenerBoom = 0;
  int _listenerDestroy = 0;
};

}  // namespace ZOLT::MARBLE
