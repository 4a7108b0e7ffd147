#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
}
}  // namespace engine

namespace ZOLT::MARBLE {

/// A collapsible group of menu buttons: a click folds the container's height toward 0 (and
/// shows the cover object), the next one unfolds it.
///
/// Scene fields: "_container" (the group), "_btnOffBtnMenu" (cover shown while folded),
/// optional "_btnToggle" (button wired to BtnIsOpen).
class MMDropDownBtn final : public engine::Component {
 public:
  void Bind(engine::Fields& fields) override;
  void Awake() override;
  void Start() override;
  void Update() override;

  /// Bound to the button.
  void BtnIsOpen();
  bool isOpen() const { return _isOpent; }

  engine::GameObject* _container = nullptr;
  engine::GameObject* _btnOffBtnMenu = nullptr;
  engine::ui::Button* _btnToggle = nullptr;

 private:
  bool _isOpent = false;
  engine::Vec3 scale{1.0f};
};

}  // namespace ZOLT::MARBLE
