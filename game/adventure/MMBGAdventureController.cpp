#include "game/adventure/MMBGAdventureController.h"

#include "engine/core/Fields.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace ZOLT::MARBLE {

void MMBGAdventureController::Bind(engine::Fields& f) {
  f("_bgGamePlay", _bgGamePlay);
  f("_materialRoad", _materialRoad);
  f("_spriteRoad", _spriteRoad);
}

void MMBGAdventureController::Awake() {
  if (!_bgGamePlay) _bgGamePlay = GetComponent<engine::SpriteRenderer>();
}

void MMBGAdventureController::ChangeBG() {
  if (!_bgGamePlay) _bgGamePlay = GetComponent<engine::SpriteRenderer>();
}

engine::Vec3 MMBGAdventureController::FitScale(float halfHeight, int screenWidth,
                                               int screenHeight, engine::Vec2 pictureSize) {
  const float w = static_cast<float>(screenWidth);
  const float h = static_cast<float>(screenHeight > 0 ? screenHeight : 1);
  return {2.0f * halfHeight * w / h / pictureSize.x + 0.02f,
          2.0f * halfHeight / pictureSize.y + 0.02f, 1.0f};
}

void MMBGAdventureController::ScaleBackGround() {
  if (!_bgGamePlay) _bgGamePlay = GetComponent<engine::SpriteRenderer>();
  engine::Camera* camera = engine::Camera::main();
  if (!camera || !_bgGamePlay || !_bgGamePlay->sprite()) return;
  const engine::Vec2 size = _bgGamePlay->sprite()->worldSize();
  if (size.x <= 0.0f || size.y <= 0.0f) return;
  engine::Transform& t = transform();
  const engine::Vec3 fit = FitScale(camera->orthographicSize(), engine::Screen::width(),
                                    engine::Screen::height(), size);
  t.SetLocalScale({fit.x, fit.y, t.localScale().z});
}

}  // namespace ZOLT::MARBLE
