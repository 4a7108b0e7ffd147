#pragma once

#include "engine/core/Component.h"
#include "game/data/MARMarble.h"

namespace ZOLT::MARBLE {

/// The sprite copy a marble's insertion animation moves into the chain: it shows the
/// marble's colour on its object's SpriteRenderer.
class MMMarbleSprite final : public engine::Component {
 public:
  const MARMarble& Data() const { return _data; }
  /// Stores the record and shows the resource holder's marble sprite of its colour; the
  /// picture stays as it is when there is no holder or no sprite for the colour.
  void Data(const MARMarble& value);

 private:
  MARMarble _data;
};

}  // namespace ZOLT::MARBLE
