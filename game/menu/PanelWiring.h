#pragma once

#include <functional>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace ZOLT::MARBLE::panel {

/// The small steps every popup and panel of the menus takes on its scene-set objects, which
/// the content may leave out (null).

inline void SetShown(engine::GameObject* obj, bool shown) {
  if (obj) obj->SetActive(shown);
}

/// Adds `handler` to the click of the Button on `obj`, when there is one.
inline void BindButton(engine::GameObject* obj, std::function<void()> handler) {
  if (!obj) return;
  if (auto* button = obj->GetComponent<engine::ui::Button>()) {
    button->onClick().AddListener(std::move(handler));
  }
}

}  // namespace ZOLT::MARBLE::panel
