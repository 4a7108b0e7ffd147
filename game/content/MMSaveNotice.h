#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace ZOLT::MARBLE {

/// Tells the player, once a run, that progress cannot be kept right now (a full disk, a
/// read-only data folder or file): the settings store reports it, this shows a small notice at
/// the foot of the screen for a few seconds over the menu or a game (it waits out the start-up,
/// resource and loading screens), and notes it in the run's report as "saveNotice". The store
/// keeps retrying; the notice is not shown again in the same run.
class MMSaveNotice final : public engine::Component {
 public:
  static constexpr const char* kText = "Progress cannot be saved right now.";
  static constexpr double kShownSeconds = 4.0;
  static constexpr const char* kStartScene = "SceneFlash";

  void Update() override;
  void OnDestroy() override;

  /// The notice's object while it is shown; null before and after.
  engine::GameObject* notice() const { return _notice; }

 private:
  void _Show();
  bool _PlayerIsThere() const;

  bool _told = false;
  double _shownFor = 0.0;
  engine::GameObject* _notice = nullptr;
};

}  // namespace ZOLT::MARBLE
