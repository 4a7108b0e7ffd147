#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/Transform.h"

namespace engine::ui {

void CanvasGroup::SetAlpha(float alpha) {
  alpha_ = std::isfinite(alpha) ? std::clamp(alpha, 0.0f, 1.0f) : 1.0f;
}

namespace {
// Groups alive with their controls switched off. Every button asks each frame (for its
// tint) and most frames there is none, so the walk up with a cast per component is spared.
int g_refusingGroups = 0;
}  // namespace

CanvasGroup::~CanvasGroup() {
  if (!interactable_) --g_refusingGroups;
}

void CanvasGroup::SetInteractable(bool on) {
  if (on != interactable_) g_refusingGroups += on ? -1 : 1;
  interactable_ = on;
}

bool CanvasGroup::AllowsInteraction(const Transform& t) {
  if (g_refusingGroups == 0) return true;
  for (const Transform* p = &t; p; p = p->parent()) {
    for (CanvasGroup* g : p->gameObject().GetComponents<CanvasGroup>()) {
      if (g->enabled() && !g->interactable_) return false;
    }
  }
  return true;
}

void CanvasGroup::Bind(Fields& f) {
  f("alpha", alpha_);
  const bool was = interactable_;
  f("interactable", interactable_);
  if (interactable_ != was) g_refusingGroups += interactable_ ? -1 : 1;
  f("blocksRaycasts", blocksRaycasts_);
  if (f.loading()) SetAlpha(alpha_);
}

}  // namespace engine::ui
