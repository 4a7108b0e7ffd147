#include "game/gameplay/MMChangeMarble.h"

#include "engine/core/Fields.h"
#include "engine/ui/PointerEvent.h"
#include "game/gameplay/MMShooterController.h"

namespace ZOLT::MARBLE {

void MMChangeMarble::Bind(engine::Fields& f) {
  f("Shooter", Shooter);
}

void MMChangeMarble::OnPointerUp(const engine::PointerEvent& event) {
  if (Shooter == nullptr) return;
  // One release is one change request, even if a parent also listens.
  event.Use();
  Shooter->Click();
}

}  // namespace ZOLT::MARBLE
