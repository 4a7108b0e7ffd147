/*
 * Copies the marble's draw order to the badge and resets the badge's rotation in every late
 * update, so nothing carries over from the frame before.
 */
#include "game/gameplay/MMImaGiftMarble.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"

namespace ZOLT::MARBLE {

void MMImaGiftMarble::Bind(engine::Fields& f) {
  f("_SprMarble", _SprMarble);
}

void MMImaGiftMarble::Awake() {
  _sprImaGift = GetComponent<engine::SpriteRenderer>();
  // A renderer bound in the scene wins; with neither that nor a parent, the ordering step is
  // skipped.
  if (_SprMarble == nullptr && transform().parent() != nullptr) {
    _SprMarble = transform().parent()->gameObject().GetComponent<engine::SpriteRenderer>();
  }
}

void MMImaGiftMarble::LateUpdate() {
  if (_sprImaGift != nullptr && _SprMarble != nullptr) {
    _sprImaGift->SetSortingOrder(_SprMarble->sortingOrder() + 1);
  }
  transform().SetRotation(engine::Quat{1.0f, 0.0f, 0.0f, 0.0f});
}

}  // namespace ZOLT::MARBLE
