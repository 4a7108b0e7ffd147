/*
 * Draws a colour symbol over its parent, which is either a marble or an insertion sprite copy.
 * Awake finds the parent's components once; LateUpdate then reads the colour through _Source,
 * swaps the picture if needed, and copies the parent's visibility and draw order, so nothing has
 * to notify the symbol of a change.
 */
#include "game/gameplay/MMMarbleSymbol.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/data/MMDataManager.h"
#include "game/gameplay/MMMarble.h"
#include "game/gameplay/MMMarbleSprite.h"
#include "game/gameplay/UIColor.h"
#include "game/gameplay/UIConvert.h"

namespace ZOLT::MARBLE {

void MMMarbleSymbol::Bind(engine::Fields& f) {
  f("Sprites", Sprites);
}

void MMMarbleSymbol::Awake() {
  if (!MMDataManager::Instance().getMarbleSymbols()) {
    gameObject().SetActive(false);
    return;
  }
  _renderer = GetComponent<engine::SpriteRenderer>();
  if (engine::Transform* parent = transform().parent()) {
    engine::GameObject& owner = parent->gameObject();
    _marble = owner.GetComponent<MMMarble>();
    _copy = owner.GetComponent<MMMarbleSprite>();
    _marbleRenderer = owner.GetComponent<engine::SpriteRenderer>();
  }
  // Hidden until the first LateUpdate has picked a picture, so one set beforehand is not shown.
  if (_renderer != nullptr) _renderer->SetEnabled(false);
}

MARMarbleColor MMMarbleSymbol::_Source() const {
  if (_marble != nullptr) return _marble->Data().ColorIndex();
  if (_copy != nullptr) return _copy->Data().ColorIndex();
  return MARMarbleColor::Unknown;
}

void MMMarbleSymbol::LateUpdate() {
  if (_renderer == nullptr) return;
  const MARMarbleColor color = _Source();
  // _first forces one pass even when the source is Unknown, which equals the initial _shown and
  // would otherwise leave the old picture in place.
  if (color != _shown || _first) {
    _first = false;
    _shown = color;
    const auto index = static_cast<std::size_t>(UIConvert::ConvertColor(color));
    // The second test covers a Sprites list shorter than the colour range; it must hold before
    // Sprites[index] is read.
    const bool plain = index <= static_cast<std::size_t>(UIColor::VIOLET) && index < Sprites.size();
    _renderer->SetSprite(plain ? Sprites[index] : nullptr);
    if (!plain) _shown = MARMarbleColor::Unknown;
  }
  const bool marbleShown = _marbleRenderer == nullptr ||
                           (_marbleRenderer->enabled() && _marbleRenderer->sprite() != nullptr);
  _renderer->SetEnabled(marbleShown && _renderer->sprite() != nullptr);
  if (_marbleRenderer != nullptr) {
    // Ranks are cached numbers; the names are compared only when a bridge moved the marble.
    if (_renderer->sortingLayerValue() != _marbleRenderer->sortingLayerValue()) {
      _renderer->SetSortingLayerName(_marbleRenderer->sortingLayerName());
    }
    _renderer->SetSortingOrder(_marbleRenderer->sortingOrder() + 1);
  }
  // Upright on screen whatever the marble or the shooter holding it does.
  transform().SetRotation(engine::Quat{1.0f, 0.0f, 0.0f, 0.0f});
}

}  // namespace ZOLT::MARBLE
