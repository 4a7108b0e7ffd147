#pragma once

#include <string>
#include <string_view>

#include "engine/core/Sequence.h"

namespace ZOLT::MARBLE {

/// The game's three ways of opening a scene. Each starts a background load with activation
/// held back, so the old scene stays on screen while the new one is read, and lets it
/// activate once the engine reports 90% progress. Each is a sequence for the calling
/// component to own (`StartSequence(SceneLoaders::Quick("MenuScene"))`); it ends when
/// the scene is in, or with the owner (which the new scene usually replaces).
///
/// A scene that cannot be opened is logged; on the start-up path (`startup` true) it also
/// stops start-up through StartupError, since the game cannot go on without it.
class SceneLoaders final {
 public:
  SceneLoaders() = delete;

  /// Each frame: stop once the load is done; allow activation once progress reaches 0.9.
  /// Used by the start-up scene and the update button.
  static engine::Sequence Quick(std::string sceneName, bool startup = false);
  /// Repeats: stop once the load is done; wait `waitTime` seconds; allow activation once
  /// progress reaches 0.9; wait one frame. The calling scene stays up at least `waitTime`.
  /// Used by the resource scene (2 s).
  static engine::Sequence Slow(std::string sceneName, double waitTime, bool startup = false);
  /// Each frame: stop once the load is done; once progress reaches 0.9 wait 2 seconds and
  /// allow activation. Used by the loading scene, whose bar fills in those 2 seconds.
  static engine::Sequence Loading(std::string sceneName);

  /// The scene name a bundle gave (`learned`), or `fallback` while no bundle has named it.
  static std::string SceneName(const std::string& learned, std::string_view fallback);

  static constexpr double kLoadingSceneWait = 2.0;
  static constexpr float kActivationProgress = 0.9f;
};

}  // namespace ZOLT::MARBLE
