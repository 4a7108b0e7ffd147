#pragma once

#include "game/effects/MMPopupGameResult.h"

namespace ZOLT::MARBLE {

/// The adventure win popup: the classic win popup without score or star display, offering
/// the three gift boxes at once; its buttons appear with the gift popup, under it, rather
/// than when the popup closes.
///
/// Scene fields: those of the classic win popup.
class MMResultAdventure final : public MMPopupGameResult {
 public:
  /// Always three stars; the gift panel shows, the buttons wait for the gift popup (or the
  /// end of the 10-second countdown).
  void Show(int score, int star, int levelCurent) override;
  /// Hides the next-level button on the last adventure level.
  void _ControllBtnNext(int levelCurrent) override;

 protected:
  engine::Sequence _ActionGetGift() override;

 private:
  static int _AdventureLevelsCount();
};

}  // namespace ZOLT::MARBLE
