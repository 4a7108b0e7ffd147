/*
 * Adds a win condition, the level's law, to the base marble game. Init reads the law from the
 * level record and fixes its target; from then on CheckEndGame refreshes the display through
 * _GameLaw, asks CheckWin and CheckLose, and on a result starts clearing the tracks and ends the
 * game. Progress comes from three sources: marbles left on the tracks, the explosion counters, and
 * the score or play time. Win saves the result and starts ShowWin, which brings up the popup after
 * a delay.
 */
#include "game/adventure/MMarbleAdventureController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/adventure/MMBossControll.h"
#include "game/adventure/MMLawRules.h"
#include "game/adventure/MMResultAdventure.h"
#include "game/data/MMDataManager.h"
#include "game/data/MMLevelManager.h"
#include "game/economy/MMGoldOfPlayer.h"
#include "game/effects/MMPopupResultControll.h"
#include "game/effects/MMRollIma.h"
#include "game/gameplay/MMBarrierCotroller.h"
#include "game/gameplay/MMGamePlayManager.h"
#include "game/gameplay/MMLevel.h"
#include "game/gameplay/MMMarble.h"
#include "game/gameplay/MMShooterController.h"
#include "game/services/MMFireBaseData.h"

namespace ZOLT::MARBLE {

MMarbleAdventureController* MMarbleAdventureController::_currentAdventureInstance = nullptr;

namespace {

using GAMELAW = MMConfig::GAMELAW;
using Nanos = engine::GameClock::Nanos;

constexpr double kDestroyStep = 0.05;

bool Is(std::int32_t law, GAMELAW value) {
  return law == static_cast<std::int32_t>(value);
}

void SetText(engine::ui::Text* label, const std::string& text) {
  if (label != nullptr) label->SetText(text);
}

}  // namespace

void MMarbleAdventureController::Bind(engine::Fields& f) {
  MMMablesController::Bind(f);
  f("_txtnumberLaw", _txtnumberLaw);
  f("_rollIma", _rollIma);
}

void MMarbleAdventureController::OnEnable() {
  _currentAdventureInstance = this;
  MMMablesController::OnEnable();
}

void MMarbleAdventureController::OnDisable() {
  // Cleared only while it still points here, so an old controller going away does not wipe out a
  // newer one that has taken its place.
  if (_currentAdventureInstance == this) _currentAdventureInstance = nullptr;
  MMMablesController::OnDisable();
}

void MMarbleAdventureController::OnDestroy() {
  if (_currentAdventureInstance == this) _currentAdventureInstance = nullptr;
  MMMablesController::OnDestroy();
}

// ---- set-up

MMLevel* MMarbleAdventureController::_LevelRecord(int index) const {
  MMLevelManager* levels = MMLevelManager::Instance();
  return levels != nullptr ? levels->GetAdventureLevelData(index) : nullptr;
}

void MMarbleAdventureController::_InitScore() {
  Score(0);
}

void MMarbleAdventureController::Init() {
  _currentAdventureInstance = this;
  MMMablesController::Init();
  // Stores the level being played; Win later adds one to this stored value to move on.
  MMDataManager::Instance().LevelMain(CurrentLevelIndex);
  // Comes after the base set-up because it reads the level record and counts the marbles on the
  // tracks.
  _ControllLawGame();
}

// Fixes the targets once, at the start, then draws the first display. A two-colour target is taken
// from the marbles present now: 40 of the pair with _intNumberTwoMarble 2 gives 440 tenths, so 44
// must explode. A one-colour law keeps the starting count, which must fall to zero.
void MMarbleAdventureController::_ControllLawGame() {
  if (_currentLvlData == nullptr) return;
  const MMLevel& level = *_currentLvlData;
  _flagWinForAdventure = level.GAME_LAW;
  const std::int32_t law = _flagWinForAdventure;
  if (level._isLawTwoMarble) {
    _totalMarble2Law = _NumberMarble2LawTotal(law);
    _numberMarble2Law = MMLawRules::TwoColourTarget(_totalMarble2Law, level._intNumberTwoMarble);
  } else if (level._isLawOneMarble) {
    _numberMarble1Law = _NumberMarble1Law(law);
  } else if (level._isLawSpecial) {
    _timeLaw = level._fltimeLaw;
    _scoreLaw = level._intScoreLaw;
    if (level._isBoss) {
      // The boss waits switched off in the scene; only a boss level wakes it.
      if (auto* boss = engine().FindObjectOfType<MMBossControll>(true);
          boss != nullptr && boss->gameObject().CompareTag("Boss")) {
        boss->gameObject().SetActive(true);
        _bossControll = boss;
      }
    }
  }
  _GameLaw();
}

// ---- counting

template <typename F>
void MMarbleAdventureController::_ForEachMarbleOnTracks(F&& visit) const {
  // The second list counts only when there are at least two pushers; otherwise _Marbles alone is
  // looked at.
  const int tracks = _Pushers.size() >= 2 ? 2 : 1;
  for (int track = 0; track < tracks; ++track) {
    for (engine::GameObject* obj : track == 0 ? _Marbles : _Marbles2) {
      if (const MMMarble* m = GetMarbleViaObj(obj)) visit(*m);
    }
  }
}

bool MMarbleAdventureController::_TracksEmpty() const {
  if (_Pushers.size() >= 2) return _Marbles.empty() && _Marbles2.empty();
  return _Marbles.empty();
}

int MMarbleAdventureController::_NumberMarble1Law(std::int32_t law) const {
  const MARMarbleColor colour = MMLawRules::OneColour(law);
  int n = 0;
  _ForEachMarbleOnTracks([&](const MMMarble& m) {
    if (m.Data().ColorIndex() == colour) ++n;
  });
  return n;
}

// Counts marbles of the pair lying on the tracks, as the base for the target. _NumberMarble2Law
// instead adds up the marbles of the pair that have exploded, which is the progress towards it.
int MMarbleAdventureController::_NumberMarble2LawTotal(std::int32_t law) const {
  const auto pair = MMLawRules::TwoColours(law);
  int n = 0;
  _ForEachMarbleOnTracks([&](const MMMarble& m) {
    const MARMarbleColor c = m.Data().ColorIndex();
    if (c == pair[0] || c == pair[1]) ++n;
  });
  return n;
}

int MMarbleAdventureController::_NumberMarble2Law(std::int32_t law) const {
  auto counter = [this](MARMarbleColor c) {
    switch (c) {
      case MARMarbleColor::Red:
        return _numberExplosiveRed;
      case MARMarbleColor::Orange:
        return _numberExplosiveOrange;
      case MARMarbleColor::Yellow:
        return _numberExplosiveYellow;
      case MARMarbleColor::Green:
        return _numberExplosiveGreen;
      case MARMarbleColor::Blue:
        return _numberExplosiveBlue;
      case MARMarbleColor::Indigo:
        return _numberExplosiveIndigo;
      case MARMarbleColor::Violet:
        return _numberExplosiveViolet;
      // Reached for Unknown, so a law outside the two-colour range adds up to 0.
      default:
        return 0;
    }
  };
  const auto pair = MMLawRules::TwoColours(law);
  return counter(pair[0]) + counter(pair[1]);
}

// ---- the law's display and the boss

Nanos MMarbleAdventureController::TimeLawNanos() const {
  // Whole nanoseconds let the limit be compared exactly with _timePlay, which grows by integer
  // frame steps.
  return static_cast<Nanos>(
      std::llround(static_cast<double>(_timeLaw) * engine::GameClock::kSecond));
}

std::string MMarbleAdventureController::TimeLeftText(Nanos limit, Nanos play) {
  // With a limit of 60 s, 56.5 s played leaves 3.5 and shows "4", while 57.5 s leaves 2.5 and
  // shows "2". An overrun gives a negative rest, which the max turns into "0".
  const double left = static_cast<double>(limit - play) / engine::GameClock::kSecond;
  // nearbyint rounds halves to even in the default rounding mode.
  return std::to_string(std::max(0LL, static_cast<long long>(std::nearbyint(left))));
}

// Redraws the law's label and bar from current values and, on a boss level, drives the boss. It is
// called at set-up and again at the start of each CheckEndGame. The record's one-colour and
// two-colour flags are tested before the law number, in step with the order in CheckWin for those
// laws.
void MMarbleAdventureController::_GameLaw() {
  if (_currentLvlData == nullptr) return;
  const MMLevel& level = *_currentLvlData;
  const std::int32_t law = _flagWinForAdventure;
  if (level._isLawOneMarble) {
    const int n = _NumberMarble1Law(law);
    SetText(_txtnumberLaw, std::to_string(n));
    // The largest count seen becomes the full length of the bar. If the target was 12 and 14
    // marbles of the colour are now on the tracks, it rises to 14 and the bar reads 14 of 14;
    // LawProgress then measures from 14 as well.
    _numberMarble1Law = std::max(_numberMarble1Law, n);
    if (_rollIma != nullptr) {
      _rollIma->_RollImaRight(static_cast<float>(std::min(n, _numberMarble1Law)),
                              static_cast<float>(_numberMarble1Law));
    }
  } else if (level._isLawTwoMarble) {
    const int n = _NumberMarble2Law(law);
    SetText(_txtnumberLaw, std::to_string(n) + "/" + std::to_string(_numberMarble2Law));
    if (_rollIma != nullptr) {
      // The bar is capped at the target while the label is not: 46 exploded for a target of 44
      // shows "46/44" with a full bar.
      _rollIma->_RollImaRight(static_cast<float>(std::min(n, _numberMarble2Law)),
                              static_cast<float>(_numberMarble2Law));
    }
  } else if (Is(law, GAMELAW::SCORE_BOSS_LAW)) {
    SetText(_txtnumberLaw, std::to_string(Score()) + "/" + std::to_string(_scoreLaw));
    if (_rollIma != nullptr) {
      _rollIma->_RollImaRight(static_cast<float>(std::min(Score(), _scoreLaw)),
                              static_cast<float>(_scoreLaw));
    }
    if (_bossControll != nullptr) _BossController();
  } else if (Is(law, GAMELAW::TIME_LAW)) {
    SetText(_txtnumberLaw, TimeLeftText(TimeLawNanos(), _timePlay));
    if (_rollIma != nullptr) {
      // This bar is fed the seconds played, whereas the label above shows the seconds left.
      _rollIma->_RollImaLeft(
          static_cast<float>(_timePlay) / static_cast<float>(engine::GameClock::kSecond), _timeLaw);
    }
  }
}

void MMarbleAdventureController::_BossController() {
  if (_bossControll == nullptr) return;
  // Called on every display refresh, not just when the score crosses a threshold, so the same boss
  // operation can be requested many times in a row.
  switch (MMLawRules::BossStepFor(Score(), _scoreLaw)) {
    case MMLawRules::BossStep::Move:
      _bossControll->_Move();
      break;
    case MMLawRules::BossStep::Tho:
      _bossControll->_Tho();
      break;
    case MMLawRules::BossStep::Angry:
      _bossControll->_Angry();
      break;
    case MMLawRules::BossStep::Die:
      _bossControll->_Die();
      break;
  }
}

void MMarbleAdventureController::_OnBarrierHit(MMBarrierCotroller& barrier) {
  if (_bossControll != nullptr && _currentLvlData != nullptr && _currentLvlData->_isBoss &&
      barrier._isColliderOfBoss) {
    _bossControll->_HitBoss();
  }
}

// ---- frame

void MMarbleAdventureController::Update() {
  // Win and lose are equal while neither holds, which is the normal running state, so the clock
  // stops once one side alone is decided. CheckLose also writes IsLose under this law, so the
  // condition is more than a plain query.
  if (_beginending && !IsEndGame && Is(_flagWinForAdventure, GAMELAW::TIME_LAW) &&
      CheckWin() == CheckLose()) {
    // The scaled step is 0 at time scale 0, so the countdown stands still while the how-to-play
    // panel is open. It is added before the base update, which therefore sees this frame's time.
    _timePlay += engine().clock().scaledDeltaNanos();
  }
  MMMablesController::Update();
}

// ---- end of game

bool MMarbleAdventureController::CheckWin() const {
  if (_currentLvlData == nullptr) return false;
  const MMLevel& level = *_currentLvlData;
  const std::int32_t law = _flagWinForAdventure;
  if (level._isLawOneMarble) {
    // With marbles of the colour still left, this falls through to the empty-track test at the
    // end, as the two-colour law does below its target.
    if (_NumberMarble1Law(law) == 0) return true;
  } else if (Is(law, GAMELAW::SCORE_BOSS_LAW)) {
    // Returns directly, so clearing the tracks does not win a boss level while the score is short;
    // CheckLose turns that case into a loss.
    return Score() >= level._intScoreLaw;
  } else if (Is(law, GAMELAW::TIME_LAW)) {
    // The limit itself still counts as in time: tracks empty at exactly 60 s of 60 win.
    return _TracksEmpty() && _timePlay <= TimeLawNanos();
  } else if (level._isLawTwoMarble) {
    if (_NumberMarble2Law(law) >= _numberMarble2Law) return true;
  }
  return _TracksEmpty();
}

bool MMarbleAdventureController::CheckLose() {
  // A loss already recorded stays, whatever the law. For laws that are not special this is the one
  // way to lose here, since the tests below cover the boss and time laws.
  if (IsLose) return true;
  if (_currentLvlData == nullptr || !_currentLvlData->_isLawSpecial) return false;
  const std::int32_t law = _flagWinForAdventure;
  if (Is(law, GAMELAW::SCORE_BOSS_LAW)) {
    if (_TracksEmpty() && Score() < _currentLvlData->_intScoreLaw) IsLose = true;
    return IsLose;
  }
  if (Is(law, GAMELAW::TIME_LAW)) {
    // At exactly the limit this is true together with a win on empty tracks; CheckEndGame passes
    // on the win flag, so the tie counts as won.
    IsLose = _timePlay >= TimeLawNanos();
    return IsLose;
  }
  return false;
}

bool MMarbleAdventureController::CheckEndGame() {
  // Refreshed before the tests, so the label and bar already show the final values when the game
  // ends in this call.
  _GameLaw();
  const bool w = CheckWin();
  const bool l = CheckLose();
  if (!w && !l) return false;
  // Also stops the play clock in Update.
  IsEndGame = true;
  StartSequence(_DestroyAllMarble());
  MMGamePlayManager::getInstance().GamePlaying = false;
  _timePlaygame = static_cast<float>(engine().clock().realtimeSinceStartup()) - _timePlayGameBegin;
  _RecordPlayTime(w);
  _EndWith(w);
  return true;
}

bool MMarbleAdventureController::HoleEndsGame() const {
  return !Won();
}

engine::Sequence MMarbleAdventureController::_DestroyTrack(int track) {
  // A reference to the live list, which can change during the waits. That is why the loop goes by
  // index and checks the size again after each one.
  auto& list = TrackList(track);
  for (std::size_t i = 0; i < list.size(); ++i) {
    co_await engine::Wait(kDestroyStep);
    if (i >= list.size()) break;  // the list was rebuilt shorter meanwhile
    MMMarble* m = GetMarbleViaObj(list[i]);
    if (m != nullptr && m->gameObject().activeInHierarchy() &&
        m->State() != MARBLE_STATE::EXPLOSIVE) {
      m->Explosive();
    }
  }
}

engine::Sequence MMarbleAdventureController::_DestroyAllMarble() {
  const int tracks = _Pushers.size() >= 2 ? 2 : 1;
  // The tracks are cleared one after the other, one list entry per step of 0.05 s, so 100 marbles
  // take at least 5 s.
  for (int track = 0; track < tracks; ++track) co_await _DestroyTrack(track);
  co_await engine::EndOfFrame();
  // A second sweep without waits catches marbles that the stepped pass missed, for instance
  // because the list shifted under its index.
  for (int track = 0; track < tracks; ++track) {
    for (engine::GameObject* obj : TrackList(track)) {
      MMMarble* m = GetMarbleViaObj(obj);
      if (m != nullptr && m->gameObject().activeInHierarchy() &&
          m->State() != MARBLE_STATE::EXPLOSIVE) {
        m->Explosive();
      }
    }
  }
}

void MMarbleAdventureController::Win() {
  MMDataManager& data = MMDataManager::Instance();
  // Read before SaveGameLevel writes 3 stars. Read afterwards, every win would look like a repeat,
  // and the first-win event below would not be logged.
  const int oldStars = data.getSaveGameLevel(CurrentLevelIndex).Star;
  if (_GoldOfPlayer != nullptr) {
    _GoldOfPlayer->_StoreWinGoldAdventure(
        oldStars, _currentLvlData != nullptr ? _currentLvlData->_bonusGold : 0);
  }
  if (oldStars == 0) MMFireBaseData::LogEventGamePlay("Win", "Times", CurrentLevelIndex + 1, 1);
  data.SaveGameLevel(CurrentLevelIndex, Score(), 3);
  MMLevelManager* levels = MMLevelManager::Instance();
  if (levels != nullptr && CurrentLevelIndex < levels->MainLevelsCount()) {
    data.LevelMain(data.LevelMain() + 1);
    data.HightMapClassic(CurrentLevelIndex + 1);
  }
  data.WinNumber(data.WinNumber() + 1);
  StartSequence(ShowWin(1.0f));
}

engine::Sequence MMarbleAdventureController::ShowWin(float time) {
  // With the 1 s passed by Win and the 2 s after the firework, the popup appears about 3 s after
  // the win.
  co_await engine::Wait(time);
  _PlayWinFirework();
  co_await engine::Wait(2.0);
  if (_GoldOfPlayer != nullptr) {
    _GoldOfPlayer->_PlusGoldAdventure(_currentLvlData != nullptr ? _currentLvlData->_bonusGold : 0);
  }
  if (PopupResult != nullptr) {
    PopupResult->WinGame(CurrentLevelIndex);
    if (MMResultAdventure* win = PopupResult->_resultAdventureWin) {
      win->Show(Score(), RankingLevel->GetStar(), CurrentLevelIndex);
    }
  }
}

// ---- report

int MMarbleAdventureController::LawTarget() const {
  if (_currentLvlData == nullptr) return 0;
  const MMLevel& level = *_currentLvlData;
  if (level._isLawOneMarble) return _numberMarble1Law;
  if (level._isLawTwoMarble) return _numberMarble2Law;
  // A fractional limit is rounded to whole seconds for the report, so 89.5 gives 90.
  if (Is(_flagWinForAdventure, GAMELAW::TIME_LAW)) return static_cast<int>(std::lround(_timeLaw));
  return _scoreLaw;
}

int MMarbleAdventureController::LawProgress() const {
  if (_currentLvlData == nullptr) return 0;
  const MMLevel& level = *_currentLvlData;
  const std::int32_t law = _flagWinForAdventure;
  // Marbles cleared so far are the target less those still on the tracks: a target of 12 with 5
  // left reports 7.
  if (level._isLawOneMarble) return _numberMarble1Law - _NumberMarble1Law(law);
  if (level._isLawTwoMarble) return _NumberMarble2Law(law);
  if (Is(law, GAMELAW::TIME_LAW)) {
    // The cast drops the fraction, so 59.9 s played reports 59.
    return static_cast<int>(_timePlay / engine::GameClock::kSecond);
  }
  return Score();
}

}  // namespace ZOLT::MARBLE
