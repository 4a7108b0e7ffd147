#pragma once

#include "engine/core/Math.h"

namespace ZOLT::MARBLE {

/// Score formulas and label placement shared by the chain controllers.
class MMUtils final {
 public:
  MMUtils() = delete;

  /// Points of an exploding group: marbleCount × 10 + explosionTime × 50 − 50, where
  /// explosionTime is the group's place in the shot's chain reaction (1 for the first group).
  static int CalcuComboScore(int explosionTime, int marbleCount);
  /// Points of a first group made on a shot streak: (chainTime + marbleCount) × 10 + 30.
  static int CalcuChainScore(int chainTime, int marbleCount);

  /// Place of a combo or chain label at `p`: x kept 5 units inside the screen's sides, y at
  /// most 4 units below its top, z 0. Uses the main camera and the screen size; without a
  /// main camera `p` is kept (with z 0).
  static engine::Vec3 PositionCreateLbl(engine::Vec3 p);
  /// Place of a score label at `p`: x kept, y at most 4 units below the screen's top, z 0.
  static engine::Vec3 PositionCreateLblScore(engine::Vec3 p);

  /// The same placements for a screen whose top-right corner is at world `topRight`.
  static engine::Vec3 PositionCreateLbl(engine::Vec3 p, engine::Vec2 topRight);
  static engine::Vec3 PositionCreateLblScore(engine::Vec3 p, engine::Vec2 topRight);
};

}  // namespace ZOLT::MARBLE
