#include "game/gameplay/MMBtnItem.h"

#include "game/gameplay/MMMablesController.h"

namespace ZOLT::MARBLE {

void MMBtnItem::Update() {
  const MMMablesController* controller = MMMablesController::CurrentInstance();
  if (controller != nullptr && controller->IsEndGame) {
    _isBoom = true;
    _isDestroy = true;
  }
}

}  // namespace ZOLT::MARBLE
