#pragma once

#include "game/map/MMEnumButton.h"

namespace engine {
class Component;
class Transform;
}  // namespace engine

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
  /// (false). A closed level only refuses (see Refuse) and opens nothing (false).
  static bool Tap(engine::Component& owner, engine::Transform* face, int level, int highest,
                  int stars, AdventureFlag flag);
  /// The answer to a tap on a closed level: the button sound and a short sideways shake of
  /// `face` (when given), which ends where it began even if taps come faster than it lasts.
  static void Refuse(engine::Component& owner, engine::Transform* face);

  /// How long the refusing shake lasts, in seconds.
  static constexpr double kShakeTime = 0.3;
};

}  // namespace ZOLT::MARBLE
