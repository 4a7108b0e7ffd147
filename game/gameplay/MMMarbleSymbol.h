#pragma once

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "game/data/MARMarbleColor.h"

namespace engine {
class Sprite;
class SpriteRenderer;
}  // namespace engine

namespace ZOLT::MARBLE {

class MMMarble;
class MMMarbleSprite;

/// The colour-blind aid on a marble: a symbol of the marble's colour drawn on it (a dot, a
/// ring, a bar ... one shape a colour, readable in grey and under every colour-vision
/// deficiency), kept upright while the marble rolls or turns with the shooter, and following
/// the colour when it changes. Sits on a child object of a marble (or of the insertion sprite
/// copy) with its own SpriteRenderer; drawn just above the marble's sprite and only while
/// that is. With the "Marble symbols" setting off (the default) the object switches itself
/// off when it wakes, so the aid costs nothing per frame.
///
/// Fields: "Sprites", one a colour in UIColor order from red to violet. Special marbles (boom,
/// destroy, rainbow, unknown) carry their own pictures and get no symbol.
class MMMarbleSymbol final : public engine::Component {
 public:
  void Bind(engine::Fields& fields) override;
  void Awake() override;
  void LateUpdate() override;

  std::vector<std::shared_ptr<engine::Sprite>> Sprites;

  /// The colour the symbol shows now (Unknown before the first frame or on a special marble).
  MARMarbleColor shownColor() const { return _shown; }

 private:
  MARMarbleColor _Source() const;

  const MMMarble* _marble = nullptr;
  const MMMarbleSprite* _copy = nullptr;
  engine::SpriteRenderer* _marbleRenderer = nullptr;
  engine::SpriteRenderer* _renderer = nullptr;
  MARMarbleColor _shown = MARMarbleColor::Unknown;
  bool _first = true;
};

}  // namespace ZOLT::MARBLE
