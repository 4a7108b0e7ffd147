/*
 * Scales a sprite to the camera view: FitToView gathers the camera, screen and sprite sizes, and
 * FitScale does the arithmetic. Other background components call FitToView too.
 */
#include "game/effects/MMScaleBackGround.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace ZOLT::MARBLE {

void MMScaleBackGround::Start() {
  FitToView(transform(), GetComponent<engine::SpriteRenderer>());
}

void MMScaleBackGround::LateUpdate() {
  if (!_refit) return;
  // Several resizes before this point cost one fit. The flag drops even if the fit fails, so the
  // next try waits for another resize.
  _refit = false;
  FitToView(transform(), GetComponent<engine::SpriteRenderer>());
}

engine::Vec3 MMScaleBackGround::FitScale(float halfHeight, int screenWidth, int screenHeight,
                                         engine::Vec2 pictureSize) {
  const float w = static_cast<float>(screenWidth);
  const float h = static_cast<float>(screenHeight > 0 ? screenHeight : 1);
  // With half-height 5, a 1920 x 1080 screen and a 10 x 10 picture, x is 10 * 1.778 / 10 + 0.02,
  // about 1.80, and y is 1.02.
  return {2.0f * halfHeight * w / h / pictureSize.x + 0.02f,
          2.0f * halfHeight / pictureSize.y + 0.02f, 1.0f};
}

bool MMScaleBackGround::FitToView(engine::Transform& target,
                                  const engine::SpriteRenderer* picture) {
  engine::Camera* camera = engine::Camera::main();
  if (!camera || !picture || !picture->sprite()) return false;
  const engine::Vec2 size = picture->sprite()->worldSize();
  // FitScale divides by both sizes, so neither may be zero.
  if (size.x <= 0.0f || size.y <= 0.0f) return false;
  const engine::Vec3 fit =
      FitScale(camera->orthographicSize(), engine::Screen::width(), engine::Screen::height(), size);
  target.SetLocalScale({fit.x, fit.y, target.localScale().z});
  return true;
}

}  // namespace ZOLT::MARBLE
