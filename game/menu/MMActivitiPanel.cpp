/*
 * Switches the component's own scene object on and off through SetActive.
 */
#include "game/menu/MMActivitiPanel.h"

#include "engine/core/GameObject.h"

namespace ZOLT::MARBLE {

void MMActivitiPanel::_On() {
  gameObject().SetActive(true);
}

void MMActivitiPanel::_Off() {
  gameObject().SetActive(false);
}

}  // namespace ZOLT::MARBLE
