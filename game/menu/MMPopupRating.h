#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Sequence.h"
#include "engine/core/SequenceHandle.h"
#include "game/effects/MMPopup.h"

namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace ZOLT::MARBLE {

/// The rating prompt: asks the player to rate the game in the store, until the player does.
/// "Rate" opens the store's page of the game (through the application's safe address opener)
/// and never asks again; "Later" and the close button ask again from the third start on.
///
/// On an object that stays active in the menu; the prompt is `_panelRating`. Scene fields:
/// "_panelRating", "_animRatting" (bool "Ratting_End" plays the closing), "_btnRate",
/// "_btnLater", "_btnClose" (bound to RateClick, LaterClick and Close), and the menu's
/// "_btnShow" (bound to Show).
class MMPopupRating final : public MMPopup {
 public:
  static constexpr std::int64_t TicksInSecond = 864'000'000'000LL;  // the ticks in a day
  static constexpr double kCloseDelay = 0.25;

  void Bind(engine::Fields& fields) override;
  void Awake() override;

  void Show() override;
  void Close() override;
  void CloseNotBtn();
  /// Shows the prompt (no button sound, no button event): the menu's own checks use it.
  void ShowPrompt();
  /// Shows the prompt from the third start after it was last closed on.
  void CheckShow();
  void RateClick();
  void LaterClick();
  /// Whole days since the prompt was last closed (0 sets that moment to now).
  int OneDay();

  /// The store's page of the game (GameLinks::StorePage).
  std::string StorePageAddress() const;

  engine::GameObject* _panelRating = nullptr;
  engine::Animator* _animRatting = nullptr;
  std::string _paraAnim = "Ratting_End";
  engine::GameObject* _btnRate = nullptr;
  engine::GameObject* _btnLater = nullptr;
  engine::GameObject* _btnClose = nullptr;
  engine::GameObject* _btnShow = nullptr;

 private:
  engine::Sequence _HideLater();
  engine::SequenceHandle _closing{*this};
  bool _openedOnce = false;
};

}  // namespace ZOLT::MARBLE
