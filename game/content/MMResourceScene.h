#pragma once

#include <string>

#include "engine/core/Component.h"

namespace ZOLT::MARBLE {

/// Entry component of the resource scene, the splash between start-up and the menu. When it
/// starts it clears the result-screen flag (`ISENDMAP`), logs the opening of "SceneResource"
/// and opens the menu scene (or the scene a development start names) with the slow loader, so
/// the splash stays up at least `kMinimumShowSeconds`.
class MMResourceScene final : public engine::Component {
 public:
  void Start() override;

  static constexpr double kMinimumShowSeconds = 2.0;

  /// Names the scene to open after the splash in place of the menu. Only the program's
  /// development start (game/dev/DevStart.h) sets it, so the game carries no development
  /// switch of its own; null opens the menu. Lives for the process.
  using NextSceneName = std::string (*)();
  static void NextScene(NextSceneName next) { _nextScene = next; }

 private:
  static std::string SceneAfterSplash();

  static inline NextSceneName _nextScene = nullptr;
};

}  // namespace ZOLT::MARBLE
