#pragma once

#include "game/gameplay/MMGamePlaySceneManager.h"

namespace ZOLT::MARBLE {

/// The adventure game scene's entry: the classic scene's entry over the adventure levels.
class MMGameplayAdventureSceneManager final : public MMGamePlaySceneManager {
 protected:
  int _LevelsCount() const override;
};

}  // namespace ZOLT::MARBLE
