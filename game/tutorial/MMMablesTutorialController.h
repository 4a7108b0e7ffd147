#pragma once

#include <cstdint>
#include <vector>

#include "game/gameplay/MMMablesController.h"

namespace ZOLT::MARBLE {

class MMTutorialResult;

/// The chain controller of the tutorial game: the classic game's chains, shooter, hits and
/// explosions on a fixed tutorial level of the scene, with nothing kept. No level index,
/// score, high score, ranking, background change, play time, gift or analytics is involved;
/// the score labels still show what a group would have earned. At the end the tutorial's
/// result panel explains the item again ("YOU WON!" or "LOSE").
///
/// The tutorial kind (MMDataManager::_FlagTutorial, read at Init): 1 plays the Destroy
/// tutorial on `_destroyTutorialLevel`, any other value the Boom tutorial on
/// `_boomTutorialLevel`. The two level records are scene objects with an MMLevel (instances
/// of map-kind templates, left inactive); the one played is switched on and built on as it
/// stands, without a map copy or a turn.
///
/// A tutorial costs no life: the game-play manager's playing flag stays clear, so quitting
/// during it is not leaving a game.
///
/// Marbles and pushers of the tutorial scene (an object tagged "TutorialScene" is there) run
/// at kTutorialSpeed; the controller spaces its chains for the same speed, so they touch.
///
/// Scene fields (besides the classic controller's): "_destroyTutorialLevel",
/// "_boomTutorialLevel" (objects with an MMLevel), "_PopupTutorialResult".
class MMMablesTutorialController final : public MMMablesController {
 public:
  static constexpr float kTutorialSpeed = 1.5f;

  static MMMablesTutorialController* CurrentTutorialInstance() { return _currentTutorialInstance; }

  void Bind(engine::Fields& fields) override;
  /// Registers as the current tutorial and chain controller, resets the marble records,
  /// runs Init and starts the end-of-game watch.
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// The level of the kind, built from its tracks on (see the class comment).
  void Init() override;
  /// Won when every track is empty, lost when the chain lost; then Win or Lose and the
  /// end-of-game handlers. Nothing is recorded.
  bool CheckEndGame() override;
  /// A tutorial earns nothing.
  void Bonus() override {}
  void Win() override;
  /// The "+20" labels along the pushers' runs, then the win sound and the firework, then
  /// the result panel as a win ("YOU WON!").
  engine::Sequence ShowWin(float time) override;
  /// The lose sound and the result panel as a loss ("LOSE").
  void ShowLoseResult() override;

  /// The tutorial kind as played: 1 Destroy, 2 Boom (any other stored kind plays Boom).
  int PlayedKind() const { return _flagMapTutorial == 1 ? 1 : 2; }
  /// "YOU WON!", "LOSE" or "running".
  const char* TutorialResultText() const;

  MMLevel* _destroyTutorialLevel = nullptr;
  MMLevel* _boomTutorialLevel = nullptr;
  std::int32_t _flagMapTutorial = 0;
  MMTutorialResult* _PopupTutorialResult = nullptr;

 protected:
  MMLevel* _LevelRecord(int index) const override;
  const engine::Template* _MapTemplate(int) const override { return nullptr; }
  /// The classic fast entry without the closing shine.
  engine::Sequence SpeepUp() override;

  void _OnComboShot() override {}
  void _OnGroupPoints(int) override {}
  void _OnGiftMarble() override {}
  void _OnGroupColours(std::span<const MARMarble>, MARMarbleColor, int) override {}
  /// The rejoined sides bounce for 0.2 s.
  double _GapBounceSeconds() const override { return 0.2; }
  /// The front marble near the hole: the track runs on faster (_runAgain).
  void _OnGapLeft(int index) override;

 private:
  static MMMablesTutorialController* _currentTutorialInstance;
};

}  // namespace ZOLT::MARBLE
