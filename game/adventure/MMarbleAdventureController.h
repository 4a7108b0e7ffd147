#pragma once

#include <cstdint>

#include "engine/core/GameClock.h"
#include "game/gameplay/MMMablesController.h"

namespace engine::ui {
class Text;
}

namespace ZOLT::MARBLE {

class MMBossControll;
class MMRollIma;

/// The chain controller of an adventure level: the classic game's chains, shooter, hits and
/// explosions, won by the level's law instead of only by clearing the tracks. One-colour
/// laws clear every marble of a colour, two-colour laws explode a target count of a pair,
/// the time law clears the tracks within a limit, the score laws reach a score (the boss law
/// with a boss that reacts to it). The law label and the gauge show the progress; at the end
/// the remaining marbles explode one by one.
///
/// Scene fields (besides the classic controller's): "_txtnumberLaw" (the law label),
/// "_rollIma" (the law gauge). The boss is the scene object tagged "Boss"; it is switched on
/// only on a boss level.
class MMarbleAdventureController final : public MMMablesController {
 public:
  static MMarbleAdventureController* CurrentAdventureInstance() {
    return _currentAdventureInstance;
  }

  void Bind(engine::Fields& fields) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

  /// A plain value: the law label and the gauge are the display, not a rolling score.
  int Score() const override { return _score; }
  void Score(int value) override { _score = value; }

  /// The classic set-up on the adventure record of the stored LevelMain (written back), the
  /// high score left alone; then the law set-up.
  void Init() override;

  /// Reads the law from the level at the start: the target of a two-colour law, the
  /// reference count of a one-colour law, the limits of the special laws and the boss.
  void _ControllLawGame();
  /// Refreshes the law label and the gauge and drives the boss; once per frame.
  void _GameLaw();
  /// Marbles of the one-colour law's colour now on the tracks.
  int _NumberMarble1Law(std::int32_t law) const;
  /// Marbles of either colour of the two-colour law's pair now on the tracks.
  int _NumberMarble2LawTotal(std::int32_t law) const;
  /// The explosion counters of the pair's two colours added.
  int _NumberMarble2Law(std::int32_t law) const;
  /// Walks, rests, angers or kills the boss by the score.
  void _BossController();

  bool CheckWin() const override;
  bool CheckLose() override;
  bool CheckEndGame() override;
  void Win() override;
  engine::Sequence ShowWin(float time) override;

  /// Whether the hole still ends the game: not once a won game is exploding its last marbles.
  bool HoleEndsGame() const override;

  // ---- figures for the report
  std::int32_t GameLaw() const override { return _flagWinForAdventure; }
  int LawTarget() const override;
  int LawProgress() const override;
  /// An adventure win always earns three stars.
  int GameStars() const override { return Won() ? 3 : 0; }

  /// Play time counted for the time law, in game-clock nanoseconds (whole units, so a game
  /// can end exactly at the limit).
  engine::GameClock::Nanos TimePlayNanos() const { return _timePlay; }
  /// The time law's limit in the same units.
  engine::GameClock::Nanos TimeLawNanos() const;
  /// The time label's text: the seconds left rounded (halves to even), never below 0.
  static std::string TimeLeftText(engine::GameClock::Nanos limit, engine::GameClock::Nanos play);

  engine::ui::Text* _txtnumberLaw = nullptr;
  std::int32_t _flagWinForAdventure = 0;
  engine::GameClock::Nanos _timePlay = 0;
  float _timeLaw = 0.0f;
  std::int32_t _numberMarble2Law = 0;
  std::int32_t _numberMarble1Law = 0;
  std::int32_t _scoreLaw = 0;
  MMRollIma* _rollIma = nullptr;
  MMBossControll* _bossControll = nullptr;
  std::int32_t _totalMarble2Law = 0;

 protected:
  MMLevel* _LevelRecord(int index) const override;
  void _InitScore() override;
  void _OnBarrierHit(MMBarrierCotroller& barrier) override;

 private:
  /// Explodes the marbles left on the tracks, front first, 0.05 s apart.
  engine::Sequence _DestroyAllMarble();
  engine::Sequence _DestroyTrack(int track);
  /// Every marble of the first track, and of the second when the level has one.
  template <typename F>
  void _ForEachMarbleOnTracks(F&& visit) const;
  bool _TracksEmpty() const;

  static MMarbleAdventureController* _currentAdventureInstance;
};

}  // namespace ZOLT::MARBLE
