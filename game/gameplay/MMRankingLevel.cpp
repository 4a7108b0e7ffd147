/*
 * Rates a game from its combo shots and pusher progress; exactly 50 percent counts as within half.
 */
#include "game/gameplay/MMRankingLevel.h"

namespace ZOLT::MARBLE {

int MMRankingLevel::GetStar() const {
  const bool withinHalf = _percentPath <= 50.0f;
  if (_comboExplosive >= 3) return withinHalf ? 3 : 2;
  if (_comboExplosive == 2) return 2;
  return withinHalf ? 2 : 1;
}

}  // namespace ZOLT::MARBLE
