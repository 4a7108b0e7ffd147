/*
 * Schedules a label's game object for destruction a fixed delay after the request, rather than
 * removing it at once.
 */
#include "game/economy/MMInstanTxtMinusHeart.h"

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/ui/Text.h"

namespace ZOLT::MARBLE {

void MMInstanTxtMinusHeart::Bind(engine::Fields& f) {
  f("_txtMinusHeart", _txtMinusHeart);
}

void MMInstanTxtMinusHeart::_Destroytxt() {
  engine().Destroy(gameObject(), kLifetime);
}

}  // namespace ZOLT::MARBLE
