/*
 * Brings the player's two totals to the leaderboards, logging in first when needed. A button press
 * stores the failure callback and starts a round that submits both totals; each answer then either
 * opens the leaderboard screen, once per round, or runs that callback. Service answers look the
 * singleton up again instead of capturing it, so one arriving after a reset is dropped.
 */
#include "game/services/MMGameServicesSingleton.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "game/data/MMDataManager.h"
#include "game/services/MMFireBaseData.h"

namespace ZOLT::MARBLE {

namespace {

// Handed out by reference so that the callbacks can test for an instance without creating one, as
// Instance() would.
std::unique_ptr<MMGameServicesSingleton>& Holder() {
  static std::unique_ptr<MMGameServicesSingleton> instance;
  return instance;
}

// Kept apart from the singleton, so ResetInstanceForTests leaves the services in place.
std::shared_ptr<engine::GameServices>& ServicesHolder() {
  static std::shared_ptr<engine::GameServices> services;
  return services;
}

}  // namespace

void MMGameServicesSingleton::SetServices(std::shared_ptr<engine::GameServices> services) {
  ServicesHolder() = std::move(services);
}

engine::GameServices* MMGameServicesSingleton::Services() {
  return ServicesHolder().get();
}

const char* MMGameServicesSingleton::Name(LeaderboardNames board) {
  return board == LeaderboardNames::TotalScore ? "TotalScore" : "TotalMap";
}

MMGameServicesSingleton& MMGameServicesSingleton::Instance() {
  auto& holder = Holder();
  if (!holder) holder.reset(new MMGameServicesSingleton());
  return *holder;
}

void MMGameServicesSingleton::ResetInstanceForTests() {
  Holder().reset();
}

void MMGameServicesSingleton::BtnLoginLeaderBoard(std::function<void()> eventLeaderBoard) {
  // Replaced on each press; a late answer from an earlier round runs the newest callback.
  _faildLeaderBoard = std::move(eventLeaderBoard);
  engine::GameServices* services = Services();
  if (services != nullptr && services->IsLoggedIn()) {
    _SubmitBoth();
    return;
  }
  if (services == nullptr) {
    // Missing services take the same path as a refused login, so the event is logged and the
    // callback runs before this method returns.
    _loginResultLeaderBoard(false);
    return;
  }
  services->LogIn([](bool success) {
    if (auto& holder = Holder()) holder->_loginResultLeaderBoard(success);
  });
}

void MMGameServicesSingleton::_SubmitBoth() {
  // Cleared before the first submission, as an answer may come while the second is still to be
  // sent.
  _shownThisRound = false;
  const MMDataManager& data = MMDataManager::Instance();
  _onSubmitScore(data.TotalScore(), LeaderboardNames::TotalScore);
  _onSubmitMap(data.TotalMap(), LeaderboardNames::TotalMap);
}

void MMGameServicesSingleton::_onSubmitScore(std::int64_t score, LeaderboardNames nameBoard) {
  engine::GameServices* services = Services();
  if (services == nullptr) return;
  // Totals below 1 are raised to 1: 0 is submitted as 1, 250 stays 250. Maps pass through here
  // too.
  services->SubmitScore(Name(nameBoard), std::max<std::int64_t>(score, 1),
                        [](bool success, const std::string& message) {
                          if (auto& holder = Holder()) {
                            holder->_submitCompleteLeaderBoard(success, message);
                          }
                        });
}

void MMGameServicesSingleton::_onSubmitMap(std::int64_t Totalmap, LeaderboardNames nameBoard) {
  _onSubmitScore(Totalmap, nameBoard);
}

void MMGameServicesSingleton::_loginResultLeaderBoard(bool success) {
  if (success) {
    _SubmitBoth();
    return;
  }
  MMFireBaseData::LogEventAtPopup("SceneMenu", "PupLBoard", "BtnSmitNotSucc", "ClickBtn", 1);
  if (_faildLeaderBoard) _faildLeaderBoard();
}

void MMGameServicesSingleton::_submitCompleteLeaderBoard(bool success, const std::string& message) {
  if (success) {
    // Two boards succeed in one round: their screen opens once.
    if (!_shownThisRound) {
      _shownThisRound = true;
      if (engine::GameServices* services = Services()) services->ShowLeaderboards();
    }
    MMFireBaseData::LogEventAtPopup("SceneMenu", "PupLBoard", "BtnSmitSucc", "ClickBtn", 1);
    return;
  }
  engine::log::Info("[MMGameServicesSingleton] - submission failed: {}", message);
  MMFireBaseData::LogEventAtPopup("SceneMenu", "PupLBoard", "BtnSmitNotSucc", "ClickBtn", 1);
  // Runs for each failed board, so the callback must bear a second call when both fail.
  if (_faildLeaderBoard) _faildLeaderBoard();
}

}  // namespace ZOLT::MARBLE
