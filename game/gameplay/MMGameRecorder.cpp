/*
 * Copies the live controller's figures after each frame's updates and once more at quit, then
 * writes the last copy to the report. Because the copy is held here, it outlasts the controller
 * and can still be reported from a scene that has none.
 */
#include "game/gameplay/MMGameRecorder.h"

#include "engine/core/Engine.h"
#include "engine/core/Report.h"
#include "game/gameplay/MMMablesController.h"
#include "game/gameplay/MMRankingLevel.h"

namespace ZOLT::MARBLE {

void MMGameRecorder::LateUpdate() {
  if (const MMMablesController* controller = MMMablesController::CurrentInstance()) {
    // Capture comes before the count: it clears the figures for a new controller, so the first
    // frame of a game ends with frames at 1.
    Capture(*controller);
    ++_figures.frames;
  }
}

void MMGameRecorder::OnApplicationQuit() {
  // Picks up what changed since the last LateUpdate, without counting another frame.
  if (const MMMablesController* controller = MMMablesController::CurrentInstance()) {
    Capture(*controller);
  }
  WriteTo(engine().report());
}

void MMGameRecorder::Capture(const MMMablesController& controller) {
  // A different controller means a new game, so nothing carries over from the one before.
  if (_game.get() != &controller) {
    _game = &controller;
    _figures = Figures{};
  }
  _hasGame = true;
  _figures.level = controller.CurrentLevelIndex;
  _figures.result = controller.ResultText();
  _figures.score = controller.Score();
  const MMRankingLevel* ranking = controller.RankingLevel.get();
  _figures.stars = _figures.result == "win" && ranking != nullptr ? ranking->GetStar() : 0;
  _figures.comboShots = ranking != nullptr ? ranking->ComboExplosive() : 0;
  const MMMablesController::GameStats& stats = controller.Stats();
  _figures.shots = stats.shots;
  _figures.groupsExploded = stats.groupsExploded;
  _figures.maxChain = stats.maxChain;
}

void MMGameRecorder::WriteTo(engine::Report& report) const {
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
  game["frames"] = _figures.frames;
}

}  // namespace ZOLT::MARBLE
