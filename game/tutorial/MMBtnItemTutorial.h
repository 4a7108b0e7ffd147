#pragma once

#include <cstdint>

#include "game/gameplay/MMBtnItem.h"

namespace ZOLT::MARBLE {

/// The item bar of the tutorial game: only the item taught is on screen (kind 1 Destroy,
/// any other kind Boom). Both items unlock 8 s after the bar starts (scaled time, so the
/// intro panel holds it) and can each be used once, for free: nothing is spent, stored or
/// logged. A pointing hand shows over the item taught from the unlock until it is used or
/// the game ends.
///
/// Scene fields (besides MMBtnItem's): "_btnBoomTutorial", "_btnDestroyTutorial" (the two
/// buttons' objects), "_imaHandBoom", "_imaHandDestroy" (the hands).
class MMBtnItemTutorial final : public MMBtnItem {
 public:
  void Bind(engine::Fields& fields) override;
  /// Both item images dark, nothing usable, the bar lifted on tall screens, the kind read.
  void Awake() override;
  /// Hides the other item's button and starts the unlock.
  void Start() override;
  void Update() override;

  void _BtnBoom() override;
  void _BtnDestroy() override;

  /// Whether a press would start the item now.
  bool CanUseBoom() const { return _canUseItem && _canUseBoom && !_boomUsed; }
  bool CanUseDestroy() const { return _canUseItem && _canUseDestroy && !_destroyUsed; }

  engine::GameObject* _btnBoomTutorial = nullptr;
  engine::GameObject* _btnDestroyTutorial = nullptr;
  engine::GameObject* _imaHandBoom = nullptr;
  engine::GameObject* _imaHandDestroy = nullptr;
  std::int32_t _flagTutorial = 0;

 private:
  engine::Sequence _Unlock();

  /// Sticky: the shooter clears `_isBoom` when the Boom marble is fired.
  bool _boomUsed = false;
  bool _destroyUsed = false;
};

}  // namespace ZOLT::MARBLE
