#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/Transform.h"

namespace engine::ui {

void CanvasGroup::SetAlpha(float alpha) {
  alpha_ = std::isfinite(alpha) ? std::clamp(alpha, 0.0f, 1.0f) : 1.0f;
}

bool CanvasGroup::AllowsInteraction(const Transform& t) {
  for (const Transform* p = &t; p; p = p->parent()) {
    for (CanvasGroup* g : p->gameObject().GetComponents<CanvasGroup>()) {
      if (g->enabled() && !g->interactable_) return false;
    }
  }
  return true;
}

void CanvasGroup::Bind(Fields& f) {
  f("alpha", alpha_);
  f("interactable", interactable_);
  f("blocksRaycasts", blocksRaycasts_);
  if (f.loading()) SetAlpha(alpha_);
}

}  // namespace engine::ui
