#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace engine {
class Animator;
class GameObject;
namespace ui {
class Text;
}
}  // namespace engine

namespace ZOLT::MARBLE {

/// The menu's daily gift: 1000 gold once per calendar day of the local clock. It sits on the
/// popup (its root or below it), so its look is chosen each time the popup is shown: the open
/// gift with its claim button while the day's gift is waiting, else the closed box counting
/// down to local midnight with a Back button. Only the weekday of the last claim is stored
/// ("DailyReward", -1 never), so a gift taken on a Monday is not offered again when the next
/// visit falls on a Monday a whole week later.
///
/// Scene fields: "_popupDailyReward" (popup root), "_time" (countdown object, its Text is
/// `_txtTime`), "_imaBoxGift" (closed box), "_imaGiftReWard" (open gift with the reward),
/// "_btnBack" (Back button object), "_anim" (popup animator; bool "Ratting_End" plays the
/// closing, which must fit kCloseSeconds); optional "_btnClaim" (claim button object).
class MMDailyReward final : public engine::Component {
 public:
  static constexpr double timeOfDay = 86400.0;
  static constexpr int kGold = 1000;
  static constexpr double kCloseSeconds = 0.25;

  void Bind(engine::Fields& fields) override;
  /// Finds the countdown's text and binds the claim and Back buttons.
  void Awake() override;
  /// Logs the first opening; picks the look for the day.
  void OnEnable() override;
  /// The countdown, while the day's gift is taken.
  void Update() override;

  /// The menu's daily-reward button: button sound, shows the popup (a closing still under
  /// way is cut short, so the popup opens afresh with the look of the moment).
  void _BtnShowPopup();
  /// The claim button: takes the day's gift (at most once a day) and closes.
  void _BtnOffPopupAndReward();
  /// Back: closes.
  void _BtnOffPopup();

  /// The gift look: open gift and claim, no Back (the gift is always taken before leaving).
  void GotReward();
  /// The box look: closed box, countdown and Back.
  void NoReward();

  /// Shows the seconds left before the next gift.
  void _TxtTimeOut(double second);
  /// "hh:mm:ss" of whole hours, minutes and seconds.
  static std::string FormatTime(double time);

  /// Today's weekday (0 = Sunday) by the local clock.
  int Today() const;
  /// True while the day's gift has not been taken.
  bool IsRewardAvailable() const;

  engine::GameObject* _popupDailyReward = nullptr;
  engine::GameObject* _time = nullptr;
  engine::GameObject* _imaBoxGift = nullptr;
  engine::GameObject* _imaGiftReWard = nullptr;
  engine::GameObject* _btnBack = nullptr;
  engine::Animator* _anim = nullptr;
  engine::ui::Text* _txtTime = nullptr;
  engine::GameObject* _btnClaim = nullptr;

 private:
  void _Close();
  engine::Sequence _HideLater();

  bool _enabledOnce = false;
  engine::SequenceHandle closing_{*this};
};

}  // namespace ZOLT::MARBLE
