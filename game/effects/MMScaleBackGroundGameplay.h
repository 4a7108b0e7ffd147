#pragma once

#include <cstdint>
#include <memory>
#include <set>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace ZOLT::MARBLE {

/// A classic game background that picks its picture and decoration group by level, then
/// fills the camera view. A game scene holds either this or MMBGAdventureController.
///
/// Scene fields: the pictures "_bgClassicv1", "_bgClassicV2_Orange", "_bgClassicV2_Green",
/// "_bgClassicV2_Brown"; the decorations "_treev1_1".."_treev1_3" (first group),
/// "_treev2_1".."_treev2_4" (green group), "_treev2_5".."_treev2_8" (orange group).
class MMScaleBackGroundGameplay final : public engine::Component {
 public:
  /// Which picture a level gets.
  enum class Choice { Classic, Green, Brown, Orange };

  void Bind(engine::Fields& fields) override;
  /// Reads the level (stored LevelMain, 0 when not below the main level count) and applies
  /// its picture and decoration group.
  void Awake() override;
  /// Fills the view with the chosen picture.
  void Start() override;
  /// Fills it again after a resize of the screen, late, after any camera refit.
  void OnScreenResized() override { _refit = true; }
  void LateUpdate() override;

  /// The picture of level index `mapNumber`: below 100 the first; 100 to 200 in the green
  /// set green, in the brown set brown; anything else orange.
  static Choice ChoiceFor(int mapNumber);

  std::shared_ptr<engine::Sprite> _bgClassicv1;
  std::shared_ptr<engine::Sprite> _bgClassicV2_Orange;
  std::shared_ptr<engine::Sprite> _bgClassicV2_Green;
  std::shared_ptr<engine::Sprite> _bgClassicV2_Brown;
  engine::GameObject* _treev1_1 = nullptr;
  engine::GameObject* _treev1_2 = nullptr;
  engine::GameObject* _treev1_3 = nullptr;
  engine::GameObject* _treev2_1 = nullptr;
  engine::GameObject* _treev2_2 = nullptr;
  engine::GameObject* _treev2_3 = nullptr;
  engine::GameObject* _treev2_4 = nullptr;
  engine::GameObject* _treev2_5 = nullptr;
  engine::GameObject* _treev2_6 = nullptr;
  engine::GameObject* _treev2_7 = nullptr;
  engine::GameObject* _treev2_8 = nullptr;
  engine::SpriteRenderer* _bgGamePlay = nullptr;
  std::int32_t _mapNumber = 0;
  bool _refit = false;

  static const std::set<int> _dicMapNumberChangeBGGreen;
  static const std::set<int> _dicMapNumberChangeBGBrown;
};

}  // namespace ZOLT::MARBLE
