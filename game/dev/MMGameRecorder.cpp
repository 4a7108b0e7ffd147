/*
 * Samples the current game controller once a frame and, when the program quits, turns the last
 * sample into sections of the engine's report. LateUpdate feeds Capture, which sends tutorial
 * controllers to their own list and copies a classic game's numbers into _figures.
 * OnApplicationQuit takes one more sample before writing, so changes made since the last frame are
 * included. Player data, rewards and the catalogue size are read from their own sources at quit
 * time and do not depend on a game having been seen.
 */
#include "game/dev/MMGameRecorder.h"

#include "engine/core/Engine.h"
#include "engine/core/Report.h"
#include "game/adventure/MMLawRules.h"
#include "game/data/MMDataManager.h"
#include "game/data/MMReadDataJson.h"
#include "game/economy/MMRewards.h"
#include "game/gameplay/MMMablesController.h"
#include "game/gameplay/MMRankingLevel.h"
#include "game/tutorial/MMMablesTutorialController.h"

namespace ZOLT::MARBLE {

// The frame is counted after Capture, because Capture resets the figures when it meets a new
// controller; counting first would lose that game's first frame. The comparison with _game keeps
// tutorial frames out, since Capture does not store a tutorial controller there.
void MMGameRecorder::LateUpdate() {
  if (const MMMablesController* controller = MMMablesController::CurrentInstance()) {
    Capture(*controller);
    if (_game.get() == controller) ++_figures.frames;
  }
  if (_quitAfterFirstGame && _hasGame && _figures.result != "running") engine().Quit();
}

void MMGameRecorder::OnApplicationQuit() {
  if (const MMMablesController* controller = MMMablesController::CurrentInstance()) {
    Capture(*controller);
    // Read after Capture so that the value lands in the figures of this controller. If no classic
    // controller is current at quit, the field keeps its default of 0.
    if (_game.get() == controller) _figures.stackedMarbles = controller->StackedMarbles();
  }
  WriteTo(engine().report());
  WritePlayer(engine().report());
  WriteRewards(engine().report());
  // The level catalogue the run played on (downloaded data can change it).
  if (const MMReadDataJson* data = MMReadDataJson::Instance()) {
    engine().report().Set("catalogue", nlohmann::json{{"levels", data->MainLevelsCount()},
                                                      {"mapKinds", data->MapKindJson().size()}});
  }
}

void MMGameRecorder::WriteRewards(engine::Report& report) {
  nlohmann::json list = nlohmann::json::array();
  for (const MMRewards::Entry& e : MMRewards::Granted()) {
    list.push_back({{"source", MMRewards::Name(e.source)},
                    {"what", MMRewards::Name(e.kind)},
                    {"amount", e.amount}});
  }
  report.Section("rewards") = std::move(list);
}

void MMGameRecorder::WritePlayer(engine::Report& report) {
  MMDataManager& data = MMDataManager::Instance();
  nlohmann::json& player = report.Section("player");
  player["Gold"] = data.Gold();
  player["Live"] = data.Live();
  player["LevelMain"] = data.LevelMain();
  player["HightMapClassic"] = data.HightMapClassic();
  player["TimesBoom"] = data.TimesBoom();
  player["TimesDestroy"] = data.TimesDestroy();
  player["DailyReward"] = data.DailyReward();
  player["FlagCanSpin"] = data.FlagCanSpin();
  nlohmann::json stars = nlohmann::json::array();
  // The catalogue, not the level manager: this runs while the program quits.
  const MMReadDataJson* catalogue = MMReadDataJson::Instance();
  // A missing or empty catalogue falls back to kReportedLevels, so the stars array then has 20
  // entries, for level indices 0 to 19.
  const int count = catalogue != nullptr && catalogue->MainLevelsCount() > 0
                        ? catalogue->MainLevelsCount()
                        : kReportedLevels;
  for (int level = 0; level < count; ++level) {
    stars.push_back(data.getSaveGameLevel(level).Star);
  }
  player["stars"] = std::move(stars);
}

// The tutorial test must come first: a tutorial controller is also an MMMablesController and would
// otherwise replace the last classic game's figures.
void MMGameRecorder::Capture(const MMMablesController& controller) {
  if (const auto* tutorial = dynamic_cast<const MMMablesTutorialController*>(&controller)) {
    _CaptureTutorial(*tutorial);
    return;
  }
  if (_game.get() != &controller) {
    _game = &controller;
    // Clears frames and stackedMarbles along with the rest; those two are not assigned below, so
    // without this they would carry over from the previous game.
    _figures = Figures{};
  }
  _hasGame = true;
  _figures.level = controller.CurrentLevelIndex;
  _figures.result = controller.ResultText();
  _figures.score = controller.Score();
  const MMRankingLevel* ranking = controller.RankingLevel.get();
  _figures.stars = controller.GameStars();
  _figures.comboShots = ranking != nullptr ? ranking->ComboExplosive() : 0;
  const MMMablesController::GameStats& stats = controller.Stats();
  _figures.shots = stats.shots;
  _figures.groupsExploded = stats.groupsExploded;
  _figures.maxChain = stats.maxChain;
  _figures.law = MMLawRules::Name(controller.GameLaw());
  _figures.lawTarget = controller.LawTarget();
  _figures.lawProgress = controller.LawProgress();
}

void MMGameRecorder::_CaptureTutorial(const MMMablesTutorialController& tutorial) {
  // A different controller starts a new entry, while the same one keeps updating the last entry.
  // The empty test ensures that back() below has an element to return.
  if (_tutorial.get() != &tutorial || _tutorials.empty()) {
    _tutorial = &tutorial;
    _tutorials.emplace_back();
  }
  TutorialFigures& figures = _tutorials.back();
  figures.kind = tutorial.PlayedKind();
  figures.result = tutorial.TutorialResultText();
  figures.shots = tutorial.Stats().shots;
}

// Tutorials are written before the _hasGame check, so a run that played nothing but tutorials
// still reports them.
void MMGameRecorder::WriteTo(engine::Report& report) const {
  if (!_tutorials.empty()) {
    nlohmann::json& list = report.Section("tutorial");
    list = nlohmann::json::array();
    for (const TutorialFigures& t : _tutorials) {
      list.push_back({{"kind", t.kind}, {"result", t.result}, {"shots", t.shots}});
    }
  }
  if (!_hasGame) return;
  nlohmann::json& game = report.Section("game");
  game["level"] = _figures.level;
  game["result"] = _figures.result;
  game["score"] = _figures.score;
  game["stars"] = _figures.stars;
  game["shots"] = _figures.shots;
  game["groups_exploded"] = _figures.groupsExploded;
  game["max_chain"] = _figures.maxChain;
  game["combo_shots"] = _figures.comboShots;
  game["law"] = _figures.law;
  game["law_target"] = _figures.lawTarget;
  game["law_progress"] = _figures.lawProgress;
  game["frames"] = _figures.frames;
  game["stacked_marbles"] = _figures.stackedMarbles;
}

}  // namespace ZOLT::MARBLE
