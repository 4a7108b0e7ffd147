/*
 * Folds and unfolds a menu group by easing the container's vertical scale. A click flips the state
 * and Update moves the scale towards the matching target, so a click in mid-movement reverses it
 * from where it stands.
 */
#include "game/map/MMDropDownBtn.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"

namespace ZOLT::MARBLE {

void MMDropDownBtn::Bind(engine::Fields& f) {
  f("_container", _container);
  f("_btnOffBtnMenu", _btnOffBtnMenu);
  f("_btnToggle", _btnToggle);
}

void MMDropDownBtn::Awake() {
  if (_btnOffBtnMenu) _btnOffBtnMenu->SetActive(false);
  if (_btnToggle) _btnToggle->onClick().AddListener([this] { BtnIsOpen(); });
}

void MMDropDownBtn::Start() {
  if (_container) scale = _container->transform().localScale();
}

void MMDropDownBtn::BtnIsOpen() {
  const bool was = _isOpent;
  _isOpent = !_isOpent;
  if (was && _btnOffBtnMenu) _btnOffBtnMenu->SetActive(true);
}

void MMDropDownBtn::Update() {
  if (!_container) return;
  engine::Transform& t = _container->transform();
  engine::Vec3 s = t.localScale();
  // The flag is true while folded, hence the target 0.
  const float target = _isOpent ? 0.0f : 1.0f;
  // At 60 frames a second k is 0.2, so a fold runs 1, 0.8, 0.64. The cap stops frames longer than
  // 1/12 second from overshooting.
  const float k = std::min(1.0f, 12.0f * static_cast<float>(engine().clock().deltaTime()));
  const float y = s.y + (target - s.y) * k;
  if (y != s.y) {
    s.y = y;
    t.SetLocalScale(s);
  }
}

}  // namespace ZOLT::MARBLE
