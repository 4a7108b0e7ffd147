#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Sprite;
class SpriteRenderer;
class Template;
}  // namespace engine

namespace ZOLT::MARBLE {

class MMLevel;

/// Shows the track layout of the level about to be played in a game scene until the chain
/// controller takes the scene over: builds the level's map template under this object, draws
/// each track's road, puts a hole at each track's end and the shooter where the level places
/// it, then fits the main camera to the tracks and the background to the camera.
///
/// Camera: with X and Y the largest distances of the tracks from the centre along x and y,
/// h = max(Y, X × screen height / screen width) and the orthographic half-height is h + h/6.
/// Background: scaled so its picture covers the whole view (plus 0.02 on each axis).
///
/// Scene fields: "_roadSprite" (road picture, repeating along the track), "_holeSprite",
/// "_shooterTemplate" (placed at the level's shooter point), "_mapTemplate" (a fixed map, for
/// the tutorial; when unset the level `LevelMain` of the catalogue is used), "_background"
/// (the background renderer to fit).
/// A level or template that cannot be found leaves the scene without tracks and logs why.
class MMTrackPreview final : public engine::Component {
 public:
  void Bind(engine::Fields& fields) override;
  void Start() override;

  /// The built map (null until started, or when nothing could be built).
  engine::GameObject* map() const { return _map.get(); }
  /// Tracks drawn.
  int trackCount() const { return _trackCount; }

  std::shared_ptr<engine::Sprite> _roadSprite;
  std::shared_ptr<engine::Sprite> _holeSprite;
  const engine::Template* _shooterTemplate = nullptr;
  const engine::Template* _mapTemplate = nullptr;
  engine::SpriteRenderer* _background = nullptr;

  /// The orthographic half-height that shows tracks reaching `extent` (largest |x|, |y|) on
  /// a screen of `width` x `height` pixels.
  static float FitHalfHeight(engine::Vec2 extent, int width, int height);

 private:
  void _FitView();
  const engine::Template* _ChooseTemplate() const;
  void _DrawTracks(engine::GameObject& map);

  engine::WeakRef<engine::GameObject> _map;
  int _trackCount = 0;
  engine::Vec2 _extent{0.0f};
};

}  // namespace ZOLT::MARBLE
