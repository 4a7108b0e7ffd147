#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
namespace ui {
class Text;
}
}  // namespace engine

namespace ZOLT::MARBLE {

/// The menu's play-now button: opens the next level without going through the map.
///
/// When it starts, and again when clicked, it makes the highest unlocked level the one to
/// play, and that level's rule decides whether it is an adventure game (like a map button);
/// the label reads "Classic level: " or "Adventure level: " and the number from 1. A click (the
/// Button on the same object) with no life left shows the out-of-lives panel; otherwise it hides
/// the banner and opens "LoadScene". Clicks while that scene is loading do nothing.
///
/// Scene fields: "_panelHetLuotchoi" (out-of-lives panel), "_txtLevelCurrent" (label).
class MMBtnPlayNow final : public engine::Component {
 public:
  void Bind(engine::Fields& fields) override;
  void Awake() override;
  void Start() override;

  /// Bound to the button.
  void Click();

  bool isLoading() const { return _loading; }

  engine::GameObject* _panelHetLuotchoi = nullptr;
  engine::ui::Text* _txtLevelCurrent = nullptr;

 private:
  void _ChooseLevel();

  bool _loading = false;
};

}  // namespace ZOLT::MARBLE
