#pragma once

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace ZOLT::MARBLE {

/// A floating label's lifetime: its object is switched off 3 seconds (game clock) after it is
/// switched on; the chain controller hands switched-off labels out again for its next labels,
/// so a shot's labels make no new objects.
class MMDestroyText final : public engine::Component {
 public:
  static constexpr double kLifetime = 3.0;

  void OnEnable() override;

 private:
  engine::Sequence _SwitchOffLater();
};

}  // namespace ZOLT::MARBLE
