#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Transform;
namespace ui {
class Button;
class Canvas;
}  // namespace ui
}  // namespace engine

namespace ZOLT::MARBLE {

/// The menu's first-time pointer: for a player who has never won a level, a hand points at
/// the play button and the button is lifted above everything else on screen, until the
/// button is pressed or the hand is tapped.
///
/// The play button's drawing layer is a Canvas of its own (`_StLBtnPlay`, on this object):
/// canvases draw, and take touches, by their sorting order, above every element of a canvas
/// with a lower one, and within one canvas draw in hierarchy order only. While the pointer is
/// up the play button is lent to that canvas (under `_playSlot`, laid out as the button's own
/// parent is, so it does not move) and the order is 19100; `_OffTutorial` sets the order back
/// to 6000, returns the button to its place in the menu's canvas, and removes the hand and
/// this object. While a popup of the menu covers the button's place (the shop, the daily
/// reward) the pointer steps aside, so the button stays under the popup like the rest of the
/// menu, and it points again when the popup closes. A player who has won a level never sees
/// it: the object removes itself.
///
/// Scene fields: "_StLBtnPlay" (the Canvas), "_imaHand1" (the hand; a Button on it is wired to
/// _OffTutorial), "_btnPlay" (the play button; its click also runs _OffTutorial),
/// "_playSlot" (where the button sits while lifted).
class MMTutorialTheFirstTime final : public engine::Component {
 public:
  static constexpr int kLiftedOrder = 19100;
  static constexpr int kRestingOrder = 6000;

  void Bind(engine::Fields& fields) override;
  void Awake() override;
  /// Lifts the play button, or removes the pointer for a player who has won a level.
  void Start() override;
  /// Steps aside while a popup opened over the menu covers the play button's home (the
  /// button back under it, the hand hidden), and points again once it is closed.
  void LateUpdate() override;
  void OnDestroy() override;

  /// Back to the resting order; the hand and this object go, the play button goes home.
  void _OffTutorial();

  /// True while the player has not won any level yet.
  static bool IsFirstTime();

  engine::ui::Canvas* _StLBtnPlay = nullptr;
  engine::GameObject* _imaHand1 = nullptr;
  engine::GameObject* _btnPlay = nullptr;
  engine::GameObject* _playSlot = nullptr;

 private:
  void _Lift();
  void _Raise();
  void _StepAside();
  /// Whether something of the menu drawn after the button's home is at the button's spot.
  bool _HomeCovered() const;
  void _ReturnButton();

  engine::WeakRef<engine::ui::Button> _playButton;
  int _playListener = 0;
  engine::WeakRef<engine::GameObject> _homeOfButton;
  int _homeIndex = 0;
  bool _lifted = false;
  bool _aside = false;
  bool _off = false;
};

}  // namespace ZOLT::MARBLE
