#pragma once

namespace ZOLT::MARBLE {

/// Flags about the game under way, shared by the game scene, the pause screen and the
/// application hooks. Made on first use; lives for the process.
class MMGamePlayManager final {
 public:
  static MMGamePlayManager& getInstance();
  /// Clears the three flags (tests start clean).
  static void ResetInstanceForTests();

  /// A game is being played (set when a game starts, cleared when it ends or a scene that is
  /// not a game opens).
  bool GamePlaying = false;
  /// The application lost the focus during the game.
  bool GamePlayNotForcus = false;
  /// The pause screen was opened during the game.
  bool GamePause = false;
};

}  // namespace ZOLT::MARBLE
