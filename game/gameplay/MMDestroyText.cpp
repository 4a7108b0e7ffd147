#include "game/gameplay/MMDestroyText.h"

#include "engine/core/Engine.h"

namespace ZOLT::MARBLE {

void MMDestroyText::Awake() {
  engine().Destroy(gameObject(), kLifetime);
}

}  // namespace ZOLT::MARBLE
