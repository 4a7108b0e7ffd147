#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace engine {
class GameObject;
class Sprite;
class SpriteRenderer;
namespace ui {
class Text;
}
}  // namespace engine

namespace ZOLT::MARBLE {

/// The background holder of a game scene: picks the level's background picture, road look
/// and decoration group, and fits the background to the camera view. Levels below index 100
/// use the default background; from index 100 on the five backgrounds of `_listBg` repeat.
///
/// Road pictures travel beside the materials ("_spriteRoad..." next to "_materialRoad..."):
/// a material cannot carry a picture, renderers hold theirs themselves.
///
/// Scene fields: decorations "_default2", "_treev1_3", "_green", "_green2", "_green3",
/// "_desert", "_desert2", "_desert3", "_purble1", "_purble3", "_purble4" (hidden in the
/// scene, only ever switched on); "_txtDestroy", "_txtBoom" (item count labels);
/// "_materialRoadPurple", "_materialRoadDefault", "_materialRoadDesert", "_materialRoadGreen"
/// and "_spriteRoadPurple", "_spriteRoadDefault", "_spriteRoadDesert", "_spriteRoadGreen";
/// "_listBg" (background pictures, index 0 the default); "_bgGamePlay" (the background
/// renderer; the holder's own when not set).
class MMBGAdventureController final : public engine::Component {
 public:
  void Bind(engine::Fields& fields) override;
  void Awake() override;

  /// Background number of level index `level`: 0 below 100, else `level` mod 5.
  static int BackgroundNumber(int level);

  /// Picks the background, road and decorations of the stored LevelMain (0 when it is not
  /// below the main level count). A missing picture falls back to the default background.
  void ChangeBG();
  /// Scales the holder so the background covers the main camera's view with a 0.02 margin
  /// on each axis (MMScaleBackGround::FitToView). Nothing without a camera or a picture.
  void ScaleBackGround();

  /// The road look chosen for this level (the default until ChangeBG runs).
  const engine::Material* DefaultRoadMaterial() const { return &_materialRoadDefaul; }
  const std::shared_ptr<engine::Sprite>& DefaultRoadSprite() const { return _spriteRoad; }

  engine::GameObject* _default2 = nullptr;
  engine::GameObject* _treev1_3 = nullptr;
  engine::GameObject* _green = nullptr;
  engine::GameObject* _green2 = nullptr;
  engine::GameObject* _green3 = nullptr;
  engine::GameObject* _desert = nullptr;
  engine::GameObject* _desert2 = nullptr;
  engine::GameObject* _desert3 = nullptr;
  engine::GameObject* _purble1 = nullptr;
  engine::GameObject* _purble3 = nullptr;
  engine::GameObject* _purble4 = nullptr;
  engine::ui::Text* _txtDestroy = nullptr;
  engine::ui::Text* _txtBoom = nullptr;
  engine::Material _materialRoadPurple;
  engine::Material _materialRoadDefault;
  engine::Material _materialRoadDesert;
  engine::Material _materialRoadGreen;
  std::shared_ptr<engine::Sprite> _spriteRoadPurple;
  std::shared_ptr<engine::Sprite> _spriteRoadDefault;
  std::shared_ptr<engine::Sprite> _spriteRoadDesert;
  std::shared_ptr<engine::Sprite> _spriteRoadGreen;
  std::vector<std::shared_ptr<engine::Sprite>> _listBg;
  /// The road material chosen for this level.
  engine::Material _materialRoadDefaul;
  /// The road picture chosen for this level.
  std::shared_ptr<engine::Sprite> _spriteRoad;
  engine::SpriteRenderer* _bgGamePlay = nullptr;
  std::int32_t _level = 0;
};

}  // namespace ZOLT::MARBLE
