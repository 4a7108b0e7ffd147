#pragma once

#include "engine/core/Component.h"

namespace ZOLT::MARBLE {

/// A floating label's lifetime: its object is destroyed 3 seconds (game clock) after the
/// component wakes.
class MMDestroyText final : public engine::Component {
 public:
  static constexpr double kLifetime = 3.0;

  void Awake() override;
};

}  // namespace ZOLT::MARBLE
