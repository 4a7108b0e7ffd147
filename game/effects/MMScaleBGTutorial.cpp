/*
 * Hands its own transform and sprite renderer to MMScaleBackGround::FitToView, at the start and
 * then in LateUpdate once a resize has raised _refit.
 */
#include "game/effects/MMScaleBGTutorial.h"

#include "engine/render/SpriteRenderer.h"
#include "game/effects/MMScaleBackGround.h"

namespace ZOLT::MARBLE {

void MMScaleBGTutorial::Start() {
  MMScaleBackGround::FitToView(transform(), GetComponent<engine::SpriteRenderer>());
}

void MMScaleBGTutorial::LateUpdate() {
  if (!_refit) return;
  _refit = false;
  MMScaleBackGround::FitToView(transform(), GetComponent<engine::SpriteRenderer>());
}

}  // namespace ZOLT::MARBLE
