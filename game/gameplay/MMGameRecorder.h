#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Report;
}

namespace ZOLT::MARBLE {

class MMMablesController;

/// Keeps the figures of the last classic game of the run for the run's report, on an object
/// kept across scene loads (the program adds it). The controller goes with its scene, so the
/// figures are taken every frame while a game scene is open; a new game scene starts them
/// afresh. When the program quits, the figures go into the report's "game" section (a run
/// without a game gets none), and the player's stored possessions and progress into its
/// "player" section.
class MMGameRecorder final : public engine::Component {
 public:
  struct Figures {
    int level = 0;
    std::string result = "running";  // "win", "lose" or "running"
    int score = 0;
    int stars = 0;  // the game's own stars when won, else 0
    int shots = 0;
    int groupsExploded = 0;
    int maxChain = 0;
    int comboShots = 0;
    std::string law = "DEFAUL_LAW";  // the level's law; classic levels have none
    int lawTarget = 0;               // the law's goal (marbles, seconds or points)
    int lawProgress = 0;             // how far the game got toward it, in the same unit
    std::uint64_t frames = 0;  // frames since the game scene opened
  };

  void LateUpdate() override;
  void OnApplicationQuit() override;

  bool HasGame() const { return _hasGame; }
  const Figures& figures() const { return _figures; }
  /// Takes the controller's figures now (a new controller starts a new game).
  void Capture(const MMMablesController& controller);
  /// Writes the "game" section when a game was seen.
  void WriteTo(engine::Report& report) const;
  /// Levels whose stars the "player" section lists without a level catalogue.
  static constexpr int kReportedLevels = 20;
  /// Writes the "player" section: Gold, Live, LevelMain, HightMapClassic, TimesBoom,
  /// TimesDestroy and "stars" (best stars of every level of the catalogue, from level index
  /// 0), as the player data holds them.
  static void WritePlayer(engine::Report& report);

 private:
  engine::WeakRef<const MMMablesController> _game;
  bool _hasGame = false;
  Figures _figures;
};

}  // namespace ZOLT::MARBLE
