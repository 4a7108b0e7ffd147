/*
 * Each enabling starts a countdown that ends by switching the object off, ready for reuse.
 */
#include "game/gameplay/MMDestroyText.h"

#include "engine/core/GameObject.h"

namespace ZOLT::MARBLE {

void MMDestroyText::OnEnable() {
  StartSequence(_SwitchOffLater());
}

engine::Sequence MMDestroyText::_SwitchOffLater() {
  co_await engine::Wait(kLifetime);
  gameObject().SetActive(false);
}

}  // namespace ZOLT::MARBLE
