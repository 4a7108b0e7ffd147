/*
 * Opens scenes through coroutines that share a beginning and an end. Begin starts the load with
 * activation held back, the loop of each loader decides when to let it go, and Finish reports a
 * failure once the load says it is done. The loops end on isDone() alone, so a failed load has to
 * become done as well.
 */
#include "game/content/SceneLoaders.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/content/StartupError.h"

namespace ZOLT::MARBLE {

namespace {

std::shared_ptr<engine::AsyncOperation> Begin(const std::string& sceneName) {
  auto op = engine::Engine::Current().scenes().LoadSceneAsync(sceneName);
  op->allowSceneActivation = false;
  return op;
}

void Finish(const engine::AsyncOperation& op, const char* loader, bool startup) {
  if (op.error().empty()) return;
  engine::log::Error("[SceneLoaders] - [{}] - cannot open the scene '{}': {}", loader,
                     op.sceneName(), op.error());
  if (startup)
    StartupError::Report("scene '" + op.sceneName() + "' cannot be opened: " + op.error());
}

}  // namespace

// The name is taken by value because the coroutine can outlive the caller's argument.
engine::Sequence SceneLoaders::Quick(std::string sceneName, bool startup) {
  const auto op = Begin(sceneName);
  while (!op->isDone()) {
    if (op->progress() >= kActivationProgress) op->allowSceneActivation = true;
    co_await engine::NextFrame();
  }
  Finish(*op, "Quick", startup);
}

engine::Sequence SceneLoaders::Slow(std::string sceneName, double waitTime, bool startup) {
  const auto op = Begin(sceneName);
  while (!op->isDone()) {
    // The wait repeats on each pass: with 2 s, a load that reaches 90% after 2.5 s is allowed in
    // just after 4 s.
    co_await engine::Wait(waitTime);
    if (op->progress() >= kActivationProgress) op->allowSceneActivation = true;
    co_await engine::NextFrame();
  }
  Finish(*op, "Slow", startup);
}

engine::Sequence SceneLoaders::Loading(std::string sceneName) {
  const auto op = Begin(sceneName);
  while (!op->isDone()) {
    // Once allowed, the scene comes in at the start of a frame: no second wait.
    if (!op->allowSceneActivation && op->progress() >= kActivationProgress) {
      co_await engine::Wait(kLoadingSceneWait);
      op->allowSceneActivation = true;
    }
    co_await engine::NextFrame();
  }
  Finish(*op, "Loading", false);
}

std::string SceneLoaders::SceneName(const std::string& learned, std::string_view fallback) {
  return learned.empty() ? std::string(fallback) : learned;
}

}  // namespace ZOLT::MARBLE
