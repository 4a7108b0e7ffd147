#include "game/economy/MMBannerSpace.h"

#include "engine/core/Fields.h"
#include "engine/services/AdNetwork.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/MMAdsManager.h"

namespace ZOLT::MARBLE {

void MMBannerSpace::Bind(engine::Fields& f) {
  f("_lift", _lift);
}

void MMBannerSpace::Awake() {
  if (const auto* rect = GetComponent<engine::ui::RectTransform>())
    _home = rect->anchoredPosition();
}

void MMBannerSpace::LateUpdate() {
  const engine::AdNetwork* network = MMAdsManager::Network();
  const bool lifted = network != nullptr && network->IsBannerOnScreen();
  if (lifted == _lifted) return;
  _lifted = lifted;
  if (auto* rect = GetComponent<engine::ui::RectTransform>()) {
    rect->SetAnchoredPosition(_home + engine::Vec2{0.0f, lifted ? _lift : 0.0f});
  }
}

}  // namespace ZOLT::MARBLE
