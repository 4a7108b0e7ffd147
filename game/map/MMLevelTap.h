#pragma once

#include "game/map/MMEnumButton.h"

namespace engine {
class Component;
}

namespace ZOLT::MARBLE {

/// The rules every level button of the map follows, page list and row list alike. `highest`
/// is the highest unlocked level (HightMapClassic as read when the button was made).
class MMLevelTap final {
 public:
  enum class AdventureFlag {
    Classic,       // the level always opens as a classic game
    FromLevelRule  // the level's rule decides (UpdateRulesMarbles)
  };

  MMLevelTap() = delete;

  /// Played (starred) → Success; the highest level without stars → Orange; else Gray.
  static MMEnumButton Look(int level, int highest, int stars);
  /// The highest level without stars bounces.
  static bool Bounces(int level, int highest, int stars) { return level == highest && stars <= 0; }
  /// Levels up to the highest one, and starred levels beyond it, open.
  static bool IsOpen(int level, int highest, int stars) { return level <= highest || stars > 0; }

  /// A tap on an open level: button sound; with a life, hides the banner, stores the level
  /// and the adventure flag, and `owner` opens "LoadScene" (true). With no life it opens the
  /// lives panel of the indicator tagged "PlusLives", when there is one, and stores nothing
  /// (false). A closed level does nothing (false).
  static bool Tap(engine::Component& owner, int level, int highest, int stars, AdventureFlag flag);
};

}  // namespace ZOLT::MARBLE
