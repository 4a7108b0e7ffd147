#include "game/economy/MMBannerSpace.h"

#include "engine/core/Fields.h"
#include "engine/services/AdNetwork.h"
#include "engine/ui/RectTransform.h"
#include "game/economy/MMAdsManager.h"

namespace ZOLT::MARBLE {

void MMBannerSpace::Bind(engine::Fields& f) {
  f("_lift", _lift);
}

void MMBannerSpace::LateUpdate() {
  const engine::AdNetwork* network = MMAdsManager::Network();
  const bool lifted = network != nullptr && network->IsBannerOnScreen();
  if (lifted == _lifted) return;
  _lifted = lifted;
  // A move by the lift, not to a stored place: other components (the item buttons' lift on
  // tall screens) move the same rectangle.
  if (auto* rect = GetComponent<engine::ui::RectTransform>()) {
    rect->SetAnchoredPosition(rect->anchoredPosition() +
                              engine::Vec2{0.0f, lifted ? _lift : -_lift});
  }
}

}  // namespace ZOLT::MARBLE
