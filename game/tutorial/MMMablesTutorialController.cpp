/*
 * Runs a tutorial game on top of the classic chain controller by replacing its set-up, end check
 * and result display. Awake registers the controller, resets the game data, lets Init pick and
 * build the level, then starts GameControl. CheckEndGame settles the outcome once and passes it to
 * _EndWith; Win and ShowLoseResult lead to the result panel. _flagMapTutorial, read in Init,
 * selects the level and is later handed to the panel.
 */
#include "game/tutorial/MMMablesTutorialController.h"

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/data/MMDataManager.h"
#include "game/data/MMGameDataController.h"
#include "game/gameplay/MMGamePlayManager.h"
#include "game/gameplay/MMLevel.h"
#include "game/gameplay/MMMarble.h"
#include "game/gameplay/MMPusher.h"
#include "game/menu/MMSound.h"
#include "game/tutorial/MMTutorialResult.h"

namespace ZOLT::MARBLE {

MMMablesTutorialController* MMMablesTutorialController::_currentTutorialInstance = nullptr;

void MMMablesTutorialController::Bind(engine::Fields& f) {
  MMMablesController::Bind(f);
  f("_destroyTutorialLevel", _destroyTutorialLevel);
  f("_boomTutorialLevel", _boomTutorialLevel);
  f("_PopupTutorialResult", _PopupTutorialResult);
}

void MMMablesTutorialController::Awake() {
  _currentTutorialInstance = this;
  // The base class's own pointer is set too, so code that asks for the current chain controller
  // finds this one.
  _currentInstance = this;
  // The speed must be in place before Init, because the chains built there are spaced for it.
  _speedMarble = kTutorialSpeed;
  MMGameDataController::Reset();
  MMGameDataController::getInstance().Init();
  Init();
  StartSequence(GameControl());
}

void MMMablesTutorialController::OnEnable() {
  // OnDisable drops the registration, so a controller that is switched on again has to restore it.
  _currentTutorialInstance = this;
  MMMablesController::OnEnable();
}

void MMMablesTutorialController::OnDisable() {
  // Clears only its own registration: if a second controller has already taken over, disabling the
  // first leaves the second in place.
  if (_currentTutorialInstance == this) _currentTutorialInstance = nullptr;
  MMMablesController::OnDisable();
}

void MMMablesTutorialController::OnDestroy() {
  if (_currentTutorialInstance == this) _currentTutorialInstance = nullptr;
  MMMablesController::OnDestroy();
}

// ---- set-up

MMLevel* MMMablesTutorialController::_LevelRecord(int /*index*/) const {
  return _flagMapTutorial == 1 ? _destroyTutorialLevel : _boomTutorialLevel;
}

void MMMablesTutorialController::Init() {
  IsLose = false;
  IsEndGame = false;
  // Quitting during a running game costs a life; the tutorial is free, so it never counts
  // as one (and a flag left over from an earlier game must not count either).
  MMGamePlayManager::getInstance().GamePlaying = false;
  _PusherCount = 0;
  Index = 0;
  // The kind must be read before _LevelRecord, which ignores its index and chooses by this field
  // alone.
  _flagMapTutorial = MMDataManager::Instance()._FlagTutorial();
  CurrentLevelIndex = 0;
  _currentLvlData = _LevelRecord(CurrentLevelIndex);
  // Without a record the error is logged and nothing is built.
  if (_currentLvlData == nullptr) {
    engine::log::Error("[MMMablesTutorialController] - [Init] - no {} tutorial level in the scene",
                       PlayedKind() == 1 ? "Destroy" : "Boom");
    return;
  }
  // The record waits switched off in the scene; only the one played shows its track.
  _currentLvlData->gameObject().SetActive(true);
  _BuildLevel();
}

// The shooter is set up about 3 s after the start: 1 s before the marbles speed up and 2 s after.
// Track entries without a marble are skipped.
engine::Sequence MMMablesTutorialController::SpeepUp() {
  co_await engine::Wait(1.0);
  for (int track = 0; track < 2; ++track) {
    for (engine::GameObject* obj : TrackList(track)) {
      if (MMMarble* m = GetMarbleViaObj(obj)) m->SpeedUp(2.0f);
    }
  }
  AnimShooter(2.0f);
  co_await engine::Wait(2.0);
  if (_shooterTranform != nullptr) InitShooter(_shooterTranform->gameObject());
}

void MMMablesTutorialController::_OnGapLeft(int index) {
  _runAgain(MarbleAt(index, 0));
}

// ---- end of game

bool MMMablesTutorialController::CheckEndGame() {
  // If both tests hold at once the game counts as won, since only the win result is passed on.
  const bool w = CheckWin();
  const bool l = CheckLose();
  if (!w && !l) return false;
  // Both flags change before _EndWith, so the end handlers already see a finished game.
  IsEndGame = true;
  MMGamePlayManager::getInstance().GamePlaying = false;
  _EndWith(w);
  return true;
}

void MMMablesTutorialController::Win() {
  Bonus();
  StartSequence(ShowWin(1.0f));
}

// After the labels finish, the panel follows in time + 2 s, which is 3 s for the 1.0 that Win
// passes. Without a panel in the scene the firework still plays.
engine::Sequence MMMablesTutorialController::ShowWin(float time) {
  co_await _ShowBonusLabels();
  co_await engine::Wait(time);
  _PlayWinFirework();
  co_await engine::Wait(2.0);
  if (_PopupTutorialResult != nullptr) {
    if (_PopupTutorialResult->_txtresult != nullptr)
      _PopupTutorialResult->_txtresult->SetText("YOU WON!");
    _PopupTutorialResult->Show(RESULT::WIN, _flagMapTutorial);
  }
}

void MMMablesTutorialController::ShowLoseResult() {
  MMSound::Play(MUSIC::LOSE);
  if (_PopupTutorialResult != nullptr) {
    if (_PopupTutorialResult->_txtresult != nullptr)
      _PopupTutorialResult->_txtresult->SetText("LOSE");
    _PopupTutorialResult->Show(RESULT::LOSE, _flagMapTutorial);
  }
}

const char* MMMablesTutorialController::TutorialResultText() const {
  // The win state is consulted only after the end; before that the answer is "running".
  if (!IsEndGame) return "running";
  return Won() ? "YOU WON!" : "LOSE";
}

}  // namespace ZOLT::MARBLE
