#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Report;
}

namespace ZOLT::MARBLE {

class MMMablesController;
class MMMablesTutorialController;

/// Keeps the figures of the last classic game of the run for the run's report, on an object
/// kept across scene loads (the program adds it). The controller goes with its scene, so the
/// figures are taken every frame while a game scene is open; a new game scene starts them
/// afresh. When the program quits, the figures go into the report's "game" section (a run
/// without a game gets none), and the player's stored possessions and progress into its
/// "player" section.
///
/// A tutorial game is not a classic game: each one played in the run (a retry is another)
/// is a line of the "tutorial" section instead, {"kind", "result", "shots"}.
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
    std::uint64_t frames = 0;        // frames since the game scene opened
    int stackedMarbles = 0;  // marbles sharing one place on a track, taken when the run ends
  };

  void LateUpdate() override;
  void OnApplicationQuit() override;

  /// A tutorial game: the kind played (1 Destroy, 2 Boom), "YOU WON!", "LOSE" or "running",
  /// and the shots fired.
  struct TutorialFigures {
    int kind = 2;
    std::string result = "running";
    int shots = 0;
  };

  bool HasGame() const { return _hasGame; }
  const Figures& figures() const { return _figures; }
  const std::vector<TutorialFigures>& tutorials() const { return _tutorials; }
  /// Takes the controller's figures now (a new controller starts a new game, or a new line
  /// of the tutorial list).
  void Capture(const MMMablesController& controller);
  /// Writes the "game" section when a game was seen and the "tutorial" section when a
  /// tutorial was.
  void WriteTo(engine::Report& report) const;
  /// Ends the run as soon as the first classic game of it is won or lost (the level report
  /// plays one game a run and wants its figures, not the menus after it). Off by default.
  static void QuitAfterFirstGame(bool value) { _quitAfterFirstGame = value; }
  /// Levels whose stars the "player" section lists without a level catalogue.
  static constexpr int kReportedLevels = 20;
  /// Writes the "player" section: Gold, Live, LevelMain, HightMapClassic, TimesBoom,
  /// TimesDestroy and "stars" (best stars of every level of the catalogue, from level index
  /// 0), as the player data holds them.
  static void WritePlayer(engine::Report& report);
  /// The "rewards" section: every reward granted in the run (source, what, amount).
  static void WriteRewards(engine::Report& report);

 private:
  void _CaptureTutorial(const MMMablesTutorialController& tutorial);

  static inline bool _quitAfterFirstGame = false;
  engine::WeakRef<const MMMablesController> _game;
  bool _hasGame = false;
  Figures _figures;
  engine::WeakRef<const MMMablesController> _tutorial;
  std::vector<TutorialFigures> _tutorials;
};

}  // namespace ZOLT::MARBLE
