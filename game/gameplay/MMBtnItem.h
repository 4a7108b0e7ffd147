#pragma once

#include <cstdint>

#include "engine/core/Component.h"

namespace ZOLT::MARBLE {

/// The two item buttons of a game scene (Boom and Destroy) as the shooter sees them.
///
/// Until the item buttons are built this holds only the flags the shooter reads and writes;
/// the buttons themselves, their locks, owned counts and presses come later. The one rule
/// kept already: each frame after the game has ended both `_isBoom` and `_isDestroy` are
/// set, so no item can start.
class MMBtnItem final : public engine::Component {
 public:
  void Update() override;

  /// A Boom marble is loaded (or the game has ended); cleared when the Boom marble is fired.
  bool _isBoom = false;
  /// The Destroy run is under way (or the game has ended); cleared when the run is over.
  bool _isDestroy = false;
  /// Destroy shots left in the run after the loaded one.
  std::int32_t _TimesDestroy = 0;
  /// No item is being loaded or in flight.
  bool _canUseItem = false;
};

}  // namespace ZOLT::MARBLE
