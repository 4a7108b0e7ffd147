#pragma once

#include <map>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace engine {
class Collider2D;
class GameObject;
class Sprite;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace ZOLT::MARBLE {

class MMLightSpin;
class MMUiBtnSpine;

/// The lucky spin panel (on its root): one of five wheels picked at random, never the one
/// shown before; the spin button spends the free spin (or one earned by a video) and the
/// prize is shown and granted 14 seconds after the spin starts.
///
/// A prize is never lost: should the panel close (Back, a scene change) before the 14
/// seconds are up, the prize is granted as it closes, since the free spin was already
/// spent and stored.
///
/// Scene fields: the public fields below by their names ("_btnSpin" is the spin button's
/// object, its Button bound to _BtnSpinAndAds), and "_btnBack", bound to _BtnBack.
class MMSpinController final : public engine::Component {
 public:
  /// Seconds from the spin to the prize.
  static constexpr double kPrizeDelay = 14.0;

  void Bind(engine::Fields& fields) override;
  /// Panel creation: the spin button's picture, the trigger area off, a first wheel.
  void Awake() override;
  /// First enable: the countdown label or the hand, and the opening logged.
  void Start() override;
  void Update() override;
  /// Grants a prize still waiting for its 14 seconds and forgets a video spin not used.
  void OnDisable() override;

  /// The panel opened from the menu: a new wheel, the lamps started again.
  void _ReturnSpin();
  void _BtnSpinAndAds();
  void _BtnBack();
  /// A new wheel, different from the one shown; the prize popup hidden.
  void _RandomSpin();

  void _UpdateImaSpin();
  void _BtnSpin();
  void _BtnWatchAds();
  void _SpinSpin();
  /// The spin of draw `a` (0..359) on the shown wheel: its stop animation and, 14 seconds
  /// later, the prize. `_SpinSpin` draws `a`.
  void _SpinAt(int a);

  engine::GameObject* _panelSpin = nullptr;
  engine::GameObject* _btnPlusHeart = nullptr;
  engine::GameObject* _btnPlusGold = nullptr;
  engine::GameObject* _panelWatchAds = nullptr;
  engine::GameObject* _talkNotAds = nullptr;
  engine::GameObject* _btnSpin = nullptr;
  engine::ui::Image* _imaBtnPlusHeart = nullptr;
  engine::ui::Image* _imaBtnPlusGold = nullptr;
  engine::ui::Image* _imaAds = nullptr;
  engine::ui::Text* _txtTalkNotAds = nullptr;
  engine::ui::Text* _txtNumberItemBoom = nullptr;
  engine::ui::Text* _txtNumberItemDestroy = nullptr;
  engine::ui::Text* _txtTimeSpin = nullptr;
  engine::GameObject* _spin1 = nullptr;
  engine::GameObject* _spin2 = nullptr;
  engine::GameObject* _spin3 = nullptr;
  engine::GameObject* _spin4 = nullptr;
  engine::GameObject* _spin5 = nullptr;
  MMLightSpin* _lightSpin = nullptr;
  std::shared_ptr<engine::Sprite> _imaSpin;
  std::shared_ptr<engine::Sprite> _imaWatchAds;
  engine::Collider2D* _spinCollider = nullptr;
  MMUiBtnSpine* _uiBtnSpine = nullptr;
  engine::GameObject* _ImaHand = nullptr;
  engine::GameObject* _ImaReveiveGift = nullptr;
  /// The wheel shown, 1..5; 0 before the first pick.
  int _numberSpin = 0;
  /// A spin is running (from the spin button to its prize).
  bool _isflagSpin = false;
  /// A spin earned by a video is waiting.
  bool _isCanSpinWithADS = false;
  std::map<int, engine::GameObject*> _Dic;

 private:
  engine::Sequence _waitAnimationSpin(int _rotation);
  /// Shows the prize popup and grants the prize of the running spin.
  void _GivePrize(bool showPopup);
  void _ShowTimeLabel();
  void _SetCollider(bool on);
  engine::GameObject* _Wheel(int number) const;

  engine::GameObject* _btnBack = nullptr;
  /// The running spin's stop value and wheel until its prize is granted; 0 when none.
  int _pendingRotation = 0;
  int _pendingSpin = 0;
};

}  // namespace ZOLT::MARBLE
