#pragma once

#include "engine/core/Component.h"

namespace ZOLT::MARBLE {

class MMShooterController;

/// The shooter table: a pointer released over it asks the shooter to change its loaded
/// marble. The chain controller tells it its shooter when it creates the shooter.
class MMChangeMarble final : public engine::Component {
 public:
  void Bind(engine::Fields& fields) override;
  void OnPointerUp(const engine::PointerEvent& event) override;

  /// The shooter standing on this table; null until the shooter is created.
  MMShooterController* Shooter = nullptr;
};

}  // namespace ZOLT::MARBLE
