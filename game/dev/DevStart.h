#pragma once

#include <string>

namespace ZOLT::MARBLE {

/// Development start-up: which scene the resource scene opens once start-up has loaded the
/// bundles and the level catalogue. The program sets it from its command line before the
/// first scene loads (`--level` opens the game at once: the classic or the adventure game,
/// as the stored level's rule names); the game itself never changes it. Setting it hands
/// SceneNameAfterResource to the resource scene (MMResourceScene::NextScene), which opens the
/// menu while nothing is set. Lives for the process.
class DevStart final {
 public:
  enum class NextScene { Menu, Game };

  DevStart() = delete;

  static NextScene SceneAfterResource() { return _next; }
  static void SceneAfterResource(NextScene value);
  /// The scene name to open after the resource scene: the one the bundles gave for the
  /// chosen scene, or its usual name while no bundle has named it. For the game, the level
  /// catalogue first decides from the stored LevelMain whether it is an adventure level.
  static std::string SceneNameAfterResource();
  /// Back to the menu, the resource scene left to its own choice (tests start clean).
  static void ResetForTests();

 private:
  static inline NextScene _next = NextScene::Menu;
};

}  // namespace ZOLT::MARBLE
